#pragma once
// TMenuForm: the confirmation and the results of "Update Menu". The memo MiniMenu
// (silver on navy) shows the block to be copied, then the pages processed; the label
// InfoLab says what OK will do.
#include <QDialog>

#include "commands/UpdateMenu.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorrel {

class TMenuForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMenuForm(QWidget* parent = nullptr);
  // Shows the view modally; true when closed with OK.
  bool ShowView(const TMenuFormView& view);

  QPlainTextEdit* MiniMenu;
  QLabel* InfoLab;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// Start-up: the permanent form, which "Update Menu" shows.
void CreateMenuForm(QWidget* owner);

}  // namespace quorrel
