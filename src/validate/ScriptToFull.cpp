// A compact script in its full layout: from its first scene on each paragraph is
// rebuilt, scene headings numbered, speeches laid out for the stage or the screen.
#include <algorithm>

#include "platform/Chars.h"
#include "platform/RtfTokens.h"
#include "validate/ScriptLayoutParts.h"
#include "validate/ScriptLayouts.h"

namespace quorrel {

namespace {

constexpr char kContinued[] = "(CONT'D)";
constexpr int kActHalfPoints = 32;

// The RTF before the count-th tab of the text (1 for the first), at most
// kPrecedingRtfLength characters of it, never reaching before the source.
std::string RtfBeforeTab(const std::string& source, size_t count) {
  TRtfTokenizer tokens(source);
  size_t at = 0;
  size_t seen = 0;
  for (;;) {
    const size_t before = tokens.Position();
    const TRtfToken token = tokens.Next();
    if (token.kind == TRtfTokenKind::End) {
      at = source.size();
      break;
    }
    if (token.kind == TRtfTokenKind::Word && token.name == "tab" && ++seen == count) {
      at = before;
      break;
    }
  }
  const size_t from = at > kPrecedingRtfLength ? at - kPrecedingRtfLength : 0;
  return source.substr(from, at - from);
}

// A speech's stage directions, "(" up to ")" (or the end), bold and italic with
// capitals off.
void MarkDirections(TRtfParagraph& paragraph, const std::string& text, size_t from) {
  for (size_t open = text.find('(', from); open != std::string::npos;) {
    const size_t close = text.find(')', open);
    const size_t end = close == std::string::npos ? text.size() : close + 1;
    FormatRange(paragraph, open, end, [](TRtfCharFormat& f) {
      f.bold = f.italic = f.capsOff = true;
      f.caps = f.italicOff = false;
    });
    open = text.find('(', end);
  }
}

// A screenplay's heading names the inside or outside, and the day or night.
std::string ScreenTitle(std::string title) {
  if (title.find("Int.") == std::string::npos && title.find("Ext.") == std::string::npos) {
    title = "Int. " + title;
  }
  if (title.find("Day") == std::string::npos && title.find("Night") == std::string::npos) {
    const bool stop = !title.empty() && title.back() == '.';
    if (stop) title.pop_back();
    title += stop ? " - Day." : " - Day";
  }
  return title;
}

bool HasBoldOrItalic(const TRtfParagraph& paragraph) {
  // The bold slash between blanks is the layouts' own.
  return std::any_of(paragraph.runs.begin(), paragraph.runs.end(), [](const TRtfRun& run) {
    return run.format.italic || (run.format.bold && run.text != u"/");
  });
}

class TToFull {
 public:
  TToFull(TScriptLines& script, const std::string& source)
      : s_(script), source_(source), screen_(script.layout == TScriptLayout::Screen) {}
  std::optional<TValidationError> Run(size_t first);

 private:
  std::optional<TValidationError> Heading(size_t i);
  std::optional<TValidationError> Act(size_t i);
  std::optional<TValidationError> Line(size_t i);
  std::optional<TValidationError> Dialogue(size_t i, size_t tab);

  TScriptLines& s_;
  const std::string& source_;
  bool screen_;
  std::vector<TRtfParagraph> out_;
  size_t scenes_ = 0;
  size_t number_ = 0;
  size_t tabsBefore_ = 0;  // tabs in the text before the paragraph being rebuilt
  std::string speaker_;
};

std::optional<TValidationError> TToFull::Heading(size_t i) {
  std::string title = SceneTitle(s_.lines[i]);
  if (screen_) title = ScreenTitle(std::move(title));
  ++number_;
  // A script of one scene needs no number.
  const std::string heading =
      "Scene" + (scenes_ == 1 ? std::string() : " " + std::to_string(number_)) + ":  " + title;
  if (screen_ && heading.size() > kScreenLineColumns) {
    return LayoutError(s_.offsets[i], SceneTitleTooLongMessage + heading);
  }
  TRtfParagraph p = ParagraphOfText(s_.document.paragraphs[i], heading,
                                    screen_ ? ScreenLineFormat() : StageHeadingFormat());
  EachFormat(p, [this](TRtfCharFormat& f) {
    f.bold = true;
    f.italic = !screen_;
    f.capsOff = !screen_;
    f.caps = f.italicOff = f.underline = false;
  });
  out_.push_back(std::move(p));
  speaker_.clear();
  return std::nullopt;
}

std::optional<TValidationError> TToFull::Act(size_t i) {
  const TRtfParagraph& was = s_.document.paragraphs[i];
  if (was.format.align == TRtfAlign::Center) return LayoutError(s_.offsets[i], CentredActMessage);
  TRtfParagraph p = ParagraphOfText(was, std::string(TrimBlanks(s_.lines[i])), ActFormat());
  EachFormat(p, [](TRtfCharFormat& f) {
    f.halfPoints = kActHalfPoints;
    f.italicOff = true;
    f.italic = f.bold = f.caps = f.capsOff = false;
  });
  out_.push_back(std::move(p));
  return std::nullopt;
}

std::optional<TValidationError> TToFull::Line(size_t i) {
  TRtfParagraph p = s_.document.paragraphs[i];
  if (HasBoldOrItalic(p)) return LayoutError(s_.offsets[i], BoldInLineMessage + s_.lines[i]);
  const TRtfAlign align = p.format.align;
  p.format = screen_ ? ScreenLineFormat() : StageLineFormat();
  // The last "END" stays centred; on the screen over the whole line, so that it
  // is not taken for a speaker's name.
  p.format.align = align;
  if (screen_ && align == TRtfAlign::Center) p.format.leftIndent = 0;
  out_.push_back(std::move(p));
  return std::nullopt;
}

std::optional<TValidationError> TToFull::Dialogue(size_t i, size_t tab) {
  const std::string& line = s_.lines[i];
  const size_t second = line.find('\t', tab + 1);
  if (second != std::string::npos) {
    const size_t count = tabsBefore_ + static_cast<size_t>(std::count(
                                           line.begin(), line.begin() + second + 1, '\t'));
    return LayoutError(s_.offsets[i], SecondTabMessage + line + PrecedingRtfMessage +
                                          RtfBeforeTab(source_, count));
  }
  const TRtfParagraph& was = s_.document.paragraphs[i];
  if (!screen_) {
    TRtfParagraph p = was;
    p.format = StageSpeechFormat();
    MarkDirections(p, line, tab + 1);
    out_.push_back(std::move(p));
    return std::nullopt;
  }
  // The screen: the speaker's name centred over the speech.
  if (tab == 0) {
    const std::string name = speaker_.empty() ? kContinued : speaker_ + " " + kContinued;
    out_.push_back(ParagraphOfText(was, name, ScreenSpeakerFormat()));
  } else {
    const size_t nameEnd = line[tab - 1] == ':' ? tab - 1 : tab;
    speaker_ = line.substr(0, nameEnd);
    out_.push_back(ParagraphPart(was, 0, nameEnd, ScreenSpeakerFormat()));
  }
  TRtfParagraph speech = ParagraphPart(was, tab + 1, line.size(), ScreenSpeechFormat());
  MarkDirections(speech, line.substr(tab + 1), 0);
  out_.push_back(std::move(speech));
  return std::nullopt;
}

std::optional<TValidationError> TToFull::Run(size_t first) {
  std::vector<TRtfParagraph>& paragraphs = s_.document.paragraphs;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i >= first && IsSceneLine(s_.lines[i])) ++scenes_;
  }
  out_.assign(paragraphs.begin(), paragraphs.begin() + static_cast<long>(first));
  if (!screen_) {
    const int compact = CompactFormat().spaceBefore;
    const int full = StageLineFormat().spaceBefore;
    for (TRtfParagraph& p : out_) {
      if (p.format.spaceBefore == compact) p.format.spaceBefore = full;
      if (p.format.spaceAfter == compact) p.format.spaceAfter = full;
    }
  }
  for (size_t i = 0; i < first; ++i) {
    tabsBefore_ += static_cast<size_t>(std::count(s_.lines[i].begin(), s_.lines[i].end(), '\t'));
  }
  bool emptyBefore = false;
  for (size_t i = first; i < paragraphs.size(); ++i) {
    const std::string& line = s_.lines[i];
    const bool empty = TrimBlanks(line).empty();
    std::optional<TValidationError> error;
    if (empty && emptyBefore) {
      // Of two empty paragraphs in a row one goes: the spacing does their work.
    } else if (IsSceneLine(line)) {
      error = Heading(i);
    } else if (IsActLine(line)) {
      error = Act(i);
    } else if (const size_t tab = line.find('\t'); tab != std::string::npos) {
      error = Dialogue(i, tab);
    } else {
      error = Line(i);
    }
    if (error) return error;
    emptyBefore = empty;
    tabsBefore_ += static_cast<size_t>(std::count(line.begin(), line.end(), '\t'));
  }
  paragraphs = std::move(out_);
  return std::nullopt;
}

}  // namespace

std::optional<TValidationError> ToFullLayout(TScriptLines& script, size_t first,
                                             const std::string& source) {
  RenameFont(script.document, CompactScriptFont, FullScriptFont);
  return TToFull(script, source).Run(first);
}

}  // namespace quorrel
