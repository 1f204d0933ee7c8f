"""A screen reader's load on the accessibility bus: listens to every object,
window and focus event until it is stopped, as Orca does."""

import pyatspi


def heard(event):
    # Read what a screen reader reads of each event's source.
    source = event.source
    if source is not None:
        source.name


for kind in ["object:", "window:", "focus:"]:
    pyatspi.Registry.registerEventListener(heard, kind)
pyatspi.Registry.start()
