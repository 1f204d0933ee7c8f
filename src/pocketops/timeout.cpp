/*
 * Clamps negative seconds to 0, multiplies in 64 bits, then caps at the 32-bit maximum.
 */
#include "pocketops/timeout.h"

#include <algorithm>
#include <limits>

uint32_t TimeoutMilliseconds(int32_t seconds) {
  const int64_t milliseconds = std::max<int64_t>(seconds, 0) * 1000;
  return static_cast<uint32_t>(
      std::min<int64_t>(milliseconds, std::numeric_limits<uint32_t>::max()));
}
