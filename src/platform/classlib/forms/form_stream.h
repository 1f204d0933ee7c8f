// Form data as bytes.
//
// Binary form data (what the program carries as a "FORMDATA" resource):
//   stream   = "TSF1" object
//   object   = string(class name) string(object name)
//              { string(property name) value } string("")
//              { object } string("")          -- nested objects, then an empty class name
//   string   = u32 byte count, then the bytes (UTF-8, any bytes allowed)
//   value    = u8 tag, then: 1 integer: i64 | 2 boolean: u8 | 3 float: IEEE 754 binary64
//              | 4 string: string | 5 identifier: string | 6 set: u32 count, count strings
// All numbers little-endian.

#pragma once

#include "platform/classlib/forms/form_tree.h"
#include "platform/classlib/objects/exceptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class EReadError : public Exception {
public:
  using Exception::Exception;
};

std::vector<uint8_t> WriteFormBinary(const TFormObject& root);
TFormObject ReadFormBinary(std::span<const uint8_t> bytes);
