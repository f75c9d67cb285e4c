// The sizes an IMG tag gives against its image (a JPEG written from a Debian PNG),
// against the style sheets, and their corrections.
#include <gtest/gtest.h>

#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"
#include "validate/TagImage.h"
#include "validate/TagTestKit.h"
#include "validate/ValUnit.h"

namespace quorrel::test {
namespace {

const std::string PathlibPng = "/usr/share/doc/python3-doc/html/_images/pathlib-inheritance.png";
const std::string TkMessage = "/usr/share/doc/python3-doc/html/_images/tk_msg.png";

class TagImageSizesTest : public TagCheckerTest {
 protected:
  void SetUp() override {
    TagCheckerTest::SetUp();
    ValidationBaseFolder = site;
    ASSERT_TRUE(Installed(PathlibPng, "python3-doc"));
    photo = Write("pics/photo.jpg", ProgressiveJpeg(PathlibPng));  // 538 by 319
  }
  void TearDown() override {
    ValidationBaseFolder.clear();
    CurrentPageName.clear();
    MainMenu().SetChecked("CheckImgSize", true);
    TagCheckerTest::TearDown();
  }
  static std::string Img(const std::string& attributes, const std::string& src = "pics/photo.jpg") {
    return "<Img Src=\"" + src + "\" Alt=\"\"" + attributes + ">\n";
  }
  std::string Question(const std::string& report) const {
    return photo + "\r\r" + report + "\rCorrect this?  Click [Help] for more information.";
  }

  std::string photo;
};

// One F10 pass on each tag: what it writes, and what it asks or says.
TEST_F(TagImageSizesTest, SizesInsertedAndCorrected) {
  struct Case {
    const char* what;
    std::string attributes;
    std::string written;  // the tag's attributes afterwards
    std::vector<int> answers;
    std::string box;  // "" none
  };
  const Case cases[] = {
      {"no sizes: the height first", "", " height=\"319\"", {}, ""},
      {"then the width", " height=\"319\"", " Height=319 Width=\"538\"", {}, ""},
      {"both right", " Width=538 Height=319", " Width=538 Height=319", {}, ""},
      {"percentages are the browser's",
       " Width=\"50%\" Height=\"50%\"",
       " Width=\"50%\" Height=\"50%\"",
       {},
       ""},
      {"only a width: scaled by the browser", " Width=300", " Width=300 Class=Resize", {}, ""},
      {"only a width, with a class",
       " Class=wide Width=300",
       " Class=\"Resize wide\" Width=300",
       {},
       ""},
      {"only a width, with a quoted class",
       " Class=\"a b\" Width=300",
       " Class=\"Resize a b\" Width=300",
       {},
       ""},
      {"marked for resizing: not checked again",
       " Class=\"Resize a b\" Width=300",
       " Class=\"Resize a b\" Width=300",
       {},
       ""},
      {"a wrong width corrected",
       " Width=600 Height=319",
       " Width=538 Height=319",
       {mrYes},
       "HTML Width is 600      Actual width is 538\r"},
      {"a wrong width and height corrected",
       " Width=\"600\" Height=\"480\"",
       " Width=538 Height=319",
       {mrYes},
       "HTML Width is 600      Actual width is 538\rHTML Height is 480      Actual height is 319"},
      {"a wrong width left to the browser",
       " Width=600 Height=319",
       " Width=600 Height=319 Class=Resize",
       {mrNo},
       "HTML Width is 600      Actual width is 538\r"},
      {"in proportion, without a question",
       " Class=PROPORTIONAL Width=269 Height=100",
       " Class=PROPORTIONAL Width=269 Height=159",
       {},
       ""},
      // A proportional correction needs a width in pixels and an image width to
      // divide by: otherwise the question.
      {"in proportion to a percentage: asked",
       " Class=PROPORTIONAL Width=\"50%\" Height=100",
       " Class=PROPORTIONAL Width=\"538\" Height=319",
       {mrYes},
       "HTML Height is 100      Actual height is 319"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int answer : c.answers) Dialogs().Answer(answer);
    const TChecked checked = Check(Page(Img(c.attributes)), "page" + std::to_string(n++) + ".htm");
    EXPECT_TRUE(checked.passed);
    EXPECT_EQ(checked.text, Page(Img(c.written)));
    if (c.box.empty()) {
      EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
    } else {
      ASSERT_EQ(checked.boxes.size(), 1u);
      EXPECT_EQ(checked.boxes[0].text, Question(c.box));
      EXPECT_EQ(checked.boxes[0].helpContext, ImageSizeHelp);
    }
  }
}

TEST_F(TagImageSizesTest, TheQuestionNamesThePageAndCanEndTheCommand) {
  CurrentPageName = "Our garden";
  Dialogs().Answer(mrCancel);
  TChecked checked = Check(Page("<P>a</P>\n" + Img(" Width=600 Height=319")));
  EXPECT_TRUE(checked.aborted);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text,
            "Our garden\r\r" + Question("HTML Width is 600      Actual width is 538\r"));
  EXPECT_EQ(checked.caret, CurrentText.find("<Img"));

  // Validate all stops where the answer leaves the size wrong.
  Dialogs().Answer(mrNo);
  checked = Check(Page(Img(" Width=600 Height=319")), "all.htm", ValidateAllCommand);
  EXPECT_TRUE(checked.aborted);
  EXPECT_EQ(checked.boxes.size(), 1u);

  // Not asked to check sizes: the image is left to the browser to scale.
  MainMenu().SetChecked("CheckImgSize", false);
  checked = Check(Page(Img(" Width=600 Height=319")), "unchecked.htm");
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty());
  EXPECT_EQ(checked.text, Page(Img(" Width=600 Height=319 Class=Resize")));
}

// Sizes that are not numbers stop the check, with the caret at the tag.
TEST_F(TagImageSizesTest, SizesThatAreNoNumbers) {
  const std::pair<std::string, std::string> cases[] = {
      {" Width=wide Height=319", "Width=wide should be a number or percentage."},
      {" Width=538 Height=319px", "Height 319px should be just a number - no \"px\"."},
      {" Width=538 Height=tall", "Height=tall should be a number or percentage."},
  };
  for (const auto& [attributes, message] : cases) {
    SCOPED_TRACE(attributes);
    const TChecked checked = Check(Page("<P>a</P>\n" + Img(attributes)), "numbers.htm");
    EXPECT_FALSE(checked.passed);
    ASSERT_EQ(checked.boxes.size(), 1u);
    EXPECT_EQ(checked.boxes[0].text, Centred(message));
    EXPECT_EQ(checked.caret, CurrentText.find("<Img"));
  }
}

// A size the style sheet sets refuses the tag's own: the rule in the first linked
// sheet or in the page, before any "@media"; other properties that end in "width"
// set nothing.
TEST_F(TagImageSizesTest, SizesTheStyleSheetSets) {
  struct Case {
    const char* what;
    std::string sheet;
    std::string style;  // in the page
    std::string attributes;
    std::string box;  // "" none
  };
  const std::string width = "Error - Width specified in HTML will be overridden by CSS.";
  const std::string height = "Error - Height specified in HTML will be overridden by CSS.";
  const Case cases[] = {
      {"a class rule's width", ".photo { width: 200px; }\n", "",
       " Class=photo Width=538 Height=319", width},
      {"an id rule's height", "#hero {\n  margin: 0;\n  HEIGHT : 10em;\n}\n", "",
       " Id=hero Width=538 Height=319", height},
      {"the rule in the page", "", ".photo { width: 50% }\n", " Class=photo Width=538 Height=319",
       width},
      {"after @media", "@media print {\n.photo { width: 200px; }\n}\n", "",
       " Class=photo Width=538 Height=319", ""},
      {"other properties", ".photo { max-width: 100%; line-height: 2; border-width: 1px; }\n", "",
       " Class=photo Width=538 Height=319", ""},
      {"another class", ".photos { width: 200px; }\n", "", " Class=photo Width=538 Height=319", ""},
      // The sheet sets the width: nothing is inserted for it.
      {"no sizes in the tag", ".photo { width: 200px; }\n", "", " Class=photo Height=319", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "sheet" + std::to_string(n) + ".css";
    Write(name, c.sheet.empty() ? "p { }\n" : c.sheet);
    std::string page =
        "<HTML>\n<Head>\n<Title>t</Title>\n<Link Rel=stylesheet Href=\"" + name + "\">\n";
    if (!c.style.empty()) page += "<Style>\n" + c.style + "</Style>\n";
    page += "</Head>\n<Body>\n" + Img(c.attributes) + "</Body>\n</HTML>\n";
    if (!c.box.empty()) Dialogs().Answer(mrOk);
    const TChecked checked = Check(page, "page" + std::to_string(n++) + ".htm");
    EXPECT_EQ(checked.passed, c.box.empty());
    if (c.box.empty()) {
      EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
      EXPECT_EQ(checked.text, page);
    } else {
      ASSERT_EQ(checked.boxes.size(), 1u) << checked.boxes[0].text;
      EXPECT_EQ(checked.boxes[0].text, c.box);
      EXPECT_EQ(checked.boxes[0].helpContext, ImageSizeHelp);
    }
  }
}

// A run that only checks a text handed over (not the editor's) reads its style
// block from that text.
TEST_F(TagImageSizesTest, ACheckOfAHandedOverTextReadsItsStyle) {
  const std::string page = Page(Img(" Class=photo Width=538 Height=319"));
  CheckOnly = true;
  HandOverText = "<Style>\n.photo { width: 50% }\n</Style>\n" + page;
  Dialogs().Answer(mrOk);
  const TChecked checked = Check(page);
  CheckOnly = false;
  HandOverText.clear();
  EXPECT_FALSE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text, "Error - Width specified in HTML will be overridden by CSS.");
}

// A JPEG with a thumbnail holds two frame headers: its sizes cannot be trusted, so
// they are neither compared nor generated without a warning.
TEST_F(TagImageSizesTest, AnImageWithAThumbnail) {
  ASSERT_TRUE(Installed(TkMessage, "python3-doc"));
  const std::string thumbnail = ProgressiveJpeg(TkMessage, 0, 8);
  std::string jpeg = ReadFile(photo);
  jpeg.insert(2, std::string("\xFF\xFE", 2) + char((thumbnail.size() + 2) >> 8) +
                     char((thumbnail.size() + 2) & 0xFF) + thumbnail);
  Write("pics/two.jpg", jpeg);
  const std::string two = "pics/two.jpg";
  TChecked checked = Check(Page(Img(" Width=600 Height=400", two)));
  EXPECT_TRUE(checked.passed);
  EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;

  Dialogs().Answer(mrOk);
  checked = Check(Page("<P>a</P>\n" + Img(" Width=600", two)), "one.htm");
  EXPECT_FALSE(checked.passed);
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text, site + two +
                                       " contains more than one image.\r\rWidth and Height "
                                       "generated may not be correct.");
  EXPECT_EQ(checked.boxes[0].helpContext, ImageFormatHelp);
}

// An image whose header gives a width of 0: said, and no division by it.
TEST_F(TagImageSizesTest, AnImageOfNoWidth) {
  Write("pics/zero.gif", std::string("GIF89a\0\0\x10\0\x80\0\0", 13) + std::string(20, '\0'));
  TChecked checked = Check(Page(Img("", "pics/zero.gif")));
  ASSERT_GE(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text, "Error - calculated width of " + site + "pics/zero.gif is zero");
  EXPECT_EQ(checked.text, Page(Img(" height=\"16\"", "pics/zero.gif")));

  Dialogs().Answer(mrNo);
  checked = Check(Page(Img(" Class=PROPORTIONAL Width=20 Height=10", "pics/zero.gif")), "p.htm");
  ASSERT_EQ(checked.boxes.size(), 1u);
  EXPECT_EQ(checked.boxes[0].text, site +
                                       "pics/zero.gif\r\rHTML Height is 10      Actual height "
                                       "is 16\rCorrect this?  Click [Help] for more "
                                       "information.");
}

// Icons and vector images are sized by the page or the browser.
TEST_F(TagImageSizesTest, IconsAndVectorImagesKeepTheirSizes) {
  Write("pics/logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
  Write("pics/site.ico", std::string("\0\0\1\0\1\0", 6));
  for (const std::string& img : {Img(" Width=104 Height=31", "pics/logo.svg"),
                                 Img("", "pics/logo.svg"), Img("", "pics/site.ico")}) {
    SCOPED_TRACE(img);
    const TChecked checked = Check(Page(img), "icons.htm");
    EXPECT_TRUE(checked.passed);
    EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
    EXPECT_EQ(checked.text, Page(img));
  }
}

}  // namespace
}  // namespace quorrel::test
