/*
 * Runs the application's event loop to see what ends it and what it survives, then checks the
 * screen's figures and a speed button on a shown form. The loop tests get a main form from the
 * fixture, queue an FLTK timer or a modal script, and only then call Run, because the test body
 * cannot act while Run blocks. What the callbacks did is read afterwards from local variables and
 * from Application.
 */
#include "platform/classlib/controls/button.h"
#include "platform/classlib/controls/main_menu.h"
#include "platform/classlib/controls/speed_button.h"
#include "platform/classlib/objects/resources.h"
#include "platform/classlib/testing/test_kit.h"
#include "platform/classlib/windows/application.h"
#include "platform/classlib/windows/form.h"
#include "platform/classlib/windows/message_box.h"
#include "platform/classlib/windows/screen.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test runs in a process of its own: Run ends the application for good.
struct MainForm : testing::Test {
  MainForm() {
    Application->CreateForm(form);
    form->SetBounds(50, 50, 238, 268);
  }
  ~MainForm() override { delete form; }
  TForm* form = nullptr;
};

TEST_F(MainForm, RunEndsWhenTheMainFormIsClosed) {
  ASSERT_EQ(Application->MainForm(), form);
  // FLTK takes a plain function pointer, so the lambda captures nothing and the form travels
  // through the void pointer.
  Fl::add_timeout(
      0.05, [](void* f) { Fl::handle(FL_CLOSE, &static_cast<TForm*>(f)->Window()); }, form);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(form->Visible());
}

TEST_F(MainForm, TerminateFromAMenuCommandEndsRunAndAnyModalShowing) {
  TForm dialog(nullptr);
  TModalResult result = mrNone;
  // The script sets no modal result of its own, so the mrCancel expected below comes from
  // Terminate. ShowModal is called from the click inside Run, so both have to return.
  PushModalScript([](TCustomForm&) { Application->Terminate(); });
  auto* item = new TMenuItem(form);
  item->OnClick = [&](TObject*) { result = dialog.ShowModal(); };
  Fl::add_timeout(
      0.02, [](void* i) { static_cast<TMenuItem*>(i)->Click(); }, item);
  Application->Run();
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(Application->Terminated());
}

// Fl::wait runs a due timer and then sleeps until the next event or timer:
// the watchdog is the only thing left to wake a loop that missed the Terminate,
// and it is due by then.
TEST_F(MainForm, TerminateFromATimerEndsRunWithNoEventToFollow) {
  form->Show();
  WaitUntilShown(*form);
  bool watchdogFired = false;
  const Fl_Timeout_Handler watchdog = [](void* fired) { *static_cast<bool*>(fired) = true; };
  Fl::add_timeout(0.1, [](void*) { Application->Terminate(); });
  Fl::add_timeout(10, watchdog, &watchdogFired);
  Application->Run();
  Application->ProcessMessages(); // runs the watchdog if it is due
  // The watchdog holds the address of a local variable, so it must be off FLTK's list before that
  // variable goes.
  Fl::remove_timeout(watchdog, &watchdogFired);
  EXPECT_FALSE(watchdogFired);
  // Closing the main form hides it; Terminate ends the loop and leaves it showing.
  EXPECT_TRUE(form->Visible());
}

TEST_F(MainForm, AnExceptionFromATimerReachesTheReportAndTheLoopGoesOn) {
  std::string text;
  Fl::add_timeout(0.01, [](void*) { throw Exception("Stream write error"); });
  PushModalScript([&](TCustomForm& box) {
    text = dynamic_cast<TMessageForm&>(box).Text();
    // Terminate waits in a new timer, so Run returns only if timers are still served after the
    // exception.
    Fl::add_timeout(0.01, [](void*) { Application->Terminate(); });
    box.SetModalResult(mrOk);
  });
  Application->Run();
  EXPECT_EQ(text, ErrorReportText("Stream write error"));
}

TEST(Screen, IsTheDeviceScreen) {
  EXPECT_EQ(Screen->Width(), 240);
  EXPECT_EQ(Screen->Height(), 320);
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
}

TEST(SpeedButton, ShowsItsGlyphAndNeverTakesTheFocus) {
  const char xpm[] = "/* XPM */\nstatic char *x[] = {\"4 4 2 1\", \". c None\", \"# c #000000\","
                     "\"....\", \".##.\", \".##.\", \"....\"};\n";
  RegisterResource("dot", "XPM", TResourceBytes(xpm, xpm + std::strlen(xpm)));
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 60);
  auto* button = new TCustomSpeedButton(&form);
  button->SetParent(&form);
  button->SetBounds(10, 10, 36, 22);
  button->Glyph().LoadFromResourceName("dot", "XPM");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  WaitUntilShown(form);
  ClickControl(*button);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->Focused());
  Application->ProcessMessages();
  const TPixels shot = Snapshot(*button);
  // The middle of a 36 by 22 button is x 18, y 11; with a shot 36 pixels wide that is pixel 11 *
  // 36 + 18 = 414, at byte 1656.
  const uint8_t* centre = &shot.Rgba[(11 * shot.Width + 18) * 4];
  EXPECT_LT(centre[0] + centre[1] + centre[2], 60); // black dot in the middle
}

} // namespace
