// What the slide-show form recovers: the merge of a page's photos with the disk,
// the fields read back from damaged and sound pages, a whole show written and read
// back, and the form's small rules (Browse, the style buttons, the page check).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "shell/ShellState.h"
#include "sitebuild/SlideScan.h"
#include "sitebuild/Slides.h"
#include "support/AbortMessage.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// Traced: names are matched in any case, and the disk's spelling is kept. In every case the photos
// come out in name order, each with its title and description. A photo gone from disk is dropped
// and reported on a "Missing fron disk:" line; a new one is added with an empty title and
// description and reported on a "New on disk:" line.
TEST(SlideMergeTest, PageAndDiskAreMergedWithoutRegardToCase) {
  struct Case {
    const char* what;
    TSlideArrays page;
    std::vector<std::string> disk;
    std::string report;
    std::vector<std::string> photos, titles, descriptions;
  };
  const std::vector<Case> cases = {
      {"nothing changed",
       {{"a.jpg", "b.jpg"}, {"A", "B"}, {"da", "db"}},
       {"b.jpg", "a.jpg"},
       "",
       {"a.jpg", "b.jpg"},
       {"A", "B"},
       {"da", "db"}},
      {"a photo gone from disk",
       {{"a.jpg", "b.jpg", "c.jpg"}, {"A", "B", "C"}, {"da", "db", "dc"}},
       {"a.jpg", "c.jpg"},
       "Missing fron disk: b.jpg\r\n",
       {"a.jpg", "c.jpg"},
       {"A", "C"},
       {"da", "dc"}},
      {"one new on disk",
       {{"a.jpg", "c.jpg"}, {"A", "C"}, {"da", "dc"}},
       {"a.jpg", "b.jpg", "c.jpg"},
       "New on disk: b.jpg\r\n",
       {"a.jpg", "b.jpg", "c.jpg"},
       {"A", "", "C"},
       {"da", "", "dc"}},
      {"upper-case names on disk",
       {{"img_0001.jpg", "img_0002.jpg"}, {"One", "Two"}, {"", "d2"}},
       {"IMG_0002.JPG", "IMG_0001.JPG"},
       "",
       {"IMG_0001.JPG", "IMG_0002.JPG"},
       {"One", "Two"},
       {"", "d2"}},
      {"every photo gone",
       {{"a.jpg"}, {"A"}, {""}},
       {},
       "Missing fron disk: a.jpg\r\n",
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    TSlideFields fields;
    EXPECT_EQ(MergePhotos(fields, c.page, c.disk), c.report) << c.what;
    EXPECT_EQ(fields.photos, c.photos) << c.what;
    EXPECT_EQ(fields.titles, c.titles) << c.what;
    EXPECT_EQ(fields.descriptions, c.descriptions) << c.what;
  }
}

TEST(SlideArraysTest, EntriesAreDecoded) {
  const TSlideArrays arrays = ReadSlideArrays(
      "var ImgA = new Array(\"a.jpg\", \"b.jpg\")\n"
      "var Title = new Array(\"Say &quot;hi&quot;<br />\", \" C:\\\\new <\\/b> \")\n"
      "var Descr = new Array(\"one<br />two&nbsp; three\")\n"
      "Show(\"photos\", \"thumbs\")\n");
  EXPECT_EQ(arrays.photos, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(arrays.titles, (std::vector<std::string>{"Say \"hi\"", "C:\\new </b>"}));
  EXPECT_EQ(arrays.descriptions, (std::vector<std::string>{"one\r\ntwo  three", ""}));
}

class SlideScanTest : public ::testing::Test {
 protected:
  // Each test gets an empty site folder and its own settings file in place of the shared
  // SettingsIni.
  void SetUp() override {
    site = TestHome() + "scan site/";
    fs::remove_all(site);
    fs::create_directories(site);
    SettingsIni = std::make_unique<TIniFile>(TestHome() + "scan-settings.ini");
  }
  void TearDown() override {
    // The settings object is released before its file is removed.
    SettingsIni.reset();
    fs::remove(TestHome() + "scan-settings.ini");
    fs::remove_all(site);
  }
  std::string site;
};

TEST_F(SlideScanTest, DamagedPagesStopWithTheirHelpAndChangeNothing) {
  struct Case {
    const char* what;
    const char* thumbs;
    const char* photo;  // nullptr: no one-photo page
    std::string message;
    int help;
  };
  const std::vector<Case> cases = {
      {"no thumbnails block", "<Body><Div Id=Other></Div></Body>", nullptr,
       "<Div Id=Thumbnails... not found in\r" + site + "index.htm", DamagedSlidePageHelp},
      {"no \"?\" after HREF=",
       "<Div Id=Thumbnails><A Href=\"photo.htm\"><Img Src=\"thumbs/a.jpg\"></A></Div>", nullptr,
       site + "index.htm has been corrupted.", DamagedSlidePageHelp},
      {"no Show( in the one-photo page",
       "<Div Id=Thumbnails><A Href=\"photo.htm?1\"><Img Src=\"thumbs/a.jpg\"></A></Div>",
       "<Script>var ImgA = new Array()</Script>",
       "Images file is invalid.  Please use \"From scratch\" option.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(site + "index.htm", c.thumbs);
    // Removing photo.htm keeps a one-photo page from an earlier case out of this one.
    fs::remove(site + "photo.htm");
    if (c.photo) WriteFile(site + "photo.htm", c.photo);
    TSlideFields fields;
    fields.thumbFN = "index.htm";
    fields.inDir = "before";
    const TSlideFields before = fields;
    Dialogs().Clear();
    // The answer is queued before the scan, so the error dialog closes with OK as soon as it is
    // shown.
    if (c.help) Dialogs().Answer(mrYes);  // OK
    EXPECT_EQ(AbortMessage([&] { ScanBoth(fields, site); }), c.message);
    if (c.help) {
      EXPECT_EQ(Dialogs().Last().helpContext, c.help);
    }
    // A stop leaves the form's fields as they were before the scan.
    EXPECT_EQ(fields.inDir, before.inDir);
    EXPECT_EQ(fields.imageFN, before.imageFN);
    EXPECT_EQ(fields.outDir, before.outDir);
  }
}

TEST_F(SlideScanTest, AShowWrittenComesBackAsEntered) {
  const char* photos[][2] = {
      {"/usr/share/qt6/doc/global/template/images/Qt-footer-bg.jpg", "qt6-base-dev"},
      {"/usr/share/qt6/doc/global/template/images/Qt-header-bg.jpg", "qt6-base-dev"},
      {"/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg", "libsndfile1-dev"},
  };
  // The copies get names in mixed case to test that the names come back as written.
  const char* names[] = {"Apple.JPG", "banana.jpg", "cherry.jpg"};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(Installed(photos[i][0], photos[i][1]));
    fs::create_directories(site + "pics");
    fs::copy_file(photos[i][0], site + "pics/" + names[i]);
  }
  TSlideFields written;
  written.pixels = "60";
  written.inDir = "pics";
  written.outDir = "small";
  written.imageFN = "big.htm";
  written.thumbFN = "gallery.htm";
  written.thumbSect = true;
  written.border = true;
  written.hover = true;
  written.tBorder = 0x123456;
  written.tBorderH = 0x654321;
  written.sectionNames = {"First", "Second", "Third"};
  // The titles and descriptions hold quotes, backslashes, tags, a closing script tag and CR LF,
  // text that must be escaped when written into the page's script and decoded when read back.
  written.titles = {"A \"quoted\" title", "Path C:\\photos\\new", "Ends <b>bold</b>"};
  written.descriptions = {"Line one\r\nline  two", "", "</script> and \\n"};
  // MakeSlideShow asks questions here; three Yes answers are queued for them.
  for (int i = 0; i < 3; ++i) Dialogs().Answer(mrYes);
  ASSERT_EQ(AbortMessage([&] { MakeSlideShow(written, site); }), "");

  TSlideFields read;
  read.thumbFN = "gallery.htm";
  Dialogs().Clear();
  // Reading the show back must show no dialog at all, as the check of Calls() at the end confirms.
  EXPECT_EQ(ChangeSet(read, site), "");
  EXPECT_EQ(read.pixels, "60");
  EXPECT_EQ(read.inDir, "pics");
  EXPECT_EQ(read.outDir, "small");
  EXPECT_EQ(read.imageFN, "big.htm");
  EXPECT_EQ(read.thumbFN, "gallery.htm");
  EXPECT_TRUE(read.thumbSect);
  EXPECT_EQ(read.sectionNames, written.sectionNames);
  EXPECT_TRUE(read.border);
  EXPECT_TRUE(read.hover);
  // square was never set when the show was written, so it reads back false.
  EXPECT_FALSE(read.square);
  EXPECT_EQ(read.tBorder, 0x123456);
  EXPECT_EQ(read.tBorderH, 0x654321);
  EXPECT_EQ(read.photos, (std::vector<std::string>{"Apple.JPG", "banana.jpg", "cherry.jpg"}));
  EXPECT_EQ(read.titles, written.titles);
  EXPECT_EQ(read.descriptions, written.descriptions);
  EXPECT_TRUE(Dialogs().Calls().empty());
}

TEST(SlideBrowseTest, OnlyNamesWithinTheSite) {
  // The result is the path relative to the site, with any trailing slash dropped.
  EXPECT_EQ(SlideBrowseName("/site/", "/site/pics", true), "pics");
  EXPECT_EQ(SlideBrowseName("/site/", "/site/a/b/", true), "a/b");
  EXPECT_EQ(SlideBrowseName("/site/", "/site/page.htm", false), "page.htm");
  // A folder outside the site stops with both paths; a file outside it stops with a shorter
  // message.
  EXPECT_EQ(AbortMessage([] { SlideBrowseName("/site/", "/elsewhere/pics", true); }),
            "/elsewhere/pics\ris not within site\r/site/");
  // "/sites/" starts with the same letters as "/site", yet it is not within the site.
  EXPECT_EQ(AbortMessage([] { SlideBrowseName("/site/", "/sites/page.htm", false); }),
            "Not within site");
}

TEST(StyleSelectionTest, ButtonsWrapOrUnwrap) {
  struct Case {
    const char* text;
    size_t start, length;
    const char* tag;
    const char* result;
  };
  // Traced: a plain selection is wrapped in the tag; a selection that is already wrapped in that
  // tag is unwrapped; an empty tag strips every tag from the selection.
  const Case cases[] = {
      {"a word here", 2, 4, "b", "a <b>word</b> here"},
      {"a <b>word</b> here", 2, 11, "b", "a word here"},
      {"a <i>word</i> <b>x</b>", 0, 22, "", "a word x"},
      {"title", 0, 5, "h1", "<h1>title</h1>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleSelection(c.text, c.start, c.length, c.tag), c.result) << c.text;
  }
  // A selection of length zero stops the command.
  EXPECT_EQ(AbortMessage([] { StyleSelection("text", 1, 0, "b"); }), "Please select text first");
}

TEST(CheckSlidePageTest, OnlyPagesAndScripts) {
  // Extensions match in any case, and a .js file is accepted as well as a page.
  for (const char* path : {"/s/a.htm", "/s/a.HTML", "/s/edecrypt.js"}) {
    EXPECT_EQ(AbortMessage([&] { CheckSlidePage(path); }), "") << path;
  }
  EXPECT_EQ(AbortMessage([] { CheckSlidePage("/s/photo.jpg"); }), "/s/photo.jpg is not HTML!");
}

}  // namespace
}  // namespace quorrel::test
