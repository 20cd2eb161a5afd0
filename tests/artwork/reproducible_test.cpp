/*
 * Guards the shipped pictures against drifting from their generator. One test renders the whole
 * set into a temporary folder and compares it byte for byte with the resources folder; the other
 * checks that the resource list names the same files. Both take the expected names from one shared
 * array.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/artwork/picture_names.h"
#include "tests/artwork/picture_reader.h"
#include "tools/artwork/picture_set.h"

namespace {

using artwork_test::kPictureNames;
using artwork_test::ReadFile;
using artwork_test::ResourcePath;

// Makes a uniquely named folder and deletes it with its contents on leaving the scope, also when a
// read throws and the test ends early.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvexa-artwork-XXXXXX");
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
    // `pattern` holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The four-iterator mismatch stops at the shorter end. If one file is the beginning of the other,
// the reported byte is the shorter file's size.
std::string FirstDifference(const artwork_test::Bytes& made, const artwork_test::Bytes& shipped) {
  const auto [a, b] = std::mismatch(made.begin(), made.end(), shipped.begin(), shipped.end());
  return "sizes " + std::to_string(made.size()) + " and " + std::to_string(shipped.size()) +
         ", first difference at byte " + std::to_string(a - made.begin());
}

TEST(Reproducible, RegeneratedPicturesEqualTheShippedOnes) {
  const TemporaryFolder folder;
  artwork::WritePictureSet(artwork::RenderPictureSet(), folder.path().string());
  for (std::string_view name : kPictureNames) {
    const auto made = ReadFile((folder.path() / name).string());
    const auto shipped = ReadFile(ResourcePath(name));
    EXPECT_TRUE(made == shipped) << name << " is stale (" << FirstDifference(made, shipped)
                                 << "): remake resources/ with the build target 'artwork'";
  }
  // The loop above finds missing or differing files; the count finds extra ones.
  std::size_t written = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++written;
  }
  EXPECT_EQ(written, kPictureNames.size()) << "the generator writes a file no window names";
}

TEST(Reproducible, ResourceListHoldsEveryPictureOnce) {
  const auto qrc = ReadFile(ResourcePath("resources.qrc"));
  const std::string text(qrc.begin(), qrc.end());
  const std::regex fileEntry("<file>([^<]*)</file>");
  // A multiset keeps repeats, so a picture listed twice fails the comparison.
  std::multiset<std::string> listed;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), fileEntry);
       it != std::sregex_iterator(); ++it) {
    listed.insert((*it)[1]);
  }
  const std::multiset<std::string> expected(kPictureNames.begin(), kPictureNames.end());
  EXPECT_EQ(listed, expected);
}

}  // namespace
