#!/usr/bin/env python3
"""Byte peer: plays the far end of a serial line (a pseudo-terminal) or of a TCP
connection on 127.0.0.1, following a script of steps given on the command line.

    bytepeer.py --pty [--limit S] STEP...
    bytepeer.py --tcp [--connections N] [--limit S] STEP...
    bytepeer.py --tcp --no-accept [--limit S]

Steps, run in order on every connection:
    send:HEX          write the bytes
    expect:N          read exactly N bytes; reports "GOT <hex>"
    read:MS           read what arrives within MS ms; reports "GOT <hex>"
    sleep:MS          wait
    stream:HEX:MS     write the bytes over and over for MS ms
    echo              write back everything read, until the other side closes
    hold              read and throw away until the other side closes
    close             close the connection (on a pseudo-terminal: hang-up)

Reports: "READY <device path>" or "READY <port>", "GOT <hex>", "DONE" when the
script has run, "CLOSED" when the other side closed the connection.
--no-accept listens but never accepts, with a full queue: a host that never answers.
The logger simulators reuse Line and run_script.
"""

import argparse
import os
import select
import socket
import sys
import time
import tty

# The peers run from the checkout: no compiled copy of peerlib may be left there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peerlib  # noqa: E402


class Line:
    """One end of a byte connection: a pseudo-terminal master or a socket."""

    def __init__(self, fd, sock=None):
        self.fd = fd
        self.sock = sock
        self.closed = False

    def write(self, data):
        view = memoryview(data)
        while view:
            n = os.write(self.fd, view)
            view = view[n:]

    def read(self, n, timeout):
        """Up to n bytes within timeout seconds (None: until n bytes or the end)."""
        deadline = None if timeout is None else time.monotonic() + timeout
        got = b""
        while len(got) < n and not self.closed:
            wait = None if deadline is None else max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, n - len(got))
            except OSError:
                chunk = b""
            if not chunk:
                self.closed = True
                break
            got += chunk
        return got

    def close(self):
        if self.sock is not None:
            self.sock.close()
        else:
            os.close(self.fd)
        self.closed = True


def run_script(line, steps):
    for step in steps:
        kind, _, arg = step.partition(":")
        if kind == "send":
            line.write(peerlib.hexbytes(arg))
        elif kind == "expect":
            peerlib.report("GOT", line.read(int(arg), None).hex())
        elif kind == "read":
            peerlib.report("GOT", line.read(1 << 20, int(arg) / 1000.0).hex())
        elif kind == "sleep":
            time.sleep(int(arg) / 1000.0)
        elif kind == "stream":
            data, _, ms = arg.partition(":")
            end = time.monotonic() + int(ms) / 1000.0
            chunk = peerlib.hexbytes(data)
            while time.monotonic() < end:
                line.write(chunk)
                time.sleep(0.0005)
        elif kind == "echo":
            while not line.closed:
                data = line.read(4096, 0.05)
                if data:
                    line.write(data)
        elif kind == "hold":
            while not line.closed:
                line.read(4096, 0.05)
        elif kind == "close":
            line.close()
        else:
            raise SystemExit("unknown step " + step)
        if line.closed and kind != "close":
            peerlib.report("CLOSED")
            return
    peerlib.report("DONE")


def main():
    parser = argparse.ArgumentParser()
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--pty", action="store_true")
    mode.add_argument("--tcp", action="store_true")
    parser.add_argument("--connections", type=int, default=1)
    parser.add_argument("--no-accept", action="store_true")
    peerlib.add_limit_argument(parser)
    parser.add_argument("steps", nargs="*")
    args = parser.parse_args()
    peerlib.start_time_limit(args.limit)

    if args.pty:
        master, slave = os.openpty()
        tty.setraw(slave)
        # The slave stays open here: without an open slave the master reads fail.
        peerlib.report("READY", os.ttyname(slave))
        line = Line(master)
        run_script(line, args.steps)
        while True:
            time.sleep(1)

    if args.no_accept:
        listener = peerlib.listen_loopback(backlog=0)
        held = peerlib.fill_backlog(listener)  # noqa: F841 (kept open)
        peerlib.report("READY", listener.getsockname()[1])
        while True:
            time.sleep(1)

    listener = peerlib.listen_loopback()
    peerlib.report("READY", listener.getsockname()[1])
    for _ in range(args.connections):
        sock, _ = listener.accept()
        line = Line(sock.fileno(), sock)
        run_script(line, args.steps)
        if not line.closed:
            line.close()


if __name__ == "__main__":
    main()
