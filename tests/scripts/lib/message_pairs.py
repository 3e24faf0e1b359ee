#!/usr/bin/env python3
"""Every Chinese string literal in the sources has its English text beside it.

message_pairs.py ROOT: scans the C++ sources of the libraries, plug-ins and programs and prints each
string literal that holds Chinese text without an English literal next to it (the two texts of a
pair: Kernel_Tr("en", "zh"), bkit::Tr, DemV::Tr, a table row {"en", "zh"}, or a choice
`chinese ? "zh" : "en"`); exits 1 when there is one. Text written into a file (an Out(...) call,
or a statement after a "// file header" comment) is the file's own and is left as it is.

In the files of PAIRED, whose refusals all have both texts, it also prints each English refusal
(a literal that starts with "Error" or "Wrong", or says what a value should, must or could be)
without a Chinese text beside it, so that a new refusal there cannot be English only.
"""
import pathlib
import re
import sys

CJK = re.compile('[\u4e00-\u9fff]')
FOLDERS = ['kernel', 'runtime', 'bindings', 'meshing', 'app', 'scripthost']
REFUSAL = re.compile(r'^(\\[rn])*\s*(Error|Wrong)\b|\b(should|must|could) (only )?(be|not|hold)\b')
PAIRED = {
    'kernel/core/settings_table.cpp', 'kernel/core/value_ranges.cpp', 'kernel/solver/element_values.cpp',
    'kernel/bars/bar_values.cpp', 'kernel/bars/links.cpp', 'kernel/particles/particle_creation.cpp',
    'kernel/particles/contact_values.cpp', 'kernel/setup/random_materials.cpp',
    'kernel/conditions/rotation_conditions.cpp', 'bindings/kit/physical_values.cpp',
    'kernel/conditions/damping_settings.cpp', 'kernel/solver/state_files.cpp', 'bindings/runtime/view_object.cpp',
}


def literals(s):
    """(start, end) of each string literal, comments and character literals skipped."""
    out, i, n = [], 0, len(s)
    while i < n:
        if s.startswith('//', i):
            j = s.find('\n', i)
            i = n if j < 0 else j
        elif s.startswith('/*', i):
            j = s.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif s[i] == "'":
            j = i + 1
            while j < n and s[j] != "'":
                j += 2 if s[j] == '\\' else 1
            i = j + 1
        elif s[i] == '"':
            if i > 0 and s[i - 1] == 'R':
                m = re.match(r'R"([^(]*)\(', s[i - 1:])
                i = s.find(')' + m.group(1) + '"', i) + len(m.group(1)) + 2
                continue
            j = i + 1
            while j < n and s[j] != '"':
                j += 2 if s[j] == '\\' else 1
            out.append((i, j + 1))
            i = j + 1
        else:
            i += 1
    return out


def sequences(s):
    """Adjacent literals joined: [start, end, text]."""
    seqs = []
    for a, b in literals(s):
        if seqs and s[seqs[-1][1]:a].strip() == '':
            seqs[-1][1] = b
            seqs[-1][2] += s[a + 1:b - 1]
        else:
            seqs.append([a, b, s[a + 1:b - 1]])
    return seqs


def joined(gap):
    """True when the text between two literals makes them the two sides of a pair: also two
    constants on consecutive lines, NAME and NAMEZh."""
    if re.fullmatch(r'\s*;\s*inline constexpr char \w+Zh\[\] =\s*', gap):
        return True
    gap = re.sub(r'QString::fromUtf8|QString|\bu8\b|\bu\b|[()\s]', '', gap)
    return gap in (',', ':', '?')


def file_text(s, start):
    stmt = s[max(s.rfind(';', 0, start), s.rfind('{', 0, start), s.rfind('}', 0, start)) + 1:start]
    before = s[:start].split('\n')
    return 'Out(' in stmt or any('// file header' in line for line in before[-4:])


def unpaired(path, refusals=False):
    """(line, text, what is missing) of each literal without its other text."""
    s = path.read_text(encoding='utf-8')
    seqs = sequences(s)
    found = []
    for k, (a, b, text) in enumerate(seqs):
        chinese = CJK.search(text)
        if file_text(s, a) or not (chinese or (refusals and REFUSAL.search(text))):
            continue
        near = []
        if k > 0 and joined(s[seqs[k - 1][1]:a]):
            near.append(seqs[k - 1][2])
        if k + 1 < len(seqs) and joined(s[b:seqs[k + 1][0]]):
            near.append(seqs[k + 1][2])
        if chinese and not any(t and not CJK.search(t) for t in near):
            found.append((s.count('\n', 0, a) + 1, text, 'English'))
        elif not chinese and not any(CJK.search(t) for t in near):
            found.append((s.count('\n', 0, a) + 1, text, 'Chinese'))
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    bad = 0
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob('*')):
            if path.suffix not in ('.cpp', '.h'):
                continue
            name = path.relative_to(root).as_posix()
            for line, text, missing in unpaired(path, name in PAIRED):
                print(f'{name}:{line}: no {missing} text beside "{text}"')
                bad += 1
    return 1 if bad else 0


sys.exit(main())
