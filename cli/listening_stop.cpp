#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "cli/sound_input.h"

namespace cli {

namespace {

std::atomic<bool> stopped{false};
// The descriptor whose reads end at a stop, and /dev/null to put in its place.
std::atomic<int> endedFd{-1};
int nullFd = -1;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "StopListening runs in a signal handler");

}  // namespace

void StopListening() {
  stopped.store(true);
  // A read waiting on a pipe is begun again after the signal: with /dev/null
  // in its place it ends at once, as at the end of the input.
  const int fd = endedFd.load();
  if (fd >= 0 && nullFd >= 0) {
    ::dup2(nullFd, fd);
  }
}

bool ListeningStopped() { return stopped.load(); }

void EndReadsAtStop(int fd) {
  if (fd >= 0 && nullFd < 0) {
    nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  endedFd.store(fd);
}

}  // namespace cli
