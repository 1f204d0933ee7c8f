/*
 * Keeps resources in memory under their type and name, ignoring case. Each registration gets a new
 * number, which lets a cache notice that a resource was replaced.
 */
#include "platform/classlib/resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace {

std::string Key(const std::string& name, const std::string& type) {
  // The zero byte keeps the parts apart: type AB with name C differs from type A with name BC.
  std::string key = type + '\0' + name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return key;
}

struct TResource {
  TResourceBytes bytes;
  uint64_t registration;
};

// Made on first use, so registering works even from another file's static initialisers.
std::map<std::string, TResource>& List() {
  static std::map<std::string, TResource> list;
  return list;
}

} // namespace

void RegisterResource(const std::string& name, const std::string& type, TResourceBytes bytes) {
  static uint64_t registrations = 0;
  // A repeated key replaces the bytes under a new number. Numbers start at 1, leaving 0 for a
  // resource that is not found.
  List()[Key(name, type)] = {std::move(bytes), ++registrations};
}

void RegisterResource(const std::string& name, const std::string& type, const void* data,
                      size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  RegisterResource(name, type, TResourceBytes(bytes, bytes + size));
}

const TResourceBytes* FindResource(const std::string& name, const std::string& type) {
  auto it = List().find(Key(name, type));
  return it == List().end() ? nullptr : &it->second.bytes;
}

uint64_t ResourceRegistration(const std::string& name, const std::string& type) {
  auto it = List().find(Key(name, type));
  return it == List().end() ? 0 : it->second.registration;
}
