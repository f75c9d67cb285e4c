/*
 * Builds a modal voice chooser with one check box per voice, placed by hand on a plain widget
 * rather than in a layout, and reads back the ids of the ticked boxes. The install step hooks it
 * in so that Cancel yields no answer at all, while OK yields the ticked ids, which may be none.
 */
#include "ui/music/PartsForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>

#include "music/MidiEditor.h"
#include "platform/CodePage.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"
#include "ui/platform/FormButtons.h"

namespace quorrel {

namespace {

constexpr int kBoxPitch = 20;
constexpr int kBoxLeft = 16;

}  // namespace

TPartsForm::TPartsForm(const std::vector<TVoice>& voices, const std::vector<bool>& chosen,
                       QWidget* parent)
    : QDialog(parent) {
  setObjectName("PartsForm");
  setWindowTitle("Select voices to play");
  auto* rows = new QVBoxLayout(this);
  auto* sheet = new QWidget(this);
  int top = 0;
  int width = 0;
  for (size_t i = 0; i < voices.size(); ++i) {
    auto* box = new QCheckBox(AnsiToQString("  " + voices[i].id + "  " + voices[i].name), sheet);
    box->setObjectName(AnsiToQString("Voice" + voices[i].id));
    // A chosen list shorter than the voice list leaves the remaining boxes unticked.
    box->setChecked(i < chosen.size() && chosen[i]);
    box->move(kBoxLeft, top);
    box->adjustSize();
    width = std::max(width, kBoxLeft + box->width());
    top += kBoxPitch;
    // ids_ and boxes_ grow together, so Ticked can pair them by index.
    ids_.push_back(voices[i].id);
    boxes_.push_back(box);
  }
  // With no layout on the sheet, its size is set here: the widest box plus a kBoxLeft margin on
  // each side, and 20 pixels per row plus 4, e.g. 64 for three voices.
  sheet->setMinimumSize(width + kBoxLeft, top + 4);
  rows->addWidget(sheet);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* ok = AddButton(buttons, "OK", "OKBtn", this);
  QPushButton* cancel = AddButton(buttons, "Cancel", "CancelBtn", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  rows->addLayout(buttons);
}

std::vector<std::string> TPartsForm::Ticked() const {
  std::vector<std::string> ticked;
  for (size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i]->isChecked()) ticked.push_back(ids_[i]);
  }
  return ticked;
}

void InstallPartsForm() {
  PartsFormHook.Set([](const std::vector<TVoice>& voices,
                       const std::vector<bool>& chosen) -> std::optional<std::vector<std::string>> {
    TPartsForm form(voices, chosen, dynamic_cast<QWidget*>(MainWindow()));
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Ticked();
  });
}

}  // namespace quorrel
