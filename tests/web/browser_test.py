"""The browser build end to end in headless Chromium: the page as served, its log, its picture
against the Linux program's, the keys, the mouse, the panel, a resize, F12's download, the mesh
export, Esc, the address that keeps the lesson and the pages opened with one, the file button
and a drop on the canvas, and no WebGL error on the way. Figures for the README are printed at
the end.

Usage: browser_test.py SITE LINUX_KNOTS WORK. Needs a DISPLAY for the Linux program (Xvfb)."""

import base64
import functools
import http.server
import json
import os
import subprocess
import sys
import threading
import time

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402

SITE, LINUX_KNOTS, WORK = sys.argv[1:4]
HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 1500, 500
# Regions of the 1500 x 500 picture (w, h, x, y), clear of the frame rate: the three knots, the
# overlay's parameter lines and its help line.
REGIONS = [(400, 300, 50, 100), (400, 300, 550, 100), (400, 300, 1050, 100), (200, 160, 0, 0),
           (300, 20, 0, 480)]
LEFT, MIDDLE, RIGHT = REGIONS[0], REGIONS[1], REGIONS[2]

passed = []
failures = []


def check(name, condition, detail=""):
    (passed if condition else failures).append(name)
    print(("ok: " if condition else "FAIL: ") + name + ("" if condition else ": " + detail),
          flush=True)
    return condition


def wait_until(condition, timeout, what, step=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DevToolsError("timed out waiting for " + what)
        time.sleep(step)


def frame_rate(read, frames=100, longest=5.0):
    """Frames a second over the next `frames` frames, or over `longest` seconds if they take
    longer: read() gives the frames drawn so far and the seconds of the clock they were counted
    at. A quiet machine measures in a second or two, a loaded one in at most `longest`."""
    first = read()

    def measured():
        now = read() or first  # a count file caught while it is rewritten
        done = now[0] - first[0] >= frames or now[1] - first[1] >= longest
        return now if done and now[1] > first[1] else None
    last = wait_until(measured, longest + 30, "the frames to measure the rate over")
    return (last[0] - first[0]) / (last[1] - first[1])


def pixels(png_path):
    """RGB pixels of a PNG file as a height x width x 3 array (through ImageMagick)."""
    size = subprocess.run(["identify", "-format", "%w %h", png_path], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", png_path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return numpy.frombuffer(raw, numpy.uint8).reshape(int(size[1]), int(size[0]), 3)


def crop(image, region):
    w, h, x, y = region
    return image[y:y + h, x:x + w].astype(int)


def differing(a, b, region=None, fuzz=0.03):
    """Pixels whose largest channel difference exceeds fuzz of the range."""
    if region:
        a, b = crop(a, region), crop(b, region)
    return int((numpy.abs(a.astype(int) - b.astype(int)).max(axis=2) > fuzz * 255).sum())


def same(a, b):
    """Equal in every region (the frame rate, outside them, changes all the time)."""
    return sum(differing(a, b, region) for region in REGIONS) == 0


def lit(image, region):
    return int((crop(image, region).max(axis=2) > 40).sum())


def red(image, region):
    """Pixels of the region far redder than green: the red texture's, not the grid's colours."""
    part = crop(image, region)
    return int((part[:, :, 0] - part[:, :, 1] > 80).sum())


PREFIX = "#lesson="


def fragment_of(text):
    return PREFIX + base64.urlsafe_b64encode(text.encode()).decode().rstrip("=")


def lesson_in(address):
    """The lesson an address's fragment holds, as JSON; None for an address without one."""
    at = address.find(PREFIX)
    if at < 0:
        return None
    code = address[at + len(PREFIX):]
    return json.loads(base64.urlsafe_b64decode(code + "=" * (-len(code) % 4)))


# --- the Linux program's picture, log and frame rate under Xvfb
def linux_reference():
    swap_count = os.path.join(WORK, "swap_count.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", swap_count,
                    os.path.join(HERE, "swap_count.c"), "-ldl"], check=True)
    count_file = os.path.join(WORK, "linux-swaps")
    env = dict(os.environ, LD_PRELOAD=swap_count, SWAP_COUNT_FILE=count_file)
    log_path = os.path.join(WORK, "linux.log")
    with open(log_path, "w") as log:
        program = subprocess.Popen([LINUX_KNOTS], cwd=os.path.dirname(LINUX_KNOTS), stdout=log,
                                   stderr=subprocess.DEVNULL, env=env)
    try:
        wait_until(lambda: "Loaded a texture" in open(log_path).read(), 30, "the Linux log")
        window = wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--pid", str(program.pid)], capture_output=True,
            text=True).stdout.split(), 10, "the Linux window")[0]

        def swaps():
            try:
                frames, seconds = open(count_file).read().split()
                return int(frames), float(seconds)
            except (OSError, ValueError):
                return None

        wait_until(lambda: (swaps() or (0, 0))[0] >= 10, 20, "ten Linux frames")
        shot = os.path.join(WORK, "linux.png")
        subprocess.run(["import", "-window", window, shot], check=True, timeout=20)
        rate = frame_rate(swaps)
    finally:
        program.terminate()
        program.wait()
    return pixels(shot), open(log_path).read().splitlines(), rate


class Site:
    """The site over http on 127.0.0.1, on a free port."""

    def __init__(self):
        handler = functools.partial(Quiet, directory=SITE)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    linux, linux_log, linux_rate = linux_reference()
    site = Site()
    downloads = os.path.join(WORK, "downloads")
    os.makedirs(downloads, exist_ok=True)
    browser = Browser(WIDTH, 900)
    try:
        shared = run(browser, site, downloads, linux, linux_log, linux_rate)
        if shared:
            share(browser, site, *shared)
    except DevToolsError as error:
        check("the page answered", False, str(error))
    finally:
        problems = browser.problems()
        check("no WebGL error, console error or warning", not problems, "; ".join(problems[:5]))
        browser.close()
        site.close()


def run(browser, site, downloads, linux, linux_log, linux_rate):
    browser.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    started = time.monotonic()
    browser.call("Page.navigate", url=site.url)

    def logged(line):
        return browser.wait_for(
            lambda e: e["method"] == "Runtime.consoleAPICalled" and any(
                line in str(a.get("value", "")) for a in e["params"]["args"]), 60, line)

    logged("Loaded a texture")
    first_frame = wait_until(lambda: browser.evaluate("Module.firstFrameAt"), 30, "a first frame")
    history = browser.evaluate("history.length")
    load_seconds = time.monotonic() - started
    title = browser.evaluate("document.title")
    check("the page's title", title == "Trefoil knots", title)

    rect = browser.evaluate("JSON.stringify(document.getElementById('canvas')"
                            ".getBoundingClientRect())")
    rect = json.loads(rect)
    clip = {"x": rect["x"], "y": rect["y"], "width": WIDTH, "height": HEIGHT}
    top = rect["y"]

    def frames():
        return browser.evaluate("Module.framesDrawn") or 0

    def settle(count=4):
        # A few whole frames after the last input, so that the picture shows it.
        target = frames() + count
        wait_until(lambda: frames() >= target, 20, "frames")

    def shot(name):
        settle()
        path = os.path.join(WORK, name + ".png")
        with open(path, "wb") as f:
            f.write(browser.screenshot(clip))
        return pixels(path)

    def key(name, code, key_code):
        browser.key(name, code, key_code)

    # The log: the Linux program's lines, in order, but what WebGL reports.
    lines = browser.console_lines()
    check("the knot block and window line are the Linux program's",
          lines[:16] == linux_log[:16], "\n".join(lines[:16]))
    check("the GL lines say what WebGL reports",
          len(lines) >= 19 and lines[16].startswith("OpenGL Version: OpenGL ES 3.0")
          and lines[17].startswith("GLSL Version: OpenGL ES GLSL ES 3.00")
          and lines[18].startswith("Loaded a texture: ID="), "\n".join(lines[16:19]))
    shown = browser.evaluate("document.getElementById('log').textContent").splitlines()
    check("the page shows the log below the canvas", shown[:19] == lines[:19])

    start = shot("start")
    address = browser.evaluate("location.href")
    check("a page opened without a fragment keeps its address", address == site.url, address)
    # The page as a user first sees it, for the README.
    full = browser.call("Page.captureScreenshot", format="png")["data"]
    with open(os.path.join(WORK, "page.png"), "wb") as f:
        f.write(base64.b64decode(full))
    for region in REGIONS:
        w, h = region[0], region[1]
        n = differing(linux, start, region)
        check("region %dx%d+%d+%d as the Linux program draws it" % (w, h, region[2], region[3]),
              n <= w * h // 1000, "%d pixels differ" % n)
    check("the right knot is textured", differing(start, start[:, ::-1], RIGHT) > 10000)

    # T hides the torus, which shows over the left and middle knots; T again brings it back.
    key("t", "KeyT", 84)
    no_torus = shot("no-torus")
    check("T hides the torus", differing(start, no_torus, MIDDLE) > 5000
          and differing(start, no_torus, RIGHT) == 0)
    # The address follows, and the start's settings again give the address without a fragment.
    wait_until(lambda: (lesson_in(browser.evaluate("location.href")) or {}).get(
        "scene", {}).get("torusShown") is False, 10, "the address to hold the hidden torus")
    key("t", "KeyT", 84)
    check("T shows it again", same(start, shot("torus-again")))
    wait_until(lambda: browser.evaluate("location.href") == site.url, 10,
               "the address without a fragment again")

    # D: lines, then points, then filled again; lines show more than points, both less than
    # the filled surfaces, and every knot keeps its outline.
    key("d", "KeyD", 68)
    lines_shot = shot("lines")
    key("d", "KeyD", 68)
    points_shot = shot("points")
    key("d", "KeyD", 68)
    filled = shot("filled-again")
    for region in (LEFT, MIDDLE, RIGHT):
        check("D: lines, then points, fewer lit pixels each (%d)" % region[2],
              lit(start, region) > lit(lines_shot, region) > lit(points_shot, region) > 300,
              "%d %d %d" % (lit(start, region), lit(lines_shot, region), lit(points_shot, region)))
    check("D a third time fills again", same(start, filled))

    # Space turns the knots inside out; again: back.
    key(" ", "Space", 32)
    inside_out = shot("inside-out")
    check("Space turns the knots inside out", differing(start, inside_out, MIDDLE) > 1000)
    key(" ", "Space", 32)
    check("Space again turns them back", same(start, shot("outside-again")))

    # N: four leaves, in the picture and the overlay.
    key("n", "KeyN", 78)
    four = shot("four-leaves")
    check("N changes the knots and the overlay", differing(start, four, MIDDLE) > 5000
          and differing(start, four, REGIONS[3]) > 0)

    # Both drags: the left turns the scene, the right brings it nearer (bigger).
    x, y = 750, top + 250
    browser.drag("left", (x, y), (x + 60, y + 20))
    turned = shot("turned")
    check("a left drag turns the scene", differing(four, turned, MIDDLE) > 5000)
    browser.drag("right", (x, y), (x, y + 15))
    nearer = shot("nearer")
    check("a right drag down brings the scene nearer",
          lit(nearer, MIDDLE) > lit(turned, MIDDLE) + 2000,
          "%d against %d" % (lit(nearer, MIDDLE), lit(turned, MIDDLE)))

    # P shows the panel; its major-radius slider of the middle knot changes the middle knot.
    # P shows the panel where it covers the least of the knots; it is moved by its title bar to
    # the top right (470 x 310 at 1022, 28), where the clicks below are made, as on the desktop.
    key("p", "KeyP", 80)
    panel = shot("panel")
    shown = numpy.abs(nearer.astype(int) - panel.astype(int)).max(axis=2) > 0.03 * 255
    shown[:24] = False  # the frame rate's line changes by itself
    ys, xs = numpy.nonzero(shown)
    if not check("P shows the panel", len(xs) > 20000, "%d pixels changed" % len(xs)):
        return
    x0, y0 = int(xs.min()), int(ys.min())
    browser.drag("left", (x0 + 235, top + y0 + 9), (1022 + 235, top + 28 + 9))
    moved = shot("panel-moved")
    # The panel's tabs and rows, drawn where it was before, are now at the top right.
    off = differing(crop(panel, (460, 290, x0 + 5, y0 + 20)), crop(moved, (460, 290, 1027, 48)))
    if not check("the panel's title bar moves it to the top right", off < 1300,
                 "from (%d, %d): %d pixels of it differ" % (x0, y0, off)):
        return
    browser.drag("left", (1366, top + 113), (1440, top + 113))
    slid = shot("slider")
    check("the panel's slider changes the middle knot", differing(moved, slid, MIDDLE) > 5000)

    # The export tab: STL of the middle knot, handed over as a download that assimp reads.
    def click(cx, cy):
        browser.mouse("mouseMoved", cx, top + cy)
        browser.mouse("mousePressed", cx, top + cy, "left", 1)
        browser.mouse("mouseReleased", cx, top + cy, "left", 0)
        settle(3)

    # Each click is seen to do its part, so that a failure names the step.
    click(1197, 64)   # Export tab
    tab = shot("export-tab")
    # Its own label lights up (a click on a neighbour would change the rows just as much).
    if not check("the Export tab opens", differing(slid, tab, (460, 270, 1027, 75)) > 20000
                 and differing(slid, tab, (44, 14, 1175, 57)) > 200,
                 "%d pixels of its label changed" % differing(slid, tab, (44, 14, 1175, 57))):
        return
    format_list = (150, 75, 1150, 126)
    click(1300, 112)  # format
    listed = shot("format-list")
    if not check("the format's list opens", differing(tab, listed, format_list) > 1500):
        return
    click(1300, 112 + 3 * 17 + 4)  # STL, third below OBJ
    picked = shot("export-stl")
    if not check("STL is picked", differing(listed, picked, format_list) > 1500
                 and differing(tab, picked, (150, 14, 1150, 105)) > 30):
        return
    click(1054, 160)  # Export
    download = browser.wait_for(lambda e: e["method"] == "Page.downloadProgress"
                                and e["params"]["state"] == "completed", 90, "the STL download")
    will = [e for e in browser.events if e["method"] == "Page.downloadWillBegin"
            and e["params"]["guid"] == download["params"]["guid"]]
    name = will[0]["params"]["suggestedFilename"] if will else ""
    check("the export is a download named knot.stl", name == "knot.stl", name)
    stl = os.path.join(downloads, name)
    info = subprocess.run(["assimp", "info", stl], capture_output=True, text=True)
    triangles = [line for line in info.stdout.splitlines() if line.strip().startswith("Faces")]
    check("assimp reads the exported STL", info.returncode == 0 and triangles,
          info.stdout[-300:] + info.stderr[-300:])
    key("p", "KeyP", 80)

    # The address now holds what the keys, the drags and the slider set (four leaves, turned,
    # nearer, a larger middle knot), in place of the page's address: no step in the history.
    def holds_all(lesson):
        knots = (lesson or {}).get("knots", {})
        scene = (lesson or {}).get("scene", {})
        return (knots.get("left", {}).get("leaves") == 4
                and knots.get("middleAndRight", {}).get("leaves") == 4
                and knots["middleAndRight"].get("majorRadius", 1) > 1
                and scene.get("turnX", 0) != 0 and scene.get("distance", 5) < 5)
    shared_address = wait_until(lambda: holds_all(lesson_in(browser.evaluate(
        "location.href"))) and browser.evaluate("location.href"), 10,
        "the address to hold the leaves, the turn, the distance and the slider")
    check("the address keeps the lesson (%d characters)" % len(shared_address), True)
    shared_picture = shot("shared")
    check("the address adds no step to the history",
          browser.evaluate("history.length") == history)

    # A resize of the page is a framebuffer resize, logged as on the desktop; on a display of
    # twice the density the framebuffer has twice the pixels.
    browser.set_size(1200, 900)
    logged("Framebuffer resized: 1200x400 (Window: 1200x400)")
    check("a narrower page resizes the framebuffer", True)
    browser.set_size(1200, 900, 2.0)
    logged("Framebuffer resized: 2400x800 (Window: 2400x800)")
    size = browser.evaluate("[Module.canvas.width, Module.canvas.height, "
                            "Module.canvas.clientWidth].join(' ')")
    check("the framebuffer is in device pixels", size == "2400 800 1200", size)
    browser.set_size(WIDTH, 900)
    logged("Framebuffer resized: 1500x500 (Window: 1500x500)")

    # F12: a download of the picture, which equals the canvas's pixels.
    settle()
    key("F12", "F12", 123)
    picture = browser.wait_for(lambda e: e["method"] == "Page.downloadProgress"
                               and e["params"]["state"] == "completed"
                               and e["params"]["guid"] != download["params"]["guid"],
                               30, "the F12 download")
    canvas = shot("canvas-at-f12")
    will = [e for e in browser.events if e["method"] == "Page.downloadWillBegin"
            and e["params"]["guid"] == picture["params"]["guid"]]
    name = will[0]["params"]["suggestedFilename"] if will else ""
    check("F12 downloads knots-001.png", name == "knots-001.png", name)
    # The log names the full path, as on the desktop: the page's working folder is the root of
    # its in-memory file system.
    logged("Saved a screenshot: /knots-001.png")
    f12 = pixels(os.path.join(downloads, name))
    check("F12's picture equals the canvas's pixels",
          f12.shape == canvas.shape
          and sum(differing(f12, canvas, region, fuzz=0.004) for region in REGIONS) == 0,
          "%s %s" % (f12.shape, canvas.shape))

    # The frame rate, measured as the Linux program's is.
    rate = frame_rate(lambda: (frames(), time.monotonic()))

    # Esc: the loop ends, "Terminate program", the page says so, and nothing draws after.
    key("Escape", "Escape", 27)
    logged("Terminate program")
    check("Esc ends the program with Terminate program last",
          browser.console_lines()[-1] == "Terminate program")
    state = wait_until(lambda: "ended" in browser.evaluate(
        "document.getElementById('state').textContent") and browser.evaluate(
        "document.getElementById('state').textContent"), 10, "the page's end line")
    check("the page says the program has ended", bool(state))
    ended_at = frames()
    end_wait = time.monotonic() + 1.0
    while time.monotonic() < end_wait:  # a second of display frames, each a chance to draw
        browser.pump()
    check("nothing draws after Esc", frames() == ended_at)

    size = sum(os.path.getsize(os.path.join(SITE, f)) for f in os.listdir(SITE))
    print("figure: site %.2f MB (%d bytes)" % (size / 1e6, size))
    print("figure: page load to first frame %.2f s (first frame at %.0f ms of the page)"
          % (load_seconds, first_frame))
    print("figure: %.1f frames/s in the browser, %.1f frames/s Linux under Xvfb (%.2fx)"
          % (rate, linux_rate, rate / linux_rate))
    check("the site is under 1.5 MB", size < 1.5e6, str(size))
    return shared_address, shared_picture, start, lines[:19]


def open_page(browser, url):
    """A new page at url, as a user opening the address: its first console event's index once it
    has drawn its first frame."""
    browser.call("Page.navigate", url="about:blank")
    browser.wait_for(lambda e: e["method"] == "Page.frameNavigated"
                     and e["params"]["frame"]["url"] == "about:blank", 30, "a blank page",
                     len(browser.events))
    mark = len(browser.events)
    browser.call("Page.navigate", url=url)
    browser.wait_for(lambda e: e["method"] == "Runtime.consoleAPICalled" and any(
        "Loaded a texture" in str(a.get("value", "")) for a in e["params"]["args"]), 60,
        "the new page's texture", mark)
    wait_until(lambda: browser.evaluate("Module.framesDrawn") >= 4, 30, "the new page's frames")
    return mark


def share(browser, site, shared_address, shared_picture, start, start_lines):
    """Pages opened with an address: the view shared, a hostile one refused; the file button and
    a drop on the canvas."""
    clip = {"x": 0, "y": browser.evaluate(
        "document.getElementById('canvas').getBoundingClientRect().y"), "width": WIDTH,
        "height": HEIGHT}

    def shot(name):
        target = browser.evaluate("Module.framesDrawn") + 4
        wait_until(lambda: browser.evaluate("Module.framesDrawn") >= target, 20, "frames")
        path = os.path.join(WORK, name + ".png")
        with open(path, "wb") as f:
            f.write(browser.screenshot(clip))
        return pixels(path)

    def logged(mark, line):
        """Waits for a console line that begins with line, from the event mark on."""
        browser.wait_for(lambda e: e["method"] == "Runtime.consoleAPICalled" and any(
            str(a.get("value", "")).startswith(line) for a in e["params"]["args"]), 60, line,
            mark)

    # Opened with the address copied: the same start-up lines, then the lesson, and the same
    # picture; the address stays as it was given.
    mark = open_page(browser, shared_address)
    logged(mark, "Loaded a lesson: the page's address")
    lines = browser.console_lines(mark)
    check("a shared address logs the start-up lines as ever, then its lesson",
          lines[:19] == start_lines and lines[19] == "Loaded a lesson: the page's address",
          "\n".join(lines[:21]))
    opened = shot("shared-opened")
    check("a shared address draws the same picture", same(shared_picture, opened)
          and not same(start, opened),
          "%d pixels differ" % sum(differing(shared_picture, opened, r) for r in REGIONS))
    check("the shared address stays as it was given",
          browser.evaluate("location.href") == shared_address)

    # The file button: a PNG becomes the right knot's texture, as a dropped one does; a file
    # that is no PNG is refused and changes nothing.
    red_png = os.path.join(WORK, "red.png")
    subprocess.run(["convert", "-size", "64x32", "xc:#ff2020", red_png], check=True)
    broken = os.path.join(WORK, "broken.png")
    with open(broken, "wb") as f:
        f.write(b"no PNG at all")
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    chooser = browser.call("DOM.querySelector", nodeId=document, selector="#file")["nodeId"]
    mark = len(browser.events)
    browser.call("DOM.setFileInputFiles", files=[broken], nodeId=chooser)
    logged(mark, "[ERROR] Could not use /.glfw_dropped_files/broken.png as the texture: "
           "Failed to decode PNG file")
    check("the file button refuses a file that is no PNG, and the picture stays",
          same(opened, shot("chosen-broken")))
    mark = len(browser.events)
    browser.call("DOM.setFileInputFiles", files=[red_png], nodeId=chooser)
    logged(mark, "Texture of the right knot: /.glfw_dropped_files/red.png (64 x 32)")
    textured = shot("chosen-red")
    check("a PNG chosen with the file button textures the right knot, and nothing else",
          red(textured, RIGHT) > 2000 and red(opened, RIGHT) < 100
          and differing(opened, textured, LEFT) == 0,
          "%d red pixels against %d" % (red(textured, RIGHT), red(opened, RIGHT)))

    # A lesson dropped on the canvas (a drop event with its file, as a file manager's drop
    # gives it) loads whole: what it lacks takes the start's values, and the address follows.
    five = {"format": "trefoil knots lesson", "version": 1,
            "knots": {"middleAndRight": {"leaves": 5}}, "scene": {"torusShown": False}}
    mark = len(browser.events)
    browser.evaluate("""(function () {
        var carried = new DataTransfer();
        carried.items.add(new File([%s], "five.json", {type: "application/json"}));
        Module.canvas.dispatchEvent(new DragEvent("drop", {dataTransfer: carried,
                                                             bubbles: true, cancelable: true}));
    })()""" % json.dumps(json.dumps(five)))
    logged(mark, "Loaded a lesson: /.glfw_dropped_files/five.json")
    dropped = shot("dropped-lesson")
    check("a lesson dropped on the canvas changes the knots and keeps the texture",
          differing(textured, dropped, MIDDLE) > 5000
          and red(dropped, RIGHT) > 2000, "%d red pixels" % red(dropped, RIGHT))
    # The address writes the program's own version of the format; the settings are the lesson's.
    def settings_of(lesson):
        return {key: value for key, value in (lesson or {}).items() if key != "version"}
    follows = wait_until(lambda: settings_of(lesson_in(browser.evaluate("location.href")))
                         == settings_of(five), 10, "the address to hold the dropped lesson")
    check("the address holds the dropped lesson, and nothing the lesson left out", follows)

    # A hostile address: refused with the lesson loader's kind of message, in the log, on the
    # page and in the canvas's notice; the program starts as it does without one.
    hostile = fragment_of(json.dumps({"format": "trefoil knots lesson", "version": 1,
                                      "knots": {"left": {"sectors": 5000}}}))
    mark = open_page(browser, site.url + hostile)
    refusal = ("[ERROR] Could not load the page's address: at /knots/left/sectors: 5000 is out "
               "of the range 18 to 720")
    logged(mark, refusal)
    lines = browser.console_lines(mark)
    check("a hostile address logs the start-up lines as ever, then why it is refused",
          lines[:19] == start_lines and lines[19] == refusal, "\n".join(lines[:21]))
    check("the page shows the refusal", refusal in browser.evaluate(
        "document.getElementById('log').textContent"))
    refused = shot("hostile-opened")
    check("a hostile address draws the start's picture", same(start, refused),
          "%d pixels differ" % sum(differing(start, refused, r) for r in REGIONS))
    # Another fragment typed into the address bar, broken, and then the shared one.
    mark = len(browser.events)
    browser.evaluate("location.hash = 'lesson=Zm9v*'")
    logged(mark, "[ERROR] Could not load the page's address: at character 12: '*' is not in "
           "base64url")
    check("a broken fragment typed in leaves the picture", same(start, shot("typed-broken")))
    mark = len(browser.events)
    browser.evaluate("location.hash = %s" % json.dumps(shared_address[shared_address.find("#"):]))
    logged(mark, "Loaded a lesson: the page's address")
    check("the shared fragment typed in draws the shared picture",
          same(shared_picture, shot("typed-shared")))

    # The wireframe and the rings, drawn in the surfaces' own pass: the program that adds them
    # to the scene's shader builds in WebGL too (a failed build would log its shader log and
    # draw them apart), and they show on the knots.
    lined = fragment_of(json.dumps({"format": "trefoil knots lesson", "version": 2,
                                    "views": {"wireframe": True, "rings": True}}))
    mark = open_page(browser, site.url + lined)
    logged(mark, "Loaded a lesson: the page's address")
    with_lines = shot("surface-lines")
    logs = [line for line in browser.console_lines(mark) if "Shader Log" in line]
    check("the wireframe and rings draw in the surfaces' pass, their program built",
          not logs and differing(start, with_lines, MIDDLE) > 3000,
          "%s; %d pixels differ" % (logs[:2], differing(start, with_lines, MIDDLE)))


if __name__ == "__main__":
    began = time.monotonic()
    try:
        main()
    except Exception as error:  # a crash of the test itself is a failure too
        check("the test ran to its end", False, repr(error))
    total = len(passed) + len(failures)
    print("%d checks passed, %d failed (%.1f s)" % (len(passed), len(failures),
                                                    time.monotonic() - began))
    sys.exit(1 if failures else 0)
