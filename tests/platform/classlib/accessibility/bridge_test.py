"""The accessibility bridge as a screen reader meets it: pyatspi reads and
drives a small class-library program (accessibility_host.cpp) on a private
accessibility bus."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../../desktop"))
from accessibility_session import (AccessibilityDesktop, applications, eventually, find,
                                   find_application, tree_text)

HOST = sys.argv.pop(1)
# A tape with a NUL, a stray continuation byte, a cut-off sequence, a DEL and a Tab.
TAPE = b"7+5=\r\n12\r\nA\x00B\x80C\xe2\x82\x7f\tD\r\n"
TAPE_ON_THE_BUS = "7+5=\r\n12\r\nA\u2400B\ufffdC\ufffd\ufffd\u2421\tD\r\n"

desktop = None
pyatspi = None


def setUpModule():
    global desktop, pyatspi
    desktop = AccessibilityDesktop()
    import pyatspi as client
    pyatspi = client


def tearDownModule():
    AccessibilityDesktop.stop_all()


class HostTest(unittest.TestCase):
    """The host started with a tape file, found on the bus, and ended by its menu."""

    scale = "1"

    def setUp(self):
        self.start(self.scale)

    def start(self, scale):
        folder = tempfile.mkdtemp()
        tape = os.path.join(folder, "tape.txt")
        with open(tape, "wb") as f:
            f.write(TAPE)
        self.host = desktop.start([HOST, tape], TALLYSTRIP_SCALE=scale)
        self.app = find_application(pyatspi, os.path.basename(HOST))
        self.assertIsNotNone(self.app, "the program appears on the accessibility bus")
        self.frame = None
        eventually(lambda: self.app.childCount > 0)
        self.frame = self.app[0]

    def tearDown(self):
        # Ended by its menu, the program runs its exit checks (the sanitizers' among them).
        try:
            self.press(find(pyatspi, self.frame, pyatspi.ROLE_MENU_ITEM, "exit"))
            self.assertEqual(self.host.wait(timeout=30), 0)
        finally:
            self.host.kill()
            self.host.wait()
            self.host.stdout.close()

    def memo_character_boxes(self, offsets):
        """The boxes of the memo's characters at the offsets, from the memo's corner."""
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        memo_x, memo_y = memo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[:2]
        text = memo.queryText()
        boxes = [tuple(text.getCharacterExtents(o, pyatspi.DESKTOP_COORDS)) for o in offsets]
        return [(x - memo_x, y - memo_y, w, h) for x, y, w, h in boxes]

    def drawn_characters(self, accessible):
        """The boxes of its characters in view, from its corner, up to the first out of
        view; each lies inside it and gives its own offset back at its centre."""
        left, top, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        text = accessible.queryText()
        boxes = []
        for offset in range(text.characterCount):
            box = x, y, w, h = tuple(text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS))
            if box == (-1, -1, -1, -1):
                break
            self.assertTrue(w > 0 and h > 0, (offset, box))
            self.assertTrue(left <= x and x + w <= left + width, (offset, box))
            self.assertTrue(top <= y and y + h <= top + height, (offset, box))
            self.assertEqual(text.getOffsetAtPoint(x + w // 2, y + h // 2,
                                                   pyatspi.DESKTOP_COORDS), offset)
            boxes.append((x - left, y - top, w, h))
        return boxes

    def assert_in_a_row(self, boxes):
        """One line, each character starting where the one before it ends."""
        self.assertEqual(len({(y, h) for _, y, _, h in boxes}), 1, boxes)
        for before, after in zip(boxes, boxes[1:]):
            self.assertEqual(before[0] + before[2], after[0], boxes)

    def path_and_display_characters(self):
        """The boxes of the path box's characters in view, and of the calculator's
        display after 7 and 5 are pressed, from their corners."""
        path = self.drawn_characters(find(pyatspi, self.frame, pyatspi.ROLE_TEXT, "path"))
        self.press(find(pyatspi, self.frame, pyatspi.ROLE_PUSH_BUTTON))
        calculator = self.calculator()
        keys = {k.name: k for k in calculator if k.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        self.press(keys["7"])
        self.press(keys["5"])
        display = find(pyatspi, calculator, pyatspi.ROLE_TEXT)
        self.assertTrue(eventually(lambda: display.queryText().getText(0, -1) == "75"))
        digits = self.drawn_characters(display)
        display_width = display.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[2]
        self.press(keys["OK"])
        self.assertTrue(eventually(lambda: len(self.app) == 1))
        return path, digits, display_width

    def press(self, accessible):
        action = accessible.queryAction()
        self.assertEqual(action.getName(0), "click")
        self.assertTrue(action.doAction(0))

    def calculator(self):
        found = []
        eventually(lambda: found.extend(
            w for w in self.app if w.getRole() == pyatspi.ROLE_DIALOG) or found)
        return found[0] if found else None



class Bridge(HostTest):
    def test_window_menu_memo_and_picture_are_named_as_a_user_sees_them(self):
        self.assertEqual(self.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(self.frame.name, "Tape")
        menu_bar = find(pyatspi, self.frame, pyatspi.ROLE_MENU_BAR)
        self.assertEqual([m.name for m in menu_bar], ["menu"])
        entries = list(menu_bar[0])
        self.assertEqual([(e.getRoleName(), e.name, e.queryAction().getKeyBinding(0))
                          for e in entries],
                         [("menu item", "Show calculator", "S"), ("menu item", "Notice", "N"),
                          ("menu item", "Path box", "P"), ("menu item", "exit", "x")])
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        self.assertTrue(memo.getState().contains(pyatspi.STATE_MULTI_LINE))
        self.assertTrue(memo.getState().contains(pyatspi.STATE_EDITABLE))
        picture = find(pyatspi, self.frame, pyatspi.ROLE_PUSH_BUTTON)
        self.assertIsNotNone(picture)
        entries = find(pyatspi, self.frame, pyatspi.ROLE_LIST)
        self.assertEqual([e.name for e in entries], ["first entry", "second entry"])
        x, y, width, height = self.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual((width, height), (240, 300))
        print(tree_text(self.frame))

    def test_memo_text_is_its_well_formed_rendering_with_offsets_in_its_characters(self):
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT).queryText()
        self.assertEqual(memo.getText(0, -1), TAPE_ON_THE_BUS)
        self.assertEqual(memo.characterCount, len(TAPE_ON_THE_BUS))
        line = memo.getTextAtOffset(TAPE_ON_THE_BUS.index("B"), pyatspi.TEXT_BOUNDARY_LINE_START)
        self.assertEqual(line[0], "A\u2400B\ufffdC\ufffd\ufffd\u2421\tD\r\n")
        # The caret set after the DEL's picture lands before the Tab's byte,
        # and reads back at the same character.
        after_del = TAPE_ON_THE_BUS.index("\u2421") + 1
        memo.setCaretOffset(after_del)
        self.assertTrue(eventually(lambda: memo.caretOffset == after_del))
        memo.setSelection(0, TAPE_ON_THE_BUS.index("A"), after_del)
        self.assertEqual(memo.getSelection(0), (TAPE_ON_THE_BUS.index("A"), after_del))

    def test_caret_moves_by_line_keys_are_reported_with_the_line_they_land_on(self):
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        self.assertTrue(eventually(lambda: memo.getState().contains(pyatspi.STATE_FOCUSED)))
        text = memo.queryText()
        moves = []
        listener = lambda e: moves.append(e.detail1)
        pyatspi.Registry.registerEventListener(listener, "object:text-caret-moved")
        window = subprocess.run(["xdotool", "search", "--name", "^Tape$"], capture_output=True,
                                text=True, check=True).stdout.split()[0]
        end = len(TAPE_ON_THE_BUS)
        last_line = TAPE_ON_THE_BUS.index("A")
        try:
            for key, caret, line in [("ctrl+End", end, ""),
                                     ("Up", last_line, TAPE_ON_THE_BUS[last_line:]),
                                     ("Up", 6, "12\r\n"),
                                     ("Down", last_line, TAPE_ON_THE_BUS[last_line:])]:
                subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", key],
                               check=True)
                self.assertTrue(eventually(lambda: moves[-1:] == [caret]), (key, moves))
                self.assertEqual(text.caretOffset, caret)
                span = (line, caret, caret + len(line))
                self.assertEqual(tuple(text.getTextAtOffset(
                    caret, pyatspi.TEXT_BOUNDARY_LINE_START)), span, key)
                self.assertEqual(tuple(text.getStringAtOffset(
                    caret, pyatspi.TEXT_GRANULARITY_LINE)), span, key)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:text-caret-moved")

    def test_keys_pressed_through_their_actions_reach_display_and_tape_with_events(self):
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        events = []
        listener = lambda e: events.append((e.type, e.source.getRole(), e.detail1, e.detail2,
                                            e.any_data))
        pyatspi.Registry.registerEventListener(listener, "object:text-changed",
                                               "window:create")
        try:
            self.press(find(pyatspi, self.frame, pyatspi.ROLE_PUSH_BUTTON))
            calculator = self.calculator()
            self.assertIsNotNone(calculator, "the picture's click opens the dialog")
            self.assertEqual(calculator.name, "Calculator")
            keys = {k.name: k for k in calculator if k.getRole() == pyatspi.ROLE_PUSH_BUTTON}
            self.assertEqual(sorted(keys), sorted(["7", "5", "plus", "equals", "clear", "OK"]))
            for name in ["7", "plus", "5", "equals"]:
                self.press(keys[name])
            display = find(pyatspi, calculator, pyatspi.ROLE_TEXT)
            self.assertTrue(eventually(lambda: display.queryText().getText(0, -1) == "12"))
            self.assertEqual(display.name, "12")
            tape = memo.queryText().getText(0, -1)
            self.assertTrue(tape.endswith("\r\n7+5=\r\n12\r\n"), tape)
            inserted = ("object:text-changed:insert", pyatspi.ROLE_TEXT,
                        len(TAPE_ON_THE_BUS), len("7+5=\r\n12\r\n"), "7+5=\r\n12\r\n")
            self.assertTrue(eventually(lambda: inserted in events), events)
            self.assertTrue(eventually(lambda: (
                "object:text-changed:insert", pyatspi.ROLE_TEXT, 0, 2, "12") in events), events)
            self.assertIn(("window:create", pyatspi.ROLE_DIALOG, 0, 0, 0),
                          [(t, r, d1, d2, 0) for t, r, d1, d2, _ in events])
            print(tree_text(calculator))
            self.press(keys["OK"])
            self.assertTrue(eventually(lambda: [w.name for w in self.app] == ["Tape"]),
                            [w.name for w in self.app])
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:text-changed",
                                                     "window:create")

    def test_notice_box_is_an_alert_with_its_message_as_text(self):
        self.press(find(pyatspi, self.frame, pyatspi.ROLE_MENU_ITEM, "Notice"))
        alerts = []
        self.assertTrue(eventually(lambda: alerts.extend(
            w for w in self.app if w.getRole() == pyatspi.ROLE_ALERT) or alerts))
        alert = alerts[0]
        self.assertEqual(alert.name, "Notice")
        self.assertEqual(alert.queryText().getText(0, -1), "Tape saved.\r\nAll lines kept.")
        self.assertEqual(alert.description, "Tape saved.\r\nAll lines kept.")
        self.assertTrue(alert.getState().contains(pyatspi.STATE_MODAL))
        self.press(find(pyatspi, alert, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        self.assertTrue(eventually(lambda: [w.name for w in self.app] == ["Tape"]))

    def test_focus_moves_are_reported_and_extents_follow_a_resized_window(self):
        events = []
        listener = lambda e: events.append((e.type, e.source.getRole(), e.detail1))
        pyatspi.Registry.registerEventListener(listener, "focus:", "object:state-changed:focused")
        try:
            memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
            self.assertTrue(eventually(lambda: memo.getState().contains(pyatspi.STATE_FOCUSED)))
            window = subprocess.run(["xdotool", "search", "--name", "^Tape$"], capture_output=True,
                                    text=True, check=True).stdout.split()[0]
            subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "Tab"],
                           check=True)
            # Tab goes from the memo to the picture, which takes the focus.
            self.assertTrue(eventually(lambda: ("focus:", pyatspi.ROLE_PUSH_BUTTON, 0) in events),
                            events)
            self.assertIn(("object:state-changed:focused", pyatspi.ROLE_TEXT, 0), events)
            self.assertIn(("object:state-changed:focused", pyatspi.ROLE_PUSH_BUTTON, 1), events)
            self.assertFalse(memo.getState().contains(pyatspi.STATE_FOCUSED))
            subprocess.run(["xdotool", "windowsize", "--sync", window, "300", "360"], check=True)
            component = self.frame.queryComponent()
            self.assertTrue(eventually(lambda: tuple(component.getExtents(
                pyatspi.DESKTOP_COORDS))[2:] == (300, 360)))
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "focus:",
                                                     "object:state-changed:focused")

    def test_memo_characters_have_boxes_in_the_memo_that_lead_back_to_them(self):
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        text = memo.queryText()
        memo_x, memo_y, memo_w, memo_h = memo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        box = lambda o: tuple(text.getCharacterExtents(o, pyatspi.DESKTOP_COORDS))
        # "7", "+", "=" of the first line, "1" of the second, a control picture and "B" after it.
        offsets = [0, 1, 3, 6, TAPE_ON_THE_BUS.index("\u2400"), TAPE_ON_THE_BUS.index("B")]
        for offset in offsets:
            x, y, w, h = box(offset)
            self.assertTrue(w > 0 and h > 0, (offset, box(offset)))
            self.assertTrue(memo_x <= x and x + w <= memo_x + memo_w, (offset, box(offset)))
            self.assertTrue(memo_y <= y and y + h <= memo_y + memo_h, (offset, box(offset)))
            self.assertEqual(text.getOffsetAtPoint(x + w // 2, y + h // 2,
                                                   pyatspi.DESKTOP_COORDS), offset)
        first, plus, equals, second_line = (box(o) for o in offsets[:4])
        self.assertEqual(plus[1], first[1])
        self.assertTrue(first[0] < plus[0] < equals[0])
        self.assertGreaterEqual(second_line[1], first[1] + first[3])
        # A range on one line spans its characters; one over two lines spans both.
        self.assertEqual(tuple(text.getRangeExtents(0, 4, pyatspi.DESKTOP_COORDS)),
                         (first[0], first[1], equals[0] + equals[2] - first[0], first[3]))
        two_lines = tuple(text.getRangeExtents(0, 8, pyatspi.DESKTOP_COORDS))
        self.assertEqual(two_lines[1::2], (first[1], second_line[1] + second_line[3] - first[1]))
        whole = tuple(text.getRangeExtents(0, len(TAPE_ON_THE_BUS), pyatspi.DESKTOP_COORDS))
        self.assertEqual(whole[1], first[1])
        self.assertGreaterEqual(whole[3], 3 * first[3])
        # Window coordinates count from the window's corner.
        frame_x, frame_y = self.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[:2]
        self.assertEqual(tuple(memo.queryComponent().getExtents(pyatspi.WINDOW_COORDS)),
                         (memo_x - frame_x, memo_y - frame_y, memo_w, memo_h))
        self.assertEqual(tuple(text.getCharacterExtents(3, pyatspi.WINDOW_COORDS)),
                         (equals[0] - frame_x, equals[1] - frame_y) + equals[2:])
        self.assertEqual(text.getOffsetAtPoint(equals[0] - frame_x + 1, equals[1] - frame_y + 1,
                                               pyatspi.WINDOW_COORDS), 3)
        # Beside the memo there is no character.
        self.assertEqual(text.getOffsetAtPoint(memo_x + memo_w + 5, memo_y + 5,
                                               pyatspi.DESKTOP_COORDS), -1)

    def test_a_control_hidden_and_shown_again_is_a_child_removed_and_added(self):
        events = []
        listener = lambda e: events.append((e.type, e.source, e.detail1, e.any_data))
        pyatspi.Registry.registerEventListener(listener, "object:children-changed")
        toggle = find(pyatspi, self.frame, pyatspi.ROLE_MENU_ITEM, "Path box")
        names = lambda: [c.name for c in self.frame]
        try:
            path = find(pyatspi, self.frame, pyatspi.ROLE_TEXT, "path")
            place = names().index("path")
            self.press(toggle)
            self.assertTrue(eventually(lambda: (
                "object:children-changed:remove", self.frame, place, path) in events), events)
            self.assertNotIn("path", names())
            self.press(toggle)
            self.assertTrue(eventually(lambda: any(
                t == "object:children-changed:add" and source == self.frame and at == place and
                child.name == "path" for t, source, at, child in events)), events)
            self.assertEqual(names().index("path"), place)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, "object:children-changed")

    def test_path_box_and_display_characters_have_boxes_in_a_row_that_lead_back_to_them(self):
        edit = find(pyatspi, self.frame, pyatspi.ROLE_TEXT, "path")
        text = edit.queryText()
        path = text.getText(0, -1)
        self.assertEqual(path, "receipts/2026/december.txt")
        shown, digits, display_width = self.path_and_display_characters()
        self.assert_in_a_row(shown)
        # Too narrow for the path, the box shows its start; its end has no box.
        self.assertTrue(3 <= len(shown) < len(path), shown)
        self.assertEqual(tuple(text.getCharacterExtents(len(path) - 1, pyatspi.DESKTOP_COORDS)),
                         (-1, -1, -1, -1))
        # The whole path's box is that of its part in view.
        left, top = edit.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[:2]
        x, y, w, h = text.getRangeExtents(0, len(path), pyatspi.DESKTOP_COORDS)
        self.assertEqual((x - left, y - top, w, h),
                         shown[0][:2] + (shown[-1][0] + shown[-1][2] - shown[0][0], shown[0][3]))
        self.assertEqual(len(digits), 2)
        self.assert_in_a_row(digits)
        # The display is aligned right: its last digit ends at its right side.
        right = digits[-1][0] + digits[-1][2]
        self.assertTrue(display_width - 6 <= right <= display_width, (digits, display_width))

    def test_scrolled_to_its_end_the_memo_has_its_last_line_in_view_and_the_first_out(self):
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        text = memo.queryText()
        memo_x, memo_y, memo_w, memo_h = memo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        lines = "\r\n".join(f"line {n}" for n in range(60))
        memo.queryEditableText().setTextContents(lines)
        self.assertTrue(eventually(lambda: text.getText(0, -1) == lines))
        window = subprocess.run(["xdotool", "search", "--name", "^Tape$"], capture_output=True,
                                text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "ctrl+End"],
                       check=True)
        self.assertTrue(eventually(lambda: text.caretOffset == len(lines)))
        last = lines.rindex("line 59")
        x, y, w, h = text.getCharacterExtents(last, pyatspi.DESKTOP_COORDS)
        self.assertTrue(memo_x <= x and x + w <= memo_x + memo_w, (x, y, w, h))
        self.assertTrue(memo_y <= y and y + h <= memo_y + memo_h, (x, y, w, h))
        self.assertEqual(text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS),
                         last)
        # The whole text's box is that of its lines in view.
        x, y, w, h = text.getRangeExtents(0, len(lines), pyatspi.DESKTOP_COORDS)
        self.assertTrue(memo_x <= x and x + w <= memo_x + memo_w, (x, y, w, h))
        self.assertTrue(memo_y <= y and y + h <= memo_y + memo_h and h > memo_h // 2, (x, y, w, h))
        # A character scrolled out of view has no box.
        self.assertEqual(tuple(text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)),
                         (-1, -1, -1, -1))

    def test_turned_off_the_program_leaves_the_bus_and_turned_on_again_it_is_back(self):
        on_the_bus = lambda: os.path.basename(HOST) in applications(pyatspi)
        try:
            desktop.set_enabled(False)
            self.assertTrue(eventually(lambda: not on_the_bus()))
        finally:
            desktop.set_enabled(True)
        self.app = find_application(pyatspi, os.path.basename(HOST))
        self.assertIsNotNone(self.app)
        self.assertTrue(eventually(lambda: self.app.childCount == 1))
        self.frame = self.app[0]
        self.assertEqual(self.frame.name, "Tape")

    def test_a_stopped_bus_neither_stops_the_dialog_opening_nor_the_keys(self):
        picture = find(pyatspi, self.frame, pyatspi.ROLE_PUSH_BUTTON)
        x, y, width, height = picture.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # The registry first: stopped after the bus, it could not be asked for.
        stopped = [desktop.registry_pid(), desktop.accessibility_bus_pid()]
        for pid in stopped:
            os.kill(pid, signal.SIGSTOP)
        try:
            subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                            "click", "1"], check=True)
            self.assertEqual(self.host.stdout.readline(), "calculator shown\n")
            subprocess.run(["xdotool", "sleep", "0.3", "type", "7+5="], check=True)
            self.assertEqual([self.host.stdout.readline() for _ in range(3)],
                             ["display 7\n", "display 5\n", "display 12\n"])
        finally:
            for pid in stopped:
                os.kill(pid, signal.SIGCONT)


class Popups(HostTest):
    """A menu's or combo box's pop-up moves the focus through its entries as keys walk them."""

    def setUp(self):
        super().setUp()
        self.focus_events = []
        self.other_events = []
        self.kinds = ("focus:", "object:state-changed:expanded", "object:text-changed:insert")
        pyatspi.Registry.registerEventListener(self.heard, *self.kinds)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.heard, *self.kinds)
        self.memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        self.assertTrue(eventually(lambda: self.memo.getState().contains(pyatspi.STATE_FOCUSED)))
        self.window = subprocess.run(["xdotool", "search", "--name", "^Tape$"],
                                     capture_output=True, text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window], check=True)

    def heard(self, event):
        if event.type == "focus:":
            self.focus_events.append((event.source.getRoleName(), event.source.name))
        else:
            self.other_events.append((event.type, event.source.getRoleName(), event.detail1,
                                      event.any_data))

    def key(self, key, focused):
        """Types the key (to the pop-up, which holds the keyboard while it is up) and
        waits for a focus event on the accessible named `focused`."""
        self.focus_events.clear()
        subprocess.run(["xdotool", "key", key], check=True)
        self.assertTrue(eventually(lambda: self.focus_events[-1:] and
                                   self.focus_events[-1][1] == focused),
                        (key, self.focus_events))
        return self.focus_events[-1][0]

    def entry(self, parent, name):
        found = [a for a in parent if a.name == name]
        self.assertEqual(len(found), 1, name)
        states = found[0].getState()
        return [s for s in (pyatspi.STATE_FOCUSED, pyatspi.STATE_SELECTED, pyatspi.STATE_SHOWING,
                            pyatspi.STATE_EXPANDED) if states.contains(s)]

    def test_f10_walks_the_menu_with_the_focus_and_escape_gives_it_back(self):
        menu = find(pyatspi, self.frame, pyatspi.ROLE_MENU, "menu")
        self.assertEqual(self.entry(menu, "Notice"), [], "closed, its entries do not show")
        # F10 highlights the menu on the bar; the first Down its first entry.
        self.assertEqual(self.key("F10", "menu"), "menu")
        menu_bar = find(pyatspi, self.frame, pyatspi.ROLE_MENU_BAR)
        self.assertEqual(self.entry(menu_bar, "menu"), [pyatspi.STATE_FOCUSED,
                                                        pyatspi.STATE_SELECTED,
                                                        pyatspi.STATE_SHOWING])
        self.assertEqual(self.entry(menu, "Notice"), [pyatspi.STATE_SHOWING])
        for name in ["Show calculator", "Notice"]:
            self.assertEqual(self.key("Down", name), "menu item")
            self.assertEqual(self.entry(menu, name), [pyatspi.STATE_FOCUSED,
                                                      pyatspi.STATE_SELECTED,
                                                      pyatspi.STATE_SHOWING])
        self.assertEqual(self.entry(menu, "Show calculator"), [pyatspi.STATE_SHOWING])
        self.assertEqual(self.key("Escape", ""), "text")
        self.assertTrue(self.memo.getState().contains(pyatspi.STATE_FOCUSED))
        self.assertEqual(self.entry(menu, "Notice"), [])
        self.assertEqual([w.name for w in self.app], ["Tape"], "Escape ran no command")

    def test_combo_box_pop_up_walks_its_items_and_reports_the_one_picked(self):
        combo = find(pyatspi, self.frame, pyatspi.ROLE_COMBO_BOX)
        self.assertEqual(combo.name, "filter")
        self.assertEqual(combo.queryText().getText(0, -1), "Receipts (*.txt)")
        self.assertEqual([(e.getRoleName(), e.name) for e in combo],
                         [("menu item", "Receipts (*.txt)"), ("menu item", "All files (*)")])
        self.assertEqual(self.key("shift+Tab", "filter"), "combo box")
        # Space opens it on the item chosen; Down and Return choose the next.
        self.assertEqual(self.key("space", "Receipts (*.txt)"), "menu item")
        self.assertTrue(combo.getState().contains(pyatspi.STATE_EXPANDED))
        self.assertIn(("object:state-changed:expanded", "combo box", 1, 0),
                      [(t, r, d, 0) for t, r, d, _ in self.other_events])
        self.assertEqual(self.key("Down", "All files (*)"), "menu item")
        self.assertEqual(self.entry(combo, "All files (*)"), [pyatspi.STATE_FOCUSED,
                                                              pyatspi.STATE_SELECTED,
                                                              pyatspi.STATE_SHOWING])
        self.assertEqual(self.key("Return", "filter"), "combo box")
        self.assertFalse(combo.getState().contains(pyatspi.STATE_EXPANDED))
        self.assertEqual(combo.queryText().getText(0, -1), "All files (*)")
        self.assertIn(("object:text-changed:insert", "combo box"),
                      [(t, r) for t, r, _, _ in self.other_events])


class KeyForwarding(HostTest):
    """Typed keys reach a screen reader's keystroke listeners before the program."""

    def setUp(self):
        super().setUp()
        self.kinds = (pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT)
        self.memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT).queryText()

    def type_keys(self, *xdotool):
        """Runs xdotool on the program's window while answering the registry's calls to
        this test's listeners at once, as a screen reader does."""
        from gi.repository import GLib

        typing = subprocess.Popen(["xdotool", "search", "--name", "^Tape$", "windowactivate",
                                   "--sync", *xdotool])
        wake = GLib.timeout_add(10, lambda: True)
        context = GLib.MainContext.default()
        try:
            while typing.poll() is None:
                context.iteration(True)
        finally:
            GLib.source_remove(wake)
        self.assertEqual(typing.returncode, 0)

    def listen(self, consume=lambda event: False):
        """Registers a keystroke listener, once the program forwards keys to it; the
        key presses it hears from then on, as (keysym, string, keycode)."""
        pressed = []

        def listener(event):
            if event.type == pyatspi.KEY_PRESSED_EVENT:
                pressed.append((event.id, event.event_string, event.hw_code))
            return consume(event)

        pyatspi.Registry.registerKeystrokeListener(listener, kind=self.kinds)
        self.addCleanup(pyatspi.Registry.deregisterKeystrokeListener, listener, kind=self.kinds)
        # The program learns of the listener from the registry a moment later; a
        # Shift types nothing.
        self.assertTrue(eventually(lambda: self.type_keys("key", "shift") or any(
            string == "Shift_L" for _, string, _ in pressed)))
        pressed.clear()
        return pressed

    def test_a_keystroke_listener_hears_typed_keys_with_keysym_string_and_keycode(self):
        pressed = self.listen()
        self.type_keys("type", "--delay", "100", "a b")
        self.assertTrue(eventually(lambda: "a b" in self.memo.getText(0, -1)))
        self.assertTrue(eventually(lambda: len(pressed) == 3), pressed)
        self.assertEqual([(keysym, string) for keysym, string, _ in pressed],
                         [(0x61, "a"), (0x20, "space"), (0x62, "b")])
        keycodes = [keycode for _, _, keycode in pressed]
        self.assertEqual(len(set(keycodes)), 3, keycodes)
        self.assertTrue(all(8 <= keycode <= 255 for keycode in keycodes), keycodes)

    def test_a_key_a_listener_consumes_never_reaches_the_program_and_the_rest_keep_order(self):
        pressed = self.listen(consume=lambda event: event.event_string == "x")
        editable = find(pyatspi, self.frame, pyatspi.ROLE_TEXT).queryEditableText()
        # An answer later than the program's bound lets the key through by design,
        # and a loaded machine can make this test's answer late: three tries.
        for _ in range(3):
            editable.setTextContents("")
            self.assertTrue(eventually(lambda: self.memo.getText(0, -1) == ""))
            pressed.clear()
            self.type_keys("type", "--delay", "100", "axbxc")
            self.assertTrue(eventually(lambda: [s for _, s, _ in pressed] == list("axbxc")),
                            pressed)
            self.assertTrue(eventually(lambda: self.memo.getText(0, -1).endswith("c")))
            if self.memo.getText(0, -1) == "abc":
                break
        self.assertEqual(self.memo.getText(0, -1), "abc")

    def test_a_forwarded_key_that_opens_a_modal_dialog_leaves_the_program_on_the_bus(self):
        self.listen()
        # Tab to the picture, Return on it: the dialog's modal loop must still serve the bus.
        self.type_keys("key", "Tab", "Return")
        calculator = self.calculator()
        self.assertIsNotNone(calculator, "Return on the picture opens the dialog")
        self.press(find(pyatspi, calculator, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        self.assertTrue(eventually(lambda: [w.name for w in self.app] == ["Tape"]))

    def test_with_the_registry_stopped_typed_keys_still_reach_the_program_in_order(self):
        pressed = self.listen()
        registry = desktop.registry_pid()
        os.kill(registry, signal.SIGSTOP)
        try:
            self.type_keys("type", "--delay", "50", "cdefg")
            self.assertTrue(eventually(lambda: "cdefg" in self.memo.getText(0, -1)))
        finally:
            os.kill(registry, signal.SIGCONT)
        # Woken, the registry tells the listener of the keys late, in order.
        self.assertTrue(eventually(lambda: [s for _, s, _ in pressed] == list("cdefg")),
                        pressed)


class BridgeAtScaleTwo(HostTest):
    scale = "2"

    def test_extents_are_in_screen_pixels_at_the_scale(self):
        extents = lambda a: tuple(a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        self.assertEqual(extents(self.frame)[2:], (480, 600))
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        frame_x, frame_y = extents(self.frame)[:2]
        self.assertEqual(extents(memo), (frame_x, frame_y + 2 * 26, 472, 300))

    def test_memo_character_boxes_are_twice_those_at_scale_one(self):
        # "7" and "=" of the first line, "1" of the second.
        offsets = [0, 3, 6]
        at_two = self.memo_character_boxes(offsets)
        self.tearDown()
        self.start("1")
        at_one = self.memo_character_boxes(offsets)
        # Sizes, and the steps along a line and from line to line, double; the
        # toolkit's few pixels of margin around the text do not. Fonts are
        # hinted at each size, so a glyph may be a pixel or two off.
        measures = lambda boxes: [boxes[1][0] - boxes[0][0], boxes[2][1] - boxes[0][1]] + [
            size for box in boxes for size in box[2:]]
        for doubled, single in zip(measures(at_two), measures(at_one)):
            self.assertLessEqual(abs(doubled - 2 * single), 2, (at_two, at_one))

    def test_path_box_and_display_character_boxes_are_twice_those_at_scale_one(self):
        at_two = self.path_and_display_characters()
        self.tearDown()
        self.start("1")
        at_one = self.path_and_display_characters()
        # Sizes and the steps from character to character double, a glyph
        # hinted at each size a pixel or two off.
        measures = lambda boxes: [after[0] - before[0] for before, after in
                                  zip(boxes, boxes[1:])] + [s for box in boxes for s in box[2:]]
        for boxes_at_two, boxes_at_one in zip(at_two[:2], at_one[:2]):
            self.assertEqual(len(boxes_at_two[:4]), len(boxes_at_one[:4]), (at_two, at_one))
            for doubled, single in zip(measures(boxes_at_two[:4]), measures(boxes_at_one[:4])):
                self.assertLessEqual(abs(doubled - 2 * single), 2, (at_two, at_one))


if __name__ == "__main__":
    unittest.main(verbosity=2)
