/*
 * One long-lived dialog serves every "Update Menu" view. CreateMenuForm builds it once and
 * registers ShowView as the callback the menu command calls. ShowView sets the caption, the info
 * label, the text and the scroll bars from the view, blocks in exec, then clears the text so the
 * next view starts empty. The form has the owner as its Qt parent, so Qt deletes it with the
 * owner.
 */
#include "ui/sitebuild/MenuForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "ui/platform/FormButtons.h"
#include "ui/shell/HelpViewer.h"

namespace quorrel {

TMenuForm::TMenuForm(QWidget* parent) : QDialog(parent) {
  setObjectName("MenuForm");
  setModal(true);
  SetHelpContext(this, UpdateMenuHelp);
  MiniMenu = new QPlainTextEdit(this);
  MiniMenu->setObjectName("MiniMenu");
  MiniMenu->setReadOnly(true);
  MiniMenu->setLineWrapMode(QPlainTextEdit::NoWrap);
  MiniMenu->setStyleSheet("QPlainTextEdit { color: silver; background-color: navy; }");
  // The style hint lets Qt choose another monospace font when Courier New is missing, so the
  // columns of the text still line up.
  QFont fixed("Courier New");
  fixed.setStyleHint(QFont::Monospace);
  MiniMenu->setFont(fixed);
  InfoLab = new QLabel(this);
  InfoLab->setObjectName("InfoLab");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MiniMenu);
  auto* row = new QHBoxLayout;
  row->addWidget(InfoLab);
  row->addStretch();
  OKBtn = AddButton(row, "&OK", "OKBtn", this);
  CancelBtn = AddButton(row, "Cancel", "CancelBtn", this);
  OKBtn->setDefault(true);
  layout->addLayout(row);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 420);
}

bool TMenuForm::ShowView(const TMenuFormView& view) {
  setWindowTitle(AnsiToQString(view.caption));
  InfoLab->setText(AnsiToQString(view.info));
  MiniMenu->setPlainText(AnsiToQString(view.memo));
  // bothBars turns on both bars. verticalBar alone turns on only the vertical bar. With neither
  // flag, both bars stay off.
  const bool vertical = view.verticalBar || view.bothBars;
  MiniMenu->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  MiniMenu->setHorizontalScrollBarPolicy(view.bothBars ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
  const bool ok = exec() == QDialog::Accepted;
  MiniMenu->clear();
  return ok;
}

void CreateMenuForm(QWidget* owner) {
  auto* form = new TMenuForm(owner);
  SetMenuForm([form](const TMenuFormView& view) { return form->ShowView(view); });
}

}  // namespace quorrel
