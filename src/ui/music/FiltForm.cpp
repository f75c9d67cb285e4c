/*
 * Dialog for filtering tunes: a memo of conditions and a case checkbox. Go hands them to
 * FiltGoClick inside RunCommand and closes the dialog only when that returns true. InstallFiltForm
 * makes the FilterTunes menu item show a new dialog modally.
 */
#include "ui/music/FiltForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "commands/TuneBookCommands.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "shell/Commands.h"
#include "shell/MenuModel.h"

namespace quorrel {

TFiltForm::TFiltForm(QWidget* parent) : QDialog(parent) {
  setObjectName("FiltForm");
  setWindowTitle("Filter tunes");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      "Keep the tunes that contain every line below;\na line starting \"Not \" names a text "
      "they must not contain.",
      this));
  FiltMemo = new QPlainTextEdit(this);
  FiltMemo->setObjectName("FiltMemo");
  layout->addWidget(FiltMemo);
  CS = new QCheckBox("&Case sensitive", this);
  CS->setObjectName("CS");
  layout->addWidget(CS);
  auto* buttons = new QHBoxLayout;
  auto* go = new QPushButton("&Go", this);
  go->setObjectName("GoBtn");
  go->setDefault(true);
  auto* help = new QPushButton("&Help", this);
  help->setObjectName("HelpBtn");
  auto* exit = new QPushButton("E&xit", this);
  exit->setObjectName("ExitBtn");
  buttons->addWidget(go);
  buttons->addWidget(help);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  connect(go, &QPushButton::clicked, this, [this] { GoBtnClick(); });
  connect(help, &QPushButton::clicked, this, [] { ShowHelpContext(FilterTunesHelp); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 300);
}

void TFiltForm::GoBtnClick() {
  std::vector<std::string> conditions;
  // Every line becomes a condition, converted by QStringToAnsi; blank lines are included, and so
  // is the empty line after a final line end.
  for (const QString& line : FiltMemo->toPlainText().split('\n')) {
    conditions.push_back(QStringToAnsi(line));
  }
  const bool caseSensitive = CS->isChecked();
  bool shown = false;
  // shown stays false unless FiltGoClick returns true, and the dialog then stays open with its
  // conditions for another try.
  RunCommand("FiltGo", [&] { shown = FiltGoClick(conditions, caseSensitive); });
  if (shown) accept();
}

void InstallFiltForm() {
  MainMenu().SetHandler("FilterTunes", [](const TMenuItem&) {
    // A fresh form on the stack for each use, parented to the active window and destroyed when the
    // handler returns, so nothing typed is kept between uses.
    TFiltForm form(QApplication::activeWindow());
    form.exec();
  });
}

}  // namespace quorrel
