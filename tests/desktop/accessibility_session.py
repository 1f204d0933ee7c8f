"""A private desktop for the accessibility tests: the display ctest allotted,
openbox, a session bus of the test's own with the accessibility bus and its
registry on it, accessibility turned on, and pyatspi connected to it. Every
process started here is stopped by its id at the end."""

import os
import re
import signal
import subprocess
import time

_started = []


def _start(argv, **kwargs):
    process = subprocess.Popen(argv, **kwargs)
    _started.append(process.pid)
    return process


def _children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(child) for child in f.read().split()]
    except OSError:
        return []


def eventually(condition, seconds=10):
    """Polls while pumping pyatspi's events until the condition holds or the time is up."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if condition():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.02)


def use_allotted_display():
    allotted = os.environ.get("CTEST_RESOURCE_GROUP_0_DISPLAYS")
    if allotted:
        os.environ["DISPLAY"] = ":" + re.search(r"id:(\d+)", allotted).group(1)


def _dbus_send(*args):
    return subprocess.run(["dbus-send", "--session", "--print-reply", *args],
                          capture_output=True, text=True)


class AccessibilityDesktop:
    def __init__(self):
        use_allotted_display()
        _start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True, check=True)
        address, pid = out.stdout.split()
        _started.append(int(pid))
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        self.launcher = _start(["/usr/libexec/at-spi-bus-launcher"])
        reply = None
        end = time.monotonic() + 10
        while time.monotonic() < end:
            reply = _dbus_send("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
            if reply.returncode == 0:
                break
            time.sleep(0.05)
        self.bus_address = re.search(r'string "(.*)"', reply.stdout).group(1)
        self.set_enabled(True)
        os.environ["AT_SPI_BUS_ADDRESS"] = self.bus_address

    @staticmethod
    def set_enabled(enabled):
        """Turns assistive technology on or off, as a desktop's settings do."""
        _dbus_send("--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                   "string:org.a11y.Status", "string:IsEnabled",
                   f"variant:boolean:{'true' if enabled else 'false'}")

    def _pid_on_accessibility_bus(self, name):
        reply = subprocess.run(
            ["dbus-send", f"--bus={self.bus_address}", "--print-reply",
             "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}"],
            capture_output=True, text=True, check=True)
        return int(reply.stdout.split()[-1])

    def accessibility_bus_pid(self):
        return self._pid_on_accessibility_bus("org.freedesktop.DBus")

    def registry_pid(self):
        """The registry, started by the accessibility bus on its first call."""
        return self._pid_on_accessibility_bus("org.a11y.atspi.Registry")

    def start(self, argv, **environment):
        """Starts a program on this desktop, with these environment variables besides; its
        output is read line by line from .stdout."""
        return _start(argv, stdout=subprocess.PIPE, text=True,
                      env=dict(os.environ, **environment))

    @staticmethod
    def stop_all():
        for pid in reversed(_started):
            for child in _children(pid):
                for grandchild in _children(child):
                    _kill(grandchild)
                _kill(child)
            _kill(pid)


def _kill(pid):
    try:
        os.kill(pid, signal.SIGCONT)
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass


def applications(pyatspi):
    """The applications on the bus, by name; one that is going is left out."""
    found = {}
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None:
                found[app.name] = app
        except Exception:
            pass
    return found


def find_application(pyatspi, name, seconds=10):
    found = []

    def look():
        found[:] = [app for n, app in applications(pyatspi).items() if n == name]
        return bool(found)

    eventually(look, seconds)
    return found[0] if found else None


def find(pyatspi, root, role, name=None):
    """The first accessible under root with the role (and name), depth first."""
    return pyatspi.findDescendant(
        root, lambda a: a.getRole() == role and (name is None or a.name == name))


def tree_text(accessible, depth=0):
    """The tree as roles and names, one accessible a line."""
    lines = ["  " * depth + f"[{accessible.getRoleName()}] {accessible.name!r}"]
    for child in accessible:
        lines.append(tree_text(child, depth + 1))
    return "\n".join(lines)
