/*
 * Shows a row of buttons, one per note from kFirstKeyboardNote to kLastKeyboardNote, each playing
 * its note through a MIDI output handle that is opened when the form is built and closed when it
 * is destroyed. A handle of 0 counts as no device: clicks then do nothing and nothing is closed.
 * The install step registers a hook that runs the form modally, so the device is held only while
 * the dialog is open.
 */
#include "ui/music/NotesForm.h"

#include <QBoxLayout>
#include <QPushButton>

#include "music/MidiEditor.h"
#include "platform/Help.h"
#include "platform/MidiOut.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "ui/platform/FormButtons.h"

namespace quorrel {

namespace {

// Indexed by note - kFirstKeyboardNote, so the keyboard's range may span at most these 13 names.
constexpr const char* kNoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#",
                                      "G", "G#", "A", "A#", "B", "c"};
constexpr int kKeyWidth = 36;
constexpr int kKeyHeight = 90;

// Only a '#' as the second character marks a black key; for a one-letter name, name[1] is the
// terminating null.
bool Sharp(const char* name) {
  return name[1] == '#';
}

}  // namespace

TNotesForm::TNotesForm(QWidget* parent) : QDialog(parent) {
  setObjectName("NotesForm");
  setWindowTitle("Notes");
  MidiOutOpen(handle_, 0);
  auto* rows = new QVBoxLayout(this);
  auto* keys = new QHBoxLayout;
  keys->setSpacing(2);
  for (int note = kFirstKeyboardNote; note <= kLastKeyboardNote; ++note) {
    const char* name = kNoteNames[note - kFirstKeyboardNote];
    auto* key = new QPushButton(name, this);
    key->setObjectName(QString("N%1").arg(note));
    key->setAutoDefault(false);
    // Black keys are two thirds as tall, 90 * 2 / 3 = 60 pixels, and they align to the top of the
    // row.
    key->setFixedSize(kKeyWidth, Sharp(name) ? kKeyHeight * 2 / 3 : kKeyHeight);
    // The black keys as a piano has them.
    if (Sharp(name)) key->setStyleSheet("background: black; color: white;");
    keys->addWidget(key, 0, Sharp(name) ? Qt::AlignTop : Qt::AlignVCenter);
    connect(key, &QPushButton::clicked, this, [this, note] { NoteClick(note); });
  }
  rows->addLayout(keys);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* help = AddButton(buttons, "Help", "HelpBtn", this);
  QPushButton* exit = AddButton(buttons, "Exit", "ExitBtn", this);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpContext(NotesHelp); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  rows->addLayout(buttons);
}

TNotesForm::~TNotesForm() {
  if (handle_ != 0) MidiOutClose(handle_);
}

QPushButton* TNotesForm::Key(int note) const {
  return findChild<QPushButton*>(QString("N%1").arg(note));
}

void TNotesForm::NoteClick(int note) {
  if (handle_ != 0) PlayNote(handle_, note);
}

void InstallNotesForm() {
  NotesFormHook.Set([] {
    // The form lives only for this call, so its destructor closes the device as soon as exec
    // returns.
    TNotesForm form(dynamic_cast<QWidget*>(MainWindow()));
    form.exec();
  });
  MainMenu().SetHandler("Notes", [](const TMenuItem&) { NotesClick(); });
}

}  // namespace quorrel
