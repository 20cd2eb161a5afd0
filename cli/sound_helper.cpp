/*
 * Replaces this process with the sound helper found from the running executable's own path,
 * passing `argv` on unchanged.
 */
#include "cli/sound_helper.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace cli {

namespace {

// The folder of the running executable, as the kernel names it.
std::string ExecutableFolder() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a result that fills the buffer is refused.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    return {};
  }
  path.resize(static_cast<std::size_t>(length));
  // The slash is kept, so "/usr/bin/name" gives "/usr/bin/".
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

int RunInSoundHelper(char** argv) {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "dorvexa-cli: cannot find its own program: %s\n", std::strerror(errno));
    return 1;
  }
  const std::string helper = folder + DORVEXA_SOUND_HELPER;
  ::execv(helper.c_str(), argv);
  // Reached only when execv failed, as success does not return.
  std::fprintf(stderr, "dorvexa-cli: cannot run %s: %s\n", helper.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace cli
