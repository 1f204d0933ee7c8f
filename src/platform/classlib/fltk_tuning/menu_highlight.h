// FLTK 1.3 keeps the entry a pop-up menu highlights to itself (Fl_Menu.cxx's
// own state). Drawing that entry, it draws the menu's down box and right
// after it the entry's label: a down box that notes this, and the label type
// telling each label it draws, show which entry each menu window highlights.
// Private to platform/classlib.
#pragma once

#include <FL/Enumerations.H>

// A box type drawn as `drawn` is, to be a menu's down box; with another FLTK,
// `drawn` itself.
Fl_Boxtype HighlightNotingBox(Fl_Boxtype drawn);

// Whether highlights are noted; while they are not, a label drawn costs a test.
void NoteMenuHighlights(bool on);
extern bool menuHighlightsNoted;
void NoteMenuLabel(const char* text);
inline void NoteLabelDrawn(const char* text) {
  if (menuHighlightsNoted)
    NoteMenuLabel(text);
}

// The text of the entry highlighted in the latest shown menu window that
// highlights one, else null.
const char* HighlightedMenuText();

// For a pop-up that opens: the windows of earlier ones are gone.
void ForgetMenuHighlights();
