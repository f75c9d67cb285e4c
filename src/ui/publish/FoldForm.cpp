/*
 * Lays out the folder-compare dialog: three fixed buttons along the top and, once a second folder
 * is chosen, one absolutely placed button per file at the position FolderCompareButtons gives.
 * Each new choice of folder deletes the previous file buttons, rebuilds them and resizes the
 * window down to the lowest button. A file button passes both folders and its name to
 * CompareFolderFile, which runs under RunGuarded. The install hook runs the chooser before the
 * dialog shows, so the form appears only after a folder was picked.
 */
#include "ui/publish/FoldForm.h"

#include <QPushButton>
#include <algorithm>

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/UserDialogs.h"
#include "publish/FolderCompare.h"
#include "shell/Commands.h"
#include "shell/DBoxUnit.h"
#include "shell/Hooks.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

// Shared by the top buttons and the file buttons; the form's height is worked out from it.
constexpr int kButtonHeight = 25;
constexpr int kMargin = 12;
// Wide enough for a full row of file buttons.
constexpr int kFormWidth = FoldButtonLeft + 9 * FoldButtonStep + kMargin;

QPushButton* TopButton(const char* caption, const char* name, int left, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  button->setGeometry(left, kMargin, 75, kButtonHeight);
  return button;
}

}  // namespace

// folder_ is read from CurrentFolder once, so a later change of CurrentFolder does not reach a
// form that is already open.
TFoldForm::TFoldForm(QWidget* parent) : QDialog(parent), folder_(AddBackslash(CurrentFolder)) {
  setObjectName("FoldForm");
  setWindowTitle("Compare files in this folder with those in another folder");
  SelBtn = TopButton("&Select", "SelBtn", kMargin, this);
  HelpBtn = TopButton("&Help", "HelpBtn", kMargin + 85, this);
  ExitBtn = TopButton("E&xit", "ExitBtn", kMargin + 170, this);
  resize(kFormWidth, FoldButtonTop + kButtonHeight + kMargin);
  connect(SelBtn, &QPushButton::clicked, this, [this] { SelBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(FolderCompareHelp); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFoldForm::SelBtnClick() {
  std::string chosen;
  // The chooser opens on the folder chosen last, or on the current folder the first time.
  const std::string start = secondFolder_.empty() ? folder_ : secondFolder_;
  if (!UserDialogs().SelectFolder("Compare with the files of folder", start, chosen)) {
    return false;
  }
  secondFolder_ = AddBackslash(chosen);
  // The old file buttons are deleted before the new layout, and the vector is emptied so that it
  // only ever holds the live buttons.
  for (QPushButton* button : FileButtons) delete button;
  FileButtons.clear();
  // bottom starts at the row of top buttons so that a comparison with no files still keeps them in
  // view; a file button at top 100 gives bottom 125 and a form height of 137.
  int bottom = FoldButtonTop + kButtonHeight;
  for (const TFoldButton& file : FolderCompareButtons(folder_, secondFolder_)) {
    auto* button = new QPushButton(AnsiToQString(file.name), this);
    button->setObjectName("FileBtn");
    button->setAutoDefault(false);
    button->setGeometry(file.left, file.top, FoldButtonWidth, kButtonHeight);
    button->setToolTip(AnsiToQString(file.name));
    button->setEnabled(file.enabled);
    button->show();
    // The name is captured by value because file lives only for one pass of the loop.
    connect(button, &QPushButton::clicked, this, [this, name = file.name] { FileClick(name); });
    FileButtons.push_back(button);
    bottom = std::max(bottom, file.top + kButtonHeight);
  }
  resize(kFormWidth, bottom + kMargin);
  return true;
}

void TFoldForm::FileClick(const std::string& name) {
  RunGuarded([&] { CompareFolderFile(folder_, secondFolder_, name); });
}

void InstallFoldForm() {
  FoldFormHook.Set([] {
    TFoldForm form(dynamic_cast<QWidget*>(MainWindow()));
    // The form opens on its folder chooser; cancelling it ends the command.
    if (!form.SelBtnClick()) return;
    form.exec();
  });
}

}  // namespace quorrel
