#pragma once

#include <gtest/gtest.h>

#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Records the ShowOutput notifications of a translator: each one must be a
// view into the accumulator itself, made without a copy, and at least as long
// as the one before. What each adds to the one before is kept, so that long
// runs cost linear time.
class NotificationLog {
 public:
  explicit NotificationLog(const std::u16string& accumulator) : accumulator_(accumulator) {}

  auto Receiver() {
    return [this](std::u16string_view seen) {
      EXPECT_EQ(seen.data(), accumulator_.data());
      EXPECT_LE(seen.size(), accumulator_.size());
      const std::size_t before = sizes_.empty() ? 0 : sizes_.back();
      EXPECT_GE(seen.size(), before);
      if (seen.size() >= before) {
        added_ += seen.substr(before);
      }
      sizes_.push_back(seen.size());
    };
  }

  std::size_t Count() const { return sizes_.size(); }

  // The text of the latest notification, empty before the first.
  const std::u16string& Latest() const { return added_; }

  // Every notification's text, in order.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const std::size_t size : sizes_) {
      texts.push_back(added_.substr(0, size));
    }
    return texts;
  }

  // Each notification carried a prefix of the final output: the parts they
  // added, joined, begin the final output.
  void ExpectGrowingPrefixesOf(const std::u16string& final) const {
    EXPECT_EQ(final.substr(0, added_.size()), added_);
  }

 private:
  const std::u16string& accumulator_;
  std::vector<std::size_t> sizes_;
  std::u16string added_;
};

// For each notification in turn, a receiver that throws std::bad_alloc there:
// the failure passes through `translate(output, receiver)`, and the output
// holds exactly what that notification carried. `notified` lists every
// notification of the translation in order.
template <typename Translate>
void ExpectFailingReceiverKeepsOutputSoFar(Translate translate,
                                           std::span<const std::u16string_view> notified) {
  for (std::size_t failing = 1; failing <= notified.size(); ++failing) {
    SCOPED_TRACE(failing);
    std::u16string output;
    std::size_t count = 0;
    EXPECT_THROW(translate(output,
                           [&](std::u16string_view seen) {
                             EXPECT_EQ(seen, notified[count]);
                             if (++count == failing) {
                               throw std::bad_alloc();
                             }
                           }),
                 std::bad_alloc);
    EXPECT_EQ(output, notified[failing - 1]);
  }
}
