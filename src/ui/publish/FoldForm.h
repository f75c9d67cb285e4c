#pragma once
// "Compare files in this folder with those in another folder": a button per file
// of the current folder, live where the second folder's copy differs; a click
// shows the two copies in the compare program.
#include <QDialog>
#include <string>
#include <vector>

class QPushButton;

namespace quorrel {

class TFoldForm : public QDialog {
  Q_OBJECT

 public:
  explicit TFoldForm(QWidget* parent = nullptr);

  // Asks for the second folder and lays out the buttons; false when the chooser
  // was cancelled (the buttons stay as they were).
  bool SelBtnClick();

  QPushButton* SelBtn;
  QPushButton* HelpBtn;
  QPushButton* ExitBtn;
  // One per file, captioned with its name, in the order of the folder's names.
  std::vector<QPushButton*> FileButtons;

 private:
  void FileClick(const std::string& name);

  std::string folder_;        // the current folder, ending with "/"
  std::string secondFolder_;  // the folder chosen last, ending with "/"
};

// File > Compare folder shows the form over the main window.
void InstallFoldForm();

}  // namespace quorrel
