"""A screen reader's load on the accessibility bus: listens to every object,
window and focus event until it is stopped, and with "keys" to every key before
the program gets it too, as Orca does."""

import sys

import pyatspi


def heard(event):
    # Read what a screen reader reads of each event's source.
    source = event.source
    if source is not None:
        source.name


def key(event):
    return False  # heard, never kept from the program


for kind in ["object:", "window:", "focus:"]:
    pyatspi.Registry.registerEventListener(heard, kind)
if sys.argv[1:] == ["keys"]:
    pyatspi.Registry.registerKeystrokeListener(
        key, mask=list(pyatspi.allModifiers()),
        kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT), synchronous=True,
        preemptive=True)
pyatspi.Registry.start()
