#pragma once
// The editor control of a tab. A document without formats sits on the plain-text
// widget (TPlainEdit), whose layout is lazy; formatted text needs the rich one
// (TRichEdit), and the document moves there, text, selection, modified flag and
// settings with it, when it turns formatted or RTF comes in. It never moves back:
// a document shown once as RTF keeps the widget that can show it again.
// Core sees one TMyRich throughout, whichever widget shows the document.
#include <QWidget>
#include <functional>

#include "ui/platform/TextControl.h"

namespace quorrel {

class TTabEditor : public QWidget, public TMyRich {
  Q_OBJECT

 public:
  explicit TTabEditor(QWidget* parent = nullptr);

  // The control that shows the document now, and its widget.
  TTextControl& Control() const { return *control_; }
  QAbstractScrollArea* ControlWidget() const { return control_->Area(); }
  // Runs after a double click has selected the word under the mouse.
  void SetOnDoubleClick(std::function<void()> handler);

  std::string GetText() const override { return control_->GetText(); }
  void SetText(const std::string& text) override { control_->SetText(text); }
  size_t TextLength() const override { return control_->TextLength(); }
  std::string TextRange(size_t start, size_t length) const override {
    return control_->TextRange(start, length);
  }

  size_t SelStart() const override { return control_->SelStart(); }
  size_t SelLength() const override { return control_->SelLength(); }
  void Select(size_t start, size_t length) override { control_->Select(start, length); }
  std::string SelText() const override { return control_->SelText(); }
  void SetSelText(const std::string& text) override { control_->SetSelText(text); }
  void ReplaceKeepingFormats(size_t start, const std::string& text) override {
    control_->ReplaceKeepingFormats(start, text);
  }
  void ReplaceRanges(const std::vector<TReplacement>& replacements) override {
    control_->ReplaceRanges(replacements);
  }
  void CopySelection() override { control_->CopySelection(); }
  void CutSelection() override { control_->CutSelection(); }

  size_t LineCount() const override { return control_->LineCount(); }
  size_t LineFromChar(size_t pos) const override { return control_->LineFromChar(pos); }
  size_t LineIndex(size_t line) const override { return control_->LineIndex(line); }
  size_t LineLength(size_t line) const override { return control_->LineLength(line); }

  size_t FirstVisibleLine() const override { return control_->FirstVisibleLine(); }
  size_t VisibleLineCount() const override { return control_->VisibleLineCount(); }
  void ScrollLines(long lines) override { control_->ScrollLines(lines); }
  void ScrollCaret() override { control_->ScrollCaret(); }
  void ScrollToBottom() override { control_->ScrollToBottom(); }
  size_t FirstVisiblePos() const override { return control_->FirstVisiblePos(); }
  size_t BottomLeftPos() const override { return control_->BottomLeftPos(); }
  size_t DisplayLinesFrom(size_t pos) const override { return control_->DisplayLinesFrom(pos); }

  bool Modified() const override { return control_->Modified(); }
  void SetModified(bool modified) override { control_->SetModified(modified); }
  bool PlainText() const override { return control_->PlainText(); }
  // Formatted text moves the document onto the rich widget first.
  void SetPlainText(bool plain) override;
  void SetRedraw(bool on) override { control_->SetRedraw(on); }
  bool Redraw() const override { return control_->Redraw(); }
  int Zoom() const override { return control_->Zoom(); }
  void SetZoom(int percent) override { control_->SetZoom(percent); }
  int LayoutWidth() const override { return control_->LayoutWidth(); }
  void SetLayoutWidth(int pixels) override { control_->SetLayoutWidth(pixels); }
  bool WordWrap() const override { return control_->WordWrap(); }
  void SetWordWrap(bool wrap) override { control_->SetWordWrap(wrap); }
  void SetEditorFont(const std::string& name, int size, bool bold) override {
    control_->SetEditorFont(name, size, bold);
  }
  std::string EditorFontName() const override { return control_->EditorFontName(); }
  bool Overwrite() const override { return control_->Overwrite(); }
  void SetOverwrite(bool on) override { control_->SetOverwrite(on); }

  bool CanFocus() const override { return control_->CanFocus(); }
  void SetFocus() override { control_->SetFocus(); }
  std::string ClassName() const override { return control_->ClassName(); }

  void SetRtfSource(const std::string& rtf) override;
  std::string GetRtfSource() const override { return control_->GetRtfSource(); }

  TRtfCharFormat CharFormatAt(size_t pos) const override { return control_->CharFormatAt(pos); }
  void ChangeCharFormat(size_t start, size_t length, const TRtfFormatChange& change) override {
    control_->ChangeCharFormat(start, length, change);
  }
  void ChangeCharFormatsAt(const std::vector<size_t>& positions,
                           const TRtfFormatChange& change) override {
    control_->ChangeCharFormatsAt(positions, change);
  }
  void AlignParagraphs(size_t start, size_t length, TRtfAlign align) override {
    control_->AlignParagraphs(start, length, align);
  }

  void SetColourRuns(std::vector<TColourRun> runs) override {
    control_->SetColourRuns(std::move(runs));
  }
  const std::vector<TColourRun>& ColourRuns() const override { return control_->ColourRuns(); }
  void SetEditorColour(int colour) override;
  void SetTextColour(int colour) override;
  int CharColour(size_t pos) const override { return control_->CharColour(pos); }

  void BeginEditGroup() override { control_->BeginEditGroup(); }
  void EndEditGroup() override { control_->EndEditGroup(); }
  void ShowHighlight(const TColourRun& run) override;
  void ClearHighlight() override;

 private:
  // Puts the document on the rich widget, as it stands.
  void MoveToRichWidget();
  // Makes a control this editor's own.
  void Adopt(TTextControl* control);

  TTextControl* control_ = nullptr;
  bool onRich_ = false;
  std::function<void()> onDoubleClick_;
};

// The control on Qt's text widgets that shows an editor: the current one of a
// tab's editor, or the editor itself; null for other editors.
TTextControl* TextControlOf(TMyRich* editor);

}  // namespace quorrel
