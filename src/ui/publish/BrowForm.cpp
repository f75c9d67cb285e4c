/*
 * Implements the preview browser dialog. It has a top panel of address list and buttons that
 * collapses to one pixel and opens when the mouse reaches the window's top edge, a hint strip that
 * shows status tips, and a page view created on the first preview. CreateBrowForm makes the form
 * and keeps it in the file's form pointer, then registers the hooks through which the rest of the
 * program opens, closes, focuses and steers it; the destructor clears those hooks. GoBrowser
 * chooses between another program, the system's default browser and this form, sizes the form and
 * calls ShowAddress, which runs it modally. Each navigation the page asks for goes through
 * BeforeNav to DecideNavigation, and Apply carries out the decision; a move to another address or
 * to the local server is queued, so it starts after the current request returns.
 */
#include "ui/publish/BrowForm.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "commands/Exit.h"
#include "commands/HelpMenuCommands.h"
#include "commands/KeyHooks.h"
#include "commands/LocalPhpServer.h"
#include "commands/PreviewRules.h"
#include "commands/RunByType.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/Commands.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/FileRoutines.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/MyException.h"
#include "shell/MyRich.h"
#include "shell/Saving.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "shell/TextFiles.h"
#include "ui/platform/BrowserControl.h"
#include "ui/platform/BrowserModuleLoader.h"

namespace quorrel {

namespace {

// The collapsed top panel keeps one pixel, and a mouse move into that pixel opens it (see
// eventFilter).
constexpr int kCollapsedHeight = 1;
constexpr int kOpenHeight = 33;
constexpr int kCollapseBelow = 23;      // the open panel's lowest 10 pixels
constexpr int kHintCollapseBelow = 20;  // on the hint strip
constexpr int kHintHeight = 25;
// This is the closed list's width; while dropped, the list widens to the window's content less
// kDroppedListMargin.
constexpr int kClosedListWidth = 193;
constexpr int kDroppedListMargin = 30;
constexpr int kCopiedMessageMs = 2000;
constexpr int kHttpsNoteMs = 1000;
// This is the name of the copy, in the temporary folder, from which a page outside any site is
// shown.
constexpr char kTempCopy[] = "Temp.htm";

// Holds the form CreateBrowForm made last; the destructor clears it only when it is that form.
TBrowForm* form = nullptr;
TSessionScan sessionScan;

// A refusal's message, with its help topic when it has one.
void Tell(const std::string& message, int helpContext, int timeoutMs = 0) {
  // An empty message tells nothing, so a refusal can be silent.
  if (message.empty()) return;
  // With a help topic the message goes to a dialog with Help. Otherwise it goes to ShowMsg, which
  // gets timeoutMs through MessageTimeout, set just before the call.
  if (helpContext != 0) {
    AskOkHelpCancel(message, helpContext);
    return;
  }
  MessageTimeout = timeoutMs;
  ShowMsg(message);
}

QPushButton* Button(const char* caption, const char* tip, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setStatusTip(tip);
  // With NoFocus, a click on a button leaves the focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

void TUrlList::showPopup() {
  // While dropped, the list is as wide as the window's content less the margin, so long addresses
  // show; hidePopup narrows it back.
  if (QWidget* owner = window()) setFixedWidth(owner->contentsRect().width() - kDroppedListMargin);
  QComboBox::showPopup();
}

void TUrlList::hidePopup() {
  QComboBox::hidePopup();
  setFixedWidth(kClosedListWidth);
}

TBrowForm::TBrowForm(QWidget* parent) : QDialog(parent) {
  setObjectName("BrowForm");
  setWindowTitle("Quorrel");
  setProperty("helpContext", PreviewBrowserHelp);
  setMouseTracking(true);

  TopPanel = new QFrame(this);
  TopPanel->setObjectName("TopPanel");
  TopPanel->setMouseTracking(true);
  // The panel starts collapsed.
  TopPanel->setFixedHeight(kCollapsedHeight);
  URLList = new TUrlList(TopPanel);
  URLList->setObjectName("URLList");
  URLList->setEditable(true);
  // The list holds at most 20 entries. NoInsert keeps Enter from adding the typed text; History
  // and FillList decide the entries.
  URLList->setMaxCount(20);
  URLList->setInsertPolicy(QComboBox::NoInsert);
  URLList->setFixedWidth(kClosedListWidth);
  URLList->setStatusTip("The address to show: Enter or a choice from the list goes there");
  // The line edit's keys and focus loss go through eventFilter: Enter navigates, and leaving the
  // edit records the address.
  URLList->lineEdit()->installEventFilter(this);
  // A right click on the list offers its actions (Delete); the line edit itself shows no menu.
  URLList->setContextMenuPolicy(Qt::ActionsContextMenu);
  URLList->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  auto* delUrl = new QAction("&Delete", URLList);
  URLList->addAction(delUrl);
  GoBtn = Button("Go", "Show the address in the list", TopPanel);
  BackBtn = Button("<", "Back to the page before", TopPanel);
  FwdBtn = Button(">", "Forward to the next page", TopPanel);
  RefrBtn = Button("Refresh", "Load the page again", TopPanel);
  ExitBtn = Button("Exit", "Close the browser (Esc)", TopPanel);
  SessBtn = Button("Sess Vars", "The session variables of the site's pages (F10)", TopPanel);
  Scanning = new QLabel(TopPanel);
  Scanning->hide();
  LocURL = new QLabel(TopPanel);
  LocURL->setObjectName("LocURL");
  LocName = new QLabel(TopPanel);
  LocName->setObjectName("LocName");
  auto* top = new QHBoxLayout(TopPanel);
  top->setContentsMargins(4, 2, 4, 2);
  // A phone-sized window is narrower than the panel's controls: they are cut off.
  top->setSizeConstraint(QLayout::SetNoConstraint);
  top->addWidget(URLList);
  for (QWidget* widget : {static_cast<QWidget*>(GoBtn), static_cast<QWidget*>(BackBtn),
                          static_cast<QWidget*>(FwdBtn), static_cast<QWidget*>(RefrBtn),
                          static_cast<QWidget*>(ExitBtn), static_cast<QWidget*>(SessBtn)}) {
    top->addWidget(widget);
  }
  top->addWidget(Scanning);
  top->addWidget(LocURL, 1);
  top->addWidget(LocName, 1);

  LocHint = new QLabel(this);
  LocHint->setObjectName("LocHint");
  LocHint->setFixedHeight(kHintHeight);
  LocHint->setTextFormat(Qt::PlainText);
  LocHint->setAutoFillBackground(true);
  LocHint->setMouseTracking(true);
  // A press on the hint strip copies part of its text (see eventFilter and LocHintClick).
  LocHint->installEventFilter(this);
  // The mouse opens and closes the top panel wherever in the window it is.
  qApp->installEventFilter(this);
  LocHint->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TopPanel);
  layout->addWidget(LocHint);
  // The page view comes here with the first preview.
  pageArea_ = new QWidget(this);
  auto* page = new QVBoxLayout(pageArea_);
  page->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pageArea_, 1);

  // Each button's work runs through RunCommand under its own name; Exit runs directly.
  connect(GoBtn, &QPushButton::clicked, this, [this] { RunCommand("GoBtn", [this] { GoBtnClick(); }); });
  connect(BackBtn, &QPushButton::clicked, this, [this] { RunCommand("BackBtn", [this] { BackBtnClick(); }); });
  connect(FwdBtn, &QPushButton::clicked, this, [this] { RunCommand("FwdBtn", [this] { FwdBtnClick(); }); });
  connect(RefrBtn, &QPushButton::clicked, this, [this] { RunCommand("RefrBtn", [this] { RefrBtnClick(); }); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  connect(SessBtn, &QPushButton::clicked, this, [this] { RunCommand("SessBtn", [this] { SessBtnClick(); }); });
  connect(delUrl, &QAction::triggered, this, [this] { DelURLClick(); });
  connect(URLList, &QComboBox::activated, this,
          [this] { RunCommand("URLListClick", [this] { GoBtnClick(); }); });
}

TBrowForm::~TBrowForm() {
  // Only the registered form undoes the registrations, so destroying any other form leaves them in
  // place.
  if (form != this) return;
  form = nullptr;
  GoBrowserHook.Set(nullptr);
  SetPreviewOpener(nullptr);
  SetBrowserCloser(nullptr);
  MainMenu().SetHandler("Login", nullptr);
}

bool TBrowForm::EnsureBrowser() {
  // The browser control is made once, on first need.
  if (browser_) return true;
  std::string error;
  browser_ = NewBrowserControl(pageArea_, error);
  if (!browser_) {
    ShowErrorAndAbort("The preview browser cannot start:\r" + error);
  }
  pageArea_->layout()->addWidget(browser_->Widget());
  browser_->onNavigate = [this](const std::string& url, bool clicked) {
    bool accepted = false;
    // If BeforeNav does not return, accepted stays false and the navigation is refused.
    RunGuarded([&] { accepted = BeforeNav(url, clicked); });
    return accepted;
  };
  browser_->onTitleChanged = [this] { RunGuarded([this] { TitleChange(); }); };
  browser_->onLoadFinished = [this](bool) {
    TitleChange();
    TryFocus();
    // The page's base element, against which its links to missing files resolve.
    baseHref_.clear();
    // The script's result arrives later through the callback. Until then baseHref_ is empty, and
    // BeforeNav falls back to RunBaseAddress.
    browser_->RunScript("(function(){var b=document.querySelector('base[href]');"
                        "return b?b.getAttribute('href'):'';})()",
                        [this](const std::string& href) { baseHref_ = href; });
  };
  return true;
}

std::vector<std::string>& TBrowForm::History() {
  // The history is read from the settings on first use, once settings exist; before that, the
  // empty list is returned and the load is tried again on the next call.
  if (!historyLoaded_ && SettingsIni) {
    historyLoaded_ = true;
    history_ = LoadComboHistory("URL");
  }
  return history_;
}

void TBrowForm::FillList() {
  // clear() would empty the edit text as well, so the text is kept and put back.
  const QString text = URLList->currentText();
  URLList->clear();
  for (const std::string& entry : History()) URLList->addItem(AnsiToQString(entry));
  URLList->setEditText(text);
}

bool TBrowForm::TopOpen() const {
  // The panel counts as open at any height above the collapsed one.
  return TopPanel->height() > kCollapsedHeight;
}

void TBrowForm::SetTopOpen(bool open) {
  TopPanel->setFixedHeight(open ? kOpenHeight : kCollapsedHeight);
}

void TBrowForm::ShowAddress(const std::string& address, bool internal) {
  EnsureBrowser();
  internal_ = internal;
  AnyExit(History(), address);
  FillList();
  // The address goes into the edit line after the list is refilled, so FormShow reads it from
  // there.
  URLList->setEditText(AnsiToQString(address));
  SessBtn->setEnabled(static_cast<bool>(sessionScan));
  // exec runs the dialog modally; showEvent queues FormShow, which starts the navigation.
  exec();
}

void TBrowForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the window is up, so that messages stand over it.
  QMetaObject::invokeMethod(this, [this] { RunGuarded([this] { FormShow(); }); },
                            Qt::QueuedConnection);
}

void TBrowForm::FormShow() {
  SetTopOpen(false);
  const std::string address = QStringToAnsi(URLList->currentText());
  if (address.empty()) return;
  const std::string extension = UpperCaseLatin1(ExtractFileExt(SplitLocalAddress(address).path));
  // A style sheet or script cannot be shown alone, so the page already shown is reloaded. With no
  // page shown, the call stops with a message.
  if (extension == ".CSS" || extension == ".JS") {
    const std::string shown = browser_->Url();
    if (shown.empty() || shown == "about:blank") ShowErrorAndAbort(NoCurrentPageMessage);
    RefrBtnClick();
    return;
  }
  GoBtnClick();
}

// Local files outside a site go through a temporary copy. ASP or PHP pages, and pages the user
// agrees to run through IIS, go to the local server. Anything else is navigated to directly.
void TBrowForm::GoBtnClick() {
  SetTopOpen(false);
  EnsureBrowser();
  std::string address = GoAddressText(QStringToAnsi(URLList->currentText()));
  TLocalAddress local = SplitLocalAddress(address);
  localPath_ = local.path;
  if (!local.path.empty() || StartsWithNoCase(address, "http:")) {
    // A page outside any site is shown from a copy in the temporary folder.
    if (NotInSite) {
      // An http address with no local path stands for the file being edited: the file is saved
      // first if modified, and its own path is copied.
      if (local.path.empty()) {
        if (CurrentEditor && CurrentEditor->Modified()) SaveClick("NoRun");
        local = SplitLocalAddress(CurrentFileName);
        if (local.path.empty()) return;
      }
      const std::string copy = TempFolder() + kTempCopy;
      if (!CopyFileBytes(local.path, copy)) ShowErrorAndAbort("Could not create file\r" + copy);
      // The suffix that SplitLocalAddress split off is put back after the copy's path.
      NavigateTo(copy + local.suffix);
      return;
    }
  }
  if (!local.path.empty()) {
    bool throughServer = IsAspOrPhpPage(local.path);
    // The answer to the IIS question holds for one page; choosing another page clears it, so each
    // new page can ask once.
    if (local.path != askedPage_) {
      askedPage_.clear();
      refusedIis_ = false;
    }
    // The file is read for a server reference only when UseIIS is ticked, the user has not refused
    // for this page, and the file exists.
    if (!throughServer && MainMenu().Checked("UseIIS") && !refusedIis_ && FileExists(local.path)) {
      const std::string reference = ServerPageReference(ReadTextFile(local.path));
      if (!reference.empty()) {
        // The question is asked once per page, and the answer stays in refusedIis_ for later
        // clicks.
        if (askedPage_ != local.path) {
          askedPage_ = local.path;
          refusedIis_ = !AskYesNo("Page references " + reference + "\rRun it through IIS?");
        }
        throughServer = !refusedIis_;
      }
    }
    // A server page goes through Apply as a ToServer decision once a check with the loopback
    // address shows it lies below the server root. An empty result from ServerAddressOf means it
    // does not, and the address is navigated to as it stands.
    if (throughServer && !LocalServerRoot.empty()) {
      const std::string server =
          ServerAddressOf("http://127.0.0.1/", AddBackslash(LocalServerRoot), local);
      if (!server.empty()) {
        TNavDecision toServer;
        toServer.action = TNavAction::ToServer;
        toServer.address = local.path + local.suffix;
        Apply(toServer);
        return;
      }
    }
  }
  NavigateTo(address);
}

void TBrowForm::NavigateTo(const std::string& address) {
  browser_->Navigate(ViewUrl(address));
}

bool TBrowForm::BeforeNav(const std::string& url, bool clicked) {
  TNavRequest request;
  request.address = url;
  // Shift counts only for a clicked link; a navigation not started by a click never carries it.
  request.shiftLeft = clicked && (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  request.currentPage = shownPage_;
  // A page run from the editor may have named its base there.
  request.baseHref = baseHref_.empty() ? RunBaseAddress : baseHref_;
  return Apply(DecideNavigation(request));
}

// Carries a decision out; true when the navigation asked for goes on.
bool TBrowForm::Apply(const TNavDecision& decision) {
  // Navigate lets the browser go on. Every other action cancels the request; where a new address
  // follows, it is queued so that it starts after this request's handler returns.
  switch (decision.action) {
    case TNavAction::Navigate:
      return true;
    case TNavAction::Cancel:
      Tell(decision.message, decision.helpContext, decision.timeoutMs);
      return false;
    case TNavAction::OpenOutside:
      ShellOpen(decision.address);
      Tell(decision.message, decision.helpContext, decision.timeoutMs);
      return false;
    case TNavAction::Renavigate:
      QMetaObject::invokeMethod(
          this, [this, url = decision.address] { browser_->Navigate(url); }, Qt::QueuedConnection);
      return false;
    case TNavAction::ToServer: {
      const TLocalAddress local = SplitLocalAddress(decision.address);
      const std::string root = AddBackslash(LocalServerRoot);
      // The loopback root is checked first, so the message can name the root before
      // LocalServerAddressOrAbort is called.
      if (ServerAddressOf("http://127.0.0.1/", root, local).empty()) {
        Tell(local.path + "\ris not below the IIS Scripts root\r" + root, IisScriptsRootHelp);
        return false;
      }
      const std::string server = ServerAddressOf(LocalServerAddressOrAbort(), root, local);
      QMetaObject::invokeMethod(
          this, [this, server] { browser_->Navigate(server); }, Qt::QueuedConnection);
      return false;
    }
  }
  return false;
}

void TBrowForm::TitleChange() {
  if (!browser_) return;
  const std::string url = browser_->Url();
  // A page on the loopback address over https gets a one-second note.
  if (StartsWithNoCase(url, "https://127.0.0.1")) {
    MessageTimeout = kHttpsNoteMs;
    ShowMsg(url + "\rhttps bug!");
  }
  const QUrl view = QUrl::fromEncoded(QByteArray::fromStdString(url));
  // shownPage_ holds the file of a local page and is empty otherwise; BeforeNav passes it on as
  // the current page.
  if (view.isLocalFile()) {
    shownPage_ = QStringToAnsi(view.toLocalFile());
  } else if (view.hasFragment() && !localPath_.empty() && view.scheme() == "about") {
    // An anchor of a page shown from a string belongs to the page's own file.
    browser_->Navigate(ViewUrl(localPath_ + "#" + QStringToAnsi(view.fragment())));
    return;
  } else {
    shownPage_.clear();
  }
  const std::string title = browser_->Title();
  const QString address = view.toDisplayString();
  // A local page shows its folder and file name. Any other page shows its scheme and host, then
  // its file name, or the whole address when it has no file name.
  LocURL->setText(view.isLocalFile() ? AnsiToQString(ExtractFilePath(shownPage_))
                                     : view.adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                                     QUrl::RemoveFragment)
                                           .toDisplayString());
  LocName->setText(view.fileName().isEmpty() ? address : view.fileName());
  LocURL->setStatusTip(address);
  LocName->setStatusTip(address);
  setWindowTitle(title.empty() ? QString("Quorrel") : QString::fromStdString(title));
}

void TBrowForm::BackBtnClick() {
  // A step with nowhere to go plays the buzzer.
  if (!browser_ || !browser_->GoBack()) PlayWaveResource("Buzzer");
  TryFocus();
}

void TBrowForm::FwdBtnClick() {
  if (!browser_ || !browser_->GoForward()) PlayWaveResource("Buzzer");
  TryFocus();
}

void TBrowForm::RefrBtnClick() {
  SetTopOpen(false);
  if (browser_) browser_->Refresh();
  TryFocus();
}

void TBrowForm::ExitBtnClick() {
  SetTopOpen(false);
  if (browser_) browser_->Stop();
  QDialog::reject();
}

// Esc and closing the window both go through ExitBtnClick, so the page stops loading and the panel
// collapses.
void TBrowForm::reject() {
  ExitBtnClick();
}

void TBrowForm::SessBtnClick() {
  if (!sessionScan) return;
  SetTopOpen(false);
  const std::string extension = UpperCaseLatin1(ExtractFileExt(CurrentFileName));
  Scanning->show();
  // The scan runs in this thread. Its progress callback shows each text and lets pending events
  // through, except user input, so the window repaints.
  const std::string page = sessionScan(CurrentFolder, extension, [this](const std::string& text) {
    Scanning->setText(AnsiToQString(text));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  Scanning->hide();
  // An empty page means the scan found nothing to show.
  if (page.empty()) return;
  EnsureBrowser();
  TNavDecision toServer;
  toServer.action = TNavAction::ToServer;
  toServer.address = page;
  Apply(toServer);
}

void TBrowForm::TryFocus() {
  if (!browser_) return;
  browser_->Widget()->setFocus();
  // Focuses the widget, then the page's body when the page has one.
  browser_->RunScript("if (document.body) document.body.focus();", {});
}

void TBrowForm::URLListExit() {
  AnyExit(History(), QStringToAnsi(URLList->currentText()));
  FillList();
}

void TBrowForm::DelURLClick() {
  const int index = URLList->currentIndex();
  if (index < 0) return;
  const std::string entry = QStringToAnsi(URLList->itemText(index));
  std::vector<std::string>& history = History();
  // Every copy of the entry leaves the history. The list then selects its first item, or none when
  // it is empty.
  std::erase(history, entry);
  URLList->removeItem(index);
  URLList->setCurrentIndex(URLList->count() > 0 ? 0 : -1);
}

void TBrowForm::LocHintClick() {
  const std::string text = QStringToAnsi(LocHint->text());
  // The copied text runs up to the first space, or is the whole text when it has no space.
  const std::string copied = text.substr(0, text.find(' '));
  Desktop().SetClipboardText(copied);
  MessageTimeout = kCopiedMessageMs;
  ShowMsg(copied + "\rcopied to clipboard");
}

bool TBrowForm::event(QEvent* event) {
  // Status tips of the dialog's controls come here and show on the hint strip, which hides when
  // the tip is empty.
  if (event->type() == QEvent::StatusTip) {
    // The hint of the control under the mouse, shown as written.
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    LocHint->setText(tip);
    LocHint->setVisible(!tip.isEmpty());
    return true;
  }
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // F10 with no modifier is taken at ShortcutOverride so that no shortcut claims it, and it
    // clicks Sess Vars at KeyPress when that button is enabled.
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
      if (event->type() == QEvent::KeyPress && SessBtn->isEnabled()) SessBtn->click();
      event->accept();
      return true;
    }
  }
  return QDialog::event(event);
}

bool TBrowForm::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the whole application, so it sees moves over every widget; only moves over
  // this window count.
  if (event->type() == QEvent::MouseMove && watched->isWidgetType() &&
      (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
    // Whatever the mouse is over (the page view takes most moves), its height in
    // the window decides.
    const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
    const int y = mapFromGlobal(global).y();
    // When closed, a move in the top pixel (y 0) opens the panel. When open, a move at y 24 to 32,
    // the panel's lowest part, closes it. So does a move more than 20 pixels into the visible hint
    // strip: with the strip at 33 and 25 high, that is y 54 to 57.
    if (!TopOpen()) {
      if (y >= 0 && y < kCollapsedHeight) SetTopOpen(true);
    } else if (y > kCollapseBelow && y < kOpenHeight) {
      SetTopOpen(false);
    } else if (LocHint->isVisible() && y - LocHint->y() > kHintCollapseBelow &&
               y < LocHint->y() + LocHint->height()) {
      SetTopOpen(false);
    }
    // Moves are never consumed, so the widget under the mouse still gets them.
    return false;
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      isAncestorOf(static_cast<QWidget*>(watched))) {
    // Before the page view, which would keep these keys for itself.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Escape) {
      ExitBtnClick();
      return true;
    }
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_F10) {
      if (SessBtn->isEnabled()) SessBtn->click();
      return true;
    }
  }
  if (watched == LocHint && event->type() == QEvent::MouseButtonPress) {
    RunGuarded([this] { LocHintClick(); });
    return true;
  } else if (watched == URLList->lineEdit()) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Enter in the address edit navigates and is consumed, so the combo box does not act on it
      // as well.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        RunCommand("URLListKeyDown", [this] { GoBtnClick(); });
        return true;
      }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      // Focus leaving the edit, other than to its own dropped list, records the typed address in
      // the history.
      URLListExit();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SetSessionScan(TSessionScan scan) {
  sessionScan = std::move(scan);
}

TBrowForm* BrowForm() {
  return form;
}

void GoBrowser(const std::string& address, bool internal) {
  const TBrowserPlan plan = PlanBrowser();
  // The other program gets the address as its argument; a start that fails stops with a message.
  if (plan.choice == TBrowserChoice::OtherProgram) {
    const TStartResult started = StartProgram(NativePath(OtherBrowserPath), {address});
    if (started.outcome != TStartOutcome::Started) {
      ShowErrorAndAbort("Could not start the browser\r" + OtherBrowserPath);
    }
    return;
  }
  // The default browser is also used when no form exists.
  if (plan.choice == TBrowserChoice::Default || !form) {
    ShellOpen(address);
    return;
  }
  QWidget* main = form->parentWidget() ? form->parentWidget()->window() : nullptr;
  // A set client size gives a framed window of that size, centred on the main window's screen.
  // Otherwise the form takes the main window's geometry, and goes frameless and maximised when the
  // main window is maximised.
  if (plan.clientWidth > 0) {
    form->setWindowFlag(Qt::FramelessWindowHint, false);
    form->setWindowState(Qt::WindowNoState);
    form->resize(plan.clientWidth, plan.clientHeight);
    if (QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen()) {
      QRect area(QPoint(0, 0), QSize(plan.clientWidth, plan.clientHeight));
      area.moveCenter(screen->availableGeometry().center());
      form->move(area.topLeft());
    }
  } else if (main) {
    const bool maximised = main->isMaximized();
    form->setWindowFlag(Qt::FramelessWindowHint, maximised);
    form->setGeometry(main->geometry());
    form->setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
  }
  form->ShowAddress(address, internal);
}

TBrowForm* CreateBrowForm(QWidget* owner) {
  // Each call makes a new form and points the hooks at it. The hooks read form only when called,
  // so they follow it and do nothing once it is gone.
  form = new TBrowForm(owner);
  GoBrowserHook.Set(GoBrowser);
  SetPreviewOpener([](const std::string& target) {
    GoBrowser(target, true);
    return true;
  });
  SetBrowserCloser([] {
    if (form && form->isVisible()) form->ExitBtnClick();
  });
  TActivationWindows windows = ActivationWindows();
  windows.browserActive = [] { return form && form->isVisible() && form->isActiveWindow(); };
  windows.focusBrowser = [] {
    if (form) form->TryFocus();
  };
  SetActivationWindows(std::move(windows));
  KeyHooks().browserActive = [] { return form && form->isVisible() && form->isActiveWindow(); };
  KeyHooks().browserBack = [] {
    if (form) form->BackBtnClick();
  };
  KeyHooks().browserForward = [] {
    if (form) form->FwdBtnClick();
  };
  // With no form, the URL history is empty.
  ExitHistories().url = [] { return form ? form->History() : std::vector<std::string>{}; };
  MainMenu().SetHandler("Login", [](const TMenuItem&) { LoginClick(); });
  return form;
}

}  // namespace quorrel
