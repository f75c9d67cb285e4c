// The slide-show form on the real main window: opened from Web > Slide-show on a
// small site, a title typed and a word made bold with the button, "&Go" writing
// the pages and thumbnails; opened again, the title comes back. Browse refuses a
// folder outside the site.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "commands/SlideShowCommand.h"
#include "platform/IniFile.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/PlatformKeys.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownWindowTest.h"
#include "support/TestFiles.h"
#include "ui/sitebuild/SlideForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// A mouse click on a button as the window system delivers it: the press first
// gives the button the focus when its policy takes focus on a click (a line edit
// losing the focus so drops its selection), then the button acts.
void ClickWidget(QPushButton* button) {
  if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
  button->click();
}

void Type(QWidget* target, const QString& text) {
  for (QChar c : text) test::PressKey(target, 0, Qt::NoModifier, QString(c));
}

class SlideFormTest : public test::ShownWindowTest {
 protected:
  SlideFormTest() : ShownWindowTest("slide-form/") {}
  void SetUp() override {
    ShownWindowTest::SetUp();
    settings_ = test::TestHome() + "slide-form.ini";
    SettingsIni = std::make_unique<TIniFile>(settings_);
    fs::create_directories(site + "photos");
    const char* photos[][3] = {
        {"/usr/share/qt6/doc/global/template/images/Qt-footer-bg.jpg", "alpha.jpg", "qt6-base-dev"},
        {"/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg", "beta.jpg", "libsndfile1-dev"},
    };
    for (const auto& photo : photos) {
      ASSERT_TRUE(test::Installed(photo[0], photo[2]));
      fs::copy_file(photo[0], site + "photos/" + photo[1]);
    }
  }
  void TearDown() override {
    SetSlideForm(nullptr);
    SettingsIni.reset();
    fs::remove(settings_);
    ShownWindowTest::TearDown();
  }
  // Web > Slide-show, with what the user does in the form.
  void OpenForm(const std::function<void(TSlideForm&)>& act) {
    SetSlideForm([&](TSlideFields& fields) {
      TSlideForm form(fields, form_parent());
      if (!form.ChangeSet()) return;
      form.show();
      act(form);
    });
    QAction* item = this->form->Action(SlideShowCommand);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }
  QWidget* form_parent() { return form.get(); }
  std::string settings_;
};

TEST_F(SlideFormTest, TitleTypedAndMadeBoldComesBackAfterGo) {
  OpenFile("index.htm", "<html><head><title>Home</title></head><body></body></html>\n");
  bool shown = false;
  OpenForm([&](TSlideForm& slides) {
    shown = true;
    slides.InDir->setText("photos");
    Q_EMIT slides.InDir->editingFinished();
    ASSERT_EQ(slides.ImageName->text(), "Image: alpha.jpg");
    EXPECT_NE(slides.InfoLab->text().indexOf("100 px wide, 100 px high"), -1)
        << slides.InfoLab->text().toStdString();
    EXPECT_FALSE(slides.BackBtn->isEnabled());
    EXPECT_TRUE(slides.FwdBtn->isEnabled());
    slides.OutDir->setText("thumbs");
    slides.ImageFN->setText("photo");
    slides.ThumbFN->setText("gallery");
    slides.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slides.isActiveWindow(); }, 2000));
    slides.TitleEd->setFocus();
    ASSERT_TRUE(slides.TitleEd->hasFocus());
    Type(slides.TitleEd, "A fine view");
    slides.TitleEd->setSelection(2, 4);
    // Clicked with the mouse, as the user does: the title keeps its selection.
    ClickWidget(slides.BoldBtn);
    EXPECT_EQ(slides.TitleEd->text(), "A <b>fine</b> view");
    // The border colours show only with the border.
    EXPECT_FALSE(slides.TBorder->isVisibleTo(&slides));
    slides.Border->setChecked(true);
    EXPECT_TRUE(slides.TBorder->isVisibleTo(&slides));
    Dialogs().Answer({mrYes, mrYes, mrYes});  // the thumbnails folder and both pages
    slides.GoBtn->click();
    EXPECT_EQ(Dialogs().UnusedAnswers(), 0u);
  });
  ASSERT_TRUE(shown);
  EXPECT_TRUE(fs::exists(site + "thumbs/alpha.jpg"));
  EXPECT_TRUE(fs::exists(site + "thumbs/beta.jpg"));
  EXPECT_NE(test::ReadFile(site + "gallery.htm").find("<Div Id=Thumbnails>"), std::string::npos);
  EXPECT_NE(test::ReadFile(site + "photo.htm")
                .find("var Title = new Array(\"A <b>fine<\\/b> view\", \"\")"),
            std::string::npos)
      << test::ReadFile(site + "photo.htm");

  // Opened again: the fields and the title as they were entered.
  OpenForm([&](TSlideForm& slides) {
    EXPECT_EQ(slides.InDir->text(), "photos");
    EXPECT_EQ(slides.OutDir->text(), "thumbs");
    EXPECT_EQ(slides.ImageFN->text(), "photo.htm");
    EXPECT_EQ(slides.ThumbFN->text(), "gallery.htm");
    EXPECT_TRUE(slides.Border->isChecked());
    EXPECT_EQ(slides.TitleEd->text(), "A <b>fine</b> view");
  });
}

TEST_F(SlideFormTest, BrowseRefusesAFolderOutsideTheSite) {
  OpenFile("index.htm", "<html><head><title>Home</title></head><body></body></html>\n");
  OpenForm([&](TSlideForm& slides) {
    Dialogs().AnswerPath("/usr/share");
    slides.InBrowse->click();
    EXPECT_EQ(Dialogs().UncentredTexts().back(), "/usr/share\ris not within site\r" + site);
    EXPECT_EQ(slides.InDir->text(), "");
    Dialogs().AnswerPath(site + "photos");
    slides.InBrowse->click();
    EXPECT_EQ(slides.InDir->text(), "photos");
  });
}

}  // namespace
}  // namespace quorrel
