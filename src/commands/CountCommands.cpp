/*
 * Counting commands for the editor: words in the document or selection, words per section or
 * script scene with running totals and spoken minutes, and a script's lines and pages. Section
 * counts reuse the offsets and captions that SectionsClick leaves in SectionLines and
 * SectionCaptions, slice CurrentText into TSectionText pieces, and SectionCountReport lays them
 * out in fixed-width columns. The same menu group shows a document's .PU pop-up text and toggles
 * double spacing by editing the RTF source, adding or removing \sl480 after each \pard.
 */
#include "commands/CountCommands.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include "commands/ReportTab.h"
#include "edit/Sections.h"
#include "platform/Abort.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FileRoutines.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RtfView.h"
#include "shell/ShellState.h"
#include "shell/SmallForms.h"
#include "shell/StatusBar.h"
#include "validate/ScriptLayouts.h"

namespace quorrel {

namespace {

// Column widths of the report: the label, the part of a label before its tab, and the two number
// columns.
constexpr int kLabelWidth = 40;
constexpr int kBeforeTabWidth = 16;
constexpr int kWordsWidth = 6;
constexpr int kTotalWidth = 10;
// A scene label "12: Title" loses its number when the ":" comes this early.
constexpr size_t kSceneNumberColon = 4;

// A right-aligned number, e.g. Number(42, 6) gives four blanks and then 42.
std::string Number(size_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

// A label as the report shows it: the part before a tab padded, the tab gone,
// and the whole padded to the column.
std::string ReportLabel(const std::string& label) {
  // A label over several lines (a long CSS selector) stays on its report line.
  std::string shown;
  // Each line end, with the blanks, tabs and line ends that follow it, becomes one blank, e.g.
  // "a,\r\n  b" shows as "a, b".
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] != '\r' && label[i] != '\n') {
      shown += label[i];
      continue;
    }
    while (i + 1 < label.size() &&
           std::string_view(" \t\r\n").find(label[i + 1]) != std::string_view::npos)
      ++i;
    shown += ' ';
  }
  const size_t tab = shown.find('\t');
  if (tab != std::string::npos) {
    // The part before the tab gets at least 16 columns, more when it is longer, so it is not cut
    // here; the final pad to 40 may still cut the whole label.
    const int before = std::max(kBeforeTabWidth, static_cast<int>(tab));
    shown = PadRightOrCut(shown.substr(0, tab), before) + shown.substr(tab + 1);
  }
  return PadRightOrCut(shown, kLabelWidth);
}

std::string SceneLabel(const std::string& label) {
  const size_t colon = label.find(':');
  if (colon == std::string::npos || colon >= kSceneNumberColon) return label;
  const size_t start = label.find_first_not_of(' ', colon + 1);
  // A label with nothing after its colon becomes empty.
  return start == std::string::npos ? std::string() : label.substr(start);
}

// Only a control word of that name: "\pard" is not "\pardeftab", "\sl480" not "\sl4800".
bool WordEndsAt(const std::string& text, size_t at, bool digits) {
  // The end of the text also ends the word.
  if (at >= text.size()) return true;
  const char c = text[at];
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
  // With digits true a following digit means a longer word; e.g. "\sl4800" is not a match for
  // "\sl480".
  return !digits || c < '0' || c > '9';
}

}  // namespace

std::string WordCountLine(size_t words, int64_t secondsSinceEpoch) {
  return FormatShortDate(secondsSinceEpoch) + ":  " + std::to_string(words);
}

std::vector<TSectionText> SectionTexts(const std::string& text, const std::vector<size_t>& starts,
                                       const std::vector<std::string>& labels) {
  std::vector<TSectionText> sections;
  // Starts and labels are paired by index; extra entries in either list are dropped.
  for (size_t i = 0; i < starts.size() && i < labels.size(); ++i) {
    const size_t from = std::min(starts[i], text.size());
    // Each section runs to the next start or to the end of the text; starts past the end are
    // clamped, and a start before the previous one gives an empty section.
    const size_t to =
        i + 1 < starts.size() ? std::min(std::max(starts[i + 1], from), text.size()) : text.size();
    sections.push_back({labels[i], text.substr(from, to - from)});
  }
  return sections;
}

std::string SectionCountReport(const std::vector<TSectionText>& sections, bool script) {
  std::string report = std::string(script ? SceneCountHeader : SectionCountHeader) + "\r\n\r\n";
  size_t total = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    // The title page before the first scene is not spoken.
    const size_t words = script && i == 0 ? 0 : CountWords(sections[i].text);
    total += words;
    if (script) {
      // Scene rows are numbered from 0, the title page; the minute columns divide by
      // kWordsPerMinute and drop the remainder.
      report += "Scene " + Number(i, 2) + ":  " + ReportLabel(SceneLabel(sections[i].label)) +
                Number(words, kWordsWidth) + Number(total, kTotalWidth) +
                Number(words / kWordsPerMinute, kWordsWidth) +
                Number(total / kWordsPerMinute, kTotalWidth);
    } else {
      report +=
          ReportLabel(sections[i].label) + Number(words, kWordsWidth) + Number(total, kTotalWidth);
    }
    report += "\r\n";
  }
  return report;
}

std::string ScriptPagesLines(size_t lines) {
  // Pages are the line count divided by kLinesPerPage, remainder dropped.
  return PadRightOrCut("Lines (from \"Scene:\")", kLabelWidth) + Number(lines, kWordsWidth) +
         "\r\n" + PadRightOrCut("Pages (equals minutes)", kLabelWidth) +
         Number(lines / kLinesPerPage, kWordsWidth) + "\r\n";
}

size_t FirstScene(const std::string& text) {
  const size_t at = text.find("Scene:");
  // "Scene 1:" is looked for only when no "Scene:" occurs anywhere.
  return at != std::string::npos ? at : text.find("Scene 1:");
}

bool PopUpText(const std::string& text, std::string& popUp) {
  size_t line = 0;
  // Only ".PU" at a line start counts; a text without one returns false.
  while (line < text.size() && text.compare(line, 3, ".PU") != 0) {
    const size_t lf = text.find('\n', line);
    if (lf == std::string::npos) return false;
    line = lf + 1;
  }
  // A text ending in a line feed, with no .PU, leaves the loop here.
  if (line >= text.size()) return false;
  // The fifth character after the line feed: ".PU" and one blank come first.
  const size_t from = std::min(line + 4, text.size());
  popUp = text.substr(from);
  return true;
}

std::string ToggleDoubleSpacing(const std::string& rtf) {
  const std::string doubled = "\\sl480";
  std::string out;
  out.reserve(rtf.size() + rtf.size() / 16);
  // Any whole \sl480 means the text counts as double spaced and every whole \sl480 is removed;
  // otherwise \sl480 goes after every whole \pard, e.g. "\pard x" becomes "\pard\sl480 x".
  bool removed = false;
  for (size_t at = rtf.find(doubled); at != std::string::npos; at = rtf.find(doubled, at + 1)) {
    if (WordEndsAt(rtf, at + doubled.size(), true)) {
      removed = true;
      break;
    }
  }
  size_t from = 0;
  const std::string& word = removed ? doubled : std::string("\\pard");
  for (size_t at = rtf.find(word); at != std::string::npos; at = rtf.find(word, at + 1)) {
    if (!WordEndsAt(rtf, at + word.size(), removed)) continue;
    out.append(rtf, from, at - from);
    if (!removed) out += "\\pard" + doubled;
    from = at + word.size();
  }
  out.append(rtf, from, std::string::npos);
  return out;
}

void WordCountClick() {
  TMyRich* editor = CurrentEditor;
  if (!editor) return;
  const bool selected = editor->SelLength() > 0;
  std::string text;
  if (selected) {
    text = editor->SelText();
  } else {
    GetEditorText();
    text = CurrentText;
  }
  const size_t words = CountWords(text);
  // Only an unselected count of a non-HTML document appends the dated line as its last line; the
  // caret is put back afterwards.
  if (!selected && !IsHtml) {
    const size_t caret = editor->SelStart();
    // If the last line is empty the dated line goes there followed by a line end; otherwise it
    // starts a new line.
    const bool lineEnd = editor->LineLength(editor->LineCount() - 1) == 0;
    const std::string line = WordCountLine(words, static_cast<int64_t>(std::time(nullptr)));
    editor->Select(editor->TextLength(), 0);
    editor->SetSelText(lineEnd ? line + "\r\n" : "\r\n" + line);
    editor->Select(caret, 0);
    GetEditorText();
  }
  // Bytes are the counted text's length, including line ends as the text holds them.
  ShowStatus(std::to_string(words) + (words == 1 ? " word, " : " words, ") +
             std::to_string(text.size()) + " bytes");
}

namespace {

// The display lines of a script from its first scene on, measured as it prints: at
// full size and, when it is compact, in its full layout. The compact script is
// converted in an editor of the same width that nobody sees, so the user's
// document, caret and modified state stay as they are. None, after a message, when
// the script cannot be measured.
std::optional<size_t> ScriptDisplayLines(TMyRich& editor, const std::string& text) {
  TMyRich* measured = &editor;
  std::string measuredText = text;
  std::unique_ptr<TMyRich> hidden;
  if (!editor.PlainText()) {
    const std::string source = editor.GetRtfSource();
    if (IsCompactScriptSource(source)) {
      const TLayoutChange full = ChangeScriptLayout(source, true);
      if (full.error) {
        ShowMsg(full.error->message);
        return std::nullopt;
      }
      // If no hidden editor can be made, the user's editor is measured in its compact layout as it
      // stands.
      if (TMainWindow* window = MainWindow()) hidden = window->NewHiddenEditor();
      if (hidden) {
        // The same width makes the hidden editor wrap lines as the visible one does.
        hidden->SetLayoutWidth(editor.LayoutWidth());
        hidden->SetRtfSource(full.rtf);
        measured = hidden.get();
        measuredText = hidden->GetText();
      }
    }
  }
  const size_t scene = FirstScene(measuredText);
  if (scene == std::string::npos) {
    ShowMsg(NoFirstSceneMessage);
    return std::nullopt;
  }
  // Display lines depend on zoom, so they are counted at 100% and the user's zoom restored.
  const int zoom = measured->Zoom();
  measured->SetZoom(100);
  const size_t lines = measured->DisplayLinesFrom(measured->OffsetToPos(scene));
  measured->SetZoom(zoom);
  return lines;
}

}  // namespace

void SectCountClick(bool names) {
  TMyRich* editor = CurrentEditor;
  if (!editor) return;
  GetEditorText();
  // SectionsClick runs first for the SectionLines offsets and SectionCaptions labels read below.
  SectionsClick("");
  const std::string text = CurrentText;
  std::vector<size_t> starts;
  // stoul reads the leading number of each entry as its section's start offset.
  for (const std::string& line : SectionLines) starts.push_back(std::stoul(line));
  const std::vector<TSectionText> sections = SectionTexts(text, starts, SectionCaptions);
  std::string report;
  if (names) {
    for (const TSectionText& section : sections) report += section.label + "\r\n";
  } else {
    report = SectionCountReport(sections, IsScript);
    if (IsScript) {
      if (const std::optional<size_t> lines = ScriptDisplayLines(*editor, text)) {
        report += ScriptPagesLines(*lines);
      }
    }
  }
  ShowReport(report);
}

void PuClick() {
  // Only RTF documents, and not dot pages.
  if (!CurrentEditor || !IsRtf || IsDotPage) return;
  GetEditorText();
  std::string text;
  if (!PopUpText(CurrentText, text)) {
    // The answer is ignored; the command ends either way.
    AskOkHelpCancel(NoPopUpMessage, NoPopUpHelp);
    Abort();
  }
  ShowPopUp(text);
}

void DoubleSpaceClick() {
  TMyRich* editor = CurrentEditor;
  if (!editor || !IsRtf || editor->PlainText()) return;
  // Caret and first visible line are saved because the whole source is replaced.
  const size_t caret = editor->SelStart();
  const size_t first = editor->FirstVisibleLine();
  editor->SetRtfSource(ToggleDoubleSpacing(editor->GetRtfSource()));
  editor->SetModified(true);
  editor->Select(caret, 0);
  // Scrolls by the difference so the first visible line is again the one shown before the toggle.
  editor->ScrollLines(static_cast<long>(first) - static_cast<long>(editor->FirstVisibleLine()));
  DocModified = true;
  GetEditorText();
}

void InstallCountCommands() {
  TMenuModel& menu = MainMenu();
  menu.SetHandler("WordCount", [](const TMenuItem&) { WordCountClick(); });
  menu.SetHandler("SectCount", [](const TMenuItem&) { SectCountClick(false); });
  menu.SetHandler("SectNames", [](const TMenuItem&) { SectCountClick(true); });
  menu.SetHandler("PU", [](const TMenuItem&) { PuClick(); });
  menu.SetHandler("DoubleSpace", [](const TMenuItem&) { DoubleSpaceClick(); });
}

}  // namespace quorrel
