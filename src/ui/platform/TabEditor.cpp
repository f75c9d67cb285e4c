/*
 * Gives each tab an editor that starts on a plain-text control and moves once to a rich one when
 * formatted text or RTF is asked for. Adopt wires whichever control is current to this widget's
 * change, double-click and context-menu handling. MoveToRichWidget copies the old control's text
 * and state into a new TRichEdit, then retires the old widget. The colour and highlight setters
 * also pass their values to the TMyRich base, which is where a later move reads them from.
 */
#include "ui/platform/TabEditor.h"

#include <QAbstractScrollArea>
#include <QVBoxLayout>

#include "ui/platform/PlainEdit.h"
#include "ui/platform/RichEdit.h"

namespace quorrel {

TTabEditor::TTabEditor(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Adopt(new TPlainEdit(this));
}

void TTabEditor::Adopt(TTextControl* control) {
  control_ = control;
  QAbstractScrollArea* widget = control->Area();
  layout()->addWidget(widget);
  setFocusProxy(widget);
  control->SetOnChange([this] { Changed(); });
  control->SetOnDoubleClick([this] {
    if (onDoubleClick_) onDoubleClick_();
  });
  // The pop-up menu is the tab editor's to offer.
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  // Passes the control widget's menu request on as this widget's own signal.
  connect(widget, &QWidget::customContextMenuRequested, this,
          &QWidget::customContextMenuRequested);
}

void TTabEditor::SetOnDoubleClick(std::function<void()> handler) {
  onDoubleClick_ = std::move(handler);
}

void TTabEditor::SetPlainText(bool plain) {
  // Only a switch to formatted text moves the document; plain text stays on whichever control
  // holds it.
  if (!plain && !onRich_) MoveToRichWidget();
  control_->SetPlainText(plain);
}

void TTabEditor::SetRtfSource(const std::string& rtf) {
  if (!onRich_) MoveToRichWidget();
  control_->SetRtfSource(rtf);
}

void TTabEditor::MoveToRichWidget() {
  TTextControl* old = control_;
  QAbstractScrollArea* oldWidget = old->Area();
  auto* rich = new TRichEdit(this);
  rich->SetEditorFont(old->EditorFontName(), old->EditorFontSize(), old->EditorFontBold());
  rich->SetZoom(old->Zoom());
  rich->SetWordWrap(old->WordWrap());
  rich->SetOverwrite(old->Overwrite());
  rich->SetEditorColour(EditorColour());
  rich->SetTextColour(TextColour());
  rich->SetRedraw(old->Redraw());
  rich->SetPlainText(old->PlainText());
  // Text, selection and colour runs come over only when there is text. The selection is read from
  // the old control and applied after the new text is in place.
  if (old->TextLength() > 0) {
    const size_t start = old->SelStart(), length = old->SelLength();
    rich->SetText(old->GetText());
    rich->Select(start, length);
    rich->SetColourRuns(old->ColourRuns());
  }
  // The modified flag is copied after the text, since TTextControl::SetText marks the document
  // unmodified.
  rich->SetModified(old->Modified());
  if (Highlight().length > 0) rich->ShowHighlight(Highlight());
  const bool focused = oldWidget->hasFocus();
  // The old widget may be the one whose event runs this: it goes once that is over.
  old->SetOnChange(nullptr);
  old->SetOnDoubleClick(nullptr);
  // Drops the menu-request forwarding, so the old widget no longer reaches this editor while it
  // waits for deletion.
  disconnect(oldWidget, nullptr, this, nullptr);
  layout()->removeWidget(oldWidget);
  oldWidget->hide();
  oldWidget->deleteLater();
  onRich_ = true;
  Adopt(rich);
  if (focused) rich->setFocus(Qt::OtherFocusReason);
}

void TTabEditor::SetEditorColour(int colour) {
  TMyRich::SetEditorColour(colour);
  control_->SetEditorColour(colour);
}

void TTabEditor::SetTextColour(int colour) {
  TMyRich::SetTextColour(colour);
  control_->SetTextColour(colour);
}

void TTabEditor::ShowHighlight(const TColourRun& run) {
  TMyRich::ShowHighlight(run);
  control_->ShowHighlight(run);
}

void TTabEditor::ClearHighlight() {
  TMyRich::ClearHighlight();
  control_->ClearHighlight();
}

TTextControl* TextControlOf(TMyRich* editor) {
  if (auto* tab = dynamic_cast<TTabEditor*>(editor)) return &tab->Control();
  return dynamic_cast<TTextControl*>(editor);
}

}  // namespace quorrel
