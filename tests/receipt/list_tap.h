// Taps a list entry by name as a user does: scrolled into sight, then a
// press and release on its row.
#pragma once

#include "platform/classlib/controls/list_box.h"
#include "platform/classlib/testing/test_kit.h"

#include <gtest/gtest.h>
// After gtest: fl_draw.H brings Xlib, whose None and Bool macros break gtest's names.
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/fl_draw.H>

#include <string>

inline void TapEntry(TListBox& list, const std::string& name, bool twice = false) {
  const int index = list.Items().IndexOf(name);
  ASSERT_GE(index, 0) << name;
  auto& browser = static_cast<Fl_Browser&>(list.Widget());
  browser.topline(index + 1);
  Fl::check(); // the scroll takes effect when the list is drawn
  fl_font(browser.textfont(), browser.textsize());
  const int rowHeight = fl_height();
  const int y =
      Fl::box_dy(browser.box()) + (index + 1 - browser.topline()) * rowHeight + rowHeight / 2;
  if (twice) {
    DoubleClick(list, 20, y);
  } else {
    MouseDown(list, 20, y);
    MouseUp(list, 20, y);
  }
}
