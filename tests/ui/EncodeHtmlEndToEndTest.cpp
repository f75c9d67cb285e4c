// Encode HTML on the real main window: F2 on a web page reaches Text > Teletype,
// which encodes the selection in place as Web > Encode HTML does; on an RTF
// document the real editor control shows the encoded block on light cyan.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "platform/RtfModel.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "sitebuild/PageTools.h"
#include "support/PlatformKeys.h"
#include "support/RtfConformance.h"
#include "support/ShownWindowTest.h"

namespace quorrel {
namespace {

using test::PressKey;

class EncodeHtmlEndToEndTest : public test::ShownWindowTest {
 protected:
  EncodeHtmlEndToEndTest() : ShownWindowTest("encode-html/") {}
  void SelectText(const std::string& what) {
    const std::string text = CurrentEditor->GetText();
    const size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    const size_t start = CurrentEditor->OffsetToPos(at);
    CurrentEditor->Select(start, CurrentEditor->OffsetToPos(at + what.size()) - start);
  }
};

TEST_F(EncodeHtmlEndToEndTest, F2AndTheWebItemEncodeTheSameWay) {
  const std::string page =
      "<html>\n<body>\n<p>Code:</p>\nif (a<b)  x;\nnext > line\n</body>\n</html>\n";
  OpenFile("page.htm", page);
  ASSERT_EQ(MainMenu().Item("Teletype").shortcut, "F2");
  SelectText("if (a<b)  x;\r\nnext > line");
  PressKey(Editor(), Qt::Key_F2);
  const std::string byKey = CurrentEditor->GetText();
  EXPECT_NE(byKey.find("<TT>if (a&lt;b) &nbsp;x;\r\n<Br>next &gt; line</TT>"), std::string::npos)
      << byKey;

  // The same selection again, through the Web menu.
  CurrentEditor->SetText(page);
  SelectText("if (a<b)  x;\r\nnext > line");
  QAction* item = form->Action("EncodeHtml");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_EQ(CurrentEditor->GetText(), byKey);
}

TEST_F(EncodeHtmlEndToEndTest, RtfBlockShowsOnLightCyan) {
  OpenFile("letter.rtf", test::OurRtf("Before\\par code  line\\par After"));
  QAction* item = form->Action("Teletype");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  EXPECT_FALSE(form->Action("EncodeHtml")->isEnabled());
  SelectText("code  line");
  item->trigger();
  const std::string text = CurrentEditor->GetText();
  EXPECT_NE(text.find("  code  line\r\n"), std::string::npos) << text;
  const size_t code = CurrentEditor->OffsetToPos(text.find("code"));
  EXPECT_EQ(CurrentEditor->CharFormatAt(code).highlight, EncodedRtfBackground);
  EXPECT_EQ(CurrentEditor->CharFormatAt(CurrentEditor->OffsetToPos(text.find("After"))).highlight,
            -1);
}

}  // namespace
}  // namespace quorrel
