"""A small client of the DevTools protocol, on python3-websocket: starts headless Chromium with
WebGL 2 (ANGLE on SwiftShader), talks to its one page, and keeps every event it sends so that a
test can wait for one."""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class DevToolsError(Exception):
    pass


class Browser:
    def __init__(self, width, height, scale=1.0):
        self.profile = tempfile.mkdtemp(prefix="knots-chromium-")
        flags = [
            "--headless=new",
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile,
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--window-size=%d,%d" % (width, height),
        ]
        # Chromium refuses to start as root inside its sandbox.
        if os.getuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(
            ["chromium"] + flags + ["about:blank"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            text=True,
        )
        port = None
        deadline = time.monotonic() + 30
        while port is None:
            line = self.process.stderr.readline()
            if not line:
                raise DevToolsError("chromium ended before it listened")
            match = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if match:
                port = int(match.group(1))
            if time.monotonic() > deadline:
                raise DevToolsError("chromium did not listen in time")
        # The rest of its standard error is not read: let it go nowhere.
        self._drain = subprocess.Popen(["cat"], stdin=self.process.stderr,
                                       stdout=subprocess.DEVNULL)
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as answer:
            pages = [t for t in json.load(answer) if t["type"] == "page"]
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0
        self.events = []
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")
        self.set_size(width, height, scale)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._drain.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self, timeout):
        self.ws.settimeout(max(timeout, 0.01))
        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if "method" in message:
            self.events.append(message)
        return message

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            message = self._receive(deadline - time.monotonic())
            if message and message.get("id") == ident:
                if "error" in message:
                    raise DevToolsError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
        raise DevToolsError(method + ": no answer")

    def wait_for(self, predicate, timeout, what, since=0):
        """Waits until predicate(event) holds for an event, kept (from the index since on) or
        new; returns it."""
        checked = since
        deadline = time.monotonic() + timeout
        while True:
            while checked < len(self.events):
                event = self.events[checked]
                checked += 1
                if predicate(event):
                    return event
            if time.monotonic() >= deadline:
                raise DevToolsError("timed out waiting for " + what)
            self._receive(deadline - time.monotonic())

    def pump(self):
        """Takes the events that have arrived so far."""
        while self._receive(0.01):
            pass

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def set_size(self, width, height, scale=1.0):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def screenshot(self, clip):
        data = self.call("Page.captureScreenshot", format="png",
                         clip=dict(clip, scale=1), captureBeyondViewport=True)["data"]
        return base64.b64decode(data)

    # Input, in CSS pixels of the page.
    def key(self, key, code, key_code):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    def drag(self, button, start, end, steps=10):
        mask = {"left": 1, "right": 2}[button]
        self.mouse("mouseMoved", start[0], start[1])
        self.mouse("mousePressed", start[0], start[1], button, mask)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.mouse("mouseMoved", x, y, button, mask)
        self.mouse("mouseReleased", end[0], end[1], button, 0)

    # What the page said.
    def console_lines(self, since=0):
        """The page's console lines, of the events from the index since on."""
        lines = []
        for event in self.events[since:]:
            if event["method"] == "Runtime.consoleAPICalled" and event["params"]["type"] == "log":
                lines.append(" ".join(str(a.get("value", "")) for a in event["params"]["args"]))
        return lines

    def problems(self):
        """Console errors and warnings, and the browser's own log entries about WebGL."""
        found = []
        for event in self.events:
            params = event["params"]
            if event["method"] == "Runtime.consoleAPICalled" and params["type"] in ("error", "warning"):
                found.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif event["method"] == "Log.entryAdded":
                entry = params["entry"]
                if entry["level"] in ("error", "warning") or "WebGL" in entry["text"]:
                    found.append(entry["text"])
            elif event["method"] == "Runtime.exceptionThrown":
                found.append(str(params["exceptionDetails"]))
        return found
