// The functions of the system's D-Bus library (sd-bus, in libsystemd) that the
// accessibility bridge uses, resolved when the library is first needed: the
// program maps nothing of it while accessibility is off.
#pragma once

#include <systemd/sd-bus.h>

struct TSdBusLibrary {
  decltype(&sd_bus_new) New;
  decltype(&sd_bus_set_address) SetAddress;
  decltype(&sd_bus_set_bus_client) SetBusClient;
  decltype(&sd_bus_start) Start;
  decltype(&sd_bus_close) Close;
  decltype(&sd_bus_unref) Unref;
  decltype(&sd_bus_get_fd) GetFd;
  decltype(&sd_bus_get_events) GetEvents;
  decltype(&sd_bus_get_timeout) GetTimeout;
  decltype(&sd_bus_process) Process;
  decltype(&sd_bus_add_fallback) AddFallback;
  decltype(&sd_bus_call_method_async) CallMethodAsync;
  decltype(&sd_bus_match_signal_async) MatchSignalAsync;
  decltype(&sd_bus_slot_unref) SlotUnref;
  decltype(&sd_bus_send) Send;
  decltype(&sd_bus_message_get_destination) MessageGetDestination;
  decltype(&sd_bus_message_get_path) MessageGetPath;
  decltype(&sd_bus_message_get_interface) MessageGetInterface;
  decltype(&sd_bus_message_get_member) MessageGetMember;
  decltype(&sd_bus_message_get_type) MessageGetType;
  decltype(&sd_bus_message_read) MessageRead;
  decltype(&sd_bus_message_enter_container) MessageEnterContainer;
  decltype(&sd_bus_message_skip) MessageSkip;
  decltype(&sd_bus_message_new_method_return) MessageNewMethodReturn;
  decltype(&sd_bus_message_new_signal) MessageNewSignal;
  decltype(&sd_bus_message_append) MessageAppend;
  decltype(&sd_bus_message_open_container) MessageOpenContainer;
  decltype(&sd_bus_message_close_container) MessageCloseContainer;
  decltype(&sd_bus_message_unref) MessageUnref;
  decltype(&sd_bus_reply_method_errorf) ReplyMethodErrorf;
};

// The library's functions, loaded at the first call; none when it is missing.
const TSdBusLibrary* SdBusLibrary();
