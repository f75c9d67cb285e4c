#pragma once
// The buttons of a form's button row.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorrel {

// A named button at the end of the row. Return never presses it for having the
// focus: Return belongs to the form's default button.
inline QPushButton* AddButton(QHBoxLayout* row, const char* caption, const char* name,
                              QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

// A named edit field with its caption on a row of a form's grid.
inline QLineEdit* AddField(QGridLayout* grid, int row, const char* caption, const char* name,
                           QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

}  // namespace quorrel
