#!/usr/bin/env python3
"""Checks the message catalogs against the sources: extracts the template again
(the same xgettext call as the "pot" target), and fails, listing the texts, when a
catalog lacks a text of the sources, leaves one empty or fuzzy, changes the key of
a menu accelerator, drops the brackets of a short text ("[Aus]"), or does not pass
msgfmt --check (which also checks the printf placeholders)."""
import argparse
import os
import re
import subprocess
import sys


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line for line in f.read().splitlines() if line]


def unquote(s):
    s = s.strip()
    return s[1:-1] if len(s) >= 2 and s[0] == '"' and s[-1] == '"' else s


def parse_po(path):
    """Entries as dicts: msgctxt, msgid, msgid_plural, msgstr (list), fuzzy, obsolete."""
    entries, cur, key = [], None, None

    def flush():
        if cur is not None and "msgid" in cur:
            entries.append(cur)

    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            obsolete = line.startswith("#~")
            if obsolete:
                line = line[2:].lstrip()
            if not line.strip():
                flush()
                cur, key = None, None
                continue
            if cur is None:
                cur = {"msgstr": {}, "fuzzy": False, "obsolete": False}
            if obsolete:
                cur["obsolete"] = True
            if line.startswith("#,"):
                cur["fuzzy"] = cur["fuzzy"] or "fuzzy" in line
                continue
            if line.startswith("#"):
                continue
            m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(".*")$', line)
            if m:
                if m.group(1).startswith("msgstr"):
                    key = ("msgstr", int(m.group(2) or 0))
                    cur["msgstr"][key[1]] = unquote(m.group(3))
                else:
                    key = m.group(1)
                    cur[key] = unquote(m.group(3))
            elif line.startswith('"') and key is not None:
                if isinstance(key, tuple):
                    cur["msgstr"][key[1]] += unquote(line)
                else:
                    cur[key] += unquote(line)
    flush()
    return entries


def accel(text):
    return text.split("\\t", 1)[1] if "\\t" in text else None


def bracketed(text):
    return text.startswith("[") and text.endswith("]")


def main():
    ap = argparse.ArgumentParser()
    for opt in ("xgettext", "msgmerge", "msgattrib", "msgfmt", "out", "source-dir"):
        ap.add_argument("--" + opt, required=True)
    ap.add_argument("po", nargs="+")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    pot = os.path.join(a.out, "dabrel.pot")
    args = read_lines(os.path.join(a.out, "xgettext-args.txt"))
    sources = read_lines(os.path.join(a.out, "sources.txt"))
    subprocess.run([a.xgettext] + args + ["-o", pot] + sources, cwd=a.source_dir, check=True)
    wanted = [e for e in parse_po(pot) if e["msgid"]]
    print(f"{len(wanted)} texts in the sources")

    failed = False
    for po in a.po:
        name = os.path.relpath(po, a.source_dir)
        check = subprocess.run([a.msgfmt, "--check", "-o", os.devnull, po], capture_output=True, text=True)
        if check.returncode != 0:
            failed = True
            print(f"{name}: msgfmt --check fails:\n{check.stderr}")
        merged = os.path.join(a.out, os.path.basename(po) + ".merged")
        subprocess.run([a.msgmerge, "--quiet", "--no-fuzzy-matching", "--no-wrap", "-o", merged, po, pot],
                       check=True)
        missing, fuzzy, keys, brackets = [], [], [], []
        for e in parse_po(merged):
            if e["obsolete"] or not e["msgid"]:
                continue
            text = (e.get("msgctxt", "") + "|" if "msgctxt" in e else "") + e["msgid"]
            if not e["msgstr"] or any(not s for s in e["msgstr"].values()):
                missing.append(text)
            elif e["fuzzy"]:
                fuzzy.append(text)
            elif accel(e["msgid"]) is not None and any(accel(s) != accel(e["msgid"]) for s in e["msgstr"].values()):
                keys.append(f'{text}  ->  {e["msgstr"][0]}')
            elif bracketed(e["msgid"]) and not all(bracketed(s) for s in e["msgstr"].values()):
                brackets.append(f'{text}  ->  {e["msgstr"][0]}')
        for what, texts in (("missing or empty", missing), ("fuzzy", fuzzy),
                            ("with another accelerator than the source", keys),
                            ("that lose the brackets of a short text", brackets)):
            if texts:
                failed = True
                print(f"{name}: {len(texts)} texts {what}:")
                for t in texts:
                    print(f'  "{t}"')
        if not (missing or fuzzy or keys or brackets):
            print(f"{name}: complete")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
