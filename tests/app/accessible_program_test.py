"""The whole program as a screen reader meets it: pyatspi finds the receipt
window on a private accessibility bus, opens the calculator by the picture's
action, adds 7 and 5 by the keys' actions, and reads the sum from the display
and the tape from the receipt, with the events a screen reader speaks from."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../desktop"))
from accessibility_session import (AccessibilityDesktop, eventually, find, find_application,
                                   tree_text)

PROGRAM = sys.argv.pop(1)
# A receipt file with a NUL, a stray continuation byte, a cut-off sequence, a DEL and a Tab.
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


class Program(unittest.TestCase):
    def setUp(self):
        os.environ["XDG_STATE_HOME"] = tempfile.mkdtemp()
        # The picker opens in the documents folder, which is home here.
        self.home = tempfile.mkdtemp()
        for name in ["a.txt", "b.txt"]:
            open(os.path.join(self.home, name), "w").close()
        os.mkdir(os.path.join(self.home, "sub"))
        self.program = desktop.start([PROGRAM], HOME=self.home)
        self.app = find_application(pyatspi, "tallystrip", seconds=20)
        self.assertIsNotNone(self.app, "the program appears on the accessibility bus")
        self.assertTrue(eventually(lambda: self.app.childCount > 0))
        self.frame = self.app[0]

    def tearDown(self):
        try:
            self.press(find(pyatspi, self.frame, pyatspi.ROLE_MENU_ITEM, "exit"))
            self.assertEqual(self.program.wait(timeout=30), 0)
        finally:
            self.program.kill()
            self.program.wait()
            self.program.stdout.close()

    def press(self, accessible):
        self.assertIsNotNone(accessible)
        self.assertTrue(accessible.queryAction().doAction(0))

    def test_receipt_window_is_a_frame_with_its_menu_memo_and_named_pictures(self):
        self.assertEqual(self.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(self.frame.name, "Tallystrip 2.2")
        items = [(i.name, i.queryAction().getKeyBinding(0))
                 for i in pyatspi.findAllDescendants(
                     self.frame, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM)]
        self.assertEqual(items, [("reset receipt", "r"), ("Save to file", "f"),
                                 ("Load from file", "L"), ("Send email", "e"),
                                 ("Show calculator", "S"), ("About", ""), ("exit", "x")])
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        self.assertTrue(memo.getState().contains(pyatspi.STATE_MULTI_LINE))
        # A designer's default name ("Memo1") tells a user nothing.
        self.assertEqual(memo.name, "")
        pictures = [b.name for b in self.frame if b.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        self.assertEqual(pictures, ["Show calculator", "Save to file", "Send email", "exit"])
        print(tree_text(self.frame))

    def dialog(self):
        dialogs = []
        self.assertTrue(eventually(lambda: dialogs.extend(
            w for w in self.app if w.getRole() == pyatspi.ROLE_DIALOG) or dialogs))
        return dialogs[0]

    def test_a_loaded_file_with_control_and_ill_formed_bytes_reads_as_its_rendering(self):
        path = os.path.join(tempfile.mkdtemp(), "tape.txt")
        with open(path, "wb") as f:
            f.write(TAPE)
        self.press(find(pyatspi, self.frame, pyatspi.ROLE_MENU_ITEM, "Load from file"))
        picker = self.dialog()
        # Its controls have no captions: they go by their component names, and
        # the filter's choice is its text, read after its name.
        self.assertEqual(sorted((c.getRoleName(), c.name) for c in picker
                                if c.getRole() != pyatspi.ROLE_PUSH_BUTTON),
                         [("combo box", "filter"), ("list", "file"), ("list", "folder"),
                          ("text", "path")])
        self.assertEqual(find(pyatspi, picker, pyatspi.ROLE_COMBO_BOX).queryText().getText(0, -1),
                         "Text files (*.txt)")
        find(pyatspi, picker, pyatspi.ROLE_TEXT).queryEditableText().setTextContents(path)
        self.press(find(pyatspi, picker, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT).queryText()
        self.assertTrue(eventually(lambda: memo.getText(0, -1) == TAPE_ON_THE_BUS),
                        memo.getText(0, -1))
        # The caret set on the bus after the DEL's picture stands before the Tab.
        after_del = TAPE_ON_THE_BUS.index("\u2421") + 1
        memo.setCaretOffset(after_del)
        self.assertTrue(eventually(lambda: memo.caretOffset == after_del))

    def test_arrowing_through_the_pickers_file_list_reports_each_entry_it_selects(self):
        events = []
        listener = lambda e: events.append((e.type, e.source, e.detail1, e.any_data))
        kinds = ["object:active-descendant-changed", "object:selection-changed",
                 "object:state-changed:selected"]
        pyatspi.Registry.registerEventListener(listener, *kinds)
        try:
            self.press(find(pyatspi, self.frame, pyatspi.ROLE_MENU_ITEM, "Load from file"))
            picker = self.dialog()
            folders, files = [c for c in picker if c.getRole() == pyatspi.ROLE_LIST]
            self.assertEqual([item.name for item in files], ["a.txt", "b.txt"])
            focused = lambda a: a.getState().contains(pyatspi.STATE_FOCUSED)
            # The picker opens on its folder list; Tab goes on to the file list.
            self.assertTrue(eventually(lambda: focused(folders)))
            self.type_key("Tab")
            self.assertTrue(eventually(lambda: focused(files)))
            for key, name, other in [("Down", "a.txt", "b.txt"), ("Down", "b.txt", "a.txt")]:
                events.clear()
                self.type_key(key)
                item = find(pyatspi, files, pyatspi.ROLE_LIST_ITEM, name)
                self.assertTrue(eventually(lambda: (
                    "object:active-descendant-changed", files, 0, item) in events), events)
                self.assertTrue(any(t == "object:selection-changed" and source == files
                                    for t, source, _, _ in events), events)
                # A client that read the entry's states before hears that they changed.
                self.assertTrue(any(t == "object:state-changed:selected" and source == item and
                                    selected == 1 for t, source, selected, _ in events), events)
                states = item.getState()
                for state in [pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED]:
                    self.assertTrue(states.contains(state), state)
                self.assertFalse(find(pyatspi, files, pyatspi.ROLE_LIST_ITEM, other)
                                 .getState().contains(pyatspi.STATE_SELECTED))
                selection = files.querySelection()
                self.assertEqual(selection.nSelectedChildren, 1)
                self.assertEqual(selection.getSelectedChild(0), item)
        finally:
            pyatspi.Registry.deregisterEventListener(listener, *kinds)
        self.press(find(pyatspi, picker, pyatspi.ROLE_PUSH_BUTTON, "Cancel"))

    def type_key(self, key):
        subprocess.run(["xdotool", "key", key], check=True)

    def test_calculator_keys_pressed_by_their_actions_print_onto_the_receipt(self):
        memo = find(pyatspi, self.frame, pyatspi.ROLE_TEXT)
        before = memo.queryText().getText(0, -1)
        events = []
        listener = lambda e: events.append((e.type, e.source.getRole(), e.detail1, e.any_data))
        kinds = ["object:text-changed", "object:property-change:accessible-name", "focus:",
                 "object:state-changed:focused"]
        pyatspi.Registry.registerEventListener(listener, *kinds)
        try:
            self.press(find(pyatspi, self.frame, pyatspi.ROLE_PUSH_BUTTON, "Show calculator"))
            calculator = self.dialog()
            self.assertEqual(calculator.name, "Calculator")
            print(tree_text(calculator))
            # The picture shows its pressed face while the calculator is open, and keeps its name.
            self.assertIsNotNone(
                find(pyatspi, self.frame, pyatspi.ROLE_PUSH_BUTTON, "Show calculator"))
            # No key takes the focus, so the focus is on the display the keys change.
            display = find(pyatspi, calculator, pyatspi.ROLE_TEXT)
            self.assertEqual(display.name, "0")
            self.assertTrue(eventually(lambda: ("focus:", pyatspi.ROLE_TEXT) in
                                       [(t, r) for t, r, _, _ in events]), events)
            self.assertIn(("object:state-changed:focused", pyatspi.ROLE_TEXT, 1),
                          [(t, r, d1) for t, r, d1, _ in events])
            self.assertTrue(display.getState().contains(pyatspi.STATE_FOCUSED))
            for name in ["7", "plus", "5", "equals"]:
                self.press(find(pyatspi, calculator, pyatspi.ROLE_PUSH_BUTTON, name))
            self.assertTrue(eventually(lambda: display.queryText().getText(0, -1) == "12"),
                            display.queryText().getText(0, -1))
            tape = memo.queryText().getText(0, -1)
            self.assertEqual(tape[len(before):].split("\r\n")[-3:], ["7+5=", "12", ""])
            self.assertTrue(eventually(lambda: any(
                t == "object:text-changed:insert" and r == pyatspi.ROLE_TEXT and
                at == len(before) for t, r, at, _ in events)), events)
            self.assertTrue(eventually(lambda: any(
                t == "object:text-changed:insert" and r == pyatspi.ROLE_TEXT and text == "12"
                for t, r, _, text in events)), events)
            # The focused display's new name is what a screen reader speaks.
            self.assertTrue(eventually(lambda: (
                "object:property-change:accessible-name", pyatspi.ROLE_TEXT, "12") in
                [(t, r, text) for t, r, _, text in events]), events)
            # The memory indicator's name says whether memory holds a value.
            labels = lambda: [a.name for a in pyatspi.findAllDescendants(
                calculator, lambda a: a.getRole() == pyatspi.ROLE_LABEL)]
            self.assertEqual(labels(), ["memory empty"])
            self.press(find(pyatspi, calculator, pyatspi.ROLE_PUSH_BUTTON, "memory store"))
            self.assertTrue(eventually(lambda: labels() == ["memory"]), labels())
        finally:
            pyatspi.Registry.deregisterEventListener(listener, *kinds)

if __name__ == "__main__":
    unittest.main(verbosity=2)
