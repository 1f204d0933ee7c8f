// Bound to libPocketops.so the way the program is. It refers to the two
// exports the program uses, so a library without them fails the start.
#include <cstdio>

#include "pocketops/pocketops.h"

int main(int argc, char**) {
  if (argc > 99) {
    ConnectToNetwork(0);
    myOpenSaveDialog(2, nullptr, nullptr, nullptr);
  }
  std::puts("started");
  return 0;
}
