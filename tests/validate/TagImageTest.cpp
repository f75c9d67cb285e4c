// The IMG step of the tag checker: the image file a tag shows, read for its type
// and size, and the Alt and Title it needs; real Debian images in a site folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Processes.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/TestFiles.h"
#include "validate/TagImage.h"
#include "validate/TagTestKit.h"
#include "validate/ValUnit.h"

namespace quorrel::test {
namespace {

const std::string HomePng = "/usr/share/doc/libxslt1-dev/html/html/home.png";
const std::string QtFooter = "/usr/share/qt6/doc/global/template/images/Qt-footer-bg.jpg";

class TagImageTest : public TagCheckerTest {
 protected:
  void SetUp() override {
    TagCheckerTest::SetUp();
    ValidationBaseFolder = site;
    ASSERT_TRUE(Installed(HomePng, "libxslt1-dev"));
    ASSERT_TRUE(Installed(QtFooter, "qt6-base-dev"));
    Copy(HomePng, "pics/home.png");
  }
  void TearDown() override {
    ValidationBaseFolder.clear();
    OptimiserPath.clear();
    for (const char* option : {"CheckRefs", "CheckEXIF"}) MainMenu().SetChecked(option, true);
    TagCheckerTest::TearDown();
  }
  std::string Copy(const std::string& from, const std::string& name) {
    return Write(name, ReadFile(from));
  }
};

// The images whose files are not looked for, though none of them is there.
TEST_F(TagImageTest, LinksToOtherPlacesAreNotLookedFor) {
  for (const char* img : {
           "<Img Src=\"#\">",
           "<Img Src=\"http://example.com/a.png\">",
           "<Img Src=\"HTTPS://example.com/a.png\">",
           "<Img Src=\"cid:part1\">",
           "<Img Src=\"mailto:me@example.com\">",
           "<Img Src=\"WebResource.axd?d=1\">",
       }) {
    SCOPED_TRACE(img);
    const TChecked checked = Check(Page(std::string(img) + "\n"));
    EXPECT_TRUE(checked.passed);
    EXPECT_FALSE(checked.aborted);
    EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  }
  // Nor where the page or the options say so.
  EXPECT_TRUE(Check(Page("<Img Src=\"none.png\">\n<!-- NoRefs -->\n"), "norefs.htm").passed);
  MainMenu().SetChecked("CheckRefs", false);
  EXPECT_TRUE(Check(Page("<Img Src=\"none.png\">\n"), "unchecked.htm").passed);
}

TEST_F(TagImageTest, AnImageWithoutSourceOrFile) {
  for (const char* img : {"<Img Alt=x>", "<Img Src=\"\" Alt=x>"}) {
    SCOPED_TRACE(img);
    const TChecked checked = Check(Page(std::string(img) + "\n"), "nosrc.htm");
    EXPECT_FALSE(checked.passed);
    ASSERT_EQ(checked.boxes.size(), 1u);
    EXPECT_EQ(checked.boxes[0].text, "Missing or blank Src attribute in Img tag - use Src=\"#\"");
    EXPECT_EQ(checked.caret, CurrentText.find("<Img"));
  }
  // A missing file is the link checker's: it offers to fetch it from the server.
  Dialogs().Answer(mrNo);
  const TChecked checked = Check(Page("<P>a</P>\n<Img Src=\"pics/none.png\" Alt=x>\n"));
  EXPECT_FALSE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text,
            "File not found in specified folder or any higher-level folders:\r" + site +
                "pics/none.png\rTry downloading from web site?");
  EXPECT_EQ(checked.caret, CurrentText.find("Src="));
}

// The file is found below the page's folder with "%20" as a blank, and by a full
// "file:///" path.
TEST_F(TagImageTest, TheFileIsFoundAsTheBrowserFindsIt) {
  Copy(HomePng, "pics/a b.png");
  for (const std::string& src :
       {std::string("pics/a%20b.png"), std::string("./pics/a b.png"),
        "file://" + site + "pics/home.png"}) {
    SCOPED_TRACE(src);
    const TChecked checked = Check(Page("<Img Src=\"" + src + "\" Alt=\"\">\n"));
    EXPECT_TRUE(checked.passed);
    EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  }
}

// What stops at a file that is there but gives no size.
TEST_F(TagImageTest, FilesThatGiveNoSize) {
  std::filesystem::create_directories(site + "pics/folder.png");
  Write("pics/notes.txt", "not an image");
  Write("pics/empty.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(200, 'x'));
  struct Case {
    const char* src;
    std::string message;
    int help;
  };
  const Case cases[] = {
      {"pics/folder.png", "Error 5 when reading image file\r" + site + "pics/folder.png", 0},
      {"pics/notes.txt", "Unknown graphic type " + site + "pics/notes.txt", 0},
      {"pics/empty.jpg", "Could not find width or height of " + site + "pics/empty.jpg",
       ImageFormatHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    if (c.help != 0) Dialogs().Answer(mrOk);
    const TChecked checked = Check(Page(std::string("<Img Src=\"") + c.src + "\" Alt=\"\">\n"));
    EXPECT_FALSE(checked.passed);
    EXPECT_FALSE(checked.aborted);
    ASSERT_EQ(checked.boxes.size(), 1u);
    EXPECT_EQ(checked.boxes[0].text, c.message);
    EXPECT_EQ(checked.boxes[0].helpContext, c.help);
    EXPECT_EQ(checked.caret, CurrentText.find("<Img"));
  }
}

TEST_F(TagImageTest, AltAndTitle) {
  const std::string question =
      "Missing Alt attribute in Img Tag " + site + "pics/home.png\r\rSet value to blank?";
  Dialogs().Answer(mrYes);
  TChecked checked = Check(Page("<Img Src=\"pics/home.png\" Width=24 Height=24>\n"));
  EXPECT_TRUE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text, question);
  EXPECT_EQ(checked.text, Page("<Img Src=\"pics/home.png\" Width=24 Height=24 alt=\"\">\n"));
  // Once there, it is left alone.
  checked = Check(checked.text, "again.htm");
  EXPECT_TRUE(checked.boxes.empty());

  Dialogs().Answer(mrNo);
  checked = Check(Page("<P>a</P>\n<Img Src=\"pics/home.png\" Width=24 Height=24 />\n"), "no.htm");
  EXPECT_FALSE(checked.passed);
  EXPECT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.caret, CurrentText.find("<Img"));

  // An Alt of two or more characters is repeated as the Title; a Title given stays.
  const std::pair<std::string, std::string> texts[] = {
      {"Alt=\"Home page\"", "Alt=\"Home page\" title=\"Home page\""},
      {"Alt=Up", "Alt=Up title=\"Up\""},
      {"Alt=x", "Alt=x"},
      {"Alt=\"Home\" Title=\"Go home\"", "Alt=Home Title=\"Go home\""},
  };
  for (const auto& [given, written] : texts) {
    SCOPED_TRACE(given);
    checked =
        Check(Page("<Img Src=\"pics/home.png\" Width=24 Height=24 " + given + ">\n"), "title.htm");
    EXPECT_TRUE(checked.passed);
    EXPECT_EQ(checked.text,
              Page("<Img Src=\"pics/home.png\" Width=24 Height=24 " + written + ">\n"));
  }
}

// A 1 by 1 image is a spacer: its blank Alt goes in without a question.
TEST_F(TagImageTest, ASpacerGetsItsAltWithoutAQuestion) {
  Write("pics/dot.gif", std::string("GIF89a\1\0\1\0\x80\0\0", 13) + std::string(20, '\0'));
  const TChecked checked = Check(Page("<Img Src=\"pics/dot.gif\" Width=1 Height=1>\n"));
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  EXPECT_EQ(checked.text, Page("<Img Src=\"pics/dot.gif\" Width=1 Height=1 alt=\"\">\n"));
}

// An Exif photo goes to the optimiser with its path as its one argument, however
// the name is spelled; without an optimiser the user is told what to do.
TEST_F(TagImageTest, AnExifPhotoGoesToTheOptimiser) {
  const std::string name = "pics/my photo $(touch x) 'q'.jpg";
  Copy(QtFooter, name);
  const std::string received = site + "received.txt";
  OptimiserPath =
      Write("optimise.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + received + "'\n");
  std::filesystem::permissions(OptimiserPath, std::filesystem::perms::owner_all);
  const std::string page =
      Page("<Img Src=\"pics/my photo $(touch x) 'q'.jpg\" Width=1 Height=1 Alt=\"\">\n");
  TChecked checked = Check(page);
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  ASSERT_EQ(WaitForLastProgram(), 0);
  EXPECT_EQ(ReadFile(received), "1\n" + site + name + "\n");
  EXPECT_FALSE(std::filesystem::exists(site + "x"));

  OptimiserPath = site + "no-such-optimiser";
  Dialogs().Answer(mrOk);
  checked = Check(page, "other.htm");
  EXPECT_TRUE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text,
            site + name + "\ris in EXIF format.  Click [Help] for more explanation.");
  EXPECT_EQ(checked.boxes[0].helpContext, ImageFormatHelp);

  // Not asked to: the photo is measured like any JPEG.
  MainMenu().SetChecked("CheckEXIF", false);
  checked = Check(Page("<Img Src=\"pics/my photo $(touch x) 'q'.jpg\" Width=100 Height=100 "
                       "Alt=\"\">\n"),
                  "measured.htm");
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
}

}  // namespace
}  // namespace quorrel::test
