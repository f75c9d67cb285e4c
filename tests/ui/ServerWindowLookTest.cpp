// What the server window shows of its rows on the real window over a real FTP
// server on loopback: the pop-up menu's states, the information line of a row
// selected alone, the rows' and the tree's colours grabbed from the screen, the
// legends, and the tips with their picture previews of Debian's own pictures.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "platform/CodePage.h"
#include "publish/ServerListing.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/FtpWindowTest.h"
#include "support/ModalForm.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"
#include "support/TimeZone.h"
#include "ui/publish/SDetForm.h"
#include "ui/publish/ServForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::SetTime;

constexpr int64_t kMay6 = 1746525600;  // 6 May 2025 10:00 UTC
const std::string kVorbis = "/usr/share/doc/libvorbis-dev/html/";
const std::string kXslt = "/usr/share/doc/libxslt1-dev/html/";
const std::string kPage = "<html>\r\n<head>\r\n</head>\r\n<body>Hello</body>\r\n</html>\r\n";

QTreeWidgetItem* Row(QTreeWidget* list, const QString& name) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
  return nullptr;
}

void Press(QWidget* widget, QPoint at, Qt::MouseButton button) {
  const QPointF local(at), global(widget->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, {});
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, {}, {});
  QApplication::sendEvent(widget, &release);
}

void Move(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                   {}, {});
  QApplication::sendEvent(widget, &move);
}

QColor Pixel(QWidget* widget, QPoint at) {
  return widget->grab().toImage().pixelColor(at);
}

class ServerWindowLookTest : public test::FtpWindowTest {
 protected:
  ServerWindowLookTest() : FtpWindowTest("server-look/") {}
  void SetUp() override {
    FtpWindowTest::SetUp();
    InstallServerDetailsForm();
    servForm_ = CreateServForm(form_.get());
    page_ = site_ + "public_html/index.htm";
    Put(page_, kPage);
    Put(server_.Root() + "public_html/index.htm", kPage);
  }
  void CloseWindows() override {
    delete servForm_;
    FtpWindowTest::CloseWindows();
  }

  static void Put(const std::string& path, const std::string& text) {
    test::WriteFile(path, text);
    SetTime(path, kMay6);
  }
  static void Copy(const std::string& from, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    SetTime(to, kMay6);
  }

  // Web > Server from the page's tab; look runs once the window has listed the
  // page's folder.
  void OpenWindow(const std::function<void()>& look) {
    Dialogs().AnswerPath(page_);
    Choose("OpenTab");
    bool looked = false;
    // Polled from the event loops that run meanwhile (the connect's, the window's).
    std::function<void(int)> poll = [&](int triesLeft) {
      const bool listed =
          servForm_->isVisible() && servForm_->windowTitle().startsWith("Files for");
      if (!listed && triesLeft > 0) {
        QTimer::singleShot(10, qApp, [&poll, triesLeft] { poll(triesLeft - 1); });
        return;
      }
      EXPECT_TRUE(listed);
      if (listed) {
        // The page's folder, chosen in the tree as the user does.
        QTreeWidgetItem* root = servForm_->Tree->topLevelItem(0);
        QTreeWidgetItem* folder = nullptr;
        for (int i = 0; root && i < root->childCount(); ++i)
          if (root->child(i)->text(0) == "public_html") folder = root->child(i);
        EXPECT_NE(folder, nullptr);
        if (folder)
          Press(servForm_->Tree->viewport(), servForm_->Tree->visualItemRect(folder).center(),
                Qt::LeftButton);
        EXPECT_NE(Row(servForm_->ListView, "index.htm"), nullptr);
        look();
      }
      looked = true;
      servForm_->reject();
    };
    QTimer::singleShot(0, qApp, [&poll] { poll(1500); });
    Choose("ServerM");
    EXPECT_TRUE(QTest::qWaitFor([&] { return looked; }, 1000));
  }

  QRect RowRect(const QString& name) {
    QTreeWidgetItem* row = Row(servForm_->ListView, name);
    EXPECT_NE(row, nullptr) << name.toStdString();
    return row ? servForm_->ListView->visualItemRect(row) : QRect();
  }
  // The row chosen as the user does, with a click.
  void ClickRow(const QString& name) {
    Press(servForm_->ListView->viewport(), RowRect(name).center(), Qt::LeftButton);
  }
  void PopupOver(QWidget* viewport, QPoint at) {
    Press(viewport, at, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menu);
    ASSERT_TRUE(servForm_->Popup->isVisible());
  }
  // The tip the list gives for the row, as the mouse rests on it.
  QString TipOf(const QString& name) {
    QWidget* viewport = servForm_->ListView->viewport();
    const QPoint at = RowRect(name).center();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  // A row's top left corner in the window.
  QPoint RowCorner(const QString& name) {
    return servForm_->ListView->viewport()->mapTo(servForm_, RowRect(name).topLeft());
  }
  int ListLeft() { return servForm_->ListView->mapTo(servForm_, QPoint(0, 0)).x(); }

  TServForm* servForm_ = nullptr;
  std::string page_;
  test::TimeZone utc_{"UTC"};
};

TEST_F(ServerWindowLookTest, ThePopupMenuEnablesItsEntriesForWhatItWorksOn) {
  Put(site_ + "public_html/song.mp3", "ID3");
  Put(server_.Root() + "public_html/song.mp3", "ID3");
  Put(server_.Root() + "public_html/remote.gif", "GIF89a");
  Put(server_.Root() + "public_html/remote.htm", "<p>");
  OtherBrowserPath = "/usr/bin/true";
  OpenWindow([&] {
    TServForm& f = *servForm_;
    const std::vector<QAction*> rowItems = {f.CompareItem, f.EditRunItem, f.ClipName,
                                            f.PlayBrowserItem};
    const std::vector<QAction*> fileItems = {f.Upload,     f.Download, f.DownloadTo, f.Restore,
                                             f.RenameItem, f.Delete,   f.Unarchive};

    // Any button over a folder chooses it.
    ClickRow("song.mp3");
    QTreeWidgetItem* node = f.Tree->currentItem();
    ASSERT_NE(node, nullptr);
    f.Tree->setCurrentItem(f.Tree->topLevelItem(0));
    Press(f.Tree->viewport(), f.Tree->visualItemRect(node).center(), Qt::MiddleButton);
    EXPECT_EQ(f.Tree->currentItem(), node);
    // Over the tree: the folder commands, never the row commands.
    PopupOver(f.Tree->viewport(), f.Tree->visualItemRect(node).center());
    for (QAction* item : rowItems) EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    for (QAction* item : {f.Upload, f.Download, f.RenameItem, f.Delete})
      EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    f.Popup->hide();
    // The menu key over the list, the tree clicked last: still the tree's menu.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5),
                          f.ListView->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.ListView->viewport(), &key);
    ASSERT_TRUE(f.Popup->isVisible());
    EXPECT_FALSE(f.CompareItem->isEnabled());
    f.Popup->hide();

    struct Case {
      const char* row;  // nullptr: no row selected
      bool editRun;
      bool playBrowser;
    } cases[] = {
        {nullptr, false, false},     {"song.mp3", true, true},   {"remote.gif", false, false},
        {"remote.htm", true, false}, {"index.htm", true, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.row ? c.row : "no row");
      f.ListView->clearSelection();
      if (c.row) {
        ClickRow(c.row);
        ASSERT_TRUE(f.FileInfo->isVisible());
        PopupOver(f.ListView->viewport(), RowRect(c.row).center());
        EXPECT_FALSE(f.FileInfo->isVisible()) << "the menu hides the information line";
      } else {
        PopupOver(f.ListView->viewport(), QPoint(5, f.ListView->viewport()->height() - 5));
      }
      for (QAction* item : fileItems)
        EXPECT_EQ(item->isEnabled(), c.row != nullptr) << item->text().toStdString();
      EXPECT_EQ(f.CompareItem->isEnabled(), c.row != nullptr);
      EXPECT_EQ(f.ClipName->isEnabled(), c.row != nullptr);
      EXPECT_EQ(f.EditRunItem->isEnabled(), c.editRun);
      EXPECT_EQ(f.PlayBrowserItem->isEnabled(), c.playBrowser);
      f.Popup->hide();
    }

    // Without another browser an mp3 row cannot be played in one.
    OtherBrowserPath.clear();
    ClickRow("song.mp3");
    PopupOver(f.ListView->viewport(), RowRect("song.mp3").center());
    EXPECT_FALSE(f.PlayBrowserItem->isEnabled());
    f.Popup->hide();
  });
}

TEST_F(ServerWindowLookTest, ARowSelectedAloneShowsItsLocalAndServerCopies) {
  Put(site_ + "public_html/local.htm", "12345");
  Put(server_.Root() + "public_html/remote.htm", "1234567");
  SetTime(server_.Root() + "public_html/remote.htm", kMay6 + 3600 + 120);
  Put(server_.Root() + "public_html/both.htm", std::string(20000, 'x'));
  Put(site_ + "public_html/both.htm", "abc");
  SetTime(site_ + "public_html/both.htm", kMay6 - 86400);
  OpenWindow([&] {
    struct Case {
      const char* row;
      const char* info;
    } cases[] = {
        {"local.htm", " Local: 06-May-25  10.00  5 B   Server: not found"},
        {"remote.htm", " Local: not found  Server: 06-May-25 11.02  7 B "},
        {"both.htm", " Local: 05-May-25  10.00  3 B   Server: 06-May-25 10.00  20 KB "},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.row);
      ClickRow(c.row);
      EXPECT_TRUE(servForm_->FileInfo->isVisible());
      EXPECT_EQ(servForm_->FileInfo->text().toStdString(), c.info);
      EXPECT_TRUE(servForm_->ListView->hasFocus() || !QApplication::focusWidget());
    }
    // A second row selected: the line tells of no one file.
    servForm_->FileInfo->hide();
    Row(servForm_->ListView, "local.htm")->setSelected(true);
    EXPECT_FALSE(servForm_->FileInfo->isVisible());
  });
  EXPECT_EQ(Dialogs().UnusedAnswers(), 0u);
}

TEST_F(ServerWindowLookTest, RowsAndTheTreesFolderAreDrawnInTheirColours) {
  Put(site_ + "public_html/a.htm", "a");
  Put(site_ + "public_html/b.htm", "b");
  Put(site_ + "public_html/c.htm", "c");
  OpenWindow([&] {
    TServForm& f = *servForm_;
    ClickRow("a.htm");
    // The condensed copy of b differs.
    for (size_t i = 0; i < ServerList.rows.size(); ++i)
      ServerList.rows[i].condenseMismatch = ServerList.rows[i].name == "b.htm";
    f.ListingChanged();
    Row(f.ListView, "a.htm")->setSelected(true);
    const int column = f.ListView->columnWidth(0);
    const auto colourAt = [&](const QString& name) {
      const QRect rect = RowRect(name);
      // Right in the first column, clear of icon and name.
      return Pixel(f.ListView->viewport(), QPoint(rect.left() + column - 3, rect.center().y()));
    };
    EXPECT_EQ(colourAt("a.htm"), QColor(160, 160, 164));
    EXPECT_EQ(colourAt("b.htm"), QColor(255, 192, 192));
    EXPECT_EQ(colourAt("c.htm"), QColor(Qt::white));

    // The tree's chosen folder: black on green.
    QTreeWidgetItem* node = f.Tree->currentItem();
    ASSERT_NE(node, nullptr);
    const QRect nodeRect = f.Tree->visualItemRect(node);
    EXPECT_EQ(Pixel(f.Tree->viewport(), QPoint(nodeRect.right() - 2, nodeRect.center().y())),
              QColor(0, 222, 0));

    // Flat: the first row heads the listing in light blue.
    Press(f.Flat, QPoint(5, f.Flat->height() / 2), Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return f.ListView->topLevelItemCount() > 0; }));
    f.ListView->clearSelection();
    QTreeWidgetItem* first = f.ListView->topLevelItem(0);
    ASSERT_TRUE(ServerList.rows.at(0).header);
    const QRect head = f.ListView->visualItemRect(first);
    EXPECT_EQ(Pixel(f.ListView->viewport(),
                    QPoint(head.left() + f.ListView->columnWidth(0) - 3, head.center().y())),
              QColor(203, 201, 252));
    Press(f.Flat, QPoint(5, f.Flat->height() / 2), Qt::LeftButton);
  });
}

TEST_F(ServerWindowLookTest, ANarrowColumnDrawsDotsAndReturnsAtOnce) {
  Put(site_ + "public_html/a-rather-long-name-for-a-page.htm", "a");
  OpenWindow([&] {
    TServForm& f = *servForm_;
    const QRect rect = RowRect("a-rather-long-name-for-a-page.htm");
    // Nothing but the blanks at the left of a row whose name fits.
    const auto darkAtLeft = [&](const QImage& image) {
      for (int x = 0; x < 4; ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
          if (qGray(image.pixel(rect.left() + x, y)) < 128) return true;
      return false;
    };
    f.ListView->setColumnWidth(0, 600);
    EXPECT_FALSE(darkAtLeft(f.ListView->viewport()->grab().toImage()));
    // As narrow as the header lets the user drag it: no room for any text.
    f.ListView->setColumnWidth(0, 20);
    ASSERT_LE(f.ListView->columnWidth(0), 30);
    QElapsedTimer clock;
    clock.start();
    const QImage narrow = f.ListView->viewport()->grab().toImage();
    EXPECT_LT(clock.elapsed(), 2000);
    // The dots start at the row's left edge, before the icon.
    EXPECT_TRUE(darkAtLeft(narrow));
  });
}

TEST_F(ServerWindowLookTest, TipsGivePathsOrPictureSizesAndPlaceThePreview) {
  const std::string folder = site_ + "public_html/";
  Copy(kVorbis + "eightphase.png", folder + "Eight.PNG");
  Copy(kVorbis + "floorval.png", folder + "wide.png");
  Copy(kXslt + "Libxslt-Logo-90x34.gif", folder + "logo.gif");
  Copy(kVorbis + "fish_xiph_org.png", server_.Root() + "public_html/remote.png");
  QImage adwaita("/usr/share/icons/Adwaita/32x32/places/user-trash.png");
  ASSERT_FALSE(adwaita.isNull());
  QImageWriter ico(QString::fromStdString(folder + "fav.ico"), "ico");
  ASSERT_TRUE(ico.write(adwaita)) << ico.errorString().toStdString();
  Put(folder + "broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture at all");
  OpenWindow([&] {
    TServForm& f = *servForm_;
    f.resize(900, 600);
    QApplication::processEvents();
    f.ListView->setColumnWidth(0, 200);

    struct Case {
      const char* row;
      std::string picture;  // "" when the tip is no picture's
      std::string tip;
    } cases[] = {
        {"Eight.PNG", folder + "Eight.PNG", ""},   {"logo.gif", folder + "logo.gif", ""},
        {"fav.ico", folder + "fav.ico", ""},       {"index.htm", "", folder + "index.htm"},
        {"broken.png", "", folder + "broken.png"}, {"remote.png", "", "Not on local"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.row);
      std::string expected = c.tip;
      if (!c.picture.empty()) {
        const test::TPixelSize size = test::OracleSize(c.picture);
        ASSERT_GT(size.width, 0);
        expected =
            "Width: " + std::to_string(size.width) + "  Height: " + std::to_string(size.height);
      }
      EXPECT_EQ(QStringToAnsi(TipOf(c.row)), expected);
      EXPECT_EQ(f.PopImage->isVisible(), !c.picture.empty());
      if (c.picture.empty()) continue;
      // Beside the first column, level with the row.
      EXPECT_EQ(f.PopImage->pos(), RowCorner(c.row) + QPoint(200, 0));
    }

    // Too wide to stand beside the column: at the list's left edge, under the row.
    EXPECT_EQ(TipOf("wide.png").toStdString(), "Width: 598  Height: 89");
    EXPECT_EQ(f.PopImage->pos(), QPoint(ListLeft(), RowCorner("wide.png").y() + 28));
    // Over the tree the preview goes.
    Move(f.Tree->viewport(), QPoint(5, 5));
    EXPECT_FALSE(f.PopImage->isVisible());

    // Near the window's bottom it goes up to the top.
    f.resize(900, RowCorner("Eight.PNG").y() + 200);
    QApplication::processEvents();
    TipOf("Eight.PNG");
    ASSERT_TRUE(f.PopImage->isVisible());
    EXPECT_EQ(f.PopImage->pos(), QPoint(RowCorner("Eight.PNG").x() + 200, 2));

    // "No images" hides it at once and keeps it hidden; the tip still tells the size.
    PopupOver(f.ListView->viewport(), RowRect("logo.gif").center());
    f.NoImages->trigger();
    f.Popup->hide();
    EXPECT_FALSE(f.PopImage->isVisible());
    EXPECT_EQ(TipOf("logo.gif").toStdString(), "Width: 90  Height: 34");
    EXPECT_FALSE(f.PopImage->isVisible());
  });
}

TEST_F(ServerWindowLookTest, BlackBackgroundAndTheLegendsFollowTheMouseAndClicks) {
  Put(site_ + "public_html/only-local.htm", "x");
  OpenWindow([&] {
    TServForm& f = *servForm_;
    const QRect rect = RowRect("only-local.htm");
    const QPoint clear(rect.left() + f.ListView->columnWidth(0) - 3, rect.center().y());
    EXPECT_EQ(Pixel(f.ListView->viewport(), clear), QColor(Qt::white));
    PopupOver(f.ListView->viewport(), QPoint(5, f.ListView->viewport()->height() - 5));
    f.BlackBg->trigger();
    f.Popup->hide();
    EXPECT_EQ(Pixel(f.ListView->viewport(), clear), QColor(Qt::black));
    EXPECT_EQ(f.ListView->palette().color(QPalette::Text), QColor(Qt::white));
    PopupOver(f.ListView->viewport(), QPoint(5, f.ListView->viewport()->height() - 5));
    f.BlackBg->trigger();
    f.Popup->hide();
    EXPECT_EQ(Pixel(f.ListView->viewport(), clear), QColor(Qt::white));

    const auto colour = [](QWidget* panel) { return panel->palette().color(QPalette::Window); };
    for (QFrame* panel : f.Legends) EXPECT_EQ(colour(panel), QColor(208, 208, 235));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.Legends[2], &enter);
    EXPECT_EQ(colour(f.Legends[2]), QColor(201, 201, 201));
    EXPECT_EQ(colour(f.Legends[1]), QColor(208, 208, 235));
    Move(f.TopPnl, QPoint(1, 1));
    for (QFrame* panel : f.Legends) EXPECT_EQ(colour(panel), QColor(208, 221, 235));

    // A click on a legend's caption selects the rows of its icon, as one on the panel.
    auto* caption = f.findChild<QLabel*>("LegendLab0");
    ASSERT_NE(caption, nullptr);
    f.ListView->clearSelection();
    Press(caption, QPoint(2, 2), Qt::LeftButton);
    ASSERT_EQ(f.ListView->selectedItems().size(), 1);
    EXPECT_EQ(f.ListView->selectedItems().front()->text(0), "only-local.htm");
  });
}

}  // namespace
}  // namespace quorrel
