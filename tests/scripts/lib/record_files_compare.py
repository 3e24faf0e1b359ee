"""Runs a model script with the console in an emptied folder and compares the files it writes
with those an earlier build wrote, byte for byte. A state file may differ from the earlier one
only by the bar extras section that the earlier build did not write (and by the check of the
whole file that follows): with it cut out, the rest must be the same bytes.

    python3 record_files_compare.py CONSOLE SCRIPT EARLIER_FOLDER WORK_FOLDER
"""
import os
import shutil
import struct
import subprocess
import sys

BAR_EXTRAS_TAG = b"TVXBARX1"
MARK_AND_CHECK = 16 + 24  # the checked build's mark, then the check of the contents


def without_bar_extras(data):
    """The state file's bytes before its mark, less the bar extras section when it has one."""
    body = data[:-MARK_AND_CHECK]
    if body[-8:] == BAR_EXTRAS_TAG:
        count = struct.unpack("<Q", body[-16:-8])[0]
        body = body[: len(body) - 16 - count]
    return body


def main():
    console, script, earlier, work = (os.path.abspath(a) for a in sys.argv[1:5])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, OMP_NUM_THREADS="1", OMP_WAIT_POLICY="passive")
    run = subprocess.run([console, script], cwd=work, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=100)
    if run.returncode != 0:
        sys.stdout.write(run.stdout.decode("utf-8", "replace"))
        print("the script failed with status %d" % run.returncode)
        return 1
    failed = passed = 0
    for root, _, files in os.walk(earlier):
        for name in sorted(files):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, earlier)
            mine = os.path.join(work, relative)
            if not os.path.exists(mine):
                print("%s: not written" % relative)
                failed += 1
                continue
            with open(path, "rb") as f:
                before = f.read()
            with open(mine, "rb") as f:
                now = f.read()
            if name.endswith(".sav"):
                before, now = without_bar_extras(before), without_bar_extras(now)
            if before != now:
                at = next((i for i in range(min(len(before), len(now))) if before[i] != now[i]),
                          min(len(before), len(now)))
                print("%s: differs from byte %d (%d bytes against %d)" % (relative, at, len(now), len(before)))
                failed += 1
            else:
                passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
