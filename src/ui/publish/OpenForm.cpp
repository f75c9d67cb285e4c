/*
 * Implements the Open dialog: a root box with history and typed offers, a file mask, a Sub-dirs
 * tick, a web address and the list of files found under the root. The listing lives in the shared
 * SiteFileList; the form shows it and passes work to free functions of the same names under
 * RunGuarded. ListClick runs a scan, during which the scanner calls Counter, Entries and
 * TakeCancel, and Counter pumps events so that keys or Cancel can set cancel_. The one-shot OTimer
 * defers a listing; filling_ marks changes made by code so the change handlers ignore them.
 */
#include "ui/publish/OpenForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/Exit.h"
#include "commands/FindState.h"
#include "commands/TransferCommands.h"
#include "platform/CodePage.h"
#include "publish/OpenChoices.h"
#include "publish/OpenFormFiles.h"
#include "publish/OpenRoot.h"
#include "publish/ServerWindow.h"
#include "publish/SiteFileList.h"
#include "publish/WholeSiteDownload.h"
#include "shell/CommandNames.h"
#include "shell/Commands.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "ui/platform/Colours.h"
#include "ui/shell/HelpViewer.h"

namespace quorrel {

namespace {

constexpr int kOpenHelpContext = 20200;
// The one tick that lists after the form has shown.
constexpr int kTimerMs = 5;
// The form stands 4 pixels below the main window's top and is 12 pixels shorter.
constexpr int kTopGap = 4;
constexpr int kHeightLess = 12;
// Colours (0x00BBGGRR): the mask box while it holds a mask; the counter's green.
constexpr int kMaskColour = 0x8CFFFF;
constexpr int kCounterGreen = 0x008000;
// Name of the main-menu item whose tick the Sub-dirs box mirrors: FormShow reads it and
// SubDirsClick writes it.
constexpr char kSubDirsItem[] = "SubDirs";
// The screen follows a scan this often at most, in milliseconds.
constexpr int kRefreshMs = 40;

// FileMask and FileMsg fill their own backgrounds, so the Base or Window colour set here is what
// shows.
void PaintBase(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// Keys that move through the root drop-down; RootDir's activated handler ignores an entry reached
// with one of them, so walking the list does not start a scan for each entry.
bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      return true;
    default:
      return false;
  }
}

}  // namespace

TOpenForm::TOpenForm(QWidget* parent) : QDialog(parent) {
  setObjectName("OpenForm");
  setWindowTitle("Open");
  setModal(true);
  SetHelpContext(this, kOpenHelpContext);

  auto* rootLabel = new QLabel("Root", this);
  RootDir = new QComboBox(this);
  RootDir->setObjectName("RootDir");
  RootDir->setEditable(true);
  // Typed text never becomes an item by itself; the items are only ever set through FillRootBox,
  // from RootHistory or from the offers.
  RootDir->setInsertPolicy(QComboBox::NoInsert);
  RootDir->setContextMenuPolicy(Qt::CustomContextMenu);
  RootDir->setMinimumWidth(360);
  // What the typed root may become drops down under the box while the user types on.
  offers_ = new QStringListModel(this);
  RootOffers = new QCompleter(offers_, this);
  RootOffers->setObjectName("RootOffers");
  RootOffers->setCaseSensitivity(Qt::CaseInsensitive);
  // RootOffers already picks the offers, so the completer shows its whole list instead of
  // filtering it again.
  RootOffers->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  RootDir->setCompleter(RootOffers);
  rootLabel->setBuddy(RootDir);
  auto* maskLabel = new QLabel("Mask", this);
  FileMask = new QLineEdit(this);
  FileMask->setObjectName("FileMask");
  FileMask->setAutoFillBackground(true);
  maskLabel->setBuddy(FileMask);
  SubDirs = new QCheckBox("&Sub-dirs", this);
  SubDirs->setObjectName("SubDirs");
  WinOpen = new QToolButton(this);
  WinOpen->setObjectName("WinOpen");
  WinOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  WinOpen->setToolTip("Standard Windows Open Dialogue");
  UpLevel = new QToolButton(this);
  UpLevel->setObjectName("UpLevel");
  UpLevel->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  UpLevel->setToolTip("Up One Level");
  WebRef = new QLineEdit(EmptyWebAddress, this);
  WebRef->setObjectName("WebRef");

  FileList = new QListWidget(this);
  FileList->setObjectName("FileList");
  FileList->setUniformItemSizes(true);
  FileList->setContextMenuPolicy(Qt::CustomContextMenu);
  FileMsg = new QLabel(this);
  FileMsg->setObjectName("FileMsg");
  FileMsg->setAutoFillBackground(true);

  OpenBtn = new QPushButton("&Open", this);
  OpenBtn->setObjectName("OpenBtn");
  ListBtn = new QPushButton("&List", this);
  ListBtn->setObjectName("ListBtn");
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  GrabBtn = new QPushButton("&Grab", this);
  GrabBtn->setObjectName("GrabBtn");

  OTimer = new QTimer(this);
  OTimer->setObjectName("OTimer");
  // Single shot, and each start restarts it, so a burst of starts such as fast typing gives one
  // ListClick about 5 ms after the last start.
  OTimer->setSingleShot(true);
  OTimer->setInterval(kTimerMs);

  ListMenu = new QMenu(this);
  ListMenu->setObjectName("ListMenu");
  QAction* delItem = ListMenu->addAction("&Delete");
  delItem->setObjectName("DelItem");
  connect(delItem, &QAction::triggered, this, [this] { DelRenClick(false); });
  QAction* renItem = ListMenu->addAction("&Rename");
  renItem->setObjectName("RenItem");
  connect(renItem, &QAction::triggered, this, [this] { DelRenClick(true); });
  UploadItem = ListMenu->addAction("&Upload");
  UploadItem->setObjectName("UploadItem");
  RootMenu = new QMenu(this);
  RootMenu->setObjectName("RootMenu");
  QAction* delRoot = RootMenu->addAction("&Delete");
  delRoot->setObjectName("DelRoot");
  connect(delRoot, &QAction::triggered, this, [this] { DelRootClick(); });

  auto* top = new QGridLayout;
  top->addWidget(rootLabel, 0, 0);
  top->addWidget(RootDir, 0, 1);
  top->addWidget(UpLevel, 0, 2);
  top->addWidget(WinOpen, 0, 3);
  top->addWidget(maskLabel, 1, 0);
  top->addWidget(FileMask, 1, 1);
  top->addWidget(SubDirs, 1, 2, 1, 2);
  top->addWidget(WebRef, 2, 1);
  top->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FileMsg, 1);
  buttons->addWidget(OpenBtn);
  buttons->addWidget(ListBtn);
  buttons->addWidget(GrabBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(FileList, 1);
  layout->addLayout(buttons);
  resize(560, 480);

  connect(OTimer, &QTimer::timeout, this, [this] { OnTimer(); });
  connect(ListBtn, &QPushButton::clicked, this, [this] { ListClick(); });
  connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(GrabBtn, &QPushButton::clicked, this, [this] { GrabBtnClick(); });
  connect(WinOpen, &QToolButton::clicked, this, [this] { WinOpenClick(); });
  connect(UpLevel, &QToolButton::clicked, this, [this] { UpLevelClick(); });
  connect(SubDirs, &QCheckBox::clicked, this, [this] { SubDirsClick(); });
  connect(FileMask, &QLineEdit::textChanged, this, [this] { FileMaskChange(); });
  connect(WebRef, &QLineEdit::textEdited, this, [this] { WhichClick(true); });
  connect(FileList, &QListWidget::itemClicked, this, [this] { WhichClick(false); });
  connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { OpenBtnClick(); });
  // Only the user's moves write the shared selection; rows set by code under filling_ are written
  // by SelectEntry itself or left alone.
  connect(FileList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) SiteFileList.selected = row;
  });
  connect(FileList, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ListMenu->popup(FileList->viewport()->mapToGlobal(at)); });
  connect(RootDir, &QComboBox::customContextMenuRequested, this,
          [this](const QPoint& at) { RootMenu->popup(RootDir->mapToGlobal(at)); });
  connect(UploadItem, &QAction::triggered, this, [this] { UploadClick(); });
  // Choosing a root from the drop-down lists it; moving through the entries with
  // the keys does not list each one.
  connect(RootDir, &QComboBox::activated, this, [this](int index) {
    if (IsNavigationKey(lastKey_)) return;
    RootDirCloseUp(RootDir->itemText(index));
  });
  connect(RootDir->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { InfoChange(text); });
  // The filter records lastKey_ for the root box, its line edit and the offer popup, and catches
  // Enter, F2, Delete and type-ahead in the other boxes.
  for (QWidget* watched : std::initializer_list<QWidget*>{
           RootDir, RootDir->lineEdit(), RootOffers->popup(), FileMask, WebRef, FileList}) {
    watched->installEventFilter(this);
  }
  // Tracking makes the viewport report moves with no button held, which ListMouseMove needs for
  // its per-row hints.
  FileList->viewport()->setMouseTracking(true);
  FileList->viewport()->installEventFilter(this);

  LoadRootHistory();
  // The exit code reads the root history and the current root through these callbacks and needs no
  // pointer to the form.
  ExitHistories().root = [] { return RootHistory(); };
  ExitHistories().currentRoot = [] { return SiteFileList.root; };
}

TOpenForm::~TOpenForm() {
  // The commands never reach a form that is gone.
  if (OpenFormObserver() != this) return;
  SetOpenForm(nullptr);
  EntireHook.Set(nullptr);
  MainMenu().SetHandler(DownloadSiteCommand, nullptr);
}

bool TOpenForm::ShowModal() {
  return exec() == QDialog::Accepted;
}

void TOpenForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

bool TOpenForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // A key pressed while the tree is scanned stops the scan, as Cancel does.
    if (scanning_) cancel_ = true;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool rootBox =
        watched == RootDir || watched == RootDir->lineEdit() || watched == RootOffers->popup();
    // lastKey_ is kept only for the root box; a mouse press on the box resets it to 0, so an entry
    // then picked with the mouse counts as a real choice.
    if (rootBox) lastKey_ = key;
    if ((watched == RootDir->lineEdit() || watched == FileMask) &&
        (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      // Enter checks the root typed and lists it (with the mask) at once.
      OTimer->stop();
      RootDirExit();
      // Returning true consumes Enter, so the dialog's default button is not pressed as well.
      return true;
    }
    if (watched == FileList && (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
      DelRenClick(key == Qt::Key_F2);
      return true;
    }
    // TypeInList consumes the keys it handles; any other key, such as an arrow, goes on to the
    // list.
    if (watched == FileList && TypeInList(*static_cast<QKeyEvent*>(event))) return true;
  } else if (event->type() == QEvent::MouseMove && watched == FileList->viewport()) {
    ListMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
  } else if (event->type() == QEvent::MouseButtonPress && watched == RootDir) {
    lastKey_ = 0;
  }
  return QDialog::eventFilter(watched, event);
}

void TOpenForm::FormShow() {
  if (QWidget* main = parentWidget(); main && main->isVisible()) {
    const QRect frame = main->geometry();
    // The height is checked first so that a form that already fits is not moved again; a main
    // window 700 high at top 50 gives a form 688 high at y 54, with its own x and width kept.
    if (height() != frame.height() - kHeightLess) {
      setGeometry(x(), frame.top() + kTopGap, width(), frame.height() - kHeightLess);
    }
  }
  const bool findFiles = CurrentCommand == FindCommand && FindAnswers.searchFiles;
  bool rescan = false;
  // OpenFormShowRescan says, for a search of files or otherwise, whether the list must be made
  // anew; that scan is then started through the timer.
  RunGuarded([&] { rescan = OpenFormShowRescan(findFiles); });
  cancel_ = false;
  // Root, mask and history are restored from SiteFileList under filling_, so the change handlers
  // neither clear the list nor start a listing.
  filling_ = true;
  FillRootBox(RootHistory());
  RootDir->setEditText(AnsiToQString(SiteFileList.root));
  FileMask->setText(AnsiToQString(SiteFileList.fileMask));
  filling_ = false;
  SubDirs->setChecked(MainMenu().Checked(kSubDirsItem));
  PaintMask();
  FileMsg->setText(AnsiToQString(SiteFileList.counter));
  PaintCounter(false);
  // The list is where the user works; the root box only when it is typed into.
  FileList->setFocus();
  ShowList();
  // The rescan waits for the timer so that the form is painted first and the scan runs on a
  // visible form, where Counter and Entries take effect.
  if (rescan) OTimer->start();
}

void TOpenForm::OnTimer() {
  OTimer->stop();
  ListClick();
}

// With nothing to open, Enter falls to List rather than Open.
void TOpenForm::ClearList() {
  filling_ = true;
  FileList->clear();
  filling_ = false;
  OpenBtn->setEnabled(false);
  OpenBtn->setDefault(false);
  ListBtn->setDefault(true);
}

// Lines are built first and added in one call; filling_ keeps the clear and the add from writing
// row changes into SiteFileList.selected.
void TOpenForm::FillList(const std::vector<std::string>& entries) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(entries.size()));
  for (const std::string& entry : entries) lines.push_back(AnsiToQString(entry));
  filling_ = true;
  FileList->clear();
  FileList->addItems(lines);
  filling_ = false;
}

// The row is set without the row-changed handler and the index is written here, so -1 clears both
// the current row and the shared selection.
void TOpenForm::SelectEntry(int index) {
  filling_ = true;
  FileList->setCurrentRow(index);
  filling_ = false;
  SiteFileList.selected = index;
}

void TOpenForm::ShowList(bool takeFocus) {
  FillList(SiteFileList.entries);
  if (SiteFileList.entries.empty()) {
    OpenBtn->setEnabled(false);
    OpenBtn->setDefault(false);
    ListBtn->setDefault(true);
    return;
  }
  if (takeFocus) FileList->setFocus();
  // CurrentFileEntry picks the row to show as current, and SelectEntry stores it in
  // SiteFileList.selected.
  SelectEntry(CurrentFileEntry());
  if (SiteFileList.selected >= 0) FileList->scrollToItem(FileList->item(SiteFileList.selected));
  OpenBtn->setEnabled(true);
  ListBtn->setDefault(false);
  OpenBtn->setDefault(true);
}

void TOpenForm::ListClick() {
  // Any new listing drops the type-ahead text.
  typed_.clear();
  if (scanning_) {
    // The running scan stops first; the list is made once it has.
    cancel_ = true;
    OTimer->start();
    return;
  }
  OTimer->stop();
  std::string root = QStringToAnsi(RootDir->currentText());
  // A blank root means the current folder. RootDirExit checks the root and may rewrite it; if it
  // fails under RunGuarded, focus goes back to the root box and the list is left empty.
  if (root.empty()) root = CurrentFolder;
  if (!RunGuarded([&] { root = quorrel::RootDirExit(root); })) {
    RootDir->setFocus();
    ClearList();
    return;
  }
  // The shared state is set before the scan because ScanSiteFileList works from root, mask and
  // sub-folder flag in SiteFileList.
  SiteFileList.root = root;
  SiteFileList.fileMask = QStringToAnsi(FileMask->text());
  SiteFileList.subFolders = SubDirs->isChecked();
  // The box is refilled because a root that has passed the check may now stand in RootHistory.
  FillRootBox(RootHistory());
  RootDir->setEditText(AnsiToQString(root));
  cancel_ = false;
  FileMsg->setText("Scanning...");
  PaintCounter(false);
  ClearList();
  scanning_ = true;
  // An invalid timer makes the first Counter call of this scan refresh the screen at once.
  shown_.invalidate();
  bool completed = false;
  RunGuarded([&] { completed = ScanSiteFileList(); });
  scanning_ = false;
  FileMsg->setText(AnsiToQString(SiteFileList.counter));
  PaintCounter(false);
  // An unfinished scan, or a root box still being typed in, gets the lines but no selection, focus
  // or change of default button.
  if (RootDir->hasFocus() || !completed) {
    FillList(SiteFileList.entries);
    return;
  }
  // A mask being typed keeps its box: the next key belongs to it.
  ShowList(!FileMask->hasFocus());
}

void TOpenForm::Counter(const std::string& text, bool green) {
  // A search of files lists while the form is hidden: it shows the list when it
  // next shows.
  if (!isVisible()) return;
  FileMsg->setText(AnsiToQString(text));
  PaintCounter(green);
  // The counter shows, and Cancel and the keys are heard, while the scan runs; a
  // screen refreshed more often than this would only slow the scan.
  if (shown_.isValid() && shown_.elapsed() < kRefreshMs) return;
  shown_.start();
  // Events are handled here, and this is where a key or Cancel can set cancel_, which the scanner
  // reads through TakeCancel.
  QCoreApplication::processEvents();
}

void TOpenForm::Entries(const std::vector<std::string>& entries) {
  if (!isVisible()) return;
  // The lines shown so far stay where they are, and the new ones go in between:
  // the list only grows while the tree is scanned.
  filling_ = true;
  // An entry equal to the line at row keeps that line; any other entry is inserted at row. Shown
  // a,c with entries a,b,c: a matches, b goes in at 1, and c then matches at 2. Lines are never
  // removed here.
  int row = 0;
  for (const std::string& entry : entries) {
    const QString line = AnsiToQString(entry);
    if (row < FileList->count() && FileList->item(row)->text() == line) {
      ++row;
      continue;
    }
    FileList->insertItem(row++, line);
  }
  filling_ = false;
}

// Reads and resets the flag, so the scanner is told of each cancel request once.
bool TOpenForm::TakeCancel() {
  const bool cancelled = cancel_;
  cancel_ = false;
  return cancelled;
}

// Records the source Open uses: the web address after it was edited, the list after an item was
// clicked.
void TOpenForm::WhichClick(bool webAddress) {
  OpenBtn->setEnabled(true);
  webAddressUsedLast_ = webAddress;
}

void TOpenForm::OpenBtnClick() {
  TOpenChoice choice = TOpenChoice::Stay;
  RunGuarded(
      [&] { choice = quorrel::OpenBtnClick(webAddressUsedLast_, QStringToAnsi(WebRef->text())); });
  // Stay keeps the form open; Chosen closes it as accepted and Cancelled closes it as rejected.
  if (choice == TOpenChoice::Chosen) accept();
  if (choice == TOpenChoice::Cancelled) reject();
}

void TOpenForm::WinOpenClick() {
  bool chosen = false;
  RunGuarded([&] { chosen = quorrel::WinOpenClick(QStringToAnsi(FileMask->text())); });
  if (!chosen) return;
  // The root box shows the root that the pick in the system dialogue left in SiteFileList, and the
  // form then closes as accepted.
  RootDir->setEditText(AnsiToQString(SiteFileList.root));
  ClearList();
  accept();
}

void TOpenForm::UpLevelClick() {
  const std::string root = QStringToAnsi(RootDir->currentText());
  const std::string up = UpOneLevel(root);
  // UpOneLevel returning the root unchanged means there is no level above it, and nothing is
  // listed.
  if (up == root) return;
  RootDir->setEditText(AnsiToQString(up));
  ListClick();
}

void TOpenForm::GrabBtnClick() {
  RunGuarded([] { quorrel::GrabBtnClick(); });
  // The form closes as rejected whether or not the grab ran to its end.
  reject();
}

void TOpenForm::FileMaskChange() {
  // The colour follows every change, including those made under filling_; only a change by the
  // user clears the list and relists.
  PaintMask();
  if (filling_) return;
  if (scanning_) cancel_ = true;
  ClearList();
  // The keys of one mask typed in a row make one listing.
  OTimer->start();
}

void TOpenForm::CancelBtnClick() {
  // Set first so that a scan still running stops.
  cancel_ = true;
  // A root typed but not listed: a good one joins the history, a blank or missing
  // one gives way to the last good root without a word.
  std::string root;
  RunGuarded([&] { root = quorrel::RootDirExit(QStringToAnsi(RootDir->currentText()), true); });
  FillRootBox(RootHistory());
  RootDir->setEditText(AnsiToQString(root));
  reject();
}

void TOpenForm::done(int result) {
  // A root half typed when the form goes is dropped: the box shows the newest root.
  if (RootDir->hasFocus() || RootDir->lineEdit()->hasFocus()) {
    FillRootBox(RootHistory());
    // An empty history leaves the box empty.
    RootDir->setEditText(RootHistory().empty() ? QString() : AnsiToQString(RootHistory().front()));
  }
  QDialog::done(result);
}

// Replacing the items would lose the edit text and caret, so both are saved and put back.
// wasFilling makes sure a filling_ set by the caller is still set when this returns.
void TOpenForm::FillRootBox(const std::vector<std::string>& entries) {
  const QString text = RootDir->currentText();
  QLineEdit* edit = RootDir->lineEdit();
  const int caret = edit->cursorPosition();
  QStringList lines;
  for (const std::string& entry : entries) lines.push_back(AnsiToQString(entry));
  const bool wasFilling = filling_;
  filling_ = true;
  RootDir->clear();
  RootDir->addItems(lines);
  RootDir->setEditText(text);
  edit->setCursorPosition(caret);
  filling_ = wasFilling;
}

void TOpenForm::InfoChange(const QString& text) {
  if (filling_) return;
  // Any typing in the root box voids the listing and stops a scan that is running.
  if (scanning_) cancel_ = true;
  ClearList();
  typed_.clear();
  QLineEdit* edit = RootDir->lineEdit();
  // caret marks the end of what the user has typed and is read before the box is refilled.
  const int caret = edit->cursorPosition();
  // Deleting only shortens the text: offering again would put back what was deleted.
  if (lastKey_ == Qt::Key_Backspace || lastKey_ == Qt::Key_Delete) {
    FillRootBox(RootHistory());
    offers_->setStringList({});
    return;
  }
  std::vector<std::string> offers;
  RunGuarded([&] { offers = quorrel::RootOffers(QStringToAnsi(text)); });
  FillRootBox(offers);
  QStringList lines;
  for (const std::string& offer : offers) lines.push_back(AnsiToQString(offer));
  offers_->setStringList(lines);
  if (lines.isEmpty()) return;
  // The first offer is shown, the part not yet typed selected, so that the next
  // key typed replaces it.
  filling_ = true;
  // Typed "/ho" (caret 3) with first offer "/home/": the text becomes "/home/", and
  // setSelection(6, -3) selects "me/" backwards, leaving the caret after "/ho".
  edit->setText(lines.front());
  edit->setSelection(static_cast<int>(lines.front().size()),
                     caret - static_cast<int>(lines.front().size()));
  filling_ = false;
}

void TOpenForm::RootDirCloseUp(const QString& chosen) {
  if (chosen.isEmpty()) return;
  filling_ = true;
  RootDir->setEditText(chosen);
  filling_ = false;
  // A root chosen from the list is shown at once but listed only when it resolves to a folder that
  // exists; otherwise it just stays in the box.
  if (!OpenRootExists(ResolveOpenRoot(QStringToAnsi(chosen)))) return;
  OTimer->stop();
  ListClick();
}

void TOpenForm::RootDirExit() {
  std::string root;
  // Unlike ListClick, a blank root goes to the check as it is; on failure focus goes back to the
  // box and the list is left empty.
  if (!RunGuarded([&] { root = quorrel::RootDirExit(QStringToAnsi(RootDir->currentText())); })) {
    RootDir->setFocus();
    ClearList();
    return;
  }
  RootDir->setEditText(AnsiToQString(root));
  FileList->setFocus();
  ListClick();
}

void TOpenForm::DelRootClick() {
  ClearList();
  const int index = RootDir->currentIndex();
  if (index < 0) return;
  const std::string entry = QStringToAnsi(RootDir->itemText(index));
  DelAny(RootDir);
  // std::erase drops every copy of the entry from RootHistory, and DelAny drops the current item
  // from the box.
  std::erase(RootHistory(), entry);
}

void TOpenForm::SubDirsClick() {
  // The tick is stored on the menu item, so the menu and the next FormShow see it.
  MainMenu().SetChecked(kSubDirsItem, SubDirs->isChecked());
  ListClick();
}

void TOpenForm::UploadClick() {
  const std::string path = SelectedEntryPath();
  if (path.empty()) return;
  RunGuarded([&] { quorrel::UploadClick(path); });
}

void TOpenForm::ListMouseMove(const QPoint& at) {
  QListWidgetItem* item = FileList->itemAt(at);
  const int row = item ? FileList->row(item) : -1;
  // A hint is made only when the pointer reaches another row; leaving the rows sets hintRow_ to
  // -1, so coming back to the same row makes its hint again.
  if (row == hintRow_) return;
  hintRow_ = row;
  // The row must also index SiteFileList.entries, from which the hint is made.
  if (row < 0 || row >= static_cast<int>(SiteFileList.entries.size())) return;
  item->setToolTip(AnsiToQString(ListEntryHint(SiteFileList.entries[static_cast<size_t>(row)])));
}

bool TOpenForm::TypeInList(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Backspace) {
    // The whole list again.
    ListClick();
    return true;
  }
  if (key.key() == Qt::Key_Up && key.modifiers() == Qt::AltModifier) {
    UpLevelClick();
    return true;
  }
  if (key.key() == Qt::Key_Insert && key.modifiers() == Qt::ShiftModifier) {
    // The clipboard's text is the beginning the list keeps.
    SiteFileList.rescanOnShow = true;
    typed_ = QStringToAnsi(QGuiApplication::clipboard()->text());
    // KeepEntriesStartingWith narrows SiteFileList.entries to the beginning given; the list is
    // then refilled from them and the shared selection shown again.
    KeepEntriesStartingWith(typed_);
    FillList(SiteFileList.entries);
    if (SiteFileList.selected >= 0) SelectEntry(SiteFileList.selected);
    return true;
  }
  // Decided on the character the key gives, whatever the keyboard's layout.
  const QString text = key.text();
  // Ctrl and Alt combinations stay shortcuts and are passed on.
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (text.size() != 1 || !text[0].isPrint()) return false;
  // The list changes from here on: it is made afresh when the form next shows.
  SiteFileList.rescanOnShow = true;
  if (text == "*") {
    FileMask->setText("*");
    FileMask->setFocus();
    FileMask->end(false);
    return true;
  }
  if (text == "/") {
    // A root typed from the top of the file system.
    cancel_ = true;
    ClearList();
    RootDir->setEditText("/");
    RootDir->setFocus();
    RootDir->lineEdit()->end(false);
    return true;
  }
  if (text == ";") return true;  // no drives to list here
  // Type-ahead builds up: "i" then "n" keeps the entries starting with "in", while Backspace lists
  // the whole root again instead of dropping one character.
  typed_ += QStringToAnsi(text);
  KeepEntriesStartingWith(typed_);
  FillList(SiteFileList.entries);
  if (SiteFileList.selected >= 0) SelectEntry(SiteFileList.selected);
  return true;
}

void TOpenForm::DelRenClick(bool rename) {
  const std::string path = SelectedEntryPath();
  if (path.empty()) return;
  bool done = false;
  RunGuarded([&] { done = quorrel::DelRenClick(rename, TDelRenSource::OpenForm, path); });
  // The list is made again only when the delete or rename was carried out.
  if (done) ListClick();
}

void TOpenForm::PaintMask() {
  // The box is white while empty and takes kMaskColour, through ColourFromBgr, while it holds any
  // mask.
  PaintBase(FileMask, QPalette::Base,
            FileMask->text().isEmpty() ? QColor(Qt::white) : ColourFromBgr(kMaskColour));
}

void TOpenForm::PaintCounter(bool green) {
  PaintBase(FileMsg, QPalette::Window,
            green ? ColourFromBgr(kCounterGreen) : palette().color(QPalette::Button));
}

void DelAny(QComboBox* box) {
  const int index = box->currentIndex();
  if (index < 0) return;
  box->removeItem(index);
  // After the current item is removed, the first item left becomes current, or none when the box
  // is empty.
  box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

TOpenForm* CreateOpenForm(QWidget* owner) {
  auto* form = new TOpenForm(owner);
  // Registers this form as the one the commands reach; the destructor undoes these three
  // registrations only while it is still that form.
  SetOpenForm(form);
  // The whole-site download starts from the form's root.
  EntireHook.Set([form] { Entire(QStringToAnsi(form->RootDir->currentText())); });
  // The download-site menu command goes through EntireHook, so it always works from the registered
  // form's root box.
  MainMenu().SetHandler(DownloadSiteCommand, [](const TMenuItem&) { EntireHook(); });
  return form;
}

}  // namespace quorrel
