#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Czech prose of exactly `length` characters, made only of characters the
// encoder translates: words with diacritics, capitals after a full stop,
// commas, numbers, spaces and a CR LF every few sentences. The same seed always
// gives the same text.
std::u16string CzechProse(std::size_t length, std::uint32_t seed);
