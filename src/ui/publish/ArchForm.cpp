/*
 * Builds the archive dialog. "Archive now" sets archiveChosen_ and closes it accepted,
 * Auto-archive passes each click to the program's AutoClick, and Exit rejects it. InstallArchForm
 * registers a function that runs the dialog modally over the main window and returns whether
 * "Archive now" closed it.
 */
#include "ui/publish/ArchForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/Help.h"
#include "publish/ArchiveSettings.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "ui/platform/FormButtons.h"

namespace quorrel {

TArchForm::TArchForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ArchForm");
  setWindowTitle("Archive website on server");
  auto* top = new QHBoxLayout;
  DoArchive = AddButton(top, "Archive now", "DoArchive", this);
  // As the default button, "Archive now" is what Enter presses.
  DoArchive->setDefault(true);
  Auto = new QCheckBox("Auto-archive", this);
  Auto->setObjectName("Auto");
  // The box starts from the setting in force.
  Auto->setChecked(AutoArchiveOn());
  top->addWidget(Auto);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  HelpBtn = AddButton(buttons, "&Help", "HelpBtn", this);
  ExitBtn = AddButton(buttons, "E&xit", "ExitBtn", this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // Wide enough for the whole title.
  setMinimumWidth(360);

  connect(DoArchive, &QPushButton::clicked, this, [this] {
    archiveChosen_ = true;
    accept();
  });
  connect(Auto, &QCheckBox::clicked, this, [this](bool ticked) { AutoClick(ticked); });
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(ArchiveHelp); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The box shows what is in force: a refused change puts it back.
void TArchForm::AutoClick(bool ticked) {
  // RunGuarded returns false when the change failed. The box is then set back to the setting
  // actually in force, with its signals blocked while it is reset.
  if (!RunGuarded([ticked] { quorrel::AutoClick(ticked); })) {
    const QSignalBlocker blocker(Auto);
    Auto->setChecked(AutoArchiveOn());
  }
}

void InstallArchForm() {
  SetArchForm([] {
    TArchForm form(dynamic_cast<QWidget*>(MainWindow()));
    form.exec();
    return form.ArchiveChosen();
  });
}

}  // namespace quorrel
