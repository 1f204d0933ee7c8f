// The session's requests that the program end (SIGTERM at a logout or a
// shutdown, SIGHUP when its terminal goes, SIGINT), taken between two events
// of whichever event loop is running rather than inside a signal handler.
#pragma once

#include <functional>

// From here on such a request runs onEnd, then ends the program as the
// signal itself would have. Once per process.
void CatchEndSignals(std::function<void()> onEnd);
