#pragma once
// "Files excluded from "Unwanted" check...": the names the daily server check
// accepts on the server without a local copy, one a line, and whether the check
// runs at all.
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace quorrel {

class TUwForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUwForm(QWidget* parent = nullptr);

  QPlainTextEdit* UWList;
  QCheckBox* Check;
  QPushButton* OkBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

 private:
  void OkClick();
};

// Options > Show unwanted shows the form over the main window.
void InstallUwForm();

}  // namespace quorrel
