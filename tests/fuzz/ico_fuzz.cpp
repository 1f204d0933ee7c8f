/*
 * Hands every fuzzer input, empty ones included, to FuzzDecoder to exercise DecodeIco.
 */
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDecoder(DecodeIco, data, size);
  return 0;
}
