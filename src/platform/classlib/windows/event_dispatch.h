// The class library's hook into FLTK's event dispatch: forms see typed keys
// before their controls (KeyPreview), Escape goes to the cancel button, and
// an exception escaping an event handler reaches the general error report.
#pragma once

// Installs the hook; the forms' constructors call it, repeated calls are harmless.
void InstallEventDispatch();

// The one-byte character of the key event being handled, 0 for none.
char EventKeyChar();
