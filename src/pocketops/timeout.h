// Seconds to the connection manager's 32-bit millisecond count. Saturates
// instead of wrapping: a wrapped count would turn a long wait into a short one.
#pragma once

#include <cstdint>

// Negative counts as 0; above 4,294,967 s gives 4,294,967,295 ms.
uint32_t TimeoutMilliseconds(int32_t seconds);
