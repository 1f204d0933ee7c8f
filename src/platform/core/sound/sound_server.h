// Whether ALSA's default output has a sound server behind it, told without
// opening it. PipeWire's ALSA plugin loads the server's whole client library
// before it finds no server there, tens of milliseconds that every sound on a
// desktop with sound off would pay; a connect to the server's socket tells at once.
#pragma once

#include "platform/core/sound/sound_alsa.h"

// False only when the default is PipeWire's plugin and nothing accepts a
// connection on the server's socket. Every other output is left to ALSA to
// open: a card or ALSA's null device answers or fails at once.
bool DefaultOutputMayAnswer(const AlsaCalls& alsa);

// The socket file of the PipeWire server that ALSA's default output reaches,
// told by its inode and the time it changed: a restarted server's socket
// differs in one of them even where the file system gives out the same inode
// number again. All zero when the default is no PipeWire or no server answers.
struct TServerSocket {
  unsigned long inode = 0;
  long long changedAt = 0; // nanoseconds
  bool operator==(const TServerSocket&) const = default;
};
TServerSocket DefaultServerSocket(const AlsaCalls& alsa);
