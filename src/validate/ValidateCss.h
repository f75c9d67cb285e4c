#pragma once
// The CSS validator: a style sheet, or a <Style> block of a page while
// CheckingStyleBlock (validate/ValUnit.h) is set, checked and laid out in the house
// layout; the first error stops it.
#include "shell/Page.h"

namespace quorrel {

// The help topic made current by the voice-family layout hack, where the check stops.
inline constexpr int CssVoiceFamilyHackHelp = 20768;
inline constexpr char CssVoiceFamilyHack[] = "voice-family: \"\\\"}\\\"\"";

// ValidateCss. In a check-only run the layout is returned for the dispatcher to hand
// over, not to write into the document. A block's error offsets count from the
// block's start.
TValidation ValidateCss(const TPage& page);

}  // namespace quorrel
