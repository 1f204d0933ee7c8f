// Hand-written for its size: libsystemd's sd-bus cost +0.9-1.3 MB PSS and libdbus-1 +1.06 MB here.
#include "platform/classlib/accessibility/session_bus_connection.h"

#include <FL/Fl.H>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The bus's answer to the authentication ends with this; a longer line is no answer.
constexpr size_t kLongestGreeting = 512;

// Two lowercase digits for each byte of the text, not of the number: user id 1000, as "1000",
// becomes "31303030".
std::string HexDigits(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : text) {
    hex += digits[c >> 4];
    hex += digits[c & 0xF];
  }
  return hex;
}

// Errors that leave the connection usable: the socket is not ready, or a signal interrupted the
// call.
bool Retry(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

std::unique_ptr<TSessionBusConnection> TSessionBusConnection::Open(const TBusSocketAddress& address,
                                                                   TMessageHandler onSignal) {
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket < 0)
    return nullptr;
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // An abstract name follows a zero byte, already there from the initialisation. The length counts
  // that byte but nothing after the name, since trailing zeros would be part of an abstract name.
  const size_t start = address.Abstract ? 1 : 0;
  std::memcpy(where.sun_path + start, address.Name.data(), address.Name.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + address.Name.size());
  if (connect(socket, reinterpret_cast<const sockaddr*>(&where), length) != 0 &&
      errno != EINPROGRESS) {
    close(socket);
    return nullptr;
  }
  return std::unique_ptr<TSessionBusConnection>(
      new TSessionBusConnection(socket, std::move(onSignal)));
}

TSessionBusConnection::TSessionBusConnection(int socket, TMessageHandler onSignal)
    : socket_(socket), onSignal_(std::move(onSignal)) {
  // The protocol wants a single zero byte before the first authentication line. The user id goes
  // as hex of its decimal digits.
  output_ = std::string(1, '\0') + "AUTH EXTERNAL " + HexDigits(std::to_string(getuid())) + "\r\n";
  // The bus answers the greeting with this client's name, which nothing here needs.
  Call({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}},
       [](const TBusMessage&) {});
  Fl::add_fd(socket_, FL_READ, Readable, this);
  Write();
}

TSessionBusConnection::~TSessionBusConnection() {
  Close();
}

void TSessionBusConnection::Call(TBusCall call, TMessageHandler onReply) {
  if (!onReply)
    call.Flags |= kNoReplyExpected;
  // Incremented before use, so the first serial is 1; D-Bus does not allow 0.
  const uint32_t serial = ++lastSerial_;
  std::string bytes = MarshalCall(call, serial);
  // Registered before any byte is sent, so an answer always finds its handler.
  if (onReply)
    replies_[serial] = std::move(onReply);
  // Messages may not precede the end of the authentication; Admit sends these in the order they
  // were made.
  if (!admitted_) {
    waiting_.push_back(std::move(bytes));
    return;
  }
  output_ += bytes;
  Write();
}

void TSessionBusConnection::Readable(int, void* connection) {
  static_cast<TSessionBusConnection*>(connection)->Read();
}

void TSessionBusConnection::Writable(int, void* connection) {
  static_cast<TSessionBusConnection*>(connection)->Write();
}

// Empties the socket into the input first, then takes whole messages off its front; an incomplete
// one stays for the next call.
void TSessionBusConnection::Read() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
    if (got > 0) {
      input_.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR)
      continue;
    if (got == 0 || !Retry(errno))
      return Close();
    break;
  }
  if (!admitted_)
    Admit();
  // A handler may run a nested loop that reads again: each message leaves the
  // input before it is handled.
  while (admitted_ && socket_ >= 0) {
    const std::optional<size_t> length = MessageLength(input_);
    if (!length)
      return Close();
    if (*length == 0 || input_.size() < *length)
      return;
    // The parsed message owns its strings, so erasing the input it was read from leaves it intact.
    // A malformed message of known length is skipped and the connection goes on. The handler must
    // leave this object alive, as the loop tests its members next.
    const std::optional<TBusMessage> message =
        ParseMessage(std::string_view(input_).substr(0, *length));
    input_.erase(0, *length);
    if (message)
      Dispatch(*message);
  }
}

// The bus answers the authentication with a line: "OK <its id>" lets the client in.
void TSessionBusConnection::Admit() {
  // Without a full line yet, the input is kept and the next read tries again.
  const size_t end = input_.find("\r\n");
  if (end == std::string::npos) {
    if (input_.size() > kLongestGreeting)
      Close();
    return;
  }
  if (input_.rfind("OK ", 0) != 0)
    return Close();
  input_.erase(0, end + 2);
  admitted_ = true;
  // BEGIN ends the authentication, and messages follow it directly. The Hello call is the first of
  // them because the constructor queued it before anyone else could call.
  output_ += "BEGIN\r\n";
  for (const std::string& call : waiting_)
    output_ += call;
  waiting_.clear();
  Write();
}

void TSessionBusConnection::Dispatch(const TBusMessage& message) {
  if (message.Type == TBusMessageType::Signal) {
    onSignal_(message);
    return;
  }
  if (message.Type != TBusMessageType::MethodReturn && message.Type != TBusMessageType::Error)
    return;
  // An answer whose serial has no handler, such as one already answered, is dropped.
  const auto reply = replies_.find(message.ReplySerial);
  if (reply == replies_.end())
    return;
  // Taken out of the map before it runs: the handler may make new calls or lead to Close, which
  // clears the map and would destroy the function while it is running.
  const TMessageHandler handler = std::move(reply->second);
  replies_.erase(reply);
  handler(message);
}

// Sends as much as the socket takes and keeps the rest in order. The loop calls back when there is
// room again.
void TSessionBusConnection::Write() {
  while (socket_ >= 0 && !output_.empty()) {
    const ssize_t sent = send(socket_, output_.data(), output_.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      output_.erase(0, static_cast<size_t>(sent));
      continue;
    }
    if (sent < 0 && Retry(errno))
      break;
    return Close();
  }
  if (socket_ < 0)
    return;
  // Write readiness is watched only while bytes are left: an idle socket is nearly always
  // writable, so the loop would wake without end. Removing that watch leaves the one for reading.
  const bool pending = !output_.empty();
  if (pending && !watchingWrites_)
    Fl::add_fd(socket_, FL_WRITE, Writable, this);
  else if (!pending && watchingWrites_)
    Fl::remove_fd(socket_, FL_WRITE);
  watchingWrites_ = pending;
}

// A bus that breaks the connection or the protocol is given up for this run.
void TSessionBusConnection::Close() {
  // Makes a second call harmless, as when the destructor follows an earlier failure.
  if (socket_ < 0)
    return;
  // Unregistered before closing, since the system may give the same number to another file.
  // Handlers still waiting are then discarded without being called, so a caller cannot count on an
  // answer.
  Fl::remove_fd(socket_);
  close(socket_);
  socket_ = -1;
  replies_.clear();
}
