/*
 * Reads and writes descriptors with the system's own calls, turning failures into IoError.
 */
#include "cli/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {

namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

Input::Input(const std::string& path)
    : standardInput_(path == "-"),
      fd_(standardInput_ ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)),
      name_(standardInput_ ? "standard input" : path) {
  // Throwing here skips the destructor, so a descriptor of -1 is never closed.
  if (fd_ < 0) {
    throw IoError("cannot open " + name_ + ": " + Reason());
  }
}

Input::~Input() {
  if (!standardInput_) {
    ::close(fd_);
  }
}

std::size_t Input::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t read = ::read(fd_, buffer, size);
    if (read >= 0) {
      return static_cast<std::size_t>(read);
    }
    // A signal that came before any byte was read is no failure: the read is begun again.
    if (errno != EINTR) {
      throw IoError("cannot read " + name_ + ": " + Reason());
    }
  }
}

void WriteToStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(1, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw IoError("cannot write to standard output: " + Reason());
    }
    // A write may take only part: with 4 of 10 bytes written, the other 6 go round again.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace cli
