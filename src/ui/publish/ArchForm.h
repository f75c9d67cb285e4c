#pragma once
// "Archive website on server": archive the site now, or tick Auto-archive to have
// it archived once a day at logon.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace quorrel {

class TArchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TArchForm(QWidget* parent = nullptr);

  // Whether the dialog closed with "Archive now".
  bool ArchiveChosen() const { return archiveChosen_; }

  QPushButton* DoArchive;
  QCheckBox* Auto;
  QPushButton* HelpBtn;
  QPushButton* ExitBtn;

 private:
  void AutoClick(bool ticked);

  bool archiveChosen_ = false;
};

// Web > Archive shows the dialog over the main window.
void InstallArchForm();

}  // namespace quorrel
