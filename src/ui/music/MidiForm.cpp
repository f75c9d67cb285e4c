/*
 * Dialog over a TMidiEditor whose Mode picks the body: 'A' a sheet of chord-pattern sections, 'P'
 * a read-only percussion list, 'S' tempo entry with space-bar tapping, and any other mode the
 * program list with part buttons and volume. Clicks and keys reach the form through its event
 * filter and go to the editor; ShowState then copies the editor's state back into the buttons,
 * list selection and tempo box. Save, Save I: and Play run the editor's BtnClick inside RunCommand
 * and show its messages. InstallMidiForms sets MidiFormHook to show the form modally, lending it
 * the main window's player bar except in 'P' mode.
 */
#include "ui/music/MidiForm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextBlock>

#include "music/MidiEditor.h"
#include "music/MidiFormState.h"
#include "music/PlayerBar.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "ui/music/NotesForm.h"
#include "ui/music/PartsForm.h"
#include "ui/music/PlayerBarForm.h"
#include "ui/platform/Colours.h"
#include "ui/platform/FormButtons.h"

namespace quorrel {

namespace {

// Pixel geometry of the patterns sheet: left indent, entry and section-head heights, the gap
// before each head, the x of the pattern text and the head font size. kScreenMargin is left free
// below the form.
constexpr int kLeft = 20;
constexpr int kEntryHeight = 18;
constexpr int kSectionHeight = 32;
constexpr int kSectionGap = 8;
constexpr int kPatternColumn = 160;
constexpr int kSectionFontPoints = 16;
constexpr int kScreenMargin = 14;
// White reads the same in either byte order.
constexpr int kWhite = 0xFFFFFF;
// The section heads' green, as 0x00BBGGRR.
constexpr int kSectionGreen = 0x008000;

// A clock that SetTapClock can put in; while empty, the monotonic timer below is used.
std::function<double()>& TapClock() {
  static std::function<double()> clock;
  return clock;
}

double TapSeconds() {
  if (TapClock()) return TapClock()();
  // Static and started at the first call, so later calls count seconds from then.
  static QElapsedTimer monotonic;
  if (!monotonic.isValid()) monotonic.start();
  return static_cast<double>(monotonic.nsecsElapsed()) / 1e9;
}

// bgr is 0x00BBGGRR, turned into a colour by ColourFromBgr; autofill makes the widget paint its
// own background.
void Paint(QWidget* widget, int bgr) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ColourFromBgr(bgr));
  // White on the section heads, black on the entries.
  palette.setColor(QPalette::WindowText, bgr == kSectionGreen ? Qt::white : Qt::black);
  widget->setPalette(palette);
}

QString Text(const std::string& text) {
  return AnsiToQString(text);
}

// The player bar of the main window, while the form borrows it.
class TBorrowedBar {
 public:
  // Finds the main window's PlayPnl and moves it to the end of into. It remembers the bar's
  // parent, that parent's box layout and the bar's place there so the destructor can put it back.
  // When there is no bar, nothing is touched.
  explicit TBorrowedBar(QWidget* form, QBoxLayout* into) {
    auto* owner = dynamic_cast<QWidget*>(MainWindow());
    bar_ = owner ? owner->findChild<TPlayerBar*>("PlayPnl") : nullptr;
    if (!bar_) return;
    home_ = bar_->parentWidget();
    if (auto* layout = home_ ? qobject_cast<QBoxLayout*>(home_->layout()) : nullptr) {
      index_ = layout->indexOf(bar_);
      // The layout is kept only if the bar sits in it.
      if (index_ >= 0) layout_ = layout;
    }
    // Read before setParent, which hides a widget; isVisibleTo the old parent ignores whether the
    // main window itself is shown.
    const bool visible = bar_->isVisibleTo(home_);
    bar_->setParent(form);
    into->addWidget(bar_);
    bar_->setVisible(visible);
  }
  ~TBorrowedBar() {
    if (!bar_ || !home_) return;
    // Visibility as PlayPnl() reports it now, so a bar shown or hidden while borrowed keeps that
    // state at home.
    const bool visible = PlayPnl().Visible();
    bar_->setParent(home_);
    // Back at its old index; a bar not found in a layout only gets its parent back.
    if (layout_) layout_->insertWidget(index_, bar_);
    bar_->setVisible(visible);
  }
  TPlayerBar* Bar() const { return bar_; }

 private:
  // QPointers read null once their object is deleted, so the destructor skips a bar or home that
  // has gone.
  QPointer<TPlayerBar> bar_;
  QPointer<QWidget> home_;
  QPointer<QBoxLayout> layout_;
  int index_ = -1;
};

}  // namespace

void TMidiForm::SetTapClock(std::function<double()> clock) {
  TapClock() = std::move(clock);
}

TMidiForm::TMidiForm(TMidiEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  setObjectName("MidiForm");
  setWindowTitle(Text(editor.Caption()));
  auto* rows = new QVBoxLayout(this);
  // An unknown mode letter gets the program list.
  switch (editor.Mode()) {
    case 'A':
      BuildPatterns(rows);
      break;
    case 'P':
      BuildList(rows, editor.DrumList());
      break;
    case 'S':
      BuildSpeed(rows);
      break;
    default:
      BuildPrograms(rows);
      break;
  }
  Msg = new QLabel(this);
  Msg->setObjectName("Msg");
  Msg->setTextFormat(Qt::PlainText);
  rows->addWidget(Msg);
  auto* buttons = new QHBoxLayout;
  SaveBtn = AddButton(buttons, "Save", "SaveBtn", this);
  SaveIBtn = AddButton(buttons, "Save I:", "SaveIBtn", this);
  PlayBtn = AddButton(buttons, "Play", "PlayBtn", this);
  buttons->addStretch(1);
  HelpBtn = AddButton(buttons, "Help", "HelpBtn", this);
  ExitBtn = AddButton(buttons, "Exit", "ExitBtn", this);
  rows->addLayout(buttons);
  // In 'P' mode only Help and Exit are shown.
  if (editor.Mode() == 'P') {
    SaveBtn->hide();
    SaveIBtn->hide();
    PlayBtn->hide();
  }
  // Indexes 0 to 2 match the names in BtnClick and its TDirectiveButton cast.
  connect(SaveBtn, &QPushButton::clicked, this, [this] { BtnClick(0); });
  connect(SaveIBtn, &QPushButton::clicked, this, [this] { BtnClick(1); });
  connect(PlayBtn, &QPushButton::clicked, this, [this] { BtnClick(2); });
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(MidiFormHelpContext); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  // Filters every child that exists at this point, so keys typed in any field reach FormShortCut.
  // The player bar, added after construction, is not among them.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  if (QScreen* screen = QApplication::primaryScreen()) {
    // As tall as the primary screen's free area, less kScreenMargin.
    resize(width(), screen->availableGeometry().height() - kScreenMargin);
  }
  ShowState();
}

// Lays heads and entries out by hand down a sheet inside a scroll area, each head kSectionGap
// below the last block. panels_ gets one vector per section, in order, so [section][entry] matches
// the panels' properties.
void TMidiForm::BuildPatterns(QVBoxLayout* rows) {
  auto* scroll = new QScrollArea(this);
  auto* sheet = new QWidget(scroll);
  sheet->setObjectName("Patterns");
  int top = 0;
  int width = 0;
  const std::vector<TGchordSection>& sections = editor_.Sections();
  for (const TGchordSection& section : sections) {
    top += kSectionGap;
    auto* head = new QLabel(Text(section.name), sheet);
    QFont bold = head->font();
    bold.setBold(true);
    bold.setPointSize(kSectionFontPoints);
    head->setFont(bold);
    Paint(head, kSectionGreen);
    // Width 0 until the widest entry is known.
    head->setGeometry(kLeft, top, 0, kSectionHeight);
    top += kSectionHeight;
    std::vector<QFrame*> panels;
    for (const TGchordEntry& entry : section.entries) {
      auto* panel = new QFrame(sheet);
      // The section and entry indexes are stored on the panel for LineClick; the section's index
      // is its place in the vector, taken from its address.
      panel->setProperty("section", static_cast<int>(&section - sections.data()));
      panel->setProperty("entry", static_cast<int>(panels.size()));
      Paint(panel, kWhite);
      auto* name = new QLabel(Text(entry.name), panel);
      auto* pattern = new QLabel(Text(entry.pattern), panel);
      QFont strong = pattern->font();
      strong.setBold(true);
      pattern->setFont(strong);
      name->move(2, 0);
      pattern->move(kPatternColumn, 0);
      // Clicks fall through the labels to the panel, which the filter watches.
      name->setAttribute(Qt::WA_TransparentForMouseEvents);
      pattern->setAttribute(Qt::WA_TransparentForMouseEvents);
      const int right = kPatternColumn + pattern->sizeHint().width() + 8;
      width = std::max(width, right);
      panel->setGeometry(kLeft, top, right, kEntryHeight);
      panel->installEventFilter(this);
      panels.push_back(panel);
      top += kEntryHeight;
    }
    panels_.push_back(std::move(panels));
  }
  // Every panel and head as wide as the widest.
  for (QLabel* head : sheet->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    // The sheet's direct QLabel children are only the heads; entry labels belong to their panels.
    head->resize(width, kSectionHeight);
  }
  for (auto& section : panels_) {
    for (QFrame* panel : section) panel->resize(width, kEntryHeight);
  }
  // The minimum size lets the scroll area scroll when the sheet is taller than the form.
  sheet->setMinimumSize(kLeft * 2 + width, top + kSectionGap);
  scroll->setWidget(sheet);
  scroll->setMinimumWidth(sheet->minimumWidth() + 24);
  rows->addWidget(scroll, 1);
}

void TMidiForm::BuildList(QVBoxLayout* rows, const std::string& text) {
  list_ = new QPlainTextEdit(this);
  list_->setObjectName("List");
  list_->setReadOnly(true);
  list_->setLineWrapMode(QPlainTextEdit::NoWrap);
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // CR LF becomes LF, so each list line is one text block whose number ListClick and ShowState use
  // as the editor's line.
  list_->setPlainText(Text(text).replace("\r\n", "\n"));
  const int columns =
      static_cast<int>(text.find('\r') == std::string::npos ? text.size() : text.find('\r'));
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QString(columns + 4, 'M')));
  // A text edit's mouse events go to its viewport, so that is what the filter watches.
  list_->viewport()->installEventFilter(this);
  rows->addWidget(list_, 1);
}

void TMidiForm::BuildPrograms(QVBoxLayout* rows) {
  BuildList(rows, editor_.ProgramList());
  auto* chooser = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  const char* parts[] = {"Melody", "Chords", "Bass"};
  for (int part = 0; part < 3; ++part) {
    auto* button = new QRadioButton(parts[part], this);
    button->setObjectName(parts[part]);
    // Button ids 0 to 2 are cast to TMidiPart in WhichClick; the editor's current part starts
    // checked.
    button->setChecked(static_cast<int>(editor_.Part()) == part);
    group->addButton(button, part);
    chooser->addWidget(button);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int part) { WhichClick(part); });
  chooser->addSpacing(20);
  chooser->addWidget(new QLabel("Volume", this));
  Volume = new QLineEdit(this);
  Volume->setObjectName("Volume");
  Volume->setMaximumWidth(60);
  connect(Volume, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Each keystroke goes to the editor, and text it refuses empties the box.
    if (!editor_.VolumeChange(QStringToAnsi(text))) Volume->clear();
  });
  chooser->addWidget(Volume);
  chooser->addStretch(1);
  rows->addLayout(chooser);
}

void TMidiForm::BuildSpeed(QVBoxLayout* rows) {
  for (const std::string* text : {&editor_.MetreLabel(), &editor_.TempoLabel()}) {
    auto* label = new QLabel(Text(*text), this);
    label->setTextFormat(Qt::PlainText);
    rows->addWidget(label);
  }
  auto* line = new QHBoxLayout;
  auto* unit = new QLabel(Text(editor_.NewValueLabel()), this);
  unit->setObjectName("NewValue");
  line->addWidget(unit);
  NewTempo = new QLineEdit(Text(editor_.NewTempo()), this);
  NewTempo->setObjectName("NewTempo");
  NewTempo->setMaximumWidth(80);
  // Edits go to the editor as they are typed; ShowState writes the editor's value back only when
  // the two differ.
  connect(NewTempo, &QLineEdit::textEdited, this,
          [this](const QString& text) { editor_.SetNewTempo(QStringToAnsi(text)); });
  line->addWidget(NewTempo);
  line->addStretch(1);
  rows->addLayout(line);
  rows->addWidget(new QLabel("Tap the space bar in time to set the speed.", this));
  rows->addStretch(1);
}

QFrame* TMidiForm::EntryPanel(size_t section, size_t entry) const {
  // Null for indexes outside the sheet.
  if (section >= panels_.size() || entry >= panels_[section].size()) return nullptr;
  return panels_[section][entry];
}

void TMidiForm::LineClick(QFrame* panel) {
  // Only one panel shows the chosen colour: the one chosen before goes back to white.
  if (chosen_) Paint(chosen_, kWhite);
  chosen_ = panel;
  Paint(panel, ChosenPatternColour);
  editor_.LineClick(static_cast<size_t>(panel->property("section").toInt()),
                    static_cast<size_t>(panel->property("entry").toInt()));
  ShowState();
}

void TMidiForm::ListClick(const QPoint& at) {
  // The block number and the place within the block are the list's line and column, since
  // BuildList made each line one block.
  const QTextCursor cursor = list_->cursorForPosition(at);
  const auto line = static_cast<size_t>(cursor.blockNumber());
  const auto column = static_cast<size_t>(cursor.positionInBlock());
  if (editor_.Mode() == 'P') {
    // In 'P' mode the drum under the click is named in Msg at once, repainted before the editor
    // acts; a place with no drum does nothing.
    RunCommand("PercList", [&] {
      std::optional<TListPick> drum = PercussionAt(editor_.DrumList(), line, column);
      if (!drum) return;
      Msg->setText(QString::number(drum->number) + ". " + Text(drum->name));
      Msg->repaint();
      editor_.PercListClick(line, column);
    });
    return;
  }
  editor_.ProgListClick(line, column);
  ShowState();
}

void TMidiForm::WhichClick(int part) {
  // The editor switches part and returns that part's volume for the box; focus goes back to the
  // list.
  const int volume = editor_.WhichClick(static_cast<TMidiPart>(part));
  Volume->setText(QString::number(volume));
  list_->setFocus();
  ShowState();
}

void TMidiForm::BtnClick(int button) {
  const char* names[] = {"SaveBtn", "SaveIBtn", "PlayBtn"};
  bool close = false;
  if (button == 2) {
    // Play first raises the borrowed bar above its siblings in the form.
    if (auto* bar = findChild<TPlayerBar*>("PlayPnl")) bar->raise();
  }
  // close stays false unless the editor's BtnClick returns true.
  RunCommand(names[button],
             [&] { close = editor_.BtnClick(static_cast<TDirectiveButton>(button)); });
  QStringList lines;
  for (const std::string& message : editor_.Messages()) lines << Text(message);
  Msg->setText(lines.join("\n"));
  ShowState();
  // State and messages are shown before a closing click ends the dialog.
  if (close) reject();
}

void TMidiForm::ExitBtnClick() {
  // While the borrowed bar is visible, Exit closes the player first and the next Exit closes the
  // form.
  if (auto* bar = findChild<TPlayerBar*>("PlayPnl"); bar && bar->isVisible()) {
    RunCommand("CloseP", ClosePClick);
    return;
  }
  reject();
}

void TMidiForm::ShowState() {
  SaveBtn->setEnabled(editor_.SaveEnabled());
  SaveIBtn->setEnabled(editor_.SaveEnabled());
  // The selection follows the editor's program: line ProgramLine, from selStart for selLength
  // characters within it.
  if (list_ && editor_.Mode() != 'P' && editor_.Program()) {
    const TListPick& pick = *editor_.Program();
    QTextCursor cursor(list_->document()->findBlockByNumber(editor_.ProgramLine()));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        static_cast<int>(pick.selStart));
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor,
                        static_cast<int>(pick.selLength));
    list_->setTextCursor(cursor);
  }
  // Written only when different, since setText moves the cursor to the end and clears undo while
  // the user types; setText does not emit textEdited, so this causes no loop.
  if (NewTempo && NewTempo->text() != Text(editor_.NewTempo())) {
    NewTempo->setText(Text(editor_.NewTempo()));
  }
}

bool TMidiForm::FormShortCut(QKeyEvent* key) {
  // Escape acts as Exit, so an open player is closed first.
  if (key->key() == Qt::Key_Escape) {
    ExitBtnClick();
    return true;
  }
  // In 'S' mode each space press is a tap timed by TapSeconds.
  if (editor_.Mode() == 'S' && key->key() == Qt::Key_Space) {
    editor_.Tap(TapSeconds());
    ShowState();
    return true;
  }
  return false;
}

bool TMidiForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormShortCut(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (list_ && watched == list_->viewport()) {
      ListClick(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
    // qobject_cast to QFrame also accepts labels, the list and the scroll area, since they derive
    // from QFrame; only pattern panels carry the entry property.
    if (auto* panel = qobject_cast<QFrame*>(watched); panel && panel->property("entry").isValid()) {
      LineClick(panel);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TMidiForm::keyPressEvent(QKeyEvent* event) {
  // Handles keys that reach the dialog itself rather than a filtered child.
  if (!FormShortCut(event)) QDialog::keyPressEvent(event);
}

void TMidiForm::changeEvent(QEvent* event) {
  // The player reads whether the editor is the window in use.
  if (event->type() == QEvent::ActivationChange) MidiFormActive = isActiveWindow();
  QDialog::changeEvent(event);
}

void InstallMidiForms() {
  MidiFormHook.Set([](TMidiEditor& editor) {
    editor.Activate();
    TMidiForm form(editor, dynamic_cast<QWidget*>(MainWindow()));
    // Declared after the form so it is destroyed first: the bar goes home before the form, its
    // parent meanwhile, deletes its children.
    std::optional<TBorrowedBar> bar;
    // form.layout() is the QVBoxLayout the constructor made, so the cast holds; the bar lands
    // below the buttons.
    if (editor.Mode() != 'P') bar.emplace(&form, static_cast<QBoxLayout*>(form.layout()));
    form.exec();
  });
  for (const char* item : {"MIDI", "Accomp", "Speed", "Percussion"}) {
    // The four items share MIDIClick, which gets the chosen item's name.
    MainMenu().SetHandler(item, [](const TMenuItem& chosen) { MIDIClick(chosen.name); });
  }
  InstallNotesForm();
  InstallPartsForm();
}

}  // namespace quorrel
