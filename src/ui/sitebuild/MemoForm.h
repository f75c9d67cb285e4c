#pragma once
// "Update contents": one multi-line cell of the table grid edited in a text box.
// "&Save" and "E&xit" both keep the text; "Extra &Info" edits the cell's attributes
// and leaves the box open.
#include <QDialog>
#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace quorrel {

class TMemoForm : public QDialog {
  Q_OBJECT

 public:
  TMemoForm(const std::string& text, std::function<void()> extraInfo, QWidget* parent);

  QPlainTextEdit* Memo;
  QPushButton* SaveBtn;
  QPushButton* ExitBtn;
  QPushButton* InfoBtn;

  // The edited text, its final line end cut again.
  std::string Text() const;
};

// TMemoForm.EditMemo: text edited with a final line end; true when saved (the box
// closed by "&Save" or "E&xit"), text then holding the edit.
bool EditMemo(std::string& text, std::function<void()> extraInfo, QWidget* parent);

}  // namespace quorrel
