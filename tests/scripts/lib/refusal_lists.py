#!/usr/bin/env python3
"""Each refusal that lists the names a reader takes lists exactly those names.

refusal_lists.py BIN ROOT: for kelmor.SetModel, kelmor.SetIModel and kelmor.FixV (both of its
direction refusals) it makes the console refuse a name, reads the names the refusal lists, then
tries every listed name and every name of the kernel's own table (tovrix-settings-list: the element
and interface laws) or every arrangement of the axes (the directions), and compares the names the
reader accepts with those listed. A difference is printed with the source line that builds the
refusal, and the script exits 1.
"""
import itertools
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

# name, the call refused, a call with NAME for one name, how the names stand in the refusal,
# the kernel's code family (or None), the source file and the words that build the refusal there.
CASES = [
    ('kelmor.SetModel', 'kelmor.SetModel("NoSuchLaw")', 'kelmor.SetModel(NAME)', 'quoted', 'element-law',
     'bindings/solver/element_models.cpp', 'You can choose'),
    ('kelmor.SetIModel', 'kelmor.SetIModel("NoSuchLaw")', 'kelmor.SetIModel(NAME)', 'quoted', 'interface-law',
     'bindings/solver/interface_models.cpp', 'You can choose'),
    ('kelmor.FixV (a direction that is no text)', 'kelmor.FixV(1, 0, "x", -1, 1)',
     'kelmor.FixV(NAME, 0, "x", -1, 1)', 'select from', None, 'bindings/solver/velocity_fixing.cpp',
     'you can select from'),
    ('kelmor.FixV (an unknown direction)', 'kelmor.FixV("w", 0, "x", -1, 1)', 'kelmor.FixV(NAME, 0, "x", -1, 1)',
     'quoted', None, 'bindings/solver/velocity_fixing.cpp', 'The direction could only be'),
]
DIRECTIONS = sorted({''.join(p) for n in (1, 2, 3) for c in itertools.combinations('xyz', n)
                     for p in itertools.permutations(c)})


def console(bin_dir, script):
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, 'probe.js')
        with open(path, 'w') as f:
            f.write(script)
        out = subprocess.run([os.path.join(bin_dir, 'tovrix-console'), path], cwd=scratch,
                             capture_output=True, text=True, timeout=300).stdout
    return [line[len('@@'):] for line in out.splitlines() if line.startswith('@@')]


def listed(message, how):
    if how == 'quoted':
        head = message.split('\n')[0]
        return set(re.findall(r'"([^"]*)"', head.split('choose', 1)[-1].split('only be', 1)[-1]))
    part = message.split('select from', 1)[1].split(';', 1)[0]
    return {w.strip() for w in part.split(',') if w.strip()}


def source_line(root, file, words):
    for number, line in enumerate((root / file).read_text(encoding='utf-8').splitlines(), 1):
        if words in line:
            return f'{file}:{number}'
    return file


def main():
    bin_dir, root = os.path.abspath(sys.argv[1]), pathlib.Path(sys.argv[2])
    codes = {}
    for line in subprocess.run([os.path.join(bin_dir, 'tovrix-settings-list')], capture_output=True,
                               text=True, timeout=120).stdout.splitlines():
        parts = line.split('\t')
        if parts[0] == '@@code':
            codes.setdefault(parts[1], []).append(parts[2])
    setup = 'kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);\n'
    probe = setup + ''.join(
        'try { %s; print("@@" + JSON.stringify([%d, null])); } catch (e) { print("@@" + JSON.stringify([%d, e.message])); }\n'
        % (c[1], k, k) for k, c in enumerate(CASES))
    messages = {}
    for line in console(bin_dir, probe):
        k, message = json.loads(line)
        messages[k] = message
    bad = 0
    for k, (name, _, call, how, family, file, words) in enumerate(CASES):
        where = source_line(root, file, words)
        if not messages.get(k):
            print(f'{where}: {name} accepted the name it should refuse')
            bad += 1
            continue
        names = listed(messages[k], how)
        candidates = sorted(names | set(codes.get(family, [])) | (set() if family else set(DIRECTIONS)))
        script = setup + ''.join(
            'try { %s; print("@@" + JSON.stringify([%s, 1])); } catch (e) { print("@@" + JSON.stringify([%s, 0])); }\n'
            % (call.replace('NAME', json.dumps(n)), json.dumps(n), json.dumps(n)) for n in candidates)
        accepted = {n for n, ok in (json.loads(line) for line in console(bin_dir, script)) if ok}
        missing, extra = sorted(accepted - names), sorted(names - accepted)
        if family:
            missing += [n for n in codes.get(family, []) if n not in names and n not in missing]
        if missing or extra:
            print(f'{where}: the refusal of {name} lists {sorted(names)}; not listed but accepted: {missing}; '
                  f'listed but refused: {extra}')
            bad += 1
    return 1 if bad else 0


sys.exit(main())
