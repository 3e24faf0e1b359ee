#!/usr/bin/env python3
"""Writes the script reference (docs/scripting.md) from what the console publishes.

The objects, methods and usage lines come from tovrix-console running published_methods.js, the
setting keywords from tovrix-settings-list; the one-line descriptions, units and ranges from the
tables in docs/descriptions/. Every published method and keyword needs a description there.

    scripting_reference.py --bin BIN --descriptions DIR --write FILE [--strict]
    scripting_reference.py --bin BIN --descriptions DIR --check FILE [--examples DIR]

--check fails (status 1) when FILE differs from the page made now or when a method or keyword has
no description or a description names nothing published; --write names those too but writes the
page and succeeds (unless --strict), so that the build goes on and the test reports them.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REGENERATE = "sh scripts/gen-docs.sh"


def run(command, cwd):
    # In a sanitizer build a leak report at exit would stop the page being made; the page does
    # not depend on it.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    done = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    if done.returncode != 0:
        sys.exit("%s failed (%d):\n%s" % (" ".join(command), done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout.decode("utf-8", errors="replace")


def records(text, kind):
    out = []
    for line in text.splitlines():
        line = line.rstrip("\r")
        if line.startswith("@@" + kind + "\t"):
            out.append(line.split("\t")[1:])
    return out


MARKER = re.compile(r"\n@@(begin|try|end|object)(?:\t([^\n]*))?\n")


def first_usage(printed):
    """The usage text a handler printed instead of raising: from "Usage" to the end."""
    text = printed.replace("\r", "")
    at = text.find("Usage")
    return text[at:].strip() if at >= 0 else ""


def published(bin_dir):
    """[(object, method, usage)] in registration order (object '' for a global function), and the
    objects without methods."""
    with tempfile.TemporaryDirectory() as scratch:
        text = run([os.path.join(bin_dir, "tovrix-console"), os.path.join(HERE, "published_methods.js")], scratch)
    text = "\n" + text.replace("\r\n", "\n")
    methods, empty = [], []
    current, usage, last = None, "", 0
    for m in MARKER.finditer(text):
        kind, fields = m.group(1), (m.group(2) or "").split("\t")
        printed = text[last:m.start()]
        last = m.end() - 1  # the marker's closing line end starts the next stretch
        if kind == "object":
            empty.append(fields[0])
        elif kind == "begin":
            current, usage = (fields[0], fields[1]), ""
        elif kind == "try" and current and not usage:
            usage = json.loads(fields[0]) or first_usage(printed)
        elif kind == "end" and current:
            methods.append((current[0], current[1], usage))
            current = None
    return methods, empty


def settings(bin_dir):
    with tempfile.TemporaryDirectory() as scratch:
        text = run([os.path.join(bin_dir, "tovrix-settings-list")], scratch)
    return records(text, "setting")


def console_loads(bin_dir, rows):
    """keyword -> its value as tovrix-console holds it after starting, in keyword units (keywords
    of one value)."""
    script = []
    for keyword, _, kinds, _, _ in rows:
        n = len(kinds.split(","))
        if n != 1:
            continue  # some keywords read back their first value only: the table's values stand
        script.append('try { var v = []; for (var i = 1; i <= %d; ++i) v.push(dyna.GetValue("%s", i)); '
                      'print("@@load\\t%s\\t" + v.join(",")); } catch (e) {}' % (n, keyword, keyword))
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "loads.js")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        text = run([os.path.join(bin_dir, "tovrix-console"), path], scratch)
    out = {}
    for keyword, values in records(text, "load"):
        try:
            out[keyword] = ",".join("%.10g" % float(v) for v in values.split(","))
        except ValueError:
            pass
    return out


def read_table(path):
    """name -> text, in file order; lines 'name  text', '#' comments, '@object  text' for the object."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            if len(parts) < 2:
                sys.exit("%s:%d: '%s' has no description" % (path, number, parts[0]))
            if parts[0] in table:
                sys.exit("%s:%d: '%s' is described twice" % (path, number, parts[0]))
            table[parts[0]] = parts[1].strip()
    return table


def cell(text):
    return text.replace("\\", "\\\\").replace("|", "\\|").replace("<", "&lt;").replace(">", "&gt;")


def usage_cell(usage):
    lines = [l.strip() for l in usage.replace("\r", "").split("\n") if l.strip()]
    return "<br>".join("`" + l.replace("|", "\\|").replace("`", "'") + "`" for l in lines)


def usage_names_method(obj, method, usage):
    """A usage line names the method it belongs to ("obj.Method(" or, for a global function,
    "Method(" at a word start): a line copied from another method misleads its reader."""
    if not usage:
        return True
    name = (obj + "." if obj else "") + method
    return re.search(r"(?<![\w.:])" + re.escape(name) + r"\s*\(", usage) is not None


def build(bin_dir, descriptions):
    methods, empty = published(bin_dir)
    problems = []
    for obj, method, usage in methods:
        if not usage_names_method(obj, method, usage):
            problems.append("%s%s: its usage line names another method: %s"
                            % (obj + "." if obj else "", method, " ".join(usage.split())))
    order = []
    for obj, _, _ in methods:
        if obj not in order:
            order.append(obj)
    tables = {}
    for obj in order + empty:
        path = os.path.join(descriptions, (obj or "globals") + ".txt")
        if os.path.exists(path):
            tables[obj] = read_table(path)
        else:
            tables[obj] = {}
            problems.append("%s: no description table for %s" % (os.path.relpath(path), obj or "the global functions"))
    lines = [
        "# Script reference",
        "",
        "Every object and function that `tovrix-console` and the GUI publish to scripts, in the order",
        "they are registered, with the usage line a method shows when it is called with a wrong number",
        "of arguments, followed by the setting keywords of `dyna.Set`. This page is generated from the",
        "running program and the description tables in `docs/descriptions/`; do not edit it by hand:",
        "change a table and run `%s`." % REGENERATE,
        "",
        "Arguments in `<>` or `[]` may be left out; `Usage:` lines with several forms list each form.",
        "",
        "A refusal is a script error: a method of the kernel objects (`dyna`, `kelmor`, the extension",
        "objects and `sabulo`) whose arguments the kernel refuses shows the kernel's message and raises",
        "it as the method's error, so that a script never goes on as if the call had been done; catch",
        "it with `try` where a refusal is expected. A method that returns a value for a refusal (-1,",
        "false) reports it by that value instead.",
        "",
        "## Contents",
        "",
    ]
    for obj in order:
        title = obj or "Global functions"
        anchor = obj or "global-functions"
        count = sum(1 for m in methods if m[0] == obj)
        lines.append("- [%s](#%s) (%d)" % (title, anchor.lower(), count))
    if empty:
        lines.append("- [Objects without methods](#objects-without-methods)")
    notes = notes_section(descriptions)
    for line in notes:
        if line.startswith("## "):
            title = line[3:].strip()
            lines.append("- [%s](#%s)" % (title, re.sub(r"[^a-z0-9 -]", "", title.lower()).replace(" ", "-")))
    lines.append("- [Settings](#settings)")
    lines.append("- [Values](#values)")
    lines.append("- [Codes](#codes)")
    lines.append("- [Property lists](#property-lists)")
    lines.append("- [Monitor quantities](#monitor-quantities)")
    lines.append("")
    for obj in order:
        table = tables[obj]
        lines.append("## " + (obj or "Global functions"))
        lines.append("")
        about = table.get("@object")
        if about:
            lines += [about, ""]
        elif obj:
            problems.append("%s: no '@object' line describing %s" % (obj + ".txt", obj))
        lines.append("| method | usage | what it does |")
        lines.append("|---|---|---|")
        seen = set()
        for o, name, usage in methods:
            if o != obj:
                continue
            seen.add(name)
            full = (o + "." if o else "") + name
            text = table.get(name)
            if not text:
                problems.append("no description for %s (add a line '%s  ...' to docs/descriptions/%s.txt)"
                                % (full, name, obj or "globals"))
                text = ""
            usage = table.get(name + ".usage", usage)
            lines.append("| `%s` | %s | %s |" % (full, usage_cell(usage) if usage else "", cell(text)))
        for name in table:
            base = name[:-6] if name.endswith(".usage") else name
            if base != "@object" and base not in seen:
                problems.append("docs/descriptions/%s.txt describes %s, which is not published"
                                % (obj or "globals", (obj + "." if obj else "") + base))
        lines.append("")
    if empty:
        lines += ["## Objects without methods", "", "| object | what it is |", "|---|---|"]
        for obj in empty:
            text = tables[obj].get("@object", "")
            if not text:
                problems.append("no description for the object %s (add '@object  ...' to docs/descriptions/%s.txt)"
                                % (obj, obj))
            lines.append("| `%s` | %s |" % (obj, cell(text)))
        lines.append("")
    lines += notes
    lines += settings_section(bin_dir, descriptions, problems)
    lines += values_section(bin_dir, descriptions, problems)
    lines += codes_section(bin_dir, descriptions, problems)
    lines += lists_section(descriptions, problems, [(o + "." if o else "") + m for o, m, _ in methods])
    lines += monitors_section(bin_dir, descriptions, problems)
    return "\n".join(lines) + "\n", problems


def notes_section(descriptions):
    """Free text on what scripts do not reach (notes.txt: Markdown with '## ' headings; lines that
    start with '#' and a blank are comments), placed before the settings."""
    path = os.path.join(descriptions, "notes.txt")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        kept = [l.rstrip("\n") for l in f if not l.startswith("# ")]
    while kept and not kept[0].strip():
        kept.pop(0)
    while kept and not kept[-1].strip():
        kept.pop()
    return kept + [""] if kept else []


def settings_section(bin_dir, descriptions, problems):
    path = os.path.join(descriptions, "settings.txt")
    table = read_table(path) if os.path.exists(path) else {}
    rows = settings(bin_dir)
    started = console_loads(bin_dir, rows)
    lines = [
        "## Settings",
        "",
        "`dyna.Set(\"Keyword v1 v2 ...\")` stores a keyword's values (blank-separated, in the order",
        "given); `dyna.GetValue(\"Keyword\", i)` reads value i back. *Load* is the value when",
        "`tovrix-console` has started (read back from it; the console sets `Para_Threads_Num` to the",
        "machine's core count: \"cores\"), *clear-all* the value",
        "`dyna.Clear()` restores (\"kept\": left as it is).",
        "A switch stores 1 for any whole number other than 0 (`Large_Displace 5` stores 1) and 0 for 0;",
        "an angle is given in degrees. A value that does not read as a number (as a whole number",
        "for a switch or an integer), a value outside its range, and any text after the keyword's",
        "last value (a word, a value too many) refuse the whole text: nothing is stored, not even",
        "the values before the one refused, and the script error says why. Values left out at the",
        "end keep their settings as they are, except that a switch or a tested value left out takes",
        "its preset (0; 1 for `Solid_Cal_Mode` and `SK_GamaMode`, 100 for the interval of",
        "`FS_Servo_PQ`: `Bounding_Box` alone switches the box off with a scale of 0) and that",
        "`Gravity` takes its three values or none. A keyword with no value at all is refused unless",
        "its first value is such a switch or tested value.",
        "",
        "| keyword | values | load | clear-all | unit | range | what it sets |",
        "|---|---|---|---|---|---|---|",
    ]
    seen = set()
    for keyword, alias, kinds, load, reset in rows:
        seen.add(keyword)
        text = table.get(keyword)
        if not text:
            problems.append("no description for the setting %s (add a line '%s  unit | range | what it sets' "
                            "to docs/descriptions/settings.txt)" % (keyword, keyword))
            text = "||"
        fields = [f.strip() for f in text.split("|")]
        if len(fields) != 3:
            problems.append("docs/descriptions/settings.txt: %s needs 'unit | range | what it sets'" % keyword)
            fields = (fields + ["", "", ""])[:3]
        unit, valid, what = fields
        load = started.get(keyword, load)
        if keyword == "Para_Threads_Num":
            load = "cores"
        name = "`%s`" % keyword + (" (also `%s`)" % alias if alias else "")
        lines.append("| %s | %s | %s | %s | %s | %s | %s |" % (name, kinds.replace(",", ", "), load.replace(",", ", "),
                                                          reset.replace(",", ", "), cell(unit), cell(valid),
                                                          cell(what)))
    for keyword in table:
        if keyword not in seen:
            problems.append("docs/descriptions/settings.txt describes %s, which is no setting" % keyword)
    lines.append("")
    return lines


def grouped(path, problems):
    """(vocabulary, name) -> (unit, text) from lines 'names  unit | text', names comma-separated and
    each 'vocabulary:names' when the file has vocabularies; the order of the file is kept."""
    out = {}
    if not os.path.exists(path):
        problems.append("%s is missing" % os.path.relpath(path))
        return out
    for key, text in read_table(path).items():
        if key.startswith("@"):
            continue
        vocabulary, _, names = key.rpartition(":")
        unit, bar, what = text.partition("|")
        if not bar:
            problems.append("%s: %s needs 'unit | what it is'" % (os.path.relpath(path), key))
        for name in names.split(","):
            if (vocabulary, name) in out:
                problems.append("%s: %s is described twice" % (os.path.relpath(path), name))
            out[(vocabulary, name)] = (unit.strip(), what.strip())
    return out


def families(bin_dir, names):
    """name -> the kernel's family of a monitor quantity or model key ("none" when unknown)."""
    if not names:
        return {}
    with tempfile.TemporaryDirectory() as scratch:
        text = run([os.path.join(bin_dir, "tovrix-settings-list")] + list(names), scratch)
    return {fields[0]: fields[1] for fields in records(text, "monitor")}


def values_section(bin_dir, descriptions, problems):
    path = os.path.join(descriptions, "values.txt")
    table = grouped(path, problems)
    intro = {key[1:]: text for key, text in read_table(path).items() if key.startswith("@")} \
        if os.path.exists(path) else {}
    with tempfile.TemporaryDirectory() as scratch:
        rows = records(run([os.path.join(bin_dir, "tovrix-settings-list")], scratch), "value")
    lines = [
        "## Values",
        "",
        "The names a script reads and writes one value of an item by, per vocabulary. Ids and",
        "components count from 1; a name with several components takes the component as its last",
        "argument (\"item\": the item decides how many). Names match in full, case included (the",
        "gas cells excepted). A name the table calls not settable is refused by the setter.",
        "",
    ]
    order = []
    for vocabulary, _, _, _ in rows:
        if vocabulary not in order:
            order.append(vocabulary)
    seen = set()
    for vocab in order:
        about = intro.get(vocab)
        if not about:
            problems.append("no description of the value vocabulary %s (add '@%s  ...' to docs/descriptions/values.txt)"
                            % (vocab, vocab))
        lines += ["### Values: %s" % vocab, "", cell(about or ""), "",
                  "| name | components | settable | unit | what it is |", "|---|---|---|---|---|"]
        for vocabulary, name, components, settable in rows:
            if vocabulary != vocab:
                continue
            seen.add((vocabulary, name))
            unit, what = table.get((vocabulary, name), ("", ""))
            if not what:
                problems.append("no description for the %s value %s (add it to docs/descriptions/values.txt)"
                                % (vocabulary, name))
            lines.append("| `%s` | %s | %s | %s | %s |" % (name, components if components != "0" else "item",
                                                         "yes" if settable == "1" else "no", cell(unit), cell(what)))
        lines.append("")
    for vocab in intro:
        if vocab not in order and vocab != "model" and not vocab.startswith("none:"):
            problems.append("docs/descriptions/values.txt describes the vocabulary %s, which is not published" % vocab)
    notes = [(k[5:], v) for k, v in intro.items() if k.startswith("none:")]
    if notes:
        lines += ["Items read through another vocabulary:", ""]
        lines += ["- %s: %s" % (k.replace("-", " "), cell(v)) for k, v in notes]
        lines.append("")
    keys = [name for (vocabulary, name) in table if vocabulary == "model"]
    known = families(bin_dir, keys)
    lines += ["Model keys of `dyna.GetValue(key)` (read only; every setting keyword can be read too):", "",
              "| key | unit | what it is |", "|---|---|---|"]
    for name in keys:
        if known.get(name) != "model":
            problems.append("docs/descriptions/values.txt describes the model key %s, which dyna.GetValue does not "
                            "know" % name)
        unit, what = table[("model", name)]
        lines.append("| `%s` | %s | %s |" % (name, cell(unit), cell(what)))
    for vocabulary, name in table:
        if vocabulary != "model" and (vocabulary, name) not in seen:
            problems.append("docs/descriptions/values.txt describes the %s value %s, which is not published"
                            % (vocabulary, name))
    lines.append("")
    return lines


def codes_section(bin_dir, descriptions, problems):
    """The names and numbers scripts pass for laws, types and monitor kinds, from the kernel's
    tables; each needs its line 'family:name  what it is' in codes.txt."""
    path = os.path.join(descriptions, "codes.txt")
    table = read_table(path) if os.path.exists(path) else {}
    if not table:
        problems.append("%s is missing" % os.path.relpath(path))
    with tempfile.TemporaryDirectory() as scratch:
        rows = records(run([os.path.join(bin_dir, "tovrix-settings-list")], scratch), "code")
    lines = ["## Codes", "",
             "The words and numbers scripts pass for laws, types and monitor kinds, as the kernel reads them.",
             ""]
    order = []
    for family, _, _ in rows:
        if family not in order:
            order.append(family)
    seen = set()
    for family in order:
        about = table.get("@" + family)
        if not about:
            problems.append("no description of the code family %s (add '@%s  ...' to docs/descriptions/codes.txt)"
                            % (family, family))
        numbered = any(number for f, _, number in rows if f == family)
        lines += ["### Codes: %s" % family, "", cell(about or ""), ""]
        lines += ["| name | code | what it is |", "|---|---|---|"] if numbered else ["| name | what it is |", "|---|---|"]
        for f, name, number in rows:
            if f != family:
                continue
            seen.add(f + ":" + name)
            what = table.get(f + ":" + name)
            if not what:
                problems.append("no description for the %s %s (add '%s:%s  ...' to docs/descriptions/codes.txt)"
                                % (family, name, family, name))
                what = ""
            if numbered:
                lines.append("| `%s` | %s | %s |" % (name, number, cell(what)))
            else:
                lines.append("| `%s` | %s |" % (name, cell(what)))
        lines.append("")
    others = [k for k in table if not k.startswith("@") and k.split(":")[0] not in order]
    for key in table:
        family = key.lstrip("@").split(":")[0]
        if family in order and key not in seen and not key.startswith("@"):
            problems.append("docs/descriptions/codes.txt describes the %s, which the kernel does not take"
                            % key.replace(":", " "))
    # Codes read as plain numbers (no table in the kernel): their families in file order.
    groups = []
    for key in others:
        family, _, name = key.partition(":")
        if family not in groups:
            groups.append(family)
    for family in groups:
        lines += ["### Codes: %s" % family, "", cell(table.get("@" + family, "")), "", "| code | what it is |", "|---|---|"]
        for key in others:
            f, _, name = key.partition(":")
            if f == family:
                lines.append("| `%s` | %s |" % (name, cell(table[key])))
        lines.append("")
    return lines


def lists_section(descriptions, problems, published_names):
    path = os.path.join(descriptions, "lists.txt")
    if not os.path.exists(path):
        problems.append("%s is missing" % os.path.relpath(path))
        return []
    lines = ["## Property lists", "",
             "The order and meaning of the values of the calls that take a list of properties.", "",
             "| call | values in order |", "|---|---|"]
    for key, text in read_table(path).items():
        call = key.rstrip("*")
        if not any(n == call or (key.endswith("*") and n.startswith(call)) for n in published_names):
            problems.append("docs/descriptions/lists.txt describes %s, which is not published" % key)
        lines.append("| `%s` | %s |" % (key, cell(text)))
    lines.append("")
    return lines


def monitors_section(bin_dir, descriptions, problems):
    path = os.path.join(descriptions, "monitors.txt")
    table = grouped(path, problems)
    names = [name for (_, name) in table]
    known = families(bin_dir, names)
    lines = [
        "## Monitor quantities",
        "",
        "The quantities of `dyna.Monitor(kind, quantity, ...)`, `dyna.MonitorBySel` and",
        "`dyna.RegionMonitor`; each monitor adds a column to `Result/MonitorInfo.dat` every",
        "`Monitor_Iter` cycles. The family tells which items the quantity is read from.",
        "",
        "| quantity | family | unit | what is recorded |",
        "|---|---|---|---|",
    ]
    for name in names:
        family = known.get(name, "none")
        if family in ("none", "model"):
            problems.append("docs/descriptions/monitors.txt describes %s, which no monitor takes" % name)
        unit, what = table[("", name)]
        lines.append("| `%s` | %s | %s | %s |" % (name, family, cell(unit), cell(what)))
    lines.append("")
    return lines


def example_calls(folder, page, problems):
    """Every method called, setting set, value read and quantity monitored by the example scripts
    must be on the page: a new user writes the examples from it."""
    own = ("Math", "JSON", "Object", "Array", "Number", "String", "Date", "Promise")
    for path in sorted(glob.glob(os.path.join(folder, "*.js"))):
        text = open(path, encoding="utf-8").read()
        used = ["`%s.%s`" % (o, m) for o, m in re.findall(r"\b([A-Za-z]+)\.([A-Z][A-Za-z0-9_]*)\s*\(", text)
                if o not in own]
        used += ["`%s`" % k for k in re.findall(r"dyna\.(?:Set|GetValue)\(\s*[\"']([A-Za-z_0-9]+)", text)]
        used += ["`%s`" % k for k in re.findall(r"\.(?:Get|Set)\w*(?:Value|Info)\([^\"'()]*[\"']([A-Za-z_0-9]+)", text)]
        used += ["`%s`" % k for k in re.findall(r"Monitor\(\s*[\"']([a-z0-9]+)[\"']", text)]
        # law names, bar types and models as the first word of the calls that take them
        used += ["`%s`" % k for k in re.findall(r"\.(?:SetI?Model\w*|CreateBy\w*|SetTypeBy\w*)\(\s*[\"']([A-Za-z0-9_]+)[\"']",
                                                text)]
        used += ["`%s`" % k for k in re.findall(r"Monitor\(\s*[\"'][a-z0-9]+[\"']\s*,\s*[\"']([A-Za-z_0-9]+)", text)]
        for name in sorted(set(used)):
            if name not in page:
                problems.append("%s uses %s, which the page does not list" % (os.path.relpath(path), name.strip("`")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--descriptions", required=True)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--write")
    group.add_argument("--check")
    parser.add_argument("--examples", help="folder of example scripts whose calls must all be on the page")
    parser.add_argument("--strict", action="store_true", help="--write fails when something lacks a description")
    args = parser.parse_args()
    page, problems = build(os.path.abspath(args.bin), args.descriptions)
    if args.examples:
        example_calls(args.examples, page, problems)
    status = 0
    for p in problems:
        print(p, file=sys.stderr)
    if args.write:
        with open(args.write, "w", encoding="utf-8", newline="\n") as f:
            f.write(page)
        if problems and args.strict:
            status = 1
    else:
        try:
            with open(args.check, encoding="utf-8", newline="") as f:
                committed = f.read()
        except OSError:
            committed = None
        if committed != page:
            print("%s is stale: regenerate it with '%s'" % (args.check, REGENERATE), file=sys.stderr)
            status = 1
        if problems:
            status = 1
    if problems:
        print("%d method(s), object(s) or setting(s) lack a description or describe nothing" % len(problems),
              file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
