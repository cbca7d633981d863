"""Shared parts of the test peers: a time limit, loopback-only listeners and the
line protocol through which a peer tells its starter what happened.

Every peer prints "READY <address>" once it can be reached, then one line per event
(see each peer). It ends by itself when its time limit runs out.
"""

import os
import socket
import sys
import threading

LOOPBACK = "127.0.0.1"

_out_lock = threading.Lock()


def report(*words):
    """One line to the starter; lines of several threads never mix."""
    with _out_lock:
        try:
            sys.stdout.write(" ".join(str(w) for w in words) + "\n")
            sys.stdout.flush()
        except OSError:
            pass  # the starter has gone; the time limit still ends the peer


def add_limit_argument(parser, default=60.0):
    parser.add_argument("--limit", type=float, default=default,
                        help="seconds after which the peer ends by itself")


def start_time_limit(seconds):
    """Ends the whole process after seconds, whatever it is doing."""
    def expire():
        try:
            report("LIMIT")
        finally:
            os._exit(0)
    timer = threading.Timer(seconds, expire)
    timer.daemon = True
    timer.start()


def listen_loopback(backlog=8):
    """A TCP listener on 127.0.0.1 with a port the system chooses."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((LOOPBACK, 0))
    sock.listen(backlog)
    return sock


def fill_backlog(listener):
    """Makes a listener that never accepts look like a host that does not answer:
    once its accept queue is full the system drops further connection requests."""
    port = listener.getsockname()[1]
    held = []
    for _ in range(4):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setblocking(False)
        try:
            s.connect((LOOPBACK, port))
        except BlockingIOError:
            pass
        held.append(s)
    return held


def hexbytes(text):
    return bytes.fromhex(text.replace(" ", ""))
