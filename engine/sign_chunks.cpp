#include "engine/sign_chunks.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DORVEXA_HAS_X86_LOOPS 1
#endif

namespace engine::detail {

namespace {

constexpr std::size_t kTooLong = kLongestCode + 1;

// The signs of a chunk, one bit per character: which are "/", which "-".
struct ChunkMasks {
  std::uint32_t slashes;
  std::uint32_t dashes;
};

// Decodes one chunk from its masks. Only the number of codes it closes
// decides a branch; which sign stands where decides none.
inline void DecodeChunk(const TextsBySigns& texts, ChunkMasks masks, char16_t* output,
                        std::size_t& written, GatheredCode& code) {
  std::size_t at = written;
  std::uint64_t signs = code.signs;
  std::size_t length = code.length;
  std::size_t start = 0;
  std::uint32_t slashes = masks.slashes;
  const std::uint64_t dashes = masks.dashes;
  while (slashes != 0) {
    const auto end = static_cast<std::size_t>(std::countr_zero(slashes));
    const std::size_t count = end - start;
    const std::uint64_t own = (dashes >> start) & ((std::uint64_t{1} << count) - 1);
    const std::size_t total = length + count < kTooLong ? length + count : kTooLong;
    signs |= own << length;
    const std::size_t index = total < kTooLong
                                  ? (std::size_t{1} << total) - 1 + static_cast<std::size_t>(signs)
                                  : kCodeSlots;
    const ChunkText& text = texts[index];
    std::memcpy(output + at, text.padded.data(), sizeof text.padded);
    at += text.length;
    signs = 0;
    length = 0;
    start = end + 1;
    slashes &= slashes - 1;
  }
  // The code left open: the signs after the last "/".
  const std::size_t count = kChunk - start;
  if (length + count < kTooLong) {
    signs |= (dashes >> start) << length;
    length += count;
  } else {
    signs = 0;
    length = kTooLong;
  }
  code = {signs, length};
  written = at;
}

}  // namespace

namespace {

// Bit i of the answer: whether character i of the four in `word`, the first
// in the low 16 bits, is `character`. A lane is zero exactly when adding
// 0x7FFF to its low 15 bits leaves its top bit clear and that bit was clear.
constexpr std::uint32_t LanesEqual(std::uint64_t word, char16_t character) {
  constexpr std::uint64_t kLow15 = 0x7FFF7FFF7FFF7FFF;
  const std::uint64_t x = word ^ (std::uint64_t{character} * 0x0001000100010001);
  const std::uint64_t zero = ~(((x & kLow15) + kLow15) | x | kLow15);
  // The lanes' top bits, moved to bits 0, 16, 32 and 48, gathered into 45 to 48.
  return static_cast<std::uint32_t>((((zero >> 15) * 0x0000200040008001) >> 45) & 0xF);
}
static_assert(LanesEqual(0x002F'002D'002F'0030, u'/') == 0b1010);
static_assert(LanesEqual(0x012D'002D'FF2D'802D, u'-') == 0b0100);

}  // namespace

std::size_t DecodeChunksPortable(const TextsBySigns& texts, const char16_t* input,
                                 std::size_t count, char16_t* output, std::size_t& written,
                                 GatheredCode& code) {
  std::size_t read = 0;
  while (read + kChunk <= count) {
    std::uint32_t slashes = 0;
    std::uint32_t dashes = 0;
    std::uint32_t dots = 0;
    // Four characters at a time in a 64-bit word.
    for (std::size_t i = 0; i < kChunk; i += 4) {
      const char16_t* const four = input + read + i;
      const std::uint64_t word = std::uint64_t{four[0]} | std::uint64_t{four[1]} << 16 |
                                 std::uint64_t{four[2]} << 32 | std::uint64_t{four[3]} << 48;
      slashes |= LanesEqual(word, u'/') << i;
      dashes |= LanesEqual(word, u'-') << i;
      dots |= LanesEqual(word, u'.') << i;
    }
    if ((slashes | dashes | dots) != ~std::uint32_t{0}) {
      break;
    }
    DecodeChunk(texts, {slashes, dashes}, output, written, code);
    read += kChunk;
  }
  return read;
}

#ifdef DORVEXA_HAS_X86_LOOPS

namespace {

std::size_t DecodeChunksSse2(const TextsBySigns& texts, const char16_t* input, std::size_t count,
                             char16_t* output, std::size_t& written, GatheredCode& code) {
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i dash = _mm_set1_epi8('-');
  const __m128i dot = _mm_set1_epi8('.');
  const auto load = [input](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + at));
  };
  std::size_t read = 0;
  while (read + kChunk <= count) {
    // Narrowed to bytes as in the AVX2 loop, 16 characters at a time, in order.
    const __m128i low = _mm_packus_epi16(load(read), load(read + 8));
    const __m128i high = _mm_packus_epi16(load(read + 16), load(read + 24));
    const auto mask = [&](__m128i sign) {
      return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, sign))) |
             static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, sign))) << 16;
    };
    const std::uint32_t slashes = mask(slash);
    const std::uint32_t dashes = mask(dash);
    if ((slashes | dashes | mask(dot)) != ~std::uint32_t{0}) {
      break;
    }
    DecodeChunk(texts, {slashes, dashes}, output, written, code);
    read += kChunk;
  }
  return read;
}

__attribute__((target("avx2"))) std::size_t DecodeChunksAvx2(const TextsBySigns& texts,
                                                             const char16_t* input,
                                                             std::size_t count, char16_t* output,
                                                             std::size_t& written,
                                                             GatheredCode& code) {
  const __m256i slash = _mm256_set1_epi8('/');
  const __m256i dash = _mm256_set1_epi8('-');
  const __m256i dot = _mm256_set1_epi8('.');
  std::size_t read = 0;
  while (read + kChunk <= count) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(input + read));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(input + read + 16));
    // To bytes in order: a character above 0xFF saturates to 0xFF or (as a
    // negative 16-bit value) to 0, neither of them a sign.
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
    const auto slashes =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, slash)));
    const auto dashes =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, dash)));
    const auto dots =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, dot)));
    if ((slashes | dashes | dots) != ~std::uint32_t{0}) {
      break;
    }
    DecodeChunk(texts, {slashes, dashes}, output, written, code);
    read += kChunk;
  }
  return read;
}

}  // namespace

ChunkLoop Sse2ChunkLoop() { return &DecodeChunksSse2; }

ChunkLoop Avx2ChunkLoop() { return __builtin_cpu_supports("avx2") ? &DecodeChunksAvx2 : nullptr; }

#else

ChunkLoop Sse2ChunkLoop() { return nullptr; }

ChunkLoop Avx2ChunkLoop() { return nullptr; }

#endif

ChunkLoop ChosenChunkLoop() {
  static const ChunkLoop chosen = [] {
    for (const ChunkLoop loop : {Avx2ChunkLoop(), Sse2ChunkLoop()}) {
      if (loop != nullptr) {
        return loop;
      }
    }
    return &DecodeChunksPortable;
  }();
  return chosen;
}

}  // namespace engine::detail
