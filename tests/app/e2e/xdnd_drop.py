"""xdnd_drop.py WINDOW X Y PATH...: drops files on an X window as a file manager does, through
the drag-and-drop protocol (XDND, version 5): enter, position at X, Y of the window, drop, the
file list handed over as text/uri-list when the target asks for it, and the target's finish
awaited. Exits 0 when the target took the drop, 1 when it refused it, 2 on a time-out."""
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display, protocol


def main():
    target_id, x, y = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
    paths = sys.argv[4:]
    d = display.Display()
    root = d.screen().root
    target = d.create_resource_object("window", target_id)
    atom = lambda name: d.intern_atom(name)
    selection, uri_list = atom("XdndSelection"), atom("text/uri-list")
    copy = atom("XdndActionCopy")
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    source.set_selection_owner(selection, X.CurrentTime)
    data = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()

    def send(name, words):
        event = protocol.event.ClientMessage(
            window=target, client_type=atom(name), data=(32, (words + [0] * 5)[:5]))
        target.send_event(event, event_mask=0)
        d.flush()

    origin = target.translate_coords(root, 0, 0)
    send("XdndEnter", [source.id, 5 << 24, uri_list])
    send("XdndPosition",
         [source.id, 0, ((-origin.x + x) << 16) | (-origin.y + y), X.CurrentTime, copy])
    deadline = time.monotonic() + 20
    dropped = False
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            if not e.data[1][1] & 1:
                print("the window does not take the drop", file=sys.stderr)
                send("XdndLeave", [source.id])
                return 1
            if not dropped:
                send("XdndDrop", [source.id, 0, X.CurrentTime])
                dropped = True
        elif e.type == X.SelectionRequest:
            requestor = e.requestor
            requestor.change_property(e.property, e.target, 8, data)
            notify = protocol.event.SelectionNotify(
                time=e.time, requestor=requestor, selection=e.selection, target=e.target,
                property=e.property)
            requestor.send_event(notify)
            d.flush()
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            return 0
    print("no answer from the window", file=sys.stderr)
    return 2


sys.exit(main())
