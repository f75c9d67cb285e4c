// The server name Upload from gives a chosen file.
#include <gtest/gtest.h>

#include "publish/UploadFrom.h"

namespace quorrel {
namespace {

TEST(UploadNameTest, TheFilesExtensionIsAddedOnlyToANameWithoutADot) {
  struct Case {
    const char *answer, *file, *expected;
  } cases[] = {
      {"copy", "/home/u/pic.png", "copy.png"},
      {"copy.jpg", "/home/u/pic.png", "copy.jpg"},
      {"copy", "/home/u/README", "copy"},
      {"v1.2", "/home/u/a.tar.gz", "v1.2"},
      // Names that would leave the row's folder, or cannot be a file's name.
      {"../up", "/home/u/a.htm", ""},
      {"a/b", "/home/u/a.htm", ""},
      {"..", "/home/u/a.htm", ""},
      {"a\tb", "/home/u/a.htm", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UploadName(c.answer, c.file), c.expected) << c.answer << " for " << c.file;
  }
}

}  // namespace
}  // namespace quorrel
