#!/usr/bin/python3
"""check-manual-messages.py SOURCE-DIR [MANUAL-DIR]: every message number that the
program's sources can show (SOURCE-DIR/src) is named, as the program writes it ("1.071"),
in the manual of every language (MANUAL-DIR/<code>/manual.md; MANUAL-DIR is
SOURCE-DIR/doc/manual unless given). Lists what is missing."""
import os
import re
import sys

LANGS = ["de", "en", "fr", "it", "es", "da", "nl", "cs"]

# Where a message number is written out in the sources: each row names a carrier that
# takes it to the message box, and where the number stands. For a call (or a member or
# brace initialisation) that is the argument that holds it: one index, several, or None
# for every argument that is a plain number; an argument in braces gives each plain
# number inside. "=" is an assignment ("msgs.open = 18;"). A third column, where given,
# is how many arguments the carrier takes, for a name that other functions share.
CARRIERS = [
    # The message box itself and the helpers that show theirs under the number given:
    # GetInteraction().Message(n, ...), a command's Fail(n, ...), ReportLgrMessage(n, ...),
    # the read-out's Report(n, text, busy) (not a progress's Report(done))
    (r"Message|Fail|ReportLgrMessage", 0),
    (r"Report", 0, 3),
    # a read-out's record fate: Report(n, text), the end it decides (Stopped(79, text))
    # and the failures it collects (m_Failures.push_back({96, text, true}))
    (r"Report", 0, 2),
    (r"Stopped", 0),
    (r"m_Failures\.push_back", 0),
    # the export's Finish(file, path, n, ...): the file could not be written
    (r"Finish", 2, 4),
    # a message box made by hand: wxMessageDialog(..., MessageTitle(n), ...)
    (r"MessageTitle", 0),
    # a question's number (question.m_Number = 138)
    (r"m_Number", "="),
    # a message chosen by case before it is shown (number = 114)
    (r"number", "="),
    # the connect messages a command hands to TLgrLink (msgs.open = 18)
    (r"msgs\.(?:open|detect|unknown|mismatch)", "="),
    # the logger's operating mode: ReadMode(logger, ch, mode, failMsg, transferMsg, ...)
    (r"ReadMode", (3, 4)),
    # the logger setup's connection: a.Connect(open, detect, type)
    (r"Connect", (0, 1, 2), 3),
    # the customer dialog: a name invalid or taken (CheckNameWithMessages(..., 43, 44)),
    # the opened customer that cannot be renamed, converted or deleted
    (r"CheckNameWithMessages", (4, 5)),
    (r"GetSelectedKunde", 2),
    # a customer file that cannot be loaded: TKundeFileMessages m{8, text, 9, ...}
    (r"TKundeFileMessages\s+\w+", None),
    # a printer error: PrintMainPage(parent, printout, data, n)
    (r"PrintMainPage", 3),
    # a profile dialog's delete, delete-all and keep messages: m_Flows(this, list, {..})
    (r"m_Flows", 2),
    # a new profile's name that exists: CProfilAddDlg(parent, check, naming, n)
    (r"CProfilAddDlg", 3),
    # a drop rule's messages (rule.m_MsgFull = 122) and a statistics list's rule,
    # StatProfilDropRule(full, tooMany)
    (r"m_Msg(?:Full|OtherKind|TooMany)", "="),
    (r"StatProfilDropRule", (0, 1)),
]
# What a carrier, or the message box, is handed in place of a number written out: the
# parameters and fields that the rows above fill. Anything else is a carrier the table
# lacks, whose numbers the check would miss.
FORWARDED = {"number", "msgNumber", "msgInvalid", "msgTaken", "refusal", "m_ExistsMsg",
             "m_Msgs.m_Delete", "m_Msgs.m_DeleteAll", "m_Msgs.m_KeepDefault",
             "rule.m_MsgFull", "rule.m_MsgOtherKind", "rule.m_MsgTooMany",
             "m.m_NoAccess", "m.m_Damaged", "m.m_TooNewAsk", "m.m_TooNewAbort", "m.m_Unknown",
             "m.m_Number", "msgs.open", "msgs.detect", "msgs.unknown", "msgs.mismatch",
             "failMsg", "transferMsg", "msgOpen", "msgDetect", "msgType",
             "m_EndNumber", "failure.m_Number"}
# A program that shows fewer numbers than this has lost a carrier from the scan.
MIN_NUMBERS = 160

# "1.071" in the text, not part of a longer number or a version such as "1.0712".
NAMED = re.compile(r"(?<![\d.])1\.(\d{3})(?![\d])")
# Comments, and the contents of string and character literals, are no code.
NOT_CODE = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|(?<!\w)'(?:\\.|[^'\\\n])*'", re.S)
NUMBER = re.compile(r"[1-9]\d*")
# A parameter in a declaration ("int number"): no call.
DECLARED = re.compile(r"(?:const\s+)?[\w:<>]+[\s&*]+\w+|int")


def code_only(text):
    return NOT_CODE.sub(lambda m: " " if m.group(0)[0] == "/" else m.group(0)[0] * 2, text)


def split_args(text, start):
    """The top-level arguments of the bracket that opens just before text[start]."""
    args, depth, begin = [], 0, start
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                args.append(text[begin:i].strip())
                return args
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[begin:i].strip())
            begin = i + 1
    return args


def plain_numbers(arg):
    if NUMBER.fullmatch(arg):
        return [int(arg)]
    if arg.startswith("{") and arg.endswith("}"):
        return [int(a) for a in split_args(arg, 1) if NUMBER.fullmatch(a)]
    return []


def scan_text(code):
    """({row: numbers}, unknown carriers) of one source text (code only): a number
    argument that is neither written out nor a name the table follows is unknown."""
    found, unknown = {}, set()
    seam = (r"Message|MessageTitle", 0)  # the message box: only what it is handed
    for row in CARRIERS + [seam]:
        names, where, arity = (row + (None,))[:3]
        numbers = found.setdefault(names, set())
        if where == "=":
            numbers.update(int(n) for n in re.findall(
                r"(?<!\w)(?:%s)\s*=\s*([1-9]\d*)\s*;" % names, code))
            continue
        for m in re.finditer(r"\b(?:%s)\s*[({]" % names, code):
            args = split_args(code, m.end())
            if arity is not None and len(args) != arity:
                continue
            picks = (range(len(args)) if where is None
                     else where if isinstance(where, tuple) else (where,))
            for p in picks:
                arg = args[p] if p < len(args) else ""
                numbers.update(plain_numbers(arg))
                if where is not None and arg and not plain_numbers(arg) \
                        and arg not in FORWARDED and not DECLARED.fullmatch(arg):
                    unknown.add("%s(... %s ...)" % (m.group(0)[:-1].strip(), arg))
    del found[seam[0]]
    return found, unknown


def source_numbers(src_dir):
    """{number: first file showing it}, rows that found nothing, unknown carriers."""
    numbers, row_hits, unknown = {}, {}, set()
    for folder, _, files in sorted(os.walk(src_dir)):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                code = code_only(f.read())
            found, new = scan_text(code)
            unknown |= {"%s in %s" % (u, os.path.relpath(path, src_dir)) for u in new}
            for row, ns in found.items():
                row_hits[row] = row_hits.get(row, 0) + len(ns)
                for n in ns:
                    numbers.setdefault(n, os.path.relpath(path, src_dir))
    idle = [row for row, hits in row_hits.items() if hits == 0]
    return numbers, idle, sorted(unknown)


def self_test():
    """The scanner on a few lines as the sources write them."""
    sample = code_only("""
        ui.Message(5, _("a, (b)"), wxOK);  // Message(99, "comment")
        GetInteraction().Message(m.m_Odd, _("x"));
        const TKundeFileMessages m{
            8, _("text, 1"), 9, [] { return f(0, 3); },
            10, 11, 12, _("more")};
        m_Flows(this, m_EditProfile, {68, 69, 126}), other(7)
        ReadMode(logger.get(), link.Ch(), mode, 21, 22, parent, busy);
        msgs.open = 18; width = 40; rule.m_MsgFull = 122;
        Message(msgs.open, "'", ',');  /* Fail(98,
        x) */ int number = 117; question.m_Number = 138; const int n = 1'000;
        progress.Report(pos); m_Socket.Connect(m_Host, 80); Report(71, _("y"), busy);
    """)
    found, unknown = scan_text(sample)
    got = set().union(*found.values())
    want = {5, 8, 9, 10, 11, 12, 68, 69, 126, 21, 22, 18, 122, 117, 138, 71}
    assert got == want, "self-test: found %s, wanted %s" % (sorted(got), sorted(want))
    assert unknown == {"Message(... m.m_Odd ...)"}, \
        "self-test: unknown carriers %s" % sorted(unknown)


def manual_numbers(md_path):
    with open(md_path, encoding="utf-8") as f:
        return {int(n) for n in NAMED.findall(f.read())}


def main(source_dir, manual_dir):
    self_test()
    wanted, idle, unknown = source_numbers(os.path.join(source_dir, "src"))
    # The scan must see the program's messages, or an empty manual would pass.
    scan_faults = ["a message number reaches the message box through %s, which this check "
                   "does not follow: add its carrier" % u for u in unknown]
    scan_faults += ["the carrier %s finds no message number in the sources: follow the "
                    "change" % row for row in idle]
    if len(wanted) < MIN_NUMBERS:
        scan_faults.append("the scan of the sources found only %d message numbers" % len(wanted))
    faults = []
    for code in LANGS:
        md = os.path.join(manual_dir, code, "manual.md")
        if not os.path.isfile(md):
            continue  # the build gives that language the English text
        missing = sorted(set(wanted) - manual_numbers(md))
        print("%s: %d of %d message numbers named"
              % (code, len(wanted) - len(missing), len(wanted)))
        if missing:
            faults.append("%s: %s lacks %s" % (
                code, md, ", ".join("1.%03d (%s)" % (n, wanted[n]) for n in missing)))
    for f in scan_faults + faults:
        print("FAULT " + f)
    return 1 if scan_faults or faults else 0


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = sys.argv[1]
    manuals = sys.argv[2] if len(sys.argv) == 3 else os.path.join(source, "doc", "manual")
    sys.exit(main(source, manuals))
