"""What the end-to-end scripts share for reading a program through the
accessibility bus: waiting for a condition, and walking the accessible tree."""

import time


def wait_for(what, condition, seconds=20.0):
    """The first true value of `condition`, asked every 0.1 s; ends the script
    when none comes within `seconds`."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = condition()
        except Exception:  # the program may still be coming up
            value = None
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit("FAIL: timed out waiting for " + what)


def walk(accessible):
    """The accessible and its descendants, not entering objects that manage
    their own descendants (tables with a child per cell)."""
    import pyatspi
    yield accessible
    if accessible.getState().contains(pyatspi.STATE_MANAGES_DESCENDANTS):
        return
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)
