/*
 * A modal dialog that fills an editable box with the names from ReadUnwantedList, one per line,
 * beside a Check box that starts ticked. OK passes the box's lines and the tick through
 * WriteUnwantedList and closes; Cancel closes without writing.
 */
#include "ui/publish/UwForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "publish/UnwantedList.h"
#include "shell/Commands.h"
#include "shell/Hooks.h"
#include "shell/MainWindow.h"
#include "ui/platform/FormButtons.h"

namespace quorrel {

TUwForm::TUwForm(QWidget* parent) : QDialog(parent) {
  setObjectName("UwForm");
  setWindowTitle("Files excluded from \"Unwanted\" check...");
  UWList = new QPlainTextEdit(this);
  UWList->setObjectName("UWList");
  UWList->setLineWrapMode(QPlainTextEdit::NoWrap);
  QString text;
  // Each name gets a trailing "\n", so a non-empty list ends with an empty last line.
  for (const std::string& name : ReadUnwantedList()) text += AnsiToQString(name) + "\n";
  UWList->setPlainText(text);
  Check = new QCheckBox("Check", this);
  Check->setObjectName("Check");
  Check->setChecked(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Check);
  buttons->addStretch();
  OkBtn = AddButton(buttons, "&OK", "OkBtn", this);
  OkBtn->setDefault(true);
  CancelBtn = AddButton(buttons, "Cancel", "CancelBtn", this);
  HelpBtn = AddButton(buttons, "Help", "HelpBtn", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(UWList, 1);
  layout->addLayout(buttons);
  resize(420, 360);

  connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(UnwantedHelp); });
}

void TUwForm::OkClick() {
  std::vector<std::string> lines;
  // Splitting keeps empty pieces. For example, "a\nb\n" gives "a", "b" and "", and the empty piece
  // is passed on too.
  for (const QString& line : UWList->toPlainText().split('\n')) {
    lines.push_back(QStringToAnsi(line));
  }
  const bool check = Check->isChecked();
  RunGuarded([&] { WriteUnwantedList(lines, check); });
  // The dialog closes whatever RunGuarded reports about the write.
  accept();
}

void InstallUwForm() {
  // The hook builds a new modal form over the main window on every call.
  UwFormHook.Set([] {
    TUwForm form(dynamic_cast<QWidget*>(MainWindow()));
    form.exec();
  });
}

}  // namespace quorrel
