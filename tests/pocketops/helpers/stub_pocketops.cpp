// A libPocketops.so that lacks myOpenSaveDialog.
#include <cstdint>

extern "C" {
int32_t ConnectToNetwork(int32_t) {
  return 0;
}
int32_t WinExecCE(const char16_t*, const char16_t*) {
  return 0;
}
int32_t cmdWinexec(const char16_t*) {
  return 0;
}
}
