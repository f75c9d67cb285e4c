// The default file optimiser on real pictures from Debian's packages: each comes
// out no larger and still of its type, and a file of another type is untouched.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/ShellState.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

TEST(OptimiserScriptTest, PicturesShrinkOrStayAndKeepTheirTypeOtherFilesAreLeftAlone) {
  struct Case {
    const char* source;
    const char* name;  // the copy's name: the script goes by its extension, any case
    std::string magic;
  } cases[] = {
      {"/usr/share/doc/libvorbis-dev/html/eightphase.png", "A.PNG", "\x89PNG"},
      {"/usr/share/doc/libxslt1-dev/html/Libxslt-Logo-180x168.gif", "logo.gif", "GIF8"},
      {"/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg", "photo.Jpeg", "\xFF\xD8\xFF"},
      {"/usr/share/doc/libvorbis-dev/html/index.html", "page.htm", "<"},
  };
  const std::string folder = test::TestHome() + "optimise/";
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    ASSERT_TRUE(fs::exists(c.source)) << c.source << " (scripts/install-deps installs it)";
    fs::create_directories(folder);
    fs::copy_file(c.source, folder + c.name, fs::copy_options::overwrite_existing);
    paths.push_back(folder + c.name);
  }
  const std::string optimiser = ExecutableDir() + OptimiserScriptName;
  ASSERT_TRUE(fs::exists(optimiser));
  ASSERT_EQ(StartProgram(optimiser, paths).outcome, TStartOutcome::Started);
  EXPECT_EQ(WaitForLastProgram(), 0) << "optipng, jpegoptim and gifsicle are installed";
  for (const Case& c : cases) {
    const std::string out = test::ReadFile(folder + c.name);
    EXPECT_LE(out.size(), fs::file_size(c.source)) << c.name;
    EXPECT_EQ(out.substr(0, c.magic.size()), c.magic) << c.name;
  }
  EXPECT_EQ(test::ReadFile(folder + "page.htm"), test::ReadFile(cases[3].source));
  EXPECT_LT(fs::file_size(folder + "A.PNG"), fs::file_size(cases[0].source))
      << "the PNG was not optimised";
}

}  // namespace
}  // namespace quorrel
