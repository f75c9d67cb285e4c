/*
 * Edits the FTP details of one server set (address, user-name, password, website and web root),
 * with radio buttons to switch among ServerSetCount sets. On construction the form checks the
 * current set's button and fills the fields from that set. Switching sets, Delete and OK each pass
 * the fields to core under RunGuarded and take back what it leaves. Delete and OK reject the
 * dialog when their guarded call does not finish. InstallServerDetailsForm registers the dialog
 * with core as a function that is true only when the user accepts it.
 */
#include "ui/publish/SDetForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "publish/SiteDetails.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "ui/platform/FormButtons.h"

namespace quorrel {

// CurrentServerSetNumber must lie in 1..ServerSetCount, since one less than it indexes SetButtons.
TSDetForm::TSDetForm(QWidget* parent) : QDialog(parent) {
  setObjectName("SDetForm");
  setWindowTitle(AnsiToQString(ServerDetailsCaption()));

  InfoLab = new QLabel(
      "To access files on the web server you need to give the following information.  This "
      "information is stored in a file called Data.FTP on your local drive, and needs to be in "
      "the top-level directory of the website on that drive.",
      this);
  InfoLab->setObjectName("InfoLab");
  InfoLab->setWordWrap(true);

  auto* grid = new QGridLayout;
  FtpAddr = AddField(grid, 0, "FTP address", "FtpAddr", this);
  UserName = AddField(grid, 1, "User-name", "UserName", this);
  Password = AddField(grid, 2, "Password", "Password", this);
  WebSite = AddField(grid, 3, "Website", "WebSite", this);
  WebRoot = AddField(grid, 4, "Web root", "WebRoot", this);
  BrowseBtn = new QPushButton("Browse", this);
  BrowseBtn->setObjectName("BrowseBtn");
  BrowseBtn->setAutoDefault(false);
  grid->addWidget(BrowseBtn, 4, 2);
  Password->setEchoMode(QLineEdit::Password);
  Password->installEventFilter(this);

  // The set buttons stand one above the other, 24 pixels apart.
  SetGroup = new QGroupBox(" Set ", this);
  SetGroup->setObjectName("SetGroup");
  setGroup_ = new QButtonGroup(this);
  // Button ids run from 1 to ServerSetCount, so an id is a set number. The third button (i = 2)
  // sits at y = 22 + 48 = 70.
  for (int i = 0; i < ServerSetCount; ++i) {
    auto* button = new QRadioButton(QString::number(i + 1), SetGroup);
    button->setObjectName(QString("Set%1").arg(i + 1));
    button->setGeometry(12, 22 + 24 * i, 40, 20);
    setGroup_->addButton(button, i + 1);
    SetButtons[static_cast<size_t>(i)] = button;
  }
  // The height leaves room below the last button. With four sets it is 30 + 96 = 126 pixels.
  SetGroup->setFixedSize(64, 30 + 24 * ServerSetCount);
  set_ = CurrentServerSetNumber();
  SetButtons[static_cast<size_t>(set_ - 1)]->setChecked(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkBtn = AddButton(buttons, "&OK", "OkBtn", this);
  OkBtn->setDefault(true);
  CancelBtn = AddButton(buttons, "Cancel", "CancelBtn", this);
  DeleteBtn = AddButton(buttons, "Delete", "DeleteBtn", this);
  HelpBtn = AddButton(buttons, "&Help", "HelpBtn", this);
  HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

  auto* fields = new QVBoxLayout;
  fields->addWidget(InfoLab);
  fields->addLayout(grid);
  fields->addStretch();
  auto* body = new QHBoxLayout;
  body->addLayout(fields, 1);
  body->addWidget(SetGroup);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(buttons);
  resize(560, 330);

  ShowFields(CurrentServerFields());

  connect(setGroup_, &QButtonGroup::idClicked, this, [this](int n) { SetClick(n); });
  connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(ServerDetailsHelp); });
}

// Reads the five fields in the order TServerFields takes them. ShowFields does the reverse.
TServerFields TSDetForm::Fields() const {
  return {QStringToAnsi(FtpAddr->text()), QStringToAnsi(UserName->text()),
          QStringToAnsi(Password->text()), QStringToAnsi(WebSite->text()),
          QStringToAnsi(WebRoot->text())};
}

void TSDetForm::ShowFields(const TServerFields& fields) {
  FtpAddr->setText(AnsiToQString(fields.ftpAddress));
  UserName->setText(AnsiToQString(fields.user));
  Password->setText(AnsiToQString(fields.password));
  WebSite->setText(AnsiToQString(fields.website));
  WebRoot->setText(AnsiToQString(fields.webRoot));
}

// The password shows in plain text while the user is in its field.
bool TSDetForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Password && event->type() == QEvent::FocusIn) {
    Password->setEchoMode(QLineEdit::Normal);
  }
  return QDialog::eventFilter(watched, event);
}

// OK and Cancel call this to mask the password again. Focus leaving the field does not mask it.
void TSDetForm::MaskPassword() {
  Password->setEchoMode(QLineEdit::Password);
}

// Clicking the set already in force does nothing. Otherwise core gets the target set, the current
// set and the fields typed so far, and the fields are shown again as the call left them. chosen
// starts at set_, so the form stays on its set if the guarded call does not finish.
void TSDetForm::SetClick(int n) {
  if (n == set_) return;
  TServerFields fields = Fields();
  int chosen = set_;
  RunGuarded([&] { chosen = ChooseServerSet(n, set_, fields); });
  set_ = chosen;
  ShowFields(fields);
  // The group has already checked button n. This line moves the check back to the set actually in
  // force, for example when chosen came back as the old set.
  SetButtons[static_cast<size_t>(set_ - 1)]->setChecked(true);
}

// BrowseWebRoot may replace the path it is given. The field changes only when it returns true.
void TSDetForm::BrowseClick() {
  std::string webRoot = QStringToAnsi(WebRoot->text());
  if (BrowseWebRoot(webRoot)) WebRoot->setText(AnsiToQString(webRoot));
}

// There are three outcomes. If the guarded call does not finish, the dialog closes. If nothing is
// removed, the dialog stays open. If the details are removed, the fields are emptied and the
// dialog closes as rejected.
void TSDetForm::DeleteClick() {
  bool removed = false;
  if (!RunGuarded([&] { removed = RemoveServerDetails(); })) {
    reject();
    return;
  }
  if (!removed) return;
  ShowFields({});
  reject();
}

// Core may rewrite the web root it is given, and the field shows that value whatever the outcome.
// The dialog is accepted only on a save, rejected when the call does not finish, and otherwise
// stays open.
void TSDetForm::OkClick() {
  MaskPassword();
  TServerFields fields = Fields();
  bool saved = false;
  const bool finished = RunGuarded([&] { saved = AcceptServerDetails(fields, set_); });
  WebRoot->setText(AnsiToQString(fields.webRoot));
  if (!finished) {  // the command ended
    reject();
  } else if (saved) {
    accept();
  }
}

void TSDetForm::CancelClick() {
  MaskPassword();
  reject();
}

int ShowServerDetailsDialog(QWidget* parent) {
  TSDetForm form(parent);
  return form.exec();
}

// If MainWindow is not a QWidget, the cast gives null and the dialog has no parent.
void InstallServerDetailsForm() {
  SetServerDetailsForm([] {
    return ShowServerDetailsDialog(dynamic_cast<QWidget*>(MainWindow())) == QDialog::Accepted;
  });
}

}  // namespace quorrel
