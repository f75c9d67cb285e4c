// The lines of a text, as the settings file, the session scan and the RTF reader
// take them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EachLine.h"

namespace quorrel {
namespace {

TEST(EachLine, LfAndCrLfEndALineALoneCrStaysInIt) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r\n\r\n", {"a\rb", ""}},
      {"\n\nc", {"", "", "c"}},
  };
  for (const Case& c : cases) {
    Lines lines;
    ForEachLine(c.text, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace quorrel
