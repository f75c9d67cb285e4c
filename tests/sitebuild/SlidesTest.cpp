// A slide show made from a folder of real photos: the pages, the thumbnails, the
// arrays and the script, read back by tidy and node; and the rules that keep the
// user's files: the thumbnails' own folder, their back-ups, the page's own styles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "platform/JpegFile.h"
#include "shell/ShellState.h"
#include "sitebuild/SlideTemplates.h"
#include "sitebuild/Slides.h"
#include "support/AbortMessage.h"
#include "support/Installed.h"
#include "support/PageCheckers.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// The photos of the show: real JPEGs from Debian packages.
const char* const kPhotos[][2] = {
    {"/usr/share/qt6/doc/global/template/images/Qt-footer-bg.jpg", "qt6-base-dev"},
    {"/usr/share/qt6/doc/global/template/images/Qt-header-bg.jpg", "qt6-base-dev"},
    {"/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg", "libsndfile1-dev"},
};

class SlidesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The site path ends in a slash and holds a blank, so every path below is built by plain
    // concatenation and each test runs on a folder name with a space in it.
    site = TestHome() + "slide site/";
    // Removing the folder first means thumbnails, pages or back-ups left by an earlier failed run
    // cannot reach this test.
    fs::remove_all(site);
    fs::create_directories(site + "photos");
    const char* names[] = {"alpha.jpg", "beta.jpg", "bravo.jpg"};
    // Names and kPhotos rows line up by index, so alpha.jpg is a copy of kPhotos[0], which is what
    // the tests compare against.
    for (size_t i = 0; i < 3; ++i) {
      // ASSERT_TRUE ends SetUp here, so copy_file is never reached for a photo whose package is
      // absent.
      ASSERT_TRUE(Installed(kPhotos[i][0], kPhotos[i][1]));
      fs::copy_file(kPhotos[i][0], site + "photos/" + names[i]);
    }
    // The show's settings go to an INI file of this test's own, later read back for System/Thumbs,
    // and the object is released in TearDown before its file is removed.
    SettingsIni = std::make_unique<TIniFile>(TestHome() + "slides-settings.ini");
    // Folder and page names are relative to the site, and the page names carry no extension, so
    // "photo" and "index" become photo.htm and index.htm.
    fields.inDir = "photos";
    fields.outDir = "thumbs";
    fields.imageFN = "photo";
    fields.thumbFN = "index";
  }
  void TearDown() override {
    SettingsIni.reset();
    fs::remove(TestHome() + "slides-settings.ini");
    fs::remove_all(site);
  }
  // "&Go" with every question of a first run answered Yes.
  void Go(int questions) {
    // One mrYes is queued for each "does not exist. Create it?" question the run is expected to
    // ask.
    for (int i = 0; i < questions; ++i) Dialogs().Answer(mrYes);
    try {
      // The site path is the base against which the relative folders and page names of fields are
      // resolved.
      MakeSlideShow(fields, site);
    } catch (const EAbort&) {
      // An abort becomes a test failure that prints every uncentred dialog text, among them the
      // message that stopped the run.
      FAIL() << ::testing::PrintToString(Dialogs().UncentredTexts());
    }
    // Every queued answer must have been used, so asking Go for more questions than the run puts
    // fails here.
    EXPECT_EQ(Dialogs().UnusedAnswers(), 0u);
  }
  // The inline script of the one-photo page.
  std::string PageScript() {
    const std::string page = ReadFile(site + "photo.htm");
    const size_t start = page.find("<Script>\n");
    const size_t end = page.find("</Script>", start);
    // 9 is the length of "<Script>\n", so the substring starts just after that tag line and stops
    // just before "</Script>".
    return page.substr(start + 9, end - start - 9);
  }
  std::string site;
  TSlideFields fields;
};

TEST_F(SlidesTest, FirstRunWritesPagesThumbnailsAndScript) {
  ASSERT_TRUE(Installed("/usr/bin/node", "nodejs"));
  ASSERT_TRUE(Installed("/usr/bin/tidy", "tidy"));
  // The first title holds a quote, a backslash and "</script>", so both the Alt escaping and the
  // script-string escaping are exercised, and the empty second title makes the description stand
  // in for Alt.
  fields.titles = {"A \"quoted\" title \\ with </script> in it", "", "Bravo"};
  // The CRLF and the double blank test line and blank conversion, and the <b> tags test that tags
  // are dropped from Alt text.
  fields.descriptions = {"Line one\r\nline  two", "Only a <b>description</b>", ""};
  Go(3);  // the thumbnails folder, the thumbnails page and the one-photo page
  // The path and the question are joined by \r, the line separator these dialog texts use.
  EXPECT_EQ(Dialogs().Calls().at(0).text, site + "thumbs/\rFolder does not exist.  Create it?");
  EXPECT_EQ(Dialogs().Calls().at(1).text, site + "index.htm does not exist.  Create it?");

  for (const char* name : {"alpha.jpg", "beta.jpg", "bravo.jpg"}) {
    TRgbImage thumb;
    std::string error;
    EXPECT_TRUE(ReadJpeg(site + "thumbs/" + name, thumb, error)) << name << error;
  }
  EXPECT_NE(ReadFile(site + "edecrypt.js").find("function SetOpac"), std::string::npos);
  for (const char* image : {"Up", "Next", "NextX", "Pad", "Pause", "Play", "Previous", "PrevX"}) {
    EXPECT_TRUE(fs::exists(site + "images/" + std::string(image) + ".gif")) << image;
  }

  const std::string index = ReadFile(site + "index.htm");
  // In Alt the quotes and angle brackets become entities while the backslash stays single, and
  // each thumbnail links to the one-photo page with its 1-based position as the query.
  EXPECT_NE(index.find("<A Href=\"photo.htm?1\"><Img Src=\"thumbs/alpha.jpg\" Width=72 Height=72 "
                       "Alt=\"A &quot;quoted&quot; title \\ with &lt;/script&gt; in it\"></A>"),
            std::string::npos)
      << index;
  // The second photo's title is empty, so its Alt comes from its description with the tags
  // stripped.
  EXPECT_NE(index.find("Alt=\"Only a description\""), std::string::npos);
  // With default settings one thumbnail is 72 wide but only 19 high, so a wide photo is not forced
  // into a square.
  EXPECT_NE(index.find("Width=72 Height=19"), std::string::npos);

  const std::string script = PageScript();
  EXPECT_NE(script.find("var ImgA = new Array(\"alpha.jpg\", \"beta.jpg\", \"bravo.jpg\")"),
            std::string::npos)
      << script;
  // Inside the script string a quote becomes &quot;, a backslash is doubled and "</" becomes
  // "<\/", so the text cannot end the inline Script element, while other angle brackets stay as
  // they are.
  EXPECT_NE(script.find("var Title = new Array(\"A &quot;quoted&quot; title \\\\ with <\\/script> "
                        "in it\", \"\", \"Bravo\")"),
            std::string::npos)
      << script;
  // CRLF becomes <br />, and the first of two blanks becomes &nbsp; so that both show.
  EXPECT_NE(script.find("\"Line one<br />line&nbsp; two\""), std::string::npos);
  EXPECT_NE(script.find("Show(\"photos\", \"thumbs\")"), std::string::npos);
  WriteFile(TestHome() + "page-script.js", script);
  // node --check only parses the file, and with stderr merged into the output, an empty result
  // means neither script has a syntax error.
  EXPECT_EQ(ProgramOutput("node --check '" + TestHome() + "page-script.js' 2>&1"), "");
  EXPECT_EQ(ProgramOutput("node --check '" + site + "edecrypt.js' 2>&1"), "");
  for (const char* page : {"index.htm", "photo.htm"}) {
    const std::string tidy = CheckerComplaints({"tidy", "-q", "-e"}, site + page);
    // tidy -q -e prints problems only, and just lines marked "Error:" fail the test, so warnings
    // are allowed.
    EXPECT_EQ(tidy.find("Error:"), std::string::npos) << page << "\n" << tidy;
  }
  EXPECT_EQ(SettingsIni->ReadString("System", "Thumbs", ""), "index.htm");
}

TEST_F(SlidesTest, SecondRunKeepsOneGenerationAndOthersFiles) {
  Go(3);
  // These two files are not the show's own: one is a back-up name the run did not make, the other
  // a JPEG matching no photo.
  WriteFile(site + "thumbs/notes.Bak", "the user's notes");
  WriteFile(site + "thumbs/other.jpg", "not one of ours");
  const std::string first = ReadFile(site + "thumbs/alpha.jpg");
  // The folders and both pages now exist, so no question is asked and no answer is queued.
  Go(0);
  // Before a thumbnail is rewritten, the previous one is renamed to name.Bak.
  EXPECT_EQ(ReadFile(site + "thumbs/alpha.jpg.Bak"), first);
  Go(0);
  EXPECT_TRUE(fs::exists(site + "thumbs/alpha.jpg.Bak"));
  // The third run replaces the existing back-up rather than backing it up again, so only one
  // generation is kept.
  EXPECT_FALSE(fs::exists(site + "thumbs/alpha.jpg.Bak.Bak"));
  EXPECT_EQ(ReadFile(site + "thumbs/notes.Bak"), "the user's notes");
  EXPECT_EQ(ReadFile(site + "thumbs/other.jpg"), "not one of ours");
  // The photos themselves are never touched.
  EXPECT_EQ(ReadFile(site + "photos/alpha.jpg"), ReadFile(kPhotos[0][0]));
}

TEST_F(SlidesTest, ThumbnailsFolderMustBeItsOwn) {
  struct Case {
    const char* outDir;
    bool refused;
  };
  // These are an empty name, the photo folder with and without a slash, and the site folder
  // itself, and each must stop the run before anything is renamed.
  const Case cases[] = {{"", true}, {"photos", true}, {"photos/", true}, {".", true}};
  for (const Case& c : cases) {
    fields.outDir = c.outDir;
    // Clearing the dialogs lets each case's abort message stand alone.
    Dialogs().Clear();
    // AbortMessage gives the text that stopped the run, so a non-empty result means MakeSlideShow
    // refused.
    EXPECT_NE(AbortMessage([&] { MakeSlideShow(fields, site); }), "") << c.outDir;
    // Nothing in the photo folder was renamed.
    EXPECT_EQ(fs::exists(site + "photos/alpha.jpg.Bak"), false);
    EXPECT_EQ(ReadFile(site + "photos/alpha.jpg"), ReadFile(kPhotos[0][0]));
  }
}

TEST_F(SlidesTest, ChecksStopWithTheirMessages) {
  struct Case {
    std::string inDir, imageFN;
    std::string message;
  };
  // An empty input folder is reported by name, and a missing one gives its path and "Folder does
  // not exist." with no offer to create it, unlike the thumbnails folder.
  const std::vector<Case> cases = {
      {"", "photo", "Input folder (containing photos) not specified"},
      {"missing", "photo", site + "missing/\rFolder does not exist."},
  };
  // The thumbnails folder exists beforehand, so no question about it is asked and no answers need
  // queuing.
  fs::create_directories(site + "thumbs");
  for (const Case& c : cases) {
    fields.inDir = c.inDir;
    fields.imageFN = c.imageFN;
    Dialogs().Clear();
    EXPECT_EQ(AbortMessage([&] { MakeSlideShow(fields, site); }), c.message);
  }
}

TEST_F(SlidesTest, FromScratchKeepsTheUsersPagesAsTheirBackUps) {
  const std::string thumbs =
      "<html><head><title>Mine</title></head><body><Div Id=Thumbnails>old</Div></body></html>";
  const std::string photo = "<html><body>my own photo page</body></html>";
  WriteFile(site + "index.htm", thumbs);
  WriteFile(site + "photo.htm", photo);
  fields.scratch = true;
  // scratch rewrites both pages even though they exist, and since they exist only the thumbnails
  // folder is asked about.
  Go(1);  // the thumbnails folder
  EXPECT_EQ(ReadFile(site + "index.htm.Bak"), thumbs);
  EXPECT_EQ(ReadFile(site + "photo.htm.Bak"), photo);
  EXPECT_NE(ReadFile(site + "photo.htm").find("var ImgA = new Array(\"alpha.jpg\""),
            std::string::npos);
}

TEST_F(SlidesTest, NewPagesGetNoBackUp) {
  Go(3);
  // A page that did not exist before the run has nothing to back up.
  EXPECT_FALSE(fs::exists(site + "index.htm.Bak"));
  EXPECT_FALSE(fs::exists(site + "photo.htm.Bak"));
}

TEST_F(SlidesTest, DamagedPhotoStopsTheRunNamingIt) {
  // Half of a real photo: libjpeg finds it cut short.
  const std::string whole = ReadFile(kPhotos[2][0]);
  // Half the bytes of a real JPEG make a file the reader rejects partway.
  WriteFile(site + "photos/broken.jpg", whole.substr(0, whole.size() / 2));
  for (int i = 0; i < 3; ++i) Dialogs().Answer(mrYes);
  const std::string message = AbortMessage([&] { MakeSlideShow(fields, site); });
  // The message starts with the photo's full path, then \r and "cannot be read: ", and ends with
  // the reader's own reason.
  EXPECT_TRUE(message.starts_with(site + "photos/broken.jpg\rcannot be read: ")) << message;
}

TEST_F(SlidesTest, ScriptFileIsRewrittenOnlyWhenOld) {
  // An edecrypt.js without SlideScriptMark is replaced by the show's script, and the old text is
  // kept as edecrypt.js.Bak.
  WriteFile(site + "edecrypt.js", "function EDecrypt(A) { return A; }\n");
  Go(3);
  EXPECT_NE(ReadFile(site + "edecrypt.js").find(SlideScriptMark), std::string::npos);
  EXPECT_EQ(ReadFile(site + "edecrypt.js.Bak"), "function EDecrypt(A) { return A; }\n");
  const std::string current = "// SetOpac kept as the user changed it\n";
  WriteFile(site + "edecrypt.js", current);
  Go(0);
  // A later run leaves the script file as the user changed it.
  EXPECT_EQ(ReadFile(site + "edecrypt.js"), current);
}

TEST_F(SlidesTest, SquareSectionsAndColoursInThePage) {
  fields.square = true;
  fields.thumbSect = true;
  fields.border = true;
  fields.hover = true;
  fields.pixels = "150";  // forced to 72 in square boxes
  fields.sectionNames = {"Animals"};
  Go(3);
  const std::string index = ReadFile(site + "index.htm");
  // The first section takes the one name given in sectionNames and opens with the first photo.
  EXPECT_NE(index.find("<H2>Animals</H2>\n<Div Class=V><A Href=\"photo.htm?1\">"),
            std::string::npos)
      << index;
  // "beta" and "bravo" share their first letter: one section, named by default.
  EXPECT_NE(index.find("<H2>\?\?\?</H2>\n<Div Class=V><A Href=\"photo.htm?2\">"),
            std::string::npos);
  // The third photo's box has class H, unlike the first two in class V.
  EXPECT_NE(index.find("<Div Class=H><A Href=\"photo.htm?3\">"), std::string::npos);
  // The border and hover rules are written with DefaultThumbBorder and DefaultThumbHover as
  // CssColour gives them, checked at the end of this file.
  EXPECT_NE(index.find(".H Img, .V Img {Border: 2px Solid #DDDDDD;}"), std::string::npos);
  EXPECT_NE(index.find("  .H A:Hover Img, .V A:Hover Img  {Border: 2px Solid #5B5BFF}"),
            std::string::npos);
  EXPECT_NE(index.find("Width=72 Height=72"), std::string::npos);
}

TEST(ThumbnailRulesTest, OnlyTheShowsOwnRulesAreReplaced) {
  const std::string page =
      "<Head><Style>\n"
      ".Header {Color: Red}\n"
      ".H {Height: 1px}  .H Img {Border: 0}\n"
      "H2 {Color: Blue}\n"
      ".Footer {Color: Green}\n"
      "</Style></Head>";
  const std::string rules = ".H {New}\n";
  // The first line holding a rule of the show (".H …") is replaced by the new rules, and its later
  // ones (H2) are dropped, while .Header and .Footer stay even though .Header starts with ".H".
  EXPECT_EQ(ReplaceThumbnailRules(page, rules),
            "<Head><Style>\n"
            ".Header {Color: Red}\n"
            ".H {New}\n"
            ".Footer {Color: Green}\n"
            "</Style></Head>");
  // No rule of ours yet: they go first in the block.
  EXPECT_EQ(ReplaceThumbnailRules("<Style>.Header {X}</Style>", rules),
            "<Style>\n.H {New}\n.Header {X}</Style>");
  // A page with no Style element gets a new block just before </Head>.
  EXPECT_EQ(ReplaceThumbnailRules("<Head></Head>", rules),
            "<Head><Style>\n.H {New}\n</Style>\n</Head>");
}

TEST(SlideArrayEntryTest, NoTextEndsTheStringOrTheScript) {
  struct Case {
    const char* text;
    const char* entry;
  };
  const Case cases[] = {
      {"say \"hi\"", "say &quot;hi&quot;"}, {"a\r\nb\nc", "a<br />b<br />c"},
      {"a  b   c", "a&nbsp; b&nbsp;  c"},   {"C:\\new", "C:\\\\new"},
      {"</script>", "<\\/script>"},         {"<b>bold</b>", "<b>bold<\\/b>"},
  };
  // Quotes become &quot;, each line end (CRLF or LF) becomes <br />, every second blank becomes
  // &nbsp;, backslashes double and each "</" becomes "<\/".
  for (const Case& c : cases) EXPECT_EQ(SlideArrayEntry(c.text), c.entry) << c.text;
  EXPECT_EQ(CssColour(DefaultThumbHover), "#5B5BFF");
  EXPECT_EQ(CssColour(DefaultThumbBorder), "#DDDDDD");
  // ".htm" is added only when the name has no extension of its own.
  EXPECT_EQ(SlidePageName("photo"), "photo.htm");
  EXPECT_EQ(SlidePageName("photo.html"), "photo.html");
}

}  // namespace
}  // namespace quorrel::test
