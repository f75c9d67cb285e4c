#pragma once
// A play script's two layouts and the Compact command's conversion between them.
//
// Compact: every paragraph spaced "\sb60\sa60", in "MS Sans Serif"; scene headings
// "Scene:  " + title, speeches "NAME:" + tab + speech, a speech that goes on after
// another as tab + speech.
//
// Full, stage layout (radio and stage plays), in "Courier New": scene headings
// numbered and set bold and italic in their own paragraph
//   \pard\keep\keepn\tx0\hyphpar0\li3600\ri-331\sl360\sb240\sa240\caps0\b\i Scene 1:  title
// speeches as in the compact layout but with a hanging indent,
//   \pard\plain\tx0\hyphpar0\fi-2880\li2880\ri-331\sl360\sb240\sa240 NAME:\tab speech
// their stage directions "(...)" bold and italic; other lines indented as speeches
// are ("\li2880").
//
// Full, screen layout (television and film), in "Courier New": paragraphs indented
// "\li720", the heading "Scene 1:  Int. place - Day." bold, the speaker's name
// centred on its own ("\pard\li720\qc NAME") and the speech beneath it
// ("\pard\li2233\ri2233 speech"); a speech that goes on after another is headed
// "NAME (CONT'D)".
//
// In both full layouts "ACT 1" and "ACT 2" are centred in 16-point type
// ("\qc\i0\fs32 ACT 1\fs24"). Texts are Windows-1252 bytes.
#include <optional>
#include <string>

#include "shell/Page.h"

namespace quorrel {

inline constexpr char NoFirstSceneToConvertMessage[] = "Cannot position to first Scene.";
inline constexpr char BadParagraphMessage[] = "Bad paragraph:\r";
inline constexpr char NoPardMessage[] = "pard not found in RTF.";
inline constexpr char NoTabInDialogueMessage[] = "Internal error - no tab in line of dialogue:\r";
inline constexpr char LayoutInternalErrorMessage[] = "Internal error.";
inline constexpr char SceneTitleTooLongMessage[] = "Scene title too long:\r";
inline constexpr char CentredActMessage[] =
    "Do not centre lines containing \"ACT 1\" or \"ACT 2\" - this will be done automatically "
    "when converting to full format.";
inline constexpr char BoldInLineMessage[] = "Cannot have bold or italic text in the line:\r";
inline constexpr char SecondTabMessage[] = "Second tab found in dialogue:\r";
inline constexpr char PrecedingRtfMessage[] = "\rPreceding RTF is:\r\r";
// How much of the RTF before a second tab the message shows.
inline constexpr size_t kPrecedingRtfLength = 600;
// The width of a screenplay's line, in fixed-pitch columns.
inline constexpr size_t kScreenLineColumns = 61;

inline constexpr char CompactScriptFont[] = "MS Sans Serif";
inline constexpr char FullScriptFont[] = "Courier New";

struct TLayoutChange {
  std::string rtf;  // the script in its other layout
  std::optional<TValidationError> error;
};

// The script whose RTF source is given, in its other layout: compact to full when
// compact is set, else full to compact. On an error the RTF is empty; its offset is
// into the text the editor shows.
TLayoutChange ChangeScriptLayout(const std::string& source, bool compact);

}  // namespace quorrel
