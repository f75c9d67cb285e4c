#pragma once
// "Extract parts": one printable tune per voice of the tune at the caret, each
// titled with its part's name and starting a new page. Texts are Windows-1252
// bytes with CR LF line ends.
#include <optional>
#include <string>

namespace quorrel {

// What goes before the parts: the document's file header (none when the document
// starts with its first tune) with "%%linebreak <none>".
std::string PartsHeader(const std::string& document);

// The tune's parts, after the header. scale is a percentage from 10 to 100 (none:
// the tune's own scale stays); chord symbols are already blanked when asked for.
std::string PartsOfTune(std::string tune, std::optional<int> scale);

}  // namespace quorrel
