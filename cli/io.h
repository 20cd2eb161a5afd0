#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// A file or standard output that failed; what() is the message for the user,
// naming it and the system's reason.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input opened for reading: the file at a path, or standard input for "-".
class Input {
 public:
  // Throws IoError when the file cannot be opened.
  explicit Input(const std::string& path);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Reads up to `size` bytes into `buffer`; 0 at the end. Throws IoError.
  std::size_t Read(char* buffer, std::size_t size);

  // The name messages give it: the path, or "standard input".
  const std::string& Name() const { return name_; }
  bool IsStandardInput() const { return standardInput_; }

 private:
  // Told by the name it was given, not by its descriptor: with standard
  // input closed, a file opened is given descriptor 0.
  bool standardInput_;
  int fd_;
  std::string name_;
};

// Writes all of `bytes` to standard output, unbuffered, so a failure shows at
// once. Throws IoError.
void WriteToStandardOutput(std::string_view bytes);

}  // namespace cli
