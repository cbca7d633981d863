#!/usr/bin/env python3
"""browser-shot.py URL OUT.png [--like DISPLAY --region WxH+X+Y] [--until-js EXPR]
[--once] [--wait SECONDS] [--viewport WxH]: opens URL in headless chromium (driven through its DevTools
pipe) and saves the page as OUT.png once it shows what is asked: with --like, the
region of the page looks as that region of the X display's screen (at most 2% of its pixels
differ); with --until-js, the expression is true in the page (with --once, the first
picture after that counts). Prints the percentage of differing pixels (with --like);
exit code 0 when the page showed it within the wait, 1 when not."""
import argparse
import base64
import json
import os
import signal
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, profile):
        to_child_r, self._w = os.pipe()
        self._r, from_child_w = os.pipe()

        def fds():
            # The DevTools pipe: the browser reads fd 3 and writes fd 4 (copies first,
            # as the pipes may have these numbers themselves).
            r, w = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        # Its settings, caches and sound server files stay in the profile, not the user's home.
        env = dict(os.environ, HOME=profile, XDG_CONFIG_HOME=profile + "/config", XDG_CACHE_HOME=profile + "/cache")
        self.proc = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--window-size=1280,1024", "--remote-debugging-pipe", "about:blank"],
            preexec_fn=fds, pass_fds=(3, 4), start_new_session=True, env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self._buf = b""
        self._id = 0
        self.session = None

    def call(self, method, **params):
        self._id += 1
        msg = {"id": self._id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            msg["sessionId"] = self.session
        os.write(self._w, json.dumps(msg).encode() + b"\0")
        while True:
            while b"\0" not in self._buf:
                chunk = os.read(self._r, 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser ended")
                self._buf += chunk
            raw, self._buf = self._buf.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == self._id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def close(self):
        # The browser's own helper processes too.
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()


def differing(shot, display, region):
    w, rest = region.split("x")
    h = rest.split("+")[0]
    with tempfile.TemporaryDirectory() as tmp:
        a, b = os.path.join(tmp, "a.png"), os.path.join(tmp, "b.png")
        subprocess.run(["convert", shot, "-crop", region, "+repage", a], check=True)
        # The screen as the X server has it now.
        subprocess.run(["import", "-display", display, "-window", "root", "-crop", region, "+repage", b],
                       check=True)
        out = subprocess.run(["compare", "-metric", "AE", "-fuzz", "8%", a, b, "null:"],
                             capture_output=True, text=True)
        try:
            return float(out.stderr.split()[0]) * 100 / (int(w) * int(h))
        except (ValueError, IndexError):
            return 100.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("url")
    ap.add_argument("out")
    ap.add_argument("--like", metavar="DISPLAY")
    ap.add_argument("--region")
    ap.add_argument("--until-js")
    ap.add_argument("--once", action="store_true", help="the first picture once the expression holds")
    ap.add_argument("--wait", type=float, default=120)
    ap.add_argument("--viewport", default="1280x1024", help="the page's size (noVNC scales the screen to it)")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        browser = Browser(profile)
        try:
            target = browser.call("Target.createTarget", url=args.url)["targetId"]
            browser.session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            width, height = (int(v) for v in args.viewport.split("x"))
            browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                         mobile=False)
            end = time.monotonic() + args.wait
            share = 100.0
            while True:
                ready = True
                if args.until_js:
                    res = browser.call("Runtime.evaluate", expression=args.until_js, returnByValue=True)
                    ready = res.get("result", {}).get("value") is True
                data = None
                if ready:
                    try:
                        data = browser.call("Page.captureScreenshot", format="png")["data"]
                    except RuntimeError:
                        pass  # while the page is still loading
                if data:
                    with open(args.out, "wb") as f:
                        f.write(base64.b64decode(data))
                    if not args.like:
                        return 0
                    share = differing(args.out, args.like, args.region)
                    if share <= 2 or args.once:
                        print("%.1f" % share)
                        return 0
                if time.monotonic() > end:
                    print("%.1f" % share)
                    return 1
                time.sleep(0.5)
        finally:
            browser.close()


if __name__ == "__main__":
    sys.exit(main())
