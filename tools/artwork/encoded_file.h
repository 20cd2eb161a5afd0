#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

// The bytes of one picture file, as written to disk.
using Bytes = std::vector<std::uint8_t>;

}  // namespace artwork
