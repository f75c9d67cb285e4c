// The page tools on text, the checking services' addresses and the renaming of
// photos; C# literals compiled and run by Debian's mono.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "sitebuild/PageTools.h"
#include "sitebuild/RenameImages.h"
#include "support/Installed.h"
#include "support/ProgramOutput.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// The text is wrapped in TT, and < and > become entities. A run of blanks alternates a blank and
// &nbsp;, starting with a blank: two blanks give "a &nbsp;b" and four give "a &nbsp; &nbsp;b".
// Each line end is kept and followed by <Br>. Empty text still gets the TT pair.
TEST(PageToolsTest, EncodeHtmlShowsCodeAsCode) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case cases[] = {
      {"<b>bold</b>", "<TT>&lt;b&gt;bold&lt;/b&gt;</TT>"},
      {"a  b", "<TT>a &nbsp;b</TT>"},
      {"a   b", "<TT>a &nbsp; b</TT>"},
      {"a    b", "<TT>a &nbsp; &nbsp;b</TT>"},
      {"one\r\ntwo\nthree", "<TT>one\r\n<Br>two\n<Br>three</TT>"},
      {"", "<TT></TT>"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeHtmlText(c.text), c.encoded) << c.text;
}

// In the expected outputs every line has a two-blank indent. "  first" is not indented twice, the
// blank after "second" is dropped, and the input's last line end makes no empty line.
TEST(PageToolsTest, EncodeRtfSetsTheSelectionOffAsABlock) {
  EXPECT_EQ(EncodeRtfText("  first\nsecond \n"), "  first\n  second\r\n");
  EXPECT_EQ(EncodeRtfText("x"), "  x\r\n");
}

// The whole text becomes one quoted VBScript string. Inner double quotes are doubled, leading
// blanks and the final line end are dropped, and each inner line end, whether CR LF or LF, becomes
// " + VBCrLf + ".
TEST(PageToolsTest, HtmlToAspMakesOneVbScriptString) {
  struct Case {
    const char* text;
    const char* asp;
  };
  const Case cases[] = {
      {"<p class=\"x\">Hi</p>", "\"<p class=\"\"x\"\">Hi</p>\""},
      {"  one\r\ntwo\n", "\"one\" + VBCrLf + \"two\""},
      {"a\nb", "\"a\" + VBCrLf + \"b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlToAspText(c.text), c.asp) << c.text;
}

// Each literal is compiled with mcs into a program that prints the literals in turn, and the
// printed text is compared instead of the literal's spelling. This checks the escaping as C#
// itself reads it, backslashes and quotes included.
TEST(PageToolsTest, HtmlToCsLiteralsCompileToTheOriginalText) {
  ASSERT_TRUE(Installed("/usr/bin/mcs", "mono-mcs"));
  ASSERT_TRUE(Installed("/usr/bin/mono", "mono-runtime"));
  // Each text as the program is to print it: line ends CR LF.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"<script>var re = /\\d+/;</script>", "<script>var re = /\\d+/;</script>"},
      {"say \\\"hi\\\" and \"bye\"", "say \\\"hi\\\" and \"bye\""},
      {"<\\/script> ends \\n here", "<\\/script> ends \\n here"},
      {"line one\r\nline two\nline three", "line one\r\nline two\r\nline three"},
      {"lone\rreturn", "lone\rreturn"},
      {"it's \\' quoted", "it's \\' quoted"},
      {"trailing backslash \\", "trailing backslash \\"},
  };
  // A fresh folder for each run. It is removed at the end only when no ASSERT has failed; an early
  // return leaves it for the next run's remove_all.
  const std::string folder = TestHome() + "csharp/";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string program = "class P {\n  static void Main() {\n    var o = System.Console.Out;\n";
  // A NUL is written after each literal as a separator. None of the texts holds one, so the output
  // splits back into one piece per text.
  for (size_t i = 0; i < texts.size(); ++i) {
    program += "    o.Write(" + HtmlToCsLiteral(texts[i].first) + ");\n    o.Write(\"\\0\");\n";
  }
  program += "  }\n}\n";
  WriteFile(folder + "p.cs", program);
  const std::string compiled =
      ProgramOutput("cd '" + folder + "' && mcs -out:p.exe p.cs >/dev/null 2>&1 && echo ok");
  ASSERT_EQ(compiled, "ok\n") << program;
  const std::string output = ProgramOutput("mono '" + folder + "p.exe'");
  std::vector<std::string> printed;
  // Splits the output at each NUL, and any text after the last NUL is ignored. A literal whose
  // output held an extra NUL would change the count that is checked next.
  for (size_t at = 0, end; (end = output.find('\0', at)) != std::string::npos; at = end + 1) {
    printed.push_back(output.substr(at, end - at));
  }
  ASSERT_EQ(printed.size(), texts.size()) << output;
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(printed[i], texts[i].second) << texts[i].first;
  fs::remove_all(folder);
}

// The page's address is percent-encoded as one url parameter, so its ':', '/', '&', '?' and '='
// become %3A, %2F, %26, %3F and %3D. A non-empty webParm is appended after that parameter with
// '&'.
TEST(PageToolsTest, ServiceAddressesCarryThePageAsOneParameter) {
  struct Case {
    TPageService service;
    const char* page;
    const char* webParm;
    const char* address;
  };
  const Case cases[] = {
      {TPageService::MobileFriendly, "http://www.example.org/a.htm", "",
       "https://search.google.com/test/mobile-friendly?url=http%3A%2F%2Fwww.example.org%2Fa.htm"},
      {TPageService::PageSpeed, "http://www.example.org/a.htm", "",
       "https://pagespeed.web.dev/analysis?url=http%3A%2F%2Fwww.example.org%2Fa.htm"},
      {TPageService::MobiReady, "http://www.example.org/a.htm", "",
       "https://ready.mobi/?url=http%3A%2F%2Fwww.example.org%2Fa.htm"},
      // The address already has its query: the setting follows with "&".
      {TPageService::MobiReady, "http://www.example.org/a.htm", "hl=en",
       "https://ready.mobi/?url=http%3A%2F%2Fwww.example.org%2Fa.htm&hl=en"},
      // An "&" or "?" of the page's address stays inside the parameter.
      {TPageService::PageSpeed, "http://www.example.org/a&b.php?x=1", "form_factor=mobile",
       "https://pagespeed.web.dev/analysis?url=http%3A%2F%2Fwww.example.org%2Fa%26b.php%3Fx%3D1"
       "&form_factor=mobile"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageServiceAddress(c.service, c.page, c.webParm), c.address) << c.page;
  }
}

TEST(PageToolsTest, BaseAddressGetsItsScheme) {
  EXPECT_EQ(BaseAddress("www.example.org/a/"), "http://www.example.org/a/");
  EXPECT_EQ(BaseAddress(" https://example.org/x.htm "), "https://example.org/x.htm");
  EXPECT_EQ(BaseAddress("   "), "");
}

// The photos of a folder tree by their bytes, each a different one.
class RenamePhotosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = TestHome() + "photos/";
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // The files below root (relative path -> bytes).
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    // Walks the whole tree, hidden folders included, so a test can see files left alone as well as
    // renamed ones. Keys are paths relative to root.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) {
        files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path().string());
      }
    }
    return files;
  }
  // Only the bytes are kept, as a multiset. Every photo in these tests has distinct bytes, so
  // equal multisets before and after mean no photo was lost or duplicated, whatever the names.
  static std::multiset<std::string> Contents(const std::map<std::string, std::string>& files) {
    std::multiset<std::string> contents;
    for (const auto& [name, bytes] : files) contents.insert(bytes);
    return contents;
  }
  std::string root;
};

// The expected list holds .jpg and .jpeg files in any letter case and skips the text file and the
// hidden folder. Numbering starts at the increment, 10, and steps by 10 across folders. Each photo
// stays in its own folder under a lower-case .jpg name.
TEST_F(RenamePhotosTest, PhotosAreNumberedInListOrderFolderByFolder) {
  WriteFile(root + "b.JPG", "b");
  WriteFile(root + "a.jpeg", "a");
  WriteFile(root + "notes.txt", "notes");
  WriteFile(root + "sub/c.Jpg", "c");
  WriteFile(root + ".hidden/d.jpg", "d");
  const std::vector<std::string> photos = PhotosBelow(root);
  EXPECT_EQ(photos,
            (std::vector<std::string>{root + "a.jpeg", root + "b.JPG", root + "sub/c.Jpg"}));
  const TPhotoRenames renames = RenamePhotos(photos, "Img", 10);
  EXPECT_EQ(renames.failure, "");
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"Img00010.jpg", "a"},
                                                         {"Img00020.jpg", "b"},
                                                         {"sub/Img00030.jpg", "c"},
                                                         {"notes.txt", "notes"},
                                                         {".hidden/d.jpg", "d"}}));
}

TEST_F(RenamePhotosTest, RenamingOverItsOwnNamesLosesNoPhoto) {
  // A folder that already holds the first new name, and a second run over the
  // first run's output: every new name is some photo's old one.
  WriteFile(root + "Img00010.jpg", "old ten");
  // Six photos in all, so the numbers run to 60, and at least one new name is already held by a
  // photo.
  for (char c = 'a'; c <= 'e'; ++c) WriteFile(root + std::string(1, c) + ".jpg", std::string(3, c));
  const std::multiset<std::string> before = Contents(Files());
  for (int run = 0; run < 2; ++run) {
    const TPhotoRenames renames = RenamePhotos(PhotosBelow(root), "Img", 10);
    EXPECT_EQ(renames.failure, "") << run;
    EXPECT_EQ(renames.renamed.size(), 6u);
    EXPECT_EQ(Contents(Files()), before) << run;
    EXPECT_TRUE(fs::exists(root + "Img00060.jpg"));
  }
  // The increment 1 puts them at 1 to 6, again without a loss.
  EXPECT_EQ(RenamePhotos(PhotosBelow(root), "Img", 1).failure, "");
  EXPECT_EQ(Contents(Files()), before);
  EXPECT_TRUE(fs::exists(root + "Img00006.jpg"));
}

// A directory holds the second new name. The expected result is that the first rename stands and
// the second fails with a message naming both paths.
TEST_F(RenamePhotosTest, ANameTakenByAnotherFileStopsWithTheRenamedListed) {
  WriteFile(root + "a.jpg", "a");
  WriteFile(root + "b.jpg", "b");
  // A folder where the second photo's new name would go: never replaced.
  fs::create_directories(root + "Img00020.jpg");
  const TPhotoRenames renames = RenamePhotos(PhotosBelow(root), "Img", 10);
  ASSERT_EQ(renames.renamed.size(), 1u);
  EXPECT_EQ(renames.renamed[0], std::make_pair(root + "a.jpg", root + "Img00010.jpg"));
  EXPECT_NE(renames.failure.find("Could not rename " + root + "b.jpg to " + root + "Img00020.jpg"),
            std::string::npos)
      << renames.failure;
  // The photo not renamed keeps its name and bytes.
  EXPECT_EQ(ReadFile(root + "b.jpg"), "b");
  EXPECT_EQ(ReadFile(root + "Img00010.jpg"), "a");
}

// The expected empty renamed list and the untouched a.jpg show that a missing file stops the whole
// run before a.jpg, listed first, is moved.
TEST_F(RenamePhotosTest, APhotoGoneMeanwhileChangesNothing) {
  WriteFile(root + "a.jpg", "a");
  WriteFile(root + "c.jpg", "c");
  // Listed, then deleted by someone else before the renaming reaches it.
  const std::vector<std::string> photos = {root + "a.jpg", root + "b.jpg", root + "c.jpg"};
  const TPhotoRenames renames = RenamePhotos(photos, "Img", 10);
  EXPECT_NE(renames.failure.find("Could not rename " + root + "b.jpg"), std::string::npos);
  EXPECT_TRUE(renames.renamed.empty());
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"a.jpg", "a"}, {"c.jpg", "c"}}));
}

// The number is the increment times the index plus one, padded to at least five digits. 123456
// needs six digits and is not cut.
TEST(NumberedPhotoNameTest, FiveDigitsFromTheIncrement) {
  EXPECT_EQ(NumberedPhotoName("Img", 10, 0), "Img00010.jpg");
  EXPECT_EQ(NumberedPhotoName("Img", 10, 1), "Img00020.jpg");
  EXPECT_EQ(NumberedPhotoName("P", 1, 123455), "P123456.jpg");
}

}  // namespace
}  // namespace quorrel::test
