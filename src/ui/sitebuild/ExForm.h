#pragma once
// "Extra info": the attributes of one cell of the table grid, typed or chosen from
// the class attributes that colour a cell.
#include <QDialog>
#include <string>

class QComboBox;
class QPushButton;

namespace quorrel {

class TExForm : public QDialog {
  Q_OBJECT

 public:
  TExForm(const std::string& extra, QWidget* parent);

  QComboBox* ExtraBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// The cell's attributes edited; true (extra then holding them) when closed with OK.
bool EditExtra(std::string& extra, QWidget* parent);

}  // namespace quorrel
