/*
 * Predicts which program xdg-email would start, in a chain that answers no at the first step that
 * fails. The environment must first point to the default mailto handler; then xdg-mime names that
 * handler's desktop file, GIO gives its executable, and the resolved path is compared with the
 * known clients. Nothing is cached, so each call reads the environment afresh and may run xdg-mime
 * and wait for it.
 */
#include "platform/mail/handover/attaching_client.h"

#include <gio/gdesktopappinfo.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The values of XDG_CURRENT_DESKTOP that xdg-email knows, and whether on that
// desktop it goes by the default mailto handler: KDE and Xfce have their own.
struct Desktop {
  // Compared with the whole variable, case included, which is why Deepin stands in the table in
  // three spellings.
  std::string_view name;
  bool byDefaultHandler;
};

constexpr Desktop kDesktops[] = {
    {"Cinnamon", true}, {"X-Cinnamon", true}, {"ENLIGHTENMENT", true}, {"DEEPIN", true},
    {"Deepin", true},   {"deepin", true},     {"LXDE", true},          {"LXQt", true},
    {"MATE", true},     {"X-Generic", true},  {"KDE", false},          {"XFCE", false},
};

// An unset variable and an empty one look the same to the callers.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool DesktopGoesByDefaultHandler() {
  const std::string current = Variable("XDG_CURRENT_DESKTOP");
  // A prefix test, so GNOME-Classic:GNOME passes here, while ubuntu:GNOME does not and, being
  // absent from the table too, goes on to the fallbacks.
  if (current.starts_with("GNOME"))
    return true;
  for (const Desktop& desktop : kDesktops)
    if (desktop.name == current)
      return desktop.byDefaultHandler;
  // xdg-email's fallbacks when XDG_CURRENT_DESKTOP names none of them.
  if (!Variable("KDE_FULL_SESSION").empty())
    return false;
  const std::string session = Variable("DESKTOP_SESSION");
  // Without any session name the answer is yes; only the Xfce names rule the default handler out.
  return session != "xfce" && session != "xfce4" && session != "Xfce Session";
}

bool GoesByDefaultHandler() {
  if (!Variable("MAILER").empty())
    return false;
  if (gchar* hook = g_find_program_in_path("xdg-email-hook.sh")) {
    g_free(hook);
    return false;
  }
  const std::string runtime = Variable("XDG_RUNTIME_DIR");
  if (g_file_test((runtime + "/flatpak-info").c_str(), G_FILE_TEST_EXISTS))
    return false;
  return DesktopGoesByDefaultHandler();
}

// Runs xdg-mime and waits for it. Its output ends in a newline, which has to be stripped before
// the text can serve as a desktop file name; a failed run or a blank answer gives nothing.
std::optional<std::string> DefaultHandlerDesktopFile() {
  const gchar* argv[] = {"xdg-mime", "query", "default", "x-scheme-handler/mailto", nullptr};
  gchar* output = nullptr;
  gint status = 0;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, &output, nullptr, &status, nullptr))
    return std::nullopt;
  std::string name = output ? g_strstrip(output) : "";
  g_free(output);
  if (!g_spawn_check_wait_status(status, nullptr) || name.empty())
    return std::nullopt;
  return name;
}

// The handler's program as xdg-email finds it: the first word of its Exec
// line, looked up on PATH, links resolved.
std::optional<std::string> HandlerProgram(const std::string& desktopFile) {
  GDesktopAppInfo* info = g_desktop_app_info_new(desktopFile.c_str());
  if (!info)
    return std::nullopt;
  // The executable's name belongs to info, so info may be released only after the lookup.
  gchar* found = g_find_program_in_path(g_app_info_get_executable(G_APP_INFO(info)));
  g_object_unref(info);
  if (!found)
    return std::nullopt;
  char* resolved = realpath(found, nullptr);
  g_free(found);
  if (!resolved)
    return std::nullopt;
  const std::string program = resolved;
  // realpath allocates with malloc, hence free here and g_free for GLib's string above.
  std::free(resolved);
  return program;
}

bool TakesAttachments(const std::string& program) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole string is the name.
  const std::string name = program.substr(program.rfind('/') + 1);
  // xdg-email's own test for Thunderbird looks anywhere in the path.
  return program.find("thunderbird") != std::string::npos ||
         program.find("icedove") != std::string::npos || name == "claws-mail";
}

} // namespace

bool MailClientTakesAttachments() {
  if (!GoesByDefaultHandler())
    return false;
  const std::optional<std::string> desktopFile = DefaultHandlerDesktopFile();
  const std::optional<std::string> program =
      desktopFile ? HandlerProgram(*desktopFile) : std::nullopt;
  return program && TakesAttachments(*program);
}
