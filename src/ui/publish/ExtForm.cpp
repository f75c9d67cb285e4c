/*
 * Builds the "Select file types" dialog, a column of five check boxes above OK and Cancel, and
 * installs it as the chooser that Optimise calls. Each call of the installed callback makes a
 * fresh form over the active window. Only an accepted form copies its four type ticks into the
 * caller's choice. All is not returned itself: ticking it just ticks the four types.
 */
#include "ui/publish/ExtForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/FormButtons.h"

namespace quorrel {

TExtForm::TExtForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ExtForm");
  setWindowTitle("Select file types");
  auto* layout = new QVBoxLayout(this);
  // Each box uses its caption as its object name and is stacked below the one made before it.
  auto box = [this, layout](const char* caption) {
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(caption);
    layout->addWidget(check);
    return check;
  };
  GIF = box("GIF");
  JPEG = box("JPEG");
  PNG = box("PNG");
  MP3 = box("MP3");
  All = box("All");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = AddButton(buttons, "OK", "OKBtn", this);
  OKBtn->setDefault(true);
  CancelBtn = AddButton(buttons, "Cancel", "CancelBtn", this);
  layout->addLayout(buttons);
  setMinimumWidth(260);

  // All ticks the four types; a type of its own unticks All.
  connect(All, &QCheckBox::clicked, this, [this](bool ticked) {
    // Unticking All leaves the four types as they are.
    if (!ticked) return;
    for (QCheckBox* type : {GIF, JPEG, PNG, MP3}) type->setChecked(true);
  });
  for (QCheckBox* type : {GIF, JPEG, PNG, MP3}) {
    connect(type, &QCheckBox::clicked, this, [this] { All->setChecked(false); });
  }
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TExtChoice TExtForm::Choice() const {
  return {GIF->isChecked(), JPEG->isChecked(), PNG->isChecked(), MP3->isChecked()};
}

// Cancel or Esc returns false and leaves the caller's choice untouched.
void InstallExtForm() {
  SetExtForm([](TExtChoice& choice) {
    TExtForm form(QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted) return false;
    choice = form.Choice();
    return true;
  });
}

}  // namespace quorrel
