// The resource list: data compiled into the program (form data, bitmaps,
// icons, XPM pictures), registered at start-up under a name and a type and
// found again by them. Names and types compare ASCII case-insensitively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

using TResourceBytes = std::vector<uint8_t>;

// A second registration under the same name and type replaces the first.
// These bytes are kept in the list.
void RegisterResource(const std::string& name, const std::string& type, TResourceBytes bytes);
// Bytes compiled into the program are left where they are, untouched until a
// picture or form reads them: they must outlive every use.
void RegisterResource(const std::string& name, const std::string& type, const void* data,
                      size_t size);
// The registered bytes, or none.
std::optional<std::span<const uint8_t>> FindResource(const std::string& name,
                                                     const std::string& type);
// Which registration the resource's bytes come from (0: none), so that what was
// made from them, a decoded picture, can tell whether they were replaced since.
uint64_t ResourceRegistration(const std::string& name, const std::string& type);
