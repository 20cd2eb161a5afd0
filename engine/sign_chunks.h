#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/alphabet.h"

namespace engine::detail {

// The decoder's loop for a run that nobody watches: it reads the input 32
// characters at a time, as bit masks of its "/" and "-", and decodes every
// code that a chunk closes from those masks alone, with no branch per sign.

// A code's text as the fast loop writes it, padded so that one fixed-size
// copy writes it.
struct ChunkText {
  std::array<char16_t, kLongestText> padded;
  std::size_t length;
};

// The texts by a code's signs as the masks hold them: a code of n signs, its
// first sign in bit 0 and "-" as 1, is at (2^n - 1) + those bits; every code
// longer than any row's is at kCodeSlots, which is empty.
using TextsBySigns = std::array<ChunkText, kCodeSlots + 1>;

// The code gathered so far: its signs as bits, the first in bit 0, and their
// number, which stops growing at kLongestCode + 1 (the bits then mean nothing).
struct GatheredCode {
  std::uint64_t signs = 0;
  std::size_t length = 0;
};

inline constexpr std::size_t kChunk = 32;

// Decodes the chunks of kChunk characters at the start of `input` (`count`
// characters) while each holds only ".", "-" and "/": writes each closed
// code's text at `output + written`, advancing `written`, and keeps the code
// left open in `code`. Returns the characters read, a multiple of kChunk; it
// stops before a chunk with any other character and before a shorter rest.
// It may write up to kLongestText characters past the output it makes.
using ChunkLoop = std::size_t (*)(const TextsBySigns& texts, const char16_t* input,
                                  std::size_t count, char16_t* output, std::size_t& written,
                                  GatheredCode& code);

// The loop in standard C++, building the masks one character at a time.
std::size_t DecodeChunksPortable(const TextsBySigns& texts, const char16_t* input,
                                 std::size_t count, char16_t* output, std::size_t& written,
                                 GatheredCode& code);

// The loop with SSE2, which every x86-64 processor has; nullptr elsewhere.
ChunkLoop Sse2ChunkLoop();

// The loop with AVX2 building the masks; nullptr where this processor or this
// build has no AVX2.
ChunkLoop Avx2ChunkLoop();

// The fastest loop this processor runs, chosen once: AVX2's, else SSE2's on
// x86-64, else the portable one.
ChunkLoop ChosenChunkLoop();

}  // namespace engine::detail
