#!/usr/bin/env python3
"""HTTP peer on 127.0.0.1: stands in for the network logger (files behind an HTTP
basic account) or, with --portal, for the web portal (login form, session cookie,
per-device sub-domains, logout). With --tls it speaks HTTPS.

    httppeer.py --root DIR [--auth USER:PASSWORD] [options]
    httppeer.py --portal DOMAIN --root DIR --login USER:PASSWORD --tls CERT KEY [options]

The files are DIR + the device path (on the portal: the path after "/webi").
Options that change how a device path is answered (repeatable):
    --status PATH=CODE        answer CODE with a short text body
    --dribble PATH=N:MS       send the body N bytes at a time, every MS ms
    --pause PATH=N:MS         send N bytes, wait MS ms, send the rest
    --stall PATH=N            send the headers and N bytes, then nothing more
    --close PATH=N            send the headers and N bytes, then close
    --silent                  read requests but never answer any

Portal: its host is DOMAIN:<port of the peer>, the devices are <serial>.DOMAIN:<port>.
POST /portal/dbrl.php?mode=qv with the form fields username and passwort
(and remember=on) logs in and sets the session cookie for the portal's domain; a
device file without a valid session cookie gets 401; GET /portal/process.php ends
every session.

Reports: "READY <port>", then for each request
    "REQ <method> <host> <path> auth=<user:password|-> cookie=<header|-> ua=<agent>"
and for a form "FORM <body>".
"""

import argparse
import base64
import http.server
import os
import secrets
import ssl
import sys
import threading
import time
import urllib.parse

# The peers run from the checkout: no compiled copy of peerlib may be left there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peerlib  # noqa: E402

COOKIE = "dbrlsid"


def path_options(values, convert):
    result = {}
    for value in values or []:
        path, _, arg = value.partition("=")
        result[path] = convert(arg)
    return result


def two_ints(text):
    a, _, b = text.partition(":")
    return int(a), int(b)


class Peer:
    def __init__(self, args):
        self.args = args
        self.status = path_options(args.status, int)
        self.dribble = path_options(args.dribble, two_ints)
        self.pause = path_options(args.pause, two_ints)
        self.stall = path_options(args.stall, int)
        self.close = path_options(args.close, int)
        self.portal_host = None  # "<portal>:<port>", as the Host header names it
        self.sessions = set()
        self.lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    peer = None

    def log_message(self, *args):
        pass

    # -- reporting ---------------------------------------------------------
    def basic_account(self):
        auth = self.headers.get("Authorization", "")
        if not auth.startswith("Basic "):
            return None
        try:
            return base64.b64decode(auth[6:]).decode("utf-8")
        except ValueError:
            return "?"

    def report_request(self):
        peerlib.report("REQ", self.command, self.headers.get("Host", "-"), self.path,
                       "auth=" + (self.basic_account() or "-"),
                       "cookie=" + self.headers.get("Cookie", "-").replace(" ", ""),
                       "ua=" + self.headers.get("User-Agent", "-"))

    # -- answers -----------------------------------------------------------
    def answer(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def serve_file(self, path):
        peer = self.peer
        if path in peer.status:
            code = peer.status[path]
            self.answer(code, ("status %d\n" % code).encode())
            return
        full = os.path.join(peer.args.root, path.lstrip("/"))
        if not os.path.isfile(full):
            self.answer(404, b"not found\n")
            return
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if path in peer.stall:
            self.wfile.write(body[:peer.stall[path]])
            self.wfile.flush()
            time.sleep(peer.args.limit + 1)
        elif path in peer.close:
            self.wfile.write(body[:peer.close[path]])
            self.wfile.flush()
            self.close_connection = True
        elif path in peer.dribble:
            step, ms = peer.dribble[path]
            for i in range(0, len(body), step):
                self.wfile.write(body[i:i + step])
                self.wfile.flush()
                time.sleep(ms / 1000.0)
        elif path in peer.pause:
            first, ms = peer.pause[path]
            self.wfile.write(body[:first])
            self.wfile.flush()
            time.sleep(ms / 1000.0)
            self.wfile.write(body[first:])
        else:
            self.wfile.write(body)

    # -- device --------------------------------------------------------------
    def device_get(self):
        wanted = self.peer.args.auth
        if wanted and self.basic_account() != wanted:
            self.answer(401, b"unauthorized\n", [("WWW-Authenticate", 'Basic realm="logger"')])
            return
        self.serve_file(urllib.parse.urlsplit(self.path).path)

    # -- portal --------------------------------------------------------------
    def session_valid(self):
        for part in self.headers.get("Cookie", "").split(";"):
            name, _, value = part.strip().partition("=")
            if name == COOKIE:
                with self.peer.lock:
                    return value in self.peer.sessions
        return False

    def portal_get(self):
        host = self.headers.get("Host", "")
        portal = self.peer.portal_host
        url = urllib.parse.urlsplit(self.path)
        if host == portal and url.path == "/portal/process.php":
            with self.peer.lock:
                self.peer.sessions.clear()
            self.answer(200, b"logged out\n")
            return
        if host.endswith("." + portal) and url.path.startswith("/webi/"):
            if not self.session_valid():
                self.answer(401, b"login required\n")
                return
            self.serve_file(url.path[len("/webi"):])
            return
        self.answer(404, b"no such page\n")

    def portal_login(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        peerlib.report("FORM", body)
        url = urllib.parse.urlsplit(self.path)
        if self.headers.get("Host", "") != self.peer.portal_host or \
                url.path != "/portal/dbrl.php" or url.query != "mode=qv":
            self.answer(404, b"no such page\n")
            return
        fields = urllib.parse.parse_qs(body, keep_blank_values=True)
        user, _, password = (self.peer.args.login or ":").partition(":")
        if fields.get("username") != [user] or fields.get("passwort") != [password]:
            self.answer(401, b"wrong login\n")
            return
        token = secrets.token_hex(8)
        with self.peer.lock:
            self.peer.sessions.add(token)
        domain = self.peer.args.portal
        cookie = "%s=%s; Domain=%s; Path=/; Secure" % (COOKIE, token, domain)
        if fields.get("remember") == ["on"]:
            cookie += "; Max-Age=86400"
        self.answer(200, b"welcome\n", [("Set-Cookie", cookie)])

    # -- dispatch ------------------------------------------------------------
    def dispatch(self, portal_handler, device_handler):
        self.report_request()
        if self.peer.args.silent:
            time.sleep(self.peer.args.limit + 1)
            return
        (portal_handler if self.peer.args.portal else device_handler)()

    def do_GET(self):
        self.dispatch(self.portal_get, self.device_get)

    def do_POST(self):
        self.dispatch(self.portal_login, lambda: self.answer(405))


def make_parser():
    """The peer's options; other peers built on this one add their own."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--auth")
    parser.add_argument("--portal")
    parser.add_argument("--login")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--status", action="append")
    parser.add_argument("--dribble", action="append")
    parser.add_argument("--pause", action="append")
    parser.add_argument("--stall", action="append")
    parser.add_argument("--close", action="append")
    parser.add_argument("--silent", action="store_true")
    peerlib.add_limit_argument(parser)
    return parser


def serve(args, handler=Handler):
    """Runs the peer with the parsed options until its time limit; handler may be a
    subclass of Handler that answers some paths itself."""
    peerlib.start_time_limit(args.limit)
    handler.peer = Peer(args)
    server = http.server.ThreadingHTTPServer((peerlib.LOOPBACK, args.port), handler)
    server.daemon_threads = True
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    if args.portal:
        handler.peer.portal_host = "%s:%d" % (args.portal, port)
    peerlib.report("READY", port)
    server.serve_forever()


def main():
    serve(make_parser().parse_args())


if __name__ == "__main__":
    main()
