// Closes a descriptor of an environment on every path out of a scope.
#pragma once

#include "platform/core/environment.h"

class ScopedFile {
public:
  ScopedFile(Environment& environment, int file) : environment(environment), file(file) {}
  // A close error here has no one to go to; call Close() where it matters.
  ~ScopedFile() { Close(); }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  int Descriptor() const { return file; }
  // Closes now and returns the result; later calls close nothing.
  int Close() {
    const int open = file;
    file = -1;
    return open < 0 ? 0 : environment.Close(open);
  }

private:
  Environment& environment;
  int file;
};
