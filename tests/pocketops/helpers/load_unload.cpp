// Loads and unloads the library given as argv[1] a hundred times. Silent and
// exit status 0 when the library's load did nothing of its own: no display
// opened and no descriptor left behind.
#include <FL/x.H>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>

namespace {

int OpenDescriptorCount() {
  int count = 0;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (readdir(folder))
      ++count;
    closedir(folder);
  }
  return count;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  const int descriptors = OpenDescriptorCount();
  for (int i = 0; i < 100; ++i) {
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library || !dlsym(library, "myOpenSaveDialog") || dlclose(library) != 0) {
      std::printf("round %d: %s\n", i, dlerror());
      return 1;
    }
  }
  if (fl_display) {
    std::printf("a display was opened\n");
    return 1;
  }
  if (OpenDescriptorCount() != descriptors) {
    std::printf("descriptors left open\n");
    return 1;
  }
  return 0;
}
