#pragma once
// The table grid editor's form: the grid of a table's cells, coloured by row kind
// and class, edited in place, with " Save " and "E&xit". Reading and writing the
// table is core's (commands/UpdateTable.h); the form shows and gathers.
#include <QDialog>

#include "commands/UpdateTable.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace quorrel {

class TTabForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTabForm(TTableSession& session, QWidget* parent = nullptr);

  QTableWidget* Grid;
  QLabel* InfoLab;
  QPushButton* SaveBtn;
  QPushButton* HelpBtn;
  QPushButton* ExitBtn;

  bool GridModified() const { return modified_; }
  // " Save " (also Ctrl+S): the grid written into the page.
  void SaveClick();

 protected:
  void reject() override;  // Esc and "E&xit"

 private:
  void FillGrid();
  // The grid written into the page; false when that stopped with a message.
  // stay: the page was validated and the grid read again from it.
  bool WriteGrid(bool& stay);
  void GatherGrid();
  void CellChanged(int row, int column);

  TTableSession& session_;
  bool modified_ = false;
  bool filling_ = false;
};

// Start-up: Web > "Update table" opens this form.
void InstallTabForm();

}  // namespace quorrel
