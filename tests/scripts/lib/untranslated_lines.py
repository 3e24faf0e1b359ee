#!/usr/bin/env python3
"""Prints the lines of a console run's output that hold Chinese text, and exits 1 when there are any.

untranslated_lines.py OUTPUT [ALLOWED]: ALLOWED is a regular expression of lines that may hold it
(text the script itself prints, such as a folder name).
"""
import re
import sys

CJK = re.compile('[\u4e00-\u9fff]')


def main():
    text = open(sys.argv[1], encoding='utf-8', errors='replace').read()
    allowed = re.compile(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None
    found = [line for line in text.splitlines() if CJK.search(line) and not (allowed and allowed.search(line))]
    for line in found:
        print('untranslated: ' + line)
    return 1 if found else 0


sys.exit(main())
