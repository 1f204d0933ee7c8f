/*
 * Keeps a process-wide map from type and name to bytes. Both RegisterResource forms take their
 * entry from Registered, which creates or reuses it and numbers it; one then stores the bytes, the
 * other only a view of them. Lookups build their key the same way.
 */
#include "platform/classlib/objects/resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace {

std::string Key(const std::string& name, const std::string& type) {
  // The NUL keeps type "AB" with name "C" apart from type "A" with name "BC".
  std::string key = type + '\0' + name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return key;
}

// A resource's bytes, its own copy or a view of bytes compiled into the
// program, and which registration they come from.
struct TResource {
  TResourceBytes owned;
  // May point into owned, so a copied TResource would still view the first one's buffer.
  std::span<const uint8_t> bytes;
  uint64_t registration = 0;
};

std::map<std::string, TResource>& List() {
  // Made on first use, so static initialisers elsewhere can register in whatever order they run.
  static std::map<std::string, TResource> list;
  return list;
}

// The list's entry for a registration of that name and type, numbered anew.
TResource& Registered(const std::string& name, const std::string& type) {
  static uint64_t registrations = 0;
  TResource& resource = List()[Key(name, type)];
  // Counts from 1, leaving 0 to mean none.
  resource.registration = ++registrations;
  return resource;
}

} // namespace

void RegisterResource(const std::string& name, const std::string& type, TResourceBytes bytes) {
  TResource& resource = Registered(name, type);
  resource.owned = std::move(bytes);
  // Taken after the move, as it views owned's buffer. Replacing the entry ends the spans
  // FindResource gave out for an owned copy.
  resource.bytes = resource.owned;
}

void RegisterResource(const std::string& name, const std::string& type, const void* data,
                      size_t size) {
  TResource& resource = Registered(name, type);
  resource.owned.clear();
  resource.bytes = {static_cast<const uint8_t*>(data), size};
}

std::optional<std::span<const uint8_t>> FindResource(const std::string& name,
                                                     const std::string& type) {
  auto it = List().find(Key(name, type));
  if (it == List().end())
    return std::nullopt;
  return it->second.bytes;
}

uint64_t ResourceRegistration(const std::string& name, const std::string& type) {
  auto it = List().find(Key(name, type));
  return it == List().end() ? 0 : it->second.registration;
}
