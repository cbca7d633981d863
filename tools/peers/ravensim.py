#!/usr/bin/env python3
"""Raven simulator: builds a network logger's files byte-exact from a scenario and
serves them like the device (HTTP with its account) or through the web portal
(HTTPS, see httppeer.py), or writes them into a folder as a copy of its SD card.

    ravensim.py build --scenario FILE --sd DIR
    ravensim.py serve --scenario FILE --root DIR [httppeer options]

"build" writes DIR/LOG/infoh.log and DIR/LOG/<year>/data_*.log, prints "BUILT" and
ends. "serve" writes the device's tree (with the year lists /LOG/info<year>.log)
into DIR and answers like httppeer.py; --request-log FILE appends "<method> <path>"
of every request to FILE as it comes. GET /LOG/clear.log clears the logger: the
peer reports "CLEAR", answers the scenario's clear reply ("OK\\r\\n" unless set) and,
when that begins with "OK", deletes the data files and empties the year lists.

Scenario (JSON):
{
  "kind": "Raven",                  first line of the info texts ("SDNova" ...)
  "sd_kind": "SDNova",              first line of the SD copy's info text (default kind)
  "firmware": "2.10", "version2": "1.03", "mark": 200, "storekrit": 60,
  "devices": [                      the value descriptions, device by device
    {"source": "C", "set": 1, "node": 1, "type": 128, "extra": 0,
     "values": [{"channel": 0, "unit": 1, "size": 2, "name": "T1",
                 "base": 0, "step": 0}, ...]}],
  "files": [                        one data file each, named after its first record
    {"start": "2024-05-01 00:00:00", "interval": 60,
     "count": 3,                    records with value base + k * step, or
     "records": [[v, ...], {"time": "2024-05-01 00:05:00", "values": [v, ...]},
                 {"stamp": [31, 4, 2024, 12, 0, 0], "values": [v, ...]}],
                                    "stamp": day, month, year, hour, minute, second as the
                                    device's clock wrote them, a time that need not exist
                                    (not for the first record, which names the file)
     "devices": [...]}],            descriptions of this file, when they differ
  "faults": {
    "crc": [[file, record], ...],   a damaged record checksum
    "cut": [{"file": i, "drop": n} or {"file": i, "keep": n}],   a cut-off file
    "short": [{"file": i, "drop": n}],   served n bytes short of the size its year list gives
    "bad_line": [{"year": "2024" or "info", "line": "...", "after_empty": false}],
    "type_clash": true,             the first device's last description names another type
    "clear_reply": "OK\\r\\n"},
  "extra": [{"path": "LOG/2024/notes.log", "text": "..."}, {"dir": "LOG/LOG_old"}]
}
Source "C" is the CAN bus; a number is taken as the byte itself. A value list of a
record holds one raw number per description, in description order.
"""

import argparse
import datetime
import json
import os
import struct
import sys
import zlib

# The peers run from the checkout: no compiled copy of peerlib may be left there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peerlib  # noqa: E402

HEAD = b"RVNDATA\x00\x01\x00"        # 10 bytes the reader skips
BLOCK_TAIL = b"\xde\xad\xbe\xef"      # 4 bytes behind the descriptions
RECORD_GAP = b"\x5a\xa5"              # bytes 6 and 7 of a record
RECORD_TAIL = b"\xc3\x3c"             # the last two bytes of a record
TIME_FORMAT = "%Y-%m-%d %H:%M:%S"


# -- the scenario --------------------------------------------------------------
def descriptions(devices, clash):
    """Flat list of value descriptions (dicts) in logging order."""
    result = []
    for dev in devices:
        source = dev.get("source", "C")
        source = ord(source) if isinstance(source, str) else int(source)
        for value in dev.get("values", []):
            result.append({
                "source": source, "set": dev.get("set", 1), "node": dev.get("node", 1),
                "type": dev["type"], "extra": dev.get("extra", 0),
                "channel": value["channel"], "unit": value.get("unit", 1),
                "size": value.get("size", 2), "name": value.get("name", ""),
                "base": value.get("base", 0), "step": value.get("step", 0),
            })
    if clash and result:
        first = (result[0]["source"], result[0]["set"], result[0]["node"])
        same = [d for d in result if (d["source"], d["set"], d["node"]) == first]
        if len(same) < 2:
            same.append(dict(result[0]))
            result.insert(result.index(same[0]) + 1, same[-1])
        same[-1]["type"] = (same[-1]["type"] + 1) % 256
    return result


def desc_bytes(d):
    name = d["name"].encode("utf-16-le")[:62]
    return (struct.pack("<BBBBHBBBBB7s", d["source"], d["set"], d["node"], d["type"],
                        d["channel"], d["extra"], 0x11, d["unit"], 0x22, d["size"],
                        b"\x33" * 7)
            + name + b"\x00" * (62 - len(name)))


def block_bytes(descs):
    n = len(descs)
    first = n // 2
    return (struct.pack("<HH", first, n - first) + b"".join(desc_bytes(d) for d in descs)
            + BLOCK_TAIL)


def info_text(scenario, kind):
    lines = [kind,
             "%s %s %s" % (scenario.get("firmware", "2.10"), scenario.get("version2", "1.03"),
                           scenario.get("mark", 200)),
             "storekrit: %s" % scenario.get("storekrit", 60)]
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def value_bytes(value, size):
    if size == 0:
        return b""
    return (int(value) & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


def record_bytes(when, descs, values, damaged):
    body = bytes([when.day, when.month, when.year - 2000, when.second, when.minute, when.hour])
    body += RECORD_GAP
    body += b"".join(value_bytes(v, d["size"]) for d, v in zip(descs, values))
    crc = zlib.crc32(body) & 0xFFFFFFFF
    if damaged:
        crc ^= 0x00010000
    return body + struct.pack("<I", crc) + RECORD_TAIL


class Stamp:
    """A record time as the device wrote it, which need not exist."""

    def __init__(self, day, month, year, hour, minute, second):
        self.day, self.month, self.year = day, month, year
        self.hour, self.minute, self.second = hour, minute, second


def file_records(entry, descs):
    """(time, values) of each record of a file."""
    start = datetime.datetime.strptime(entry.get("start", "2024-01-01 00:00:00"), TIME_FORMAT)
    step = datetime.timedelta(seconds=entry.get("interval", 60))
    if "records" in entry:
        result = []
        for k, rec in enumerate(entry["records"]):
            if isinstance(rec, dict) and "stamp" in rec:
                result.append((Stamp(*rec["stamp"]), rec["values"]))
            elif isinstance(rec, dict):
                result.append((datetime.datetime.strptime(rec["time"], TIME_FORMAT), rec["values"]))
            else:
                result.append((start + k * step, rec))
        return result
    return [(start + k * step, [d["base"] + k * d["step"] for d in descs])
            for k in range(entry.get("count", 0))]


class Logger:
    """The files of one scenario: device path -> bytes."""

    def __init__(self, scenario):
        self.scenario = scenario
        faults = scenario.get("faults", {})
        self.clash = bool(faults.get("type_clash"))
        self.descs = descriptions(scenario.get("devices", []), self.clash)
        self.kind = scenario.get("kind", "Raven")
        damaged = {tuple(x) for x in faults.get("crc", [])}
        cuts = {c["file"]: c for c in faults.get("cut", [])}
        shorts = {c["file"]: c["drop"] for c in faults.get("short", [])}
        self.data = {}  # device path -> bytes
        self.listed = {}  # device path -> size in the year list, when not the served one
        for i, entry in enumerate(scenario.get("files", [])):
            descs = descriptions(entry["devices"], self.clash) if "devices" in entry else self.descs
            records = file_records(entry, descs)
            first = records[0][0] if records else datetime.datetime.strptime(entry["start"], TIME_FORMAT)
            name = entry.get("name", first.strftime("data_%Y_%m_%d_%H_%M_%S.log"))
            path = "/LOG/%04d/%s" % (first.year, name) if "/" not in name else name
            body = HEAD + block_bytes(descs) + b"".join(
                record_bytes(when, descs, values, (i, k) in damaged)
                for k, (when, values) in enumerate(records))
            if i in cuts:
                cut = cuts[i]
                body = body[:cut["keep"]] if "keep" in cut else body[:len(body) - cut["drop"]]
            if i in shorts:
                self.listed[path] = len(body)
                body = body[:len(body) - shorts[i]]
            self.data[path] = body
        self.bad_lines = faults.get("bad_line", [])
        self.clear_reply = faults.get("clear_reply", "OK\r\n").encode("latin-1")

    def years(self):
        return sorted({p.split("/")[2] for p in self.data})

    def text_with_lines(self, kind, lines, where):
        body = info_text(self.scenario, kind) + block_bytes(self.descs)
        after = []
        for bad in self.bad_lines:
            if bad.get("year") == where:
                (after if bad.get("after_empty") else lines).append(bad["line"])
        body += b"".join(line.encode("latin-1") + b"\r\n" for line in lines)
        if after:
            body += b"\r\n" + b"".join(line.encode("latin-1") + b"\r\n" for line in after)
        return body

    def device_files(self):
        """The tree that the device serves."""
        files = dict(self.data)
        files["/LOG/infoh.log"] = self.text_with_lines(self.kind, self.years(), "info")
        for year in self.years():
            lines = ["%s %d" % (p, self.listed.get(p, len(b))) for p, b in sorted(self.data.items())
                     if p.split("/")[2] == year]
            files["/LOG/info%s.log" % year] = self.text_with_lines(self.kind, lines, year)
        return files

    def sd_files(self):
        """The tree of a copy of the SD card."""
        files = dict(self.data)
        files["/LOG/infoh.log"] = info_text(self.scenario, self.scenario.get("sd_kind", self.kind)) \
            + block_bytes(self.descs)
        return files


def write_tree(root, files, extra):
    for path, body in files.items():
        full = os.path.join(root, path.lstrip("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(body)
    for item in extra:
        if "dir" in item:
            os.makedirs(os.path.join(root, item["dir"]), exist_ok=True)
        else:
            full = os.path.join(root, item["path"])
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(item.get("text", "").encode("utf-8"))


# -- serving -------------------------------------------------------------------
def raven_handler(logger, request_log):
    """The handler class of "serve": "build" starts without the HTTP modules, which
    take longer to load than most cards take to build."""
    import httppeer

    class RavenHandler(httppeer.Handler):
        logger = None
        request_log = None

        def report_request(self):
            super().report_request()
            if RavenHandler.request_log:
                with self.peer.lock, open(RavenHandler.request_log, "a", encoding="utf-8") as f:
                    f.write("%s %s\n" % (self.command, self.path))

        def serve_file(self, path):
            if path != "/LOG/clear.log" or path in self.peer.status:
                super().serve_file(path)
                return
            logger = RavenHandler.logger
            peerlib.report("CLEAR")
            if logger.clear_reply.startswith(b"OK"):
                with self.peer.lock:
                    root = self.peer.args.root
                    for p in list(logger.data):
                        os.remove(os.path.join(root, p.lstrip("/")))
                        del logger.data[p]
                    for year in os.listdir(os.path.join(root, "LOG")):
                        if year.startswith("info") and year != "infoh.log":
                            with open(os.path.join(root, "LOG", year), "wb") as f:
                                f.write(logger.text_with_lines(logger.kind, [], None))
            self.answer(200, logger.clear_reply)

    RavenHandler.logger = logger
    RavenHandler.request_log = request_log
    return RavenHandler


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "build":
        parser = argparse.ArgumentParser()
        parser.add_argument("command")
        parser.add_argument("--scenario", required=True)
        parser.add_argument("--sd", required=True)
        args = parser.parse_args()
        scenario = load(args.scenario)
        write_tree(args.sd, Logger(scenario).sd_files(), scenario.get("extra", []))
        peerlib.report("BUILT")
        return
    if len(sys.argv) > 1 and sys.argv[1] == "serve":
        del sys.argv[1]
    import httppeer
    parser = httppeer.make_parser()
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--request-log")
    args = parser.parse_args()
    scenario = load(args.scenario)
    handler = raven_handler(Logger(scenario), args.request_log)
    write_tree(args.root, handler.logger.device_files(), scenario.get("extra", []))
    httppeer.serve(args, handler)


if __name__ == "__main__":
    main()
