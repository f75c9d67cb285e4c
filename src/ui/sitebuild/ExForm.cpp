/*
 * A small modal dialog edits a grid cell's extra text in an editable combo box that lists the grid
 * class attributes. EditExtra builds the dialog on the stack and runs it. On OK it writes the
 * trimmed entry back into the caller's string; on Cancel it leaves that string untouched.
 */
#include "ui/sitebuild/ExForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/UpdateTable.h"
#include "platform/CodePage.h"

namespace quorrel {

TExForm::TExForm(const std::string& extra, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Extra info");
  ExtraBox = new QComboBox(this);
  ExtraBox->setObjectName("ExtraBox");
  ExtraBox->setEditable(true);
  // NoInsert keeps typed text out of the list, so the list only ever holds the class attributes,
  // however often the dialog is used.
  ExtraBox->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& attribute : GridClassAttributes()) {
    ExtraBox->addItem(AnsiToQString(attribute));
  }
  ExtraBox->setEditText(AnsiToQString(extra));
  ExtraBox->setMinimumWidth(360);
  OKBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  OKBtn->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ExtraBox);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool EditExtra(std::string& extra, QWidget* parent) {
  TExForm form(extra, parent);
  if (form.exec() != QDialog::Accepted) return false;
  extra = QStringToAnsi(form.ExtraBox->currentText().trimmed());
  return true;
}

}  // namespace quorrel
