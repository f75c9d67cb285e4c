// The MIDI directive editor, the note keyboard and the voice chooser in the real
// main window, each reached from its ABC menu item: the forms' widgets clicked and
// typed into as a user would, the document changed or left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "commands/OpenDocs.h"
#include "music/AbcOptions.h"
#include "music/MidiEditor.h"
#include "music/MidiFormState.h"
#include "music/MyPlayer.h"
#include "music/PlayTunes.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MciSynth.h"
#include "platform/MidiOut.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "ui/music/MidiForm.h"
#include "ui/music/NotesForm.h"
#include "ui/music/PartsForm.h"
#include "ui/music/PlayerBarForm.h"
#include "ui/platform/Colours.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh settings file and main window with the player bar and MIDI forms
// installed, shown at 900 by 600, and a player created; the hooks a test installs are cleared
// again in TearDown.
class MidiFormTest : public ::testing::Test {
 protected:
  // The window must be set and shown before the forms are used, and the player's sleep is replaced
  // by a lambda that returns at once, so played notes take no real time.
  void SetUp() override {
    folder_ = test::TestHome() + "midi-form/";
    fs::create_directories(folder_);
    SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "midi-form.ini");
    form_ = std::make_unique<TWebForm>();
    SetMainWindow(form_.get());
    bar_ = InstallPlayerBar(form_.get());
    InstallMidiForms();
    form_->resize(900, 600);
    form_->show();
    QApplication::processEvents();
    AppPhase = 1;
    MainMenu().SetChecked("ValSave", false);
    CreatePlayer();
    SetPlayerSleepForTests([](uint32_t) {});
  }
  // The tap clock, scheduler and help viewer hooks are lambdas that capture a test's locals by
  // reference, so they are cleared here before those locals are gone. The MIDI device is closed
  // and the main window unset before the window itself is destroyed.
  void TearDown() override {
    TMidiForm::SetTapClock(nullptr);
    SetMidiScheduler(nullptr);
    SetHelpViewer(nullptr);
    Player.CloseDevice();
    SetMainWindow(nullptr);
    CurrentEditor = nullptr;
    form_.reset();
    SettingsIni.reset();
  }

  // Written in binary so the tune's \r\n line ends reach the file unchanged; the ASSERT ends only
  // this helper, so a failed open still lets the caller go on.
  void OpenTune(const std::string& text, const std::string& name = "tune.abc") {
    const std::string path = folder_ + name;
    std::ofstream(path, std::ios::binary) << text;
    OpenThis(path);
    ASSERT_TRUE(IsAbc);
  }
  // Puts the caret before the first occurrence of needle.
  void CaretBefore(const std::string& needle) {
    // CurrentText is searched as bytes, and OffsetToPos turns that byte offset into an editor
    // position before the caret is set with an empty selection.
    const size_t at = CurrentText.find(needle);
    ASSERT_NE(at, std::string::npos);
    CurrentEditor->Select(CurrentEditor->OffsetToPos(at), 0);
  }

  // Runs the item; while its modal form shows, work does what the user would.
  template <class Form>
  bool WithForm(const char* item, const std::function<void(Form&)>& work) {
    // The single-shot timer fires inside the modal loop that Click starts, finds the active modal
    // widget of type Form, and lets work act on it. Click returns once the form closes, so the
    // result tells whether work ever ran.
    bool seen = false;
    // Goes with this call: a form that never showed leaves no timer behind.
    QTimer timer;
    timer.setSingleShot(true);
    int triesLeft = 200;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
      // The command may still be at work (a validation waits for its program).
      if (!form) {
        // Starting from 200, this allows 199 more tries 5 ms apart, about a second, before the
        // timer stops and Click is left to return by itself.
        if (--triesLeft > 0) timer.start(5);
        return;
      }
      seen = true;
      work(*form);
      // Work may close the form itself (Esc in the speed test); otherwise the form is rejected
      // here so that the menu command can return.
      if (form->isVisible()) form->reject();
    });
    timer.start(0);
    MainMenu().Click(item);
    return seen;
  }

  // A press and a release at the same point with no move between them, sent straight to the
  // widget, so a click handler sees a plain left click.
  static void Release(QWidget* widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
  static void Key(QWidget* widget, int key) {
    // Only a key press is sent; the space key carries the text " " and any other key carries an
    // empty text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
    QApplication::sendEvent(widget, &press);
  }

  std::string folder_;
  std::unique_ptr<TWebForm> form_;
  TPlayerBar* bar_ = nullptr;
};

// The tempo 1/4=120, the 4/4 metre and the "G" and "D" chords are what the tests below read back
// from the forms and the saved text.
const char kReel[] =
    "X:1\r\nT:Reel\r\nM:4/4\r\nL:1/8\r\nQ:1/4=120\r\nK:G\r\n\"G\"GABc dedB|\"D\"dedB dedB|\r\n";

TEST_F(MidiFormTest, AccompanimentFromTheMenuSavesTheChosenPatternIntoTheTune) {
  OpenTune(kReel);
  CaretBefore("\"D\"");
  // The caret sits in the second bar, so the saved gchord line is expected after the line holding
  // that bar. Save stays disabled until a pattern panel has been released on, and releasing on a
  // second panel turns the first one back to white.
  const bool shown = WithForm<TMidiForm>("Accomp", [&](TMidiForm& form) {
    EXPECT_EQ(form.windowTitle(), "Accompaniment");
    EXPECT_EQ(form.findChild<TPlayerBar*>("PlayPnl"), bar_) << "the player bar comes along";
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_EQ(form.EntryPanel(2, 0), nullptr) << "All and 4/4 only";
    QFrame* basic = form.EntryPanel(1, 4);
    ASSERT_NE(basic, nullptr);
    Release(basic, QPoint(5, 5));
    EXPECT_EQ(basic->palette().color(QPalette::Window), ColourFromBgr(5898073));
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    QFrame* standard = form.EntryPanel(1, 0);
    Release(standard, QPoint(5, 5));
    EXPECT_EQ(basic->palette().color(QPalette::Window), QColor(Qt::white));
    form.SaveBtn->click();
    EXPECT_EQ(form.Msg->text(), "%%MIDI gchord added/updated.");
    EXPECT_FALSE(form.SaveBtn->isEnabled());
  });
  EXPECT_TRUE(shown);
  EXPECT_NE(CurrentText.find("|\"D\"dedB dedB|\r\n%%MIDI gchord fzczfzczfzczfzcz\r\n"),
            std::string::npos);
  EXPECT_EQ(bar_->parentWidget(), form_->centralWidget()) << "the player bar went home";
  EXPECT_FALSE(MidiFormOpen);
}

TEST_F(MidiFormTest, AccompanimentOnCommonTimeStopsWithItsMessage) {
  OpenTune("X:1\r\nT:C\r\nM:C\r\nK:G\r\nabc|\r\n");
  // With M:C the command shows one message and returns false, so no form appears at all.
  EXPECT_FALSE(MainMenu().Click("Accomp")) << "stopped before any form showed";
  ASSERT_EQ(test::Dialogs().Texts().size(), 1u);
  EXPECT_NE(test::Dialogs().Texts()[0].find("rather than \"C\"."), std::string::npos);
}

TEST_F(MidiFormTest, ProgramsFromTheMenuPickTheClickedInstrumentForThePart) {
  OpenTune(kReel);
  CaretBefore("\"D\"");
  // The list opens with the first program's padded name selected; choosing Chords enables Save,
  // and a release inside another name selects that name instead.
  WithForm<TMidiForm>("MIDI", [&](TMidiForm& form) {
    EXPECT_EQ(form.windowTitle(), "Select MIDI programs");
    QPlainTextEdit* list = form.List();
    EXPECT_EQ(list->textCursor().selectedText(), "Acoustic Grand Piano      ");
    form.findChild<QRadioButton*>("Chords")->click();
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    // A click on the name of program 73.
    QTextCursor flute(list->document()->findBlockByNumber(18));
    flute.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 31 + 8);
    Release(list->viewport(), list->cursorRect(flute).center());
    EXPECT_EQ(list->textCursor().selectedText().trimmed(), "Flute");
    form.SaveBtn->click();
  });
  // The saved directive carries the program number, padding and the program's name as a trailing %
  // comment.
  EXPECT_NE(CurrentText.find("\r\n%%MIDI chordprog 73     % Flute\r\n"), std::string::npos);
}

TEST_F(MidiFormTest, SpeedTakesTappedBeatsAndEscCloses) {
  OpenTune(kReel);
  double now = 0;
  // The tap clock reads now, so the test sets the time of each tap. Four taps one second apart
  // give three intervals of 1 s, that is 60 beats a minute, the value the tempo box is expected to
  // show.
  TMidiForm::SetTapClock([&] { return now; });
  WithForm<TMidiForm>("Speed", [&](TMidiForm& form) {
    EXPECT_EQ(form.windowTitle(), "Speed");
    EXPECT_EQ(form.NewTempo->text(), "120");
    EXPECT_EQ(form.findChild<QLabel*>("NewValue")->text(), "New value:  1/4=");
    for (double tap : {0.0, 1.0, 2.0, 3.0}) {
      now = tap;
      Key(form.NewTempo, Qt::Key_Space);
    }
    EXPECT_EQ(form.NewTempo->text(), "60");
    form.SaveIBtn->click();
    Key(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
  });
  // SaveIBtn writes the tapped tempo into the Q: line, replacing the 120 that kReel gave.
  EXPECT_NE(CurrentText.find("\r\nQ:1/4=60\r\n"), std::string::npos);
}

TEST_F(MidiFormTest, PercussionShowsTheDrumsWithoutSaveOrPlay) {
  OpenTune(kReel);
  std::vector<int> waits;
  // The scheduler records each delay and runs its callback at once, so a played sequence finishes
  // inside the release and its number of waits can be counted.
  SetMidiScheduler([&](int ms, std::function<void()> then) {
    waits.push_back(ms);
    then();
  });
  WithForm<TMidiForm>("Percussion", [&](TMidiForm& form) {
    EXPECT_EQ(form.windowTitle(), "Percussion");
    // This form has no Save or Play button and no player bar, and the test expects no MIDI output
    // ever to be opened for it.
    EXPECT_FALSE(form.SaveBtn->isVisibleTo(&form));
    EXPECT_FALSE(form.PlayBtn->isVisibleTo(&form));
    EXPECT_EQ(form.findChild<TPlayerBar*>("PlayPnl"), nullptr);
    QPlainTextEdit* list = form.List();
    QTextCursor claves(list->document()->findBlockByNumber(11));
    claves.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
    Release(list->viewport(), list->cursorRect(claves).center());
    EXPECT_EQ(form.Msg->text(), "75. Claves");
  });
  EXPECT_EQ(waits.size(), 11u) << "five strokes and the rest";
  EXPECT_EQ(MidiOutOpenCount(), 0);
}

TEST_F(MidiFormTest, TheKeyboardHoldsTheDeviceWhileOpenAndItsKeysSound) {
  OpenTune(kReel);
  std::vector<float> heard;
  // Each scheduled delay renders that many milliseconds of the synthesiser, and the first slice is
  // kept as what was heard.
  SetMidiScheduler([&](int ms, std::function<void()> then) {
    std::vector<float> slice = MciRenderForTest(static_cast<uint32_t>(ms));
    if (heard.empty()) heard = slice;
    then();
  });
  WithForm<TNotesForm>("Notes", [&](TNotesForm& form) {
    EXPECT_EQ(MidiOutOpenCount(), 1);
    ASSERT_NE(form.Key(60), nullptr);
    ASSERT_NE(form.Key(72), nullptr);
    EXPECT_EQ(form.Key(61)->text(), "C#");
    form.Key(69)->click();
  });
  double sum = 0;
  for (float sample : heard) sum += double(sample) * sample;
  // The mean of the squared samples has to exceed 0.005 squared, that is, the RMS level of the
  // first slice has to exceed 0.005.
  EXPECT_GT(heard.empty() ? 0 : sum / heard.size(), 0.005 * 0.005) << "A above middle C sounds";
  EXPECT_EQ(MidiOutOpenCount(), 0) << "closing the keyboard lets the device go";
}

TEST_F(MidiFormTest, TheVoiceChooserOffersLetterVoicesAndChoosesTheTickedOnes) {
  OpenTune(
      "X:1\r\nT:Choir\r\nM:4/4\r\nL:1/4\r\nK:C\r\nV:S name=\"Soprano\"\r\nV:A name=Alto\r\n"
      "V:T name=Tenor\r\nV:B name=Bass clef=bass\r\n[V:S] cdef|\r\n[V:A] CDEF|\r\n");
  // With "T" already chosen, the third box is expected to be ticked when the chooser first opens.
  ChosenVoices = "T";
  // The boxes show what was chosen before; the user then ticks A and B only.
  auto choose = [&](bool ok, std::vector<bool> before) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&, ok, before] {
      auto* parts = qobject_cast<TPartsForm*>(QApplication::activeModalWidget());
      ASSERT_NE(parts, nullptr);
      EXPECT_EQ(parts->windowTitle(), "Select voices to play");
      ASSERT_EQ(parts->Boxes().size(), 4u);
      EXPECT_EQ(parts->Boxes()[0]->text(), "  S  Soprano");
      EXPECT_EQ(parts->Boxes()[3]->text(), "  B  Bass");
      EXPECT_EQ(parts->Boxes()[1]->y() - parts->Boxes()[0]->y(), 20);
      for (size_t i = 0; i < 4; ++i) EXPECT_EQ(parts->Boxes()[i]->isChecked(), before[i]) << i;
      parts->Boxes()[2]->setChecked(false);
      parts->Boxes()[1]->setChecked(true);
      parts->Boxes()[3]->setChecked(true);
      parts->findChild<QPushButton*>(ok ? "OKBtn" : "CancelBtn")->click();
    });
    timer.start(0);
    ShowPartsForm();
  };
  choose(true, {false, false, true, false});
  EXPECT_EQ(ChosenVoices, "AB");
  EXPECT_TRUE(AbcOption("PlaySel"));
  // The second showing starts with the A and B ticked by the first; Cancel leaves ChosenVoices
  // empty and PlaySel off.
  choose(false, {false, true, false, true});
  EXPECT_EQ(ChosenVoices, "");
  EXPECT_FALSE(AbcOption("PlaySel"));

  std::vector<int> topics;
  // For a tune with no V: lines, ShowPartsForm is expected to call the help viewer once, with
  // context 55724.
  SetHelpViewer([&](int context) { topics.push_back(context); });
  OpenTune("X:1\r\nT:Solo\r\nK:C\r\ncde|\r\n", "solo.abc");
  ShowPartsForm();
  EXPECT_EQ(topics, std::vector<int>{55724});
}

}  // namespace
}  // namespace quorrel
