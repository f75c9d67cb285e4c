// A script in its full layout back in the compact one: from its first scene on each
// paragraph is one line again, spaced as the compact layout spaces it.
#include "platform/Chars.h"
#include "validate/ScriptLayoutParts.h"
#include "validate/ScriptLayouts.h"

namespace quorrel {

namespace {

// A speaker whose trimmed name ends in this heads a continued speech, which the compact line gives
// no name.
constexpr char kContinued[] = "(CONT'D)";

// Text in the compact layout carries none of the full layout's emphasis.
void PlainCharacters(TRtfParagraph& paragraph, int halfPoints) {
  EachFormat(paragraph, [halfPoints](TRtfCharFormat& f) {
    f.bold = f.italic = f.caps = f.capsOff = f.italicOff = false;
    // Only a positive size replaces the runs' size; act lines pass the size of the text before the
    // first rebuilt paragraph, others pass 0.
    if (halfPoints > 0) f.halfPoints = halfPoints;
  });
}

bool IsScreenSpeaker(const TRtfParaFormat& f) {
  // A centred line that TToFull::Line moved to a zero left indent does not match, so it is not
  // taken for a speaker.
  return f.align == TRtfAlign::Center && f.leftIndent == ScreenSpeakerFormat().leftIndent;
}

bool IsScreenSpeech(const TRtfParaFormat& f) {
  return f.leftIndent == ScreenSpeechFormat().leftIndent &&
         f.rightIndent == ScreenSpeechFormat().rightIndent;
}

// Run rebuilds into out_ and only on success swaps it into the document, so an error leaves the
// paragraph list as it was.
class TToCompact {
 public:
  explicit TToCompact(TScriptLines& script)
      : s_(script), screen_(script.layout == TScriptLayout::Screen) {}
  std::optional<TValidationError> Run(size_t first);

 private:
  // The paragraph as a compact line: its runs, the compact spacing, its alignment.
  TRtfParagraph Compact(size_t i) const {
    TRtfParagraph p = s_.document.paragraphs[i];
    const TRtfAlign align = p.format.align;
    p.format = CompactFormat();
    p.format.align = align;
    PlainCharacters(p, 0);
    return p;
  }
  std::optional<TValidationError> ScreenDialogue(size_t& i);

  TScriptLines& s_;
  bool screen_;
  std::vector<TRtfParagraph> out_;
  int halfPoints_ = 24;  // of the text round the act headings
};

// A centred name and the speech under it: "NAME:", a tab and the speech; a speech
// that goes on after another, a tab and the speech.
std::optional<TValidationError> TToCompact::ScreenDialogue(size_t& i) {
  const std::vector<TRtfParagraph>& paragraphs = s_.document.paragraphs;
  const std::string& name = s_.lines[i];
  // The next paragraph must be a screen speech; a name at the end of the script or over anything
  // else is refused at the name.
  if (i + 1 == paragraphs.size() || !IsScreenSpeech(paragraphs[i + 1].format)) {
    return LayoutError(s_.offsets[i], BadParagraphMessage + name);
  }
  const std::string_view trimmed = TrimBlanks(name);
  TRtfParagraph line;
  const TRtfParagraph& speaker = paragraphs[i];
  const TRtfParagraph& speech = paragraphs[i + 1];
  // "HAMLET" over "To be." gives "HAMLET:", a tab and "To be."; "HAMLET (CONT'D)" gives just the
  // tab and "To be.".
  if (!trimmed.ends_with(kContinued)) {
    line = ParagraphPart(speaker, 0, name.size(), CompactFormat());
    AppendRun(line, u":", FirstCharFormat(line));
  }
  line.format = CompactFormat();
  const TRtfCharFormat tabFormat =
      line.runs.empty() ? FirstCharFormat(speech) : line.runs.back().format;
  AppendRun(line, u"\t", tabFormat);
  for (const TRtfRun& run : speech.runs) AppendRun(line, run.text, run.format);
  line.markFormat = line.runs.front().format;
  PlainCharacters(line, 0);
  out_.push_back(std::move(line));
  // Skips the speech paragraph as well; Run's own increment then passes it.
  ++i;
  return std::nullopt;
}

std::optional<TValidationError> TToCompact::Run(size_t first) {
  std::vector<TRtfParagraph>& paragraphs = s_.document.paragraphs;
  if (first > 0) halfPoints_ = FirstCharFormat(paragraphs[first - 1]).halfPoints;
  out_.assign(paragraphs.begin(), paragraphs.begin() + static_cast<long>(first));
  const int compact = CompactFormat().spaceBefore;
  const int full = StageLineFormat().spaceBefore;
  // Before the first rebuilt paragraph, stage spacing of 240 goes back to 60, and indents of 720
  // and speech indents of 2233 go back to 0.
  for (TRtfParagraph& p : out_) {
    if (!screen_ && p.format.spaceBefore == full) p.format.spaceBefore = compact;
    if (!screen_ && p.format.spaceAfter == full) p.format.spaceAfter = compact;
    if (p.format.leftIndent == ScreenLineFormat().leftIndent) p.format.leftIndent = 0;
    if (IsScreenSpeech(p.format)) p.format.leftIndent = p.format.rightIndent = 0;
  }
  bool emptyBefore = false;
  for (size_t i = first; i < paragraphs.size(); ++i) {
    const std::string& line = s_.lines[i];
    const bool empty = TrimBlanks(line).empty();
    // Of a run of empty paragraphs only the first is kept.
    if (empty && emptyBefore) continue;
    emptyBefore = empty;
    const TRtfParaFormat& format = paragraphs[i].format;
    if (IsSceneLine(line)) {
      TRtfParagraph p =
          ParagraphOfText(paragraphs[i], "Scene:  " + SceneTitle(line), CompactFormat());
      PlainCharacters(p, 0);
      p.runs.front().format.underline = p.markFormat.underline = false;
      out_.push_back(std::move(p));
    } else if (IsActLine(line)) {
      TRtfParagraph p =
          ParagraphOfText(paragraphs[i], std::string(TrimBlanks(line)), CompactFormat());
      PlainCharacters(p, halfPoints_);
      out_.push_back(std::move(p));
    } else if (screen_ && !empty && IsScreenSpeaker(format)) {
      if (auto error = ScreenDialogue(i)) return error;
    } else if (screen_ && IsScreenSpeech(format)) {
      return LayoutError(s_.offsets[i], BadParagraphMessage + line);
    } else if (!screen_ && !empty && format == StageSpeechFormat() &&
               line.find('\t') == std::string::npos) {
      return LayoutError(s_.offsets[i], NoTabInDialogueMessage + line);
    } else {
      out_.push_back(Compact(i));
    }
  }
  paragraphs = std::move(out_);
  return std::nullopt;
}

}  // namespace

std::optional<TValidationError> ToCompactLayout(TScriptLines& script, size_t first) {
  for (TRtfParagraph& p : script.document.paragraphs) {
    // Caps are cleared and fonts renamed in every paragraph, those before first included, before
    // Run copies them.
    EachFormat(p, [](TRtfCharFormat& f) { f.caps = false; });
  }
  RenameFont(script.document, FullScriptFont, CompactScriptFont);
  return TToCompact(script).Run(first);
}

}  // namespace quorrel
