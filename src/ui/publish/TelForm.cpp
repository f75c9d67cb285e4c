/*
 * A modal dialog that loads the stored mailbox fields, opens a TCP line to the server and keeps a
 * running record of the session in a read-only-looking memo. The line's three callbacks, set in
 * the constructor, lead into LineOpen, DataAvailable and LineClosed. Each change to session_ is
 * followed by ShowMemo, which redraws the whole memo from session_.Memo(). Outgoing commands go
 * through SendCmd, which adds the line end. Keys typed into the memo are sent raw by the event
 * filter. Closing the dialog sends Quit while connected, and destroying it aborts the line.
 */
#include "ui/publish/TelForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/StatusBar.h"
#include "ui/platform/FormButtons.h"

namespace quorrel {

// The fields and buttons are built first so that SetConnectedState(false) can start with Connect
// enabled and List disabled; the line's callbacks, which capture this, are set last.
TTelForm::TTelForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TelForm");
  setWindowTitle("TelNet");
  auto* grid = new QGridLayout;
  Server = AddField(grid, 0, "Email Server", "Server", this);
  Port = AddField(grid, 1, "Port", "Port", this);
  User = AddField(grid, 2, "User name", "User", this);
  Password = AddField(grid, 3, "Password", "Password", this);
  Password->setEchoMode(QLineEdit::Password);

  auto* buttons = new QHBoxLayout;
  ConnectBtn = AddButton(buttons, "&Connect", "ConnectBtn", this);
  ListBtn = AddButton(buttons, "List", "ListBtn", this);
  SaveBtn = AddButton(buttons, "Save", "SaveBtn", this);
  QuitBtn = AddButton(buttons, "&Quit", "QuitBtn", this);
  buttons->addStretch();
  ExitBtn = AddButton(buttons, "E&xit", "ExitBtn", this);
  HelpBtn = AddButton(buttons, "&Help", "HelpBtn", this);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The form filters the memo's events so that eventFilter sees a key press before the memo
  // inserts it.
  Memo->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(Memo, 1);
  resize(640, 480);
  SetConnectedState(false);

  connect(ConnectBtn, &QPushButton::clicked, this, [this] { ConnectClick(); });
  connect(ListBtn, &QPushButton::clicked, this, [this] { ListClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(QuitBtn, &QPushButton::clicked, this, [this] { QuitClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(TelNetHelp); });
  line_.connected = [this] { LineOpen(); };
  line_.received = [this](const std::string& bytes) { DataAvailable(bytes); };
  line_.closed = [this](const std::string& why) { LineClosed(why); };
}

TTelForm::~TTelForm() {
  // The line's callbacks hold this, so the line is aborted as the form goes.
  line_.Abort();
}

bool TTelForm::Connected() const {
  return line_.Connected();
}

// Server and port are trimmed; the user name and password are taken exactly as typed, spaces
// included.
TMailboxFields TTelForm::Fields() const {
  return {QStringToAnsi(Server->text().trimmed()), QStringToAnsi(Port->text().trimmed()),
          QStringToAnsi(User->text()), QStringToAnsi(Password->text())};
}

void TTelForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The fields are read from storage each time the dialog shows and the memo is cleared, so a
  // reopened dialog starts a fresh view of the session.
  const TMailboxFields fields = ReadMailboxFields();
  Server->setText(AnsiToQString(fields.server));
  Port->setText(AnsiToQString(fields.port));
  User->setText(AnsiToQString(fields.user));
  Password->setText(AnsiToQString(fields.password));
  session_.ClearMemo();
  ShowMemo();
  // Connects once the dialog is up, so that it shows while the line opens.
  if (fields.AllFilled()) QTimer::singleShot(0, this, [this] { ConnectClick(); });
}

void TTelForm::SaveClick() {
  const TMailboxFields fields = Fields();
  RunGuarded([&] { SaveMailboxFields(fields); });
}

void TTelForm::ConnectClick() {
  const TMailboxFields fields = Fields();
  // The fields are saved first; if RunGuarded reports a failure, nothing is opened or sent.
  // Connect is disabled at once so a second click cannot open the line again, and
  // SetConnectedState turns it back on from LineOpen or LineClosed.
  if (!RunGuarded([&] { SaveMailboxFields(fields); })) return;
  session_.AddLine("Connecting...");
  ShowMemo();
  ShowStatus("Connecting to " + fields.server);
  ConnectBtn->setEnabled(false);
  line_.Open(QStringToAnsi(Server->text().trimmed()), QStringToAnsi(Port->text().trimmed()));
}

void TTelForm::LineOpen() {
  SetConnectedState(true);
  // The login commands are sent in the order LoginCommands gives them, each as its own line.
  for (const std::string& line : LoginCommands(Fields())) SendCmd(line);
}

void TTelForm::DataAvailable(const std::string& bytes) {
  session_.Received(bytes);
  ShowMemo();
}

// A failed line is the command's failure: the exception handler shows it. The
// server closing the line is no failure.
void TTelForm::LineClosed(const std::string& why) {
  SetConnectedState(false);
  if (why.empty()) return;
  RunGuarded([&] { throw std::runtime_error(why); });
}

void TTelForm::ListClick() {
  // The session records the listing request before its commands go out, so the memo shows it
  // first.
  const std::vector<std::string> commands = session_.List();
  ShowMemo();
  for (const std::string& command : commands) SendCmd(command);
}

void TTelForm::QuitClick() {
  // Order: the quit start is shown, the buttons are reset, Quit is sent only if the line is still
  // up, then the quit end is shown.
  session_.QuitStarted();
  ShowMemo();
  SetConnectedState(false);
  if (line_.Connected()) SendCmd("Quit");
  session_.QuitEnded();
  ShowMemo();
}

void TTelForm::SendCmd(const std::string& line) {
  // For example, "Quit" goes out as "Quit\r\n".
  line_.Send(line + "\r\n");
}

void TTelForm::ShowMemo() {
  Memo->setPlainText(AnsiToQString(session_.Memo()));
  // Scrolling to the maximum keeps the newest text in view after the full redraw.
  Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
}

// Connect is enabled exactly while List is not.
void TTelForm::SetConnectedState(bool connected) {
  ConnectBtn->setEnabled(!connected);
  ListBtn->setEnabled(connected);
}

// Keys typed into the memo go to the server one by one while the line is open;
// what the server answers shows.
bool TTelForm::eventFilter(QObject* watched, QEvent* event) {
  // The key is filtered only while the line is open; otherwise the memo edits as usual.
  if (watched == Memo && event->type() == QEvent::KeyPress && Connected()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The memo records "\r", but the line gets "\r\n".
      session_.Append("\r");
      line_.Send("\r\n");
    } else if (!key->text().isEmpty() && key->text()[0].isPrint()) {
      const std::string typed = QStringToAnsi(key->text());
      session_.Append(typed);
      line_.Send(typed);
    } else {
      return QDialog::eventFilter(watched, event);
    }
    // Returning true keeps the memo from inserting the key itself; what it shows comes only from
    // session_.
    ShowMemo();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TTelForm::done(int result) {
  if (Connected()) {
    // done covers accept and reject alike, so Exit and closing the window both send Quit.
    SendCmd("Quit");
  }
  QDialog::done(result);
}

void InstallTelForm() {
  SetTelForm([] {
    // Each call builds a fresh modal form on the stack; when exec returns, the destructor aborts
    // the line.
    TTelForm form(dynamic_cast<QWidget*>(MainWindow()));
    form.exec();
  });
}

}  // namespace quorrel
