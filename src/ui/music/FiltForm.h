#pragma once
// "Filter tunes" (TFiltForm): the conditions a tune must meet, one a line ("Not "
// before a text the tune must lack), and whether case counts.
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace quorrel {

class TFiltForm : public QDialog {
 public:
  explicit TFiltForm(QWidget* parent = nullptr);

  QPlainTextEdit* FiltMemo;
  QCheckBox* CS;

 private:
  void GoBtnClick();
};

// Gives "Filter tunes" its form.
void InstallFiltForm();

}  // namespace quorrel
