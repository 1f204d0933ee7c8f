/*
 * Restores a form's size from a small text file and writes it back after the form is resized.
 * KeepFormSize reads the file once and applies what ParseKeptSize accepts, then adds a resize
 * listener that starts a timer, and the write happens when that timer fires. File errors are
 * reported to no one: a failed write is dropped, and the next resize tries again.
 */
#include "platform/classlib/windows/kept_form_size.h"

#include "platform/classlib/host/display_scale.h"
#include "platform/classlib/host/one_shot_timer.h"
#include "platform/classlib/windows/form.h"
#include "platform/core/scoped_file.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <charconv>
#include <memory>

namespace {

// Resizing sends a stream of sizes: the last one is written once it has
// stood this long.
constexpr double kSettleSeconds = 0.5;
constexpr uint32_t kPrivateFile = 0600;

bool ReadNumber(std::string_view& text, int& number) {
  // from_chars skips no leading blanks and reports a number too big for int as an error, so both
  // make the text invalid. On success the digits are cut off the front of text, ready for the next
  // field.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data())
    return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return true;
}

// A stored size is a few bytes; anything longer is no size.
std::string ReadSmallFile(Environment& environment, const std::string& path) {
  int descriptor = -1;
  if (environment.OpenForReading(path, descriptor))
    return {};
  ScopedFile file(environment, descriptor);
  FileStatus status;
  if (environment.StatusOf(descriptor, status) || status.kind != FileKind::Regular)
    return {};
  char buffer[64];
  size_t got = 0;
  if (environment.Read(descriptor, buffer, sizeof buffer, got))
    return {};
  return std::string(buffer, got);
}

void WriteWhole(Environment& environment, const std::string& path, const std::string& bytes) {
  const std::string fresh = path + ".new";
  environment.Remove(fresh);
  int descriptor = -1;
  if (environment.CreateNew(fresh, kPrivateFile, descriptor))
    return;
  ScopedFile file(environment, descriptor);
  // The order matters: the bytes are synced and the file closed before the rename puts them under
  // the real name. The first step that fails skips the rest, and the old file stays as it was.
  if (WriteAll(environment, descriptor, bytes) || environment.Sync(descriptor) || file.Close() ||
      environment.Rename(fresh, path))
    environment.Remove(fresh);
}

// The host screen's work area that holds the window, in device pixels.
TKeptSize WorkAreaSize(const Fl_Window& window) {
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h, window.x(), window.y());
  return {ToDevicePixels(w), ToDevicePixels(h)};
}

} // namespace

std::optional<TKeptSize> ParseKeptSize(std::string_view text, TKeptSize least, TKeptSize most) {
  int width, height;
  if (!ReadNumber(text, width) || !text.starts_with(' '))
    return std::nullopt;
  text.remove_prefix(1);
  if (!ReadNumber(text, height) || !(text.empty() || text == "\n"))
    return std::nullopt;
  // The minimum is applied last, so it wins: with least 300 and most 200, a stored 250 becomes
  // 200, then 300.
  return TKeptSize{std::max(least.Width, std::min(width, most.Width)),
                   std::max(least.Height, std::min(height, most.Height))};
}

void KeepFormSize(TCustomForm& form, const std::string& path) {
  Environment& environment = CurrentEnvironment();
  const TSizeConstraints& limits = form.Constraints();
  const std::optional<TKeptSize> kept =
      ParseKeptSize(ReadSmallFile(environment, path), {limits.MinWidth, limits.MinHeight},
                    WorkAreaSize(form.Window()));
  if (kept)
    form.SetBounds(form.Left(), form.Top(), kept->Width, kept->Height);
  auto timer = std::make_shared<TOneShotTimer>();
  form.AddResizeListener([&form, &environment, path, timer] {
    // The callback reads the form's size when it fires, not when it is started, so it writes the
    // settled size.
    timer->Start(kSettleSeconds, [&form, &environment, path] {
      WriteWhole(environment, path,
                 std::to_string(form.Width()) + " " + std::to_string(form.Height()) + "\n");
    });
  });
}
