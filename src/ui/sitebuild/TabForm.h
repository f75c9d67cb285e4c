#pragma once
// The table grid editor's form: the grid of a table's cells, coloured by row kind
// and class, edited in place (a cell of several lines in "Update contents"), with
// its tool bar and pop-up menu. Reading and writing the table and the commands on
// the grid are core's (commands/UpdateTable.h, sitebuild/TableGridOps.h); the form
// shows the grid and gathers what the user does.
#include <QDialog>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/UpdateTable.h"

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace quorrel {

class TTabForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTabForm(TTableSession& session, QWidget* parent = nullptr);

  QTableWidget* Grid;
  QLabel* InfoLab;
  QPushButton* InsAboveBtn;
  QPushButton* InsBelowBtn;
  QPushButton* DelRowBtn;
  QPushButton* TopBtn;
  QPushButton* InsColBtn;  // its context menu: a column right of every column
  QPushButton* DelColBtn;
  QPushButton* SwapBtn;
  QPushButton* LoadCsvBtn;
  QPushButton* SortBtn;
  QPushButton* AllExtraBtn;
  QPushButton* SaveBtn;  // its context menu: the grid exported as CSV
  QPushButton* HelpBtn;
  QPushButton* ExitBtn;
  QMenu* PopupMenu;  // Copy, Paste, Select All, Extra info, Clear all, Image info, Insert image

  bool GridModified() const { return modified_; }
  // " Save " (also Ctrl+S): the grid written into the page.
  void SaveClick();
  // The pop-up menu's and keys' commands, for the grid's current cell.
  void CopyClick();
  void PasteClick();
  void SelectAllClick();
  void ExtraInfoClick();
  void ClearAllClick();
  void ImageInfoItemClick();
  void InsertImageItemClick();
  void LoadCsvClick();
  void ExportCsvClick();  // the " Save " context menu
  void InsertAllColumnsClick();  // the " Ins col " context menu
  void FindClick();              // Ctrl+F
  void FindNextClick();          // F3
  // The pop-up menu asked for at a point of the grid's viewport.
  void PopupAt(const QPoint& point);

 protected:
  void reject() override;  // Esc and "E&xit"
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillGrid();
  void FitColumns();
  void ShowCell(int row, int column);
  // The grid written into the page; false when that stopped with a message.
  // stay: the page was validated and the grid read again from it.
  bool WriteGrid(bool& stay);
  void CellChanged(int row, int column);
  void CellSelected(int row, int column);
  void CellClicked(int row, int column);
  void CellEntered(int row, int column);
  void EditInMemo(int row, int column);
  // A command on the grid's model: run, the grid shown again and marked changed,
  // the current cell kept where it was (or moved to where the body puts it).
  void GridCommand(const char* name, const std::function<void(int& row, int& column)>& body);
  void FindFrom(int row, int column);
  void AddLineEnd(int row, int column);

  TTableSession& session_;
  bool modified_ = false;
  bool filling_ = false;
  bool inMemo_ = false;
  int swapState_ = 0;  // 0 idle, 1 waiting for the first cell, 2 for the second
  int swapRow_ = 0;
  int swapColumn_ = 0;
  std::string findText_;
  std::vector<std::pair<int, int>> widths_;  // (column, width) set after the next fill
};

// Start-up: Web > "Update table" opens this form.
void InstallTabForm();

}  // namespace quorrel
