/*
 * Decides whether a route table in the kernel's text format holds a usable default route. Each
 * public function hands ScanTable a path, whether a header line comes first, and the judge for
 * that format. ScanTable cuts the file into lines and acts on the verdicts; a file that cannot be
 * opened or read gives the same false as one without a default route.
 */
#include "platform/connmgr/route_table.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

enum class Verdict { kNoDefault, kDefault, kMalformed };

// Fields of one line, split at blanks; at most maxFields are kept.
template <size_t maxFields>
size_t SplitFields(std::string_view line, std::string_view (&fields)[maxFields]) {
  size_t count = 0;
  size_t pos = 0;
  while (count < maxFields) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos)
      break;
    // The last field has no blank after it, so find_first_of gives npos and the line's size is
    // used instead.
    const size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    fields[count++] = line.substr(pos, end - pos);
    pos = end;
  }
  return count;
}

bool ParseHex(std::string_view field, unsigned long& value) {
  // The 32-digit IPv6 address is too long for this, which is why AllZeros tests it as text.
  if (field.empty() || field.size() > 16)
    return false;
  value = 0;
  for (char c : field) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0)
      return false;
    value = value * 16 + static_cast<unsigned long>(digit);
  }
  return true;
}

bool AllZeros(std::string_view field) {
  return !field.empty() && field.find_first_not_of('0') == std::string_view::npos;
}

bool IsUsable(unsigned long flags) {
  // Flags 0003 pass, since the up bit is set and the reject bit is not; 0201 has both and fails.
  return (flags & kRouteUp) && !(flags & kRouteReject);
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ...
Verdict Ipv4Line(std::string_view line) {
  std::string_view f[8];
  unsigned long destination, flags, mask;
  if (SplitFields(line, f) < 8 || !ParseHex(f[1], destination) || !ParseHex(f[3], flags) ||
      !ParseHex(f[7], mask))
    return Verdict::kMalformed;
  // A zero destination is not enough: with mask 00000080 the route covers only part of the
  // addresses, so it is no default.
  return destination == 0 && mask == 0 && IsUsable(flags) ? Verdict::kDefault : Verdict::kNoDefault;
}

// Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface
Verdict Ipv6Line(std::string_view line) {
  std::string_view f[10];
  unsigned long prefixLength, flags;
  if (SplitFields(line, f) < 10 || f[0].size() != 32 || !ParseHex(f[1], prefixLength) ||
      !ParseHex(f[8], flags))
    return Verdict::kMalformed;
  return AllZeros(f[0]) && prefixLength == 0 && IsUsable(flags) ? Verdict::kDefault
                                                                : Verdict::kNoDefault;
}

// Feeds each line to judge (skipping the header line when there is one) and
// stops at the first default route or the first malformed line.
bool ScanTable(const char* tablePath, bool hasHeader, Verdict (*judge)(std::string_view)) {
  const int fd = open(tablePath, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  char buffer[8192];
  size_t held = 0;
  bool skipLine = hasHeader;
  Verdict verdict = Verdict::kNoDefault;
  for (;;) {
    // New bytes go after the unfinished line kept from the previous round.
    const ssize_t got = read(fd, buffer + held, sizeof buffer - held);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      verdict = Verdict::kMalformed;
      break;
    }
    held += static_cast<size_t>(got);
    const bool atEnd = got == 0;
    std::string_view pending(buffer, held);
    size_t newline;
    while (
        verdict == Verdict::kNoDefault &&
        ((newline = pending.find('\n')) != std::string_view::npos || (atEnd && !pending.empty()))) {
      // At the end of the file a last line without a newline is still judged: newline is npos
      // then, and substr takes all that is left.
      const std::string_view line = pending.substr(0, newline);
      pending.remove_prefix(newline == std::string_view::npos ? pending.size() : newline + 1);
      if (skipLine)
        skipLine = false;
      else
        verdict = judge(line);
    }
    if (verdict != Verdict::kNoDefault || atEnd)
      break;
    // Without this stop the next read would ask for zero bytes, and its result of 0 would be taken
    // for the end of the file.
    if (pending.size() == sizeof buffer) { // a line longer than any route line
      verdict = Verdict::kMalformed;
      break;
    }
    // The unfinished line moves to the front; memmove is needed because the ranges can overlap. If
    // 92 of 8192 bytes are left over, the next read has room for 8100.
    std::memmove(buffer, pending.data(), pending.size());
    held = pending.size();
  }
  close(fd);
  return verdict == Verdict::kDefault;
}

} // namespace

bool HasIpv4DefaultRoute(const char* tablePath) {
  return ScanTable(tablePath, true, Ipv4Line);
}

bool HasIpv6DefaultRoute(const char* tablePath) {
  return ScanTable(tablePath, false, Ipv6Line);
}
