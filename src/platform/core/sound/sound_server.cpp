#include "platform/core/sound/sound_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

struct PcmSetting {
  std::string type;
  std::string server; // empty when the definition names none
};

std::string StringField(const AlsaCalls& alsa, snd_config_t* node, const char* key) {
  snd_config_t* field = nullptr;
  const char* value = nullptr;
  if (alsa.ConfigSearch(node, key, &field) < 0 || alsa.ConfigGetString(field, &value) < 0 || !value)
    return {};
  return value;
}

// The default PCM's definition, read from the configuration that opening it
// parses anyway (ALSA keeps it for the process).
std::optional<PcmSetting> DefaultPcm(const AlsaCalls& alsa) {
  snd_config_t* top = nullptr;
  if (alsa.ConfigUpdateRef(&top) < 0)
    return std::nullopt;
  snd_config_t* definition = nullptr;
  std::optional<PcmSetting> setting;
  if (alsa.ConfigSearchDefinition(top, "pcm", "default", &definition) >= 0) {
    setting =
        PcmSetting{StringField(alsa, definition, "type"), StringField(alsa, definition, "server")};
    alsa.ConfigDelete(definition);
  }
  alsa.ConfigUnref(top);
  return setting;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Where PipeWire's client looks for the server: PIPEWIRE_REMOTE, else the
// plugin's setting, else pipewire-0. A relative name lies in the runtime folder
// when one is set, and then in the system-wide server's folder.
std::vector<std::string> PipeWireSockets(const std::string& server) {
  std::string name = EnvironmentValue("PIPEWIRE_REMOTE");
  if (name.empty())
    name = server.empty() ? "pipewire-0" : server;
  if (name.front() == '/')
    return {name};
  std::vector<std::string> sockets;
  for (const char* folder : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR", "USERPROFILE"})
    if (const std::string path = EnvironmentValue(folder); !path.empty()) {
      sockets.push_back(path + "/" + name);
      break;
    }
  sockets.push_back("/run/pipewire/" + name);
  return sockets;
}

// A server whose queue of new connections is full is there all the same.
bool AcceptsConnection(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    return true; // not a name this check can try; ALSA will tell
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0)
    return true;
  const bool accepted =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
      errno == EAGAIN;
  close(probe);
  return accepted;
}

} // namespace

bool DefaultOutputMayAnswer(const AlsaCalls& alsa) {
  const std::optional<PcmSetting> pcm = DefaultPcm(alsa);
  if (!pcm || pcm->type != "pipewire")
    return true;
  for (const std::string& socket : PipeWireSockets(pcm->server))
    if (AcceptsConnection(socket))
      return true;
  return false;
}

TServerSocket DefaultServerSocket(const AlsaCalls& alsa) {
  const std::optional<PcmSetting> pcm = DefaultPcm(alsa);
  if (!pcm || pcm->type != "pipewire")
    return {};
  struct stat status {};
  for (const std::string& socket : PipeWireSockets(pcm->server))
    if (AcceptsConnection(socket) && stat(socket.c_str(), &status) == 0)
      return {status.st_ino, status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec};
  return {};
}
