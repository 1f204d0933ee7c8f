// A client of the session bus on a non-blocking socket, served from FLTK's
// loop and so from its nested modal loops too: nothing it does waits for the bus.
#pragma once

#include "platform/classlib/accessibility/bus_address.h"
#include "platform/classlib/accessibility/bus_message.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TSessionBusConnection {
public:
  using TMessageHandler = std::function<void(const TBusMessage&)>;

  // Connects to the socket and greets the bus; the signals it forwards go to
  // onSignal. Nothing when the socket cannot be connected.
  static std::unique_ptr<TSessionBusConnection> Open(const TBusSocketAddress& address,
                                                     TMessageHandler onSignal);
  ~TSessionBusConnection();
  TSessionBusConnection(const TSessionBusConnection&) = delete;
  TSessionBusConnection& operator=(const TSessionBusConnection&) = delete;

  // Sends the call once the bus has let this client in. Its answer, a return
  // or an error, goes to onReply; without one, no answer is asked for.
  void Call(TBusCall call, TMessageHandler onReply = {});

private:
  TSessionBusConnection(int socket, TMessageHandler onSignal);

  static void Readable(int, void* connection);
  static void Writable(int, void* connection);
  void Read();
  void Admit();
  void Dispatch(const TBusMessage& message);
  void Write();
  void Close();

  int socket_;
  TMessageHandler onSignal_;
  bool admitted_ = false;
  bool watchingWrites_ = false;
  std::string input_, output_;
  // Calls made before the bus let this client in, the greeting first.
  std::vector<std::string> waiting_;
  uint32_t lastSerial_ = 0;
  std::map<uint32_t, TMessageHandler> replies_;
};
