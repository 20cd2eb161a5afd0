#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// Records every ShowOutput notification of a translator and checks that each
// one is a view into the accumulator itself, made without a copy.
class NotificationLog {
 public:
  explicit NotificationLog(const std::u16string& accumulator) : accumulator_(accumulator) {}

  auto Receiver() {
    return [this](std::u16string_view seen) {
      EXPECT_EQ(seen.data(), accumulator_.data());
      EXPECT_LE(seen.size(), accumulator_.size());
      texts_.emplace_back(seen);
    };
  }

  const std::vector<std::u16string>& Texts() const { return texts_; }

  // Each notification carries a prefix of the final output, none shorter than
  // the one before.
  void ExpectGrowingPrefixesOf(const std::u16string& final) const {
    std::size_t previous = 0;
    for (const std::u16string& text : texts_) {
      EXPECT_GE(text.size(), previous);
      EXPECT_EQ(final.substr(0, text.size()), text);
      previous = text.size();
    }
  }

 private:
  const std::u16string& accumulator_;
  std::vector<std::u16string> texts_;
};
