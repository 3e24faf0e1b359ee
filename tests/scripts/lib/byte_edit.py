#!/usr/bin/env python3
"""Copies a file with one change: byte_edit.py SOURCE TARGET EDIT [OFFSET [VALUE]]

EDIT is one of
  xor OFFSET MASK   the byte at OFFSET xor MASK
  nan OFFSET        the 8 bytes at OFFSET a quiet NaN (little-endian)
  cut COUNT         the last COUNT bytes removed
OFFSET counts from the end when negative.
"""
import struct
import sys


def main():
    source, target, edit = sys.argv[1], sys.argv[2], sys.argv[3]
    data = bytearray(open(source, "rb").read())
    if edit == "xor":
        at = int(sys.argv[4]) % len(data)
        data[at] ^= int(sys.argv[5], 0)
    elif edit == "nan":
        at = int(sys.argv[4]) % len(data)
        data[at:at + 8] = struct.pack("<Q", 0x7FF8000000000000)
    elif edit == "cut":
        del data[len(data) - int(sys.argv[4]):]
    else:
        sys.exit("unknown edit " + edit)
    open(target, "wb").write(bytes(data))


main()
