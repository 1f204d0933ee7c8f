/*
 * Fills a table of function pointers from the system's libsystemd at run time, so the program
 * starts even where that library is absent. The first request opens the library and looks up each
 * function by name; the outcome is kept for the rest of the run. Callers get the whole table or
 * null, and must test for null before using an entry.
 */
#include "platform/classlib/accessibility/sd_bus_library.h"

#include <dlfcn.h>

namespace {

// The cast takes its type from the table's field, which is declared from the library's own header,
// so name and field must be paired correctly in the list below: a mismatch compiles.
template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool Load(TSdBusLibrary& l) {
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return false;
  // The chain stops at the first name not found, so a library lacking one function counts as
  // missing. The handle is not closed, which keeps the pointers valid.
  return Resolve(library, "sd_bus_new", l.New) &&
         Resolve(library, "sd_bus_set_address", l.SetAddress) &&
         Resolve(library, "sd_bus_set_bus_client", l.SetBusClient) &&
         Resolve(library, "sd_bus_start", l.Start) && Resolve(library, "sd_bus_close", l.Close) &&
         Resolve(library, "sd_bus_unref", l.Unref) && Resolve(library, "sd_bus_get_fd", l.GetFd) &&
         Resolve(library, "sd_bus_get_events", l.GetEvents) &&
         Resolve(library, "sd_bus_get_timeout", l.GetTimeout) &&
         Resolve(library, "sd_bus_process", l.Process) &&
         Resolve(library, "sd_bus_add_fallback", l.AddFallback) &&
         Resolve(library, "sd_bus_call_method_async", l.CallMethodAsync) &&
         Resolve(library, "sd_bus_match_signal_async", l.MatchSignalAsync) &&
         Resolve(library, "sd_bus_slot_unref", l.SlotUnref) &&
         Resolve(library, "sd_bus_send", l.Send) &&
         Resolve(library, "sd_bus_message_get_destination", l.MessageGetDestination) &&
         Resolve(library, "sd_bus_message_get_path", l.MessageGetPath) &&
         Resolve(library, "sd_bus_message_get_interface", l.MessageGetInterface) &&
         Resolve(library, "sd_bus_message_get_member", l.MessageGetMember) &&
         Resolve(library, "sd_bus_message_get_type", l.MessageGetType) &&
         Resolve(library, "sd_bus_message_read", l.MessageRead) &&
         Resolve(library, "sd_bus_message_enter_container", l.MessageEnterContainer) &&
         Resolve(library, "sd_bus_message_skip", l.MessageSkip) &&
         Resolve(library, "sd_bus_message_new_method_return", l.MessageNewMethodReturn) &&
         Resolve(library, "sd_bus_message_new_signal", l.MessageNewSignal) &&
         Resolve(library, "sd_bus_message_append", l.MessageAppend) &&
         Resolve(library, "sd_bus_message_open_container", l.MessageOpenContainer) &&
         Resolve(library, "sd_bus_message_close_container", l.MessageCloseContainer) &&
         Resolve(library, "sd_bus_message_unref", l.MessageUnref) &&
         Resolve(library, "sd_bus_reply_method_errorf", l.ReplyMethodErrorf);
}

} // namespace

// Static initialisation runs the load once, and a failure is remembered too: later calls return
// null without trying again.
const TSdBusLibrary* SdBusLibrary() {
  static TSdBusLibrary library;
  static const bool loaded = Load(library);
  return loaded ? &library : nullptr;
}
