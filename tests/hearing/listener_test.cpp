#include <gtest/gtest.h>

#include "tests/hearing/recording.h"

namespace {

TEST(Listener, Placeholder) { SUCCEED(); }

}  // namespace
