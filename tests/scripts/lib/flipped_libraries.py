#!/usr/bin/env python3
"""Writes copies of a shared library with one byte flipped (xor 0xff) in a chosen section and a
script that lists them.

flipped_libraries.py LIBRARY FOLDER LIST.js: for each of the sections .dynsym, .gnu.hash,
.rela.dyn, .dynamic, .fini and .fini_array, up to 24 offsets spread over the section, one copy
each, named <section>_<offset>.so in FOLDER; besides, for each user-law entry point, a copy whose
symbol value has its fourth byte flipped (section ".dynsym value": the entry points far outside
the code). LIST.js sets `var flipped = [[section, path], ...];`.
"""
import os
import struct
import sys

SECTIONS = [".dynsym", ".gnu.hash", ".rela.dyn", ".dynamic", ".fini", ".fini_array"]
PER_SECTION = 24
ENTRIES = ["UserDefFunction_Execute", "UserDefAdvFunction_Execute", "UserDefKernalFunction",
           "UserDef_ElemConstitutiveLaw", "UserDef_InterfaceConstitutiveLaw",
           "UserDef_ParticleConstitutiveLaw", "UserDef_MPMConstitutiveLaw"]


def sections(data):
    """{name: (offset, size)} of a little-endian 64-bit ELF file."""
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise SystemExit("not a little-endian 64-bit ELF file")
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
    headers = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]
    strtab = headers[shstrndx]
    names = data[strtab[4]:strtab[4] + strtab[5]]
    found = {}
    for h in headers:
        name = names[h[0]:names.index(b"\0", h[0])].decode()
        found[name] = (h[4], h[5])
    return found


def main():
    library, folder, listing = sys.argv[1:4]
    data = open(library, "rb").read()
    table = sections(data)
    os.makedirs(folder, exist_ok=True)
    rows = []

    def write(section, at, label):
        copy = bytearray(data)
        copy[at] ^= 0xFF
        path = os.path.join(folder, "%s_%d.so" % (label, at))
        with open(path, "wb") as f:
            f.write(copy)
        rows.append("[%r, %r]" % (section, path))

    symbols, symbolsSize = table[".dynsym"]
    strings = table[".dynstr"][0]
    for k in range(symbolsSize // 24):
        entry = symbols + 24 * k
        nameAt = strings + struct.unpack_from("<I", data, entry)[0]
        name = data[nameAt:data.index(b"\0", nameAt)].decode()
        if name in ENTRIES:
            write(".dynsym value", entry + 8 + 3, "value")
    for name in SECTIONS:
        if name not in table:
            raise SystemExit("no section " + name)
        offset, size = table[name]
        count = min(PER_SECTION, size)
        for k in range(count):
            write(name, offset + (k * size) // count, name.lstrip("."))
    with open(listing, "w") as f:
        f.write("var flipped = [\n" + ",\n".join(rows) + "\n];\n")


if __name__ == "__main__":
    main()
