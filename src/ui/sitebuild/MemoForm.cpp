/*
 * A modal text box edits one multi-line grid cell. The constructor turns the cell's CR LF line
 * ends into the box's line breaks and adds a final one, so the cursor starts on an empty last
 * line; Text undoes both steps. EditMemo runs the form and copies Text back only when it is
 * accepted. The Extra Info button calls the caller's callback while the box stays open.
 */
#include "ui/sitebuild/MemoForm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "shell/FastStrings.h"

namespace quorrel {

TMemoForm::TMemoForm(const std::string& text, std::function<void()> extraInfo, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("Update contents");
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  // The cell's lines end in CR LF; the box gets one at the end when it lacks it.
  std::string shown = ReplaceAll(text, "\r\n", "\n", true);
  if (shown.empty() || shown.back() != '\n') shown += '\n';
  Memo->setPlainText(AnsiToQString(shown));
  Memo->moveCursor(QTextCursor::End);
  SaveBtn = new QPushButton("&Save", this);
  ExitBtn = new QPushButton("E&xit", this);
  InfoBtn = new QPushButton("Extra &Info", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {SaveBtn, ExitBtn, InfoBtn}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Memo, 1);
  connect(SaveBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(InfoBtn, &QPushButton::clicked, this, [extraInfo] {
    if (extraInfo) extraInfo();
  });
  resize(480, 320);
  move(0, 0);  // the top-left corner, clear of the grid's cell
  Memo->setFocus();
}

std::string TMemoForm::Text() const {
  std::string text = ReplaceAll(QStringToAnsi(Memo->toPlainText()), "\n", "\r\n", true);
  // Only one final CR LF is cut. For example, the cell "a\r\nb" is shown as "a\nb\n" and comes
  // back as "a\r\nb". An edit ending in two line breaks keeps one of them.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  return text;
}

bool EditMemo(std::string& text, std::function<void()> extraInfo, QWidget* parent) {
  TMemoForm form(text, std::move(extraInfo), parent);
  if (form.exec() != QDialog::Accepted) return false;
  text = form.Text();
  return true;
}

}  // namespace quorrel
