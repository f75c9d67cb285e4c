/*
 * Converts a play script's RTF between its compact and full layouts, and holds the helpers both
 * directions share. ChangeScriptLayout parses the source into paragraphs and their plain-text
 * lines with offsets, then finds the first paragraph to rebuild. It hands the script to
 * ToFullLayout or ToCompactLayout, which replace the paragraphs from that point on. It then bolds
 * each spaced slash, carries explicit caps and italic offs along the runs, and composes RTF again.
 * A result that still reads as the source's layout is dropped and reported as an internal error.
 */
#include "validate/ScriptLayouts.h"

#include "platform/Chars.h"
#include "platform/RtfCompose.h"
#include "platform/RtfParse.h"
#include "shell/RtfView.h"
#include "validate/ScriptCharacters.h"
#include "validate/ScriptLayoutParts.h"

namespace quorrel {

namespace {

// Twips of the layouts.
constexpr int kCompactSpacing = 60;
constexpr int kFullSpacing = 240;
constexpr int kStageLineSpacing = 360;
constexpr int kStageRightIndent = -331;
constexpr int kStageSpeechIndent = 2880;
constexpr int kStageHeadingIndent = 3600;
constexpr int kScreenIndent = 720;
constexpr int kScreenSpeechIndent = 2233;

TRtfParaFormat StageBase() {
  TRtfParaFormat f;
  f.tabs.push_back(TRtfTab{0, 'l'});
  f.noHyphenation = true;
  f.rightIndent = kStageRightIndent;
  f.lineSpacing = kStageLineSpacing;
  f.spaceBefore = f.spaceAfter = kFullSpacing;
  return f;
}

// Plain text of one paragraph, made by wrapping a copy in a document of its own so that it matches
// how RtfPlainText renders the whole script.
std::string ParagraphText(const TRtfParagraph& paragraph) {
  TRtfDocument one;
  one.paragraphs.push_back(paragraph);
  return RtfPlainText(one);
}

// The RTF reader holds "\caps0" and "\i0" until a paragraph starts with "\plain"
// (the writer gives each such paragraph its "\pard\plain") or the property is
// switched on: the runs after one carry it too, so that the
// document reads back as it was written.
void CarryExplicitOffs(TRtfDocument& document) {
  bool capsOff = false;
  bool italicOff = false;
  // A run that sets caps either way updates the carried state, and every other run inherits it.
  // After a run with capsOff, a following run with neither flag also gets capsOff, until a run
  // with caps clears the state.
  auto carry = [&](TRtfCharFormat& f) {
    if (f.caps || f.capsOff) capsOff = f.capsOff;
    f.capsOff = !f.caps && capsOff;
    if (f.italic || f.italicOff) italicOff = f.italicOff;
    f.italicOff = !f.italic && italicOff;
  };
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    TRtfParagraph& p = document.paragraphs[i];
    // Mirrors the reader: a paragraph the writer opens with \plain starts with nothing carried.
    if (p.format.plain) capsOff = italicOff = false;
    if (p.runs.empty()) {
      carry(p.markFormat);
      continue;
    }
    std::vector<TRtfRun> runs = std::move(p.runs);
    p.runs.clear();
    for (TRtfRun& run : runs) {
      carry(run.format);
      AppendRun(p, run.text, run.format);
    }
    p.markFormat = p.runs.front().format;
  }
}

}  // namespace

TRtfParaFormat CompactFormat() {
  TRtfParaFormat f;
  f.spaceBefore = f.spaceAfter = kCompactSpacing;
  return f;
}

TRtfParaFormat StageHeadingFormat() {
  TRtfParaFormat f = StageBase();
  f.keep = f.keepNext = true;
  f.leftIndent = kStageHeadingIndent;
  return f;
}

TRtfParaFormat StageSpeechFormat() {
  TRtfParaFormat f = StageBase();
  // The plain flag makes the writer open these paragraphs with \pard\plain, and CarryExplicitOffs
  // resets its carried offs on that flag.
  f.plain = true;
  // Hanging indent: the first line starts at 2880 - 2880 = 0 twips and the following lines at
  // 2880.
  f.firstIndent = -kStageSpeechIndent;
  f.leftIndent = kStageSpeechIndent;
  return f;
}

TRtfParaFormat StageLineFormat() {
  TRtfParaFormat f = StageBase();
  f.plain = true;
  f.leftIndent = kStageSpeechIndent;
  return f;
}

TRtfParaFormat ScreenLineFormat() {
  TRtfParaFormat f;
  f.leftIndent = kScreenIndent;
  return f;
}

TRtfParaFormat ScreenSpeakerFormat() {
  TRtfParaFormat f = ScreenLineFormat();
  // IsScreenSpeaker in ScriptToCompact recognises a name by this centring together with the
  // 720-twip left indent.
  f.align = TRtfAlign::Center;
  return f;
}

TRtfParaFormat ScreenSpeechFormat() {
  TRtfParaFormat f;
  // IsScreenSpeech recognises a speech by both indents being 2233.
  f.leftIndent = f.rightIndent = kScreenSpeechIndent;
  return f;
}

TRtfParaFormat ActFormat() {
  TRtfParaFormat f;
  f.plain = true;
  f.spaceBefore = f.spaceAfter = kFullSpacing;
  f.align = TRtfAlign::Center;
  return f;
}

TScriptLines ReadScriptLines(const std::string& source) {
  TScriptLines script;
  script.document = ParseRtf(source);
  size_t offset = 0;
  for (const TRtfParagraph& paragraph : script.document.paragraphs) {
    script.lines.push_back(ParagraphText(paragraph));
    script.offsets.push_back(offset);
    // Each line is followed by "\r\n" in the editor's text, so lines "ab", "" and "c" start at 0,
    // 4 and 6.
    offset += script.lines.back().size() + 2;
  }
  std::string text;
  for (const std::string& line : script.lines) text += line + "\r\n";
  // The layout is judged from the joined text; when none is found the script is taken as a stage
  // one.
  script.layout = ScriptLayout(text).value_or(TScriptLayout::Stage);
  return script;
}

bool IsActLine(std::string_view line) {
  // The act text may sit anywhere in a tab-free line, so "END OF ACT 1" and "ACT 12" also count.
  return line.find('\t') == std::string_view::npos &&
         (line.find("ACT 1") != std::string_view::npos ||
          line.find("ACT 2") != std::string_view::npos);
}

std::optional<size_t> FirstRebuiltParagraph(const TScriptLines& script) {
  const std::vector<std::string>& lines = script.lines;
  size_t from = 0;
  while (from < lines.size() && !IsCharactersLine(lines[from])) ++from;
  // Without a characters list the search starts at the first paragraph; no scene or act line at
  // all gives nullopt.
  if (from == lines.size()) from = 0;
  for (size_t i = from; i < lines.size(); ++i) {
    if (IsSceneLine(lines[i]) || IsActLine(lines[i])) return i;
  }
  return std::nullopt;
}

std::string SceneTitle(std::string_view line) {
  const size_t colon = line.find(':');
  std::string_view title =
      colon == std::string_view::npos ? line.substr(5) : line.substr(colon + 1);
  while (!title.empty() && (title.front() == ' ' || title.front() == '\t')) title.remove_prefix(1);
  return std::string(title);
}

TRtfCharFormat FirstCharFormat(const TRtfParagraph& paragraph) {
  return paragraph.runs.empty() ? paragraph.markFormat : paragraph.runs.front().format;
}

TRtfParagraph ParagraphPart(const TRtfParagraph& paragraph, size_t from, size_t to,
                            const TRtfParaFormat& format) {
  TRtfParagraph part;
  part.format = format;
  size_t at = 0;
  for (const TRtfRun& run : paragraph.runs) {
    const size_t end = at + run.text.size();
    const size_t a = std::max(at, from);
    const size_t b = std::min(end, to);
    if (a < b) AppendRun(part, std::u16string_view(run.text).substr(a - at, b - a), run.format);
    at = end;
  }
  part.markFormat = part.runs.empty() ? FirstCharFormat(paragraph) : part.runs.front().format;
  return part;
}

TRtfParagraph ParagraphOfText(const TRtfParagraph& like, const std::string& ansi,
                              const TRtfParaFormat& format) {
  TRtfParagraph paragraph;
  paragraph.format = format;
  paragraph.markFormat = FirstCharFormat(like);
  AppendRun(paragraph, RtfTextOfAnsi(ansi), paragraph.markFormat);
  return paragraph;
}

void RenameFont(TRtfDocument& document, const std::string& from, const std::string& to) {
  for (TRtfParagraph& paragraph : document.paragraphs) {
    EachFormat(paragraph, [&](TRtfCharFormat& f) {
      if (f.font == from) f.font = to;
    });
  }
}

void BoldSlashes(TRtfParagraph& paragraph, const std::string& text) {
  // Plain-text positions are used as run positions. For "A / B" the match is at 1 and position 2,
  // the slash, is set bold; the search resumes at at + 2, so " / / " bolds both slashes.
  for (size_t at = text.find(" / "); at != std::string::npos; at = text.find(" / ", at + 2)) {
    FormatRange(paragraph, at + 1, at + 2, [](TRtfCharFormat& f) { f.bold = true; });
  }
}

TValidationError LayoutError(size_t offset, std::string message) {
  TValidationError error{offset, std::move(message), 0, true};
  error.offsetInMessage = false;
  return error;
}

TLayoutChange ChangeScriptLayout(const std::string& source, bool compact) {
  TLayoutChange change;
  if (source.find("\\pard") == std::string::npos) {
    change.error = TValidationError{0, NoPardMessage, 0, false};
    return change;
  }
  TScriptLines script = ReadScriptLines(source);
  const std::optional<size_t> first = FirstRebuiltParagraph(script);
  if (!first) {
    change.error = TValidationError{0, NoFirstSceneToConvertMessage, 0, false};
    return change;
  }
  // compact says the source is compact, so it is converted to full, and the other way round.
  change.error = compact ? ToFullLayout(script, *first, source) : ToCompactLayout(script, *first);
  if (change.error) return change;
  for (TRtfParagraph& paragraph : script.document.paragraphs) {
    BoldSlashes(paragraph, ParagraphText(paragraph));
  }
  // Done after the bolding so that the runs it split carry the offs too.
  CarryExplicitOffs(script.document);
  change.rtf = ComposeRtf(script.document);
  // The result must read as the other layout, or the next Compact would convert
  // the same way again.
  if (IsCompactScriptSource(change.rtf) == compact) {
    change.rtf.clear();
    change.error = TValidationError{0, LayoutInternalErrorMessage, 0, false};
  }
  return change;
}

}  // namespace quorrel
