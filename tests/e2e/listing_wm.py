#!/usr/bin/env python3
"""A window manager that lists _NET_FRAME_EXTENTS among what it supports and
never sets it on a window, drawing no frame either, as compiz does without
its decorator. It maps what asks to be mapped, honours every configure
request and gives the focus to a window that asks through
_NET_ACTIVE_WINDOW. It writes "ready" to the file named first once it
holds the screen, and runs until it is killed.

Usage: listing_wm.py <ready-file>
"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

d = display.Display()
root = d.screen().root
errors = []
root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask,
                       onerror=lambda *a: errors.append(a))
d.sync()
if errors:
    sys.exit("another window manager holds the screen")

atom = d.intern_atom
check = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"listing")
for w in (root, check):
    w.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
supported = ["_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "_NET_FRAME_EXTENTS",
             "_NET_ACTIVE_WINDOW", "_NET_WM_STATE"]
root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [atom(n) for n in supported])
d.sync()
with open(sys.argv[1], "w") as ready:
    ready.write("ready\n")

ACTIVE = atom("_NET_ACTIVE_WINDOW")
while True:
    e = d.next_event()
    if e.type == X.MapRequest:
        e.window.map()
    elif e.type == X.ConfigureRequest:
        values = {}
        for bit, name in ((X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"), (X.CWHeight, "height")):
            if e.value_mask & bit:
                values[name] = getattr(e, name)
        e.window.configure(onerror=lambda *a: None, **values)
        # A window that is not moved is told where it stands, as ICCCM asks.
        g = e.window.get_geometry()
        e.window.send_event(event.ConfigureNotify(event=e.window, window=e.window, x=g.x, y=g.y,
                                                  width=g.width, height=g.height, border_width=0,
                                                  above_sibling=X.NONE, override=False),
                            onerror=lambda *a: None)
    elif e.type == X.ClientMessage and e.client_type == ACTIVE:
        e.window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime, onerror=lambda *a: None)
        root.change_property(ACTIVE, Xatom.WINDOW, 32, [e.window.id])
    d.flush()
