#pragma once
// What the two directions of the script layout conversion share: the paragraph
// formats of each layout, the script read as lines, and edits of a paragraph's runs.
// Texts are Windows-1252 bytes; a line's offsets are those of its paragraph's runs.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RtfModel.h"
#include "shell/Page.h"
#include "validate/ScriptChecks.h"

namespace quorrel {

// The paragraph formats of the layouts.
TRtfParaFormat CompactFormat();
TRtfParaFormat StageHeadingFormat();
TRtfParaFormat StageSpeechFormat();
TRtfParaFormat StageLineFormat();
TRtfParaFormat ScreenLineFormat();
TRtfParaFormat ScreenSpeakerFormat();
TRtfParaFormat ScreenSpeechFormat();
TRtfParaFormat ActFormat();

// A script being converted: its document, each paragraph's text and where it
// starts in the text the editor shows, and its layout.
struct TScriptLines {
  TRtfDocument document;
  std::vector<std::string> lines;
  std::vector<size_t> offsets;
  TScriptLayout layout = TScriptLayout::Stage;
};
TScriptLines ReadScriptLines(const std::string& source);

// The first paragraph the conversion rebuilds: the first scene heading or "ACT 1"
// line after the characters list (or anywhere, without a list).
std::optional<size_t> FirstRebuiltParagraph(const TScriptLines& script);

// Whether a line is an act's heading ("ACT 1" or "ACT 2", no tab).
bool IsActLine(std::string_view line);

// The title of a scene heading: the text after its colon, without leading blanks.
std::string SceneTitle(std::string_view line);

// A paragraph's text from..to (positions within it) as a paragraph of its own, in
// the given format, its runs kept.
TRtfParagraph ParagraphPart(const TRtfParagraph& paragraph, size_t from, size_t to,
                            const TRtfParaFormat& format);
// A paragraph of one run: the text in the format of the paragraph's first character.
TRtfParagraph ParagraphOfText(const TRtfParagraph& like, const std::string& ansi,
                              const TRtfParaFormat& format);
// The format of a paragraph's first character (its mark's when it is empty).
TRtfCharFormat FirstCharFormat(const TRtfParagraph& paragraph);
// Changes the character format of positions from..to of a paragraph through a
// function; runs are split where the range begins and ends, and runs that end up
// alike join. The mark follows the first character.
template <typename F>
void FormatRange(TRtfParagraph& paragraph, size_t from, size_t to, F f) {
  TRtfParagraph changed;
  changed.format = paragraph.format;
  size_t at = 0;
  for (TRtfRun& run : paragraph.runs) {
    const std::u16string_view text = run.text;
    const size_t end = at + text.size();
    const size_t a = std::clamp(from, at, end);
    const size_t b = std::clamp(to, a, end);
    if (a > at) AppendRun(changed, text.substr(0, a - at), run.format);
    if (b > a) {
      TRtfCharFormat format = run.format;
      f(format);
      AppendRun(changed, text.substr(a - at, b - a), format);
    }
    if (end > b) AppendRun(changed, text.substr(b - at), run.format);
    at = end;
  }
  changed.markFormat = paragraph.markFormat;
  if (changed.runs.empty()) {
    if (from == 0) f(changed.markFormat);
  } else {
    changed.markFormat = changed.runs.front().format;
  }
  paragraph = std::move(changed);
}
template <typename F>
void EachFormat(TRtfParagraph& paragraph, F f) {
  FormatRange(paragraph, 0, SIZE_MAX, f);
}

// Every run in one font renamed to another.
void RenameFont(TRtfDocument& document, const std::string& from, const std::string& to);
// Each slash between blanks (" / ") set bold.
void BoldSlashes(TRtfParagraph& paragraph, const std::string& text);

// An error at a paragraph: the caret goes there and the message stands alone.
TValidationError LayoutError(size_t offset, std::string message);

// The two directions, on the script from its first rebuilt paragraph on. The
// source is the RTF the script was read from, for the context of a message.
std::optional<TValidationError> ToFullLayout(TScriptLines& script, size_t first,
                                             const std::string& source);
std::optional<TValidationError> ToCompactLayout(TScriptLines& script, size_t first);

}  // namespace quorrel
