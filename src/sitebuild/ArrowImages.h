#pragma once
// The arrow buttons of the one-photo page: eight small GIF images that the
// program draws itself. Paths are Windows-1252 bytes.
#include <string>
#include <vector>

namespace quorrel {

// The images' names without ".gif": "Up", "Next", "NextX", "Pad", "Pause",
// "Play", "Previous", "PrevX" ("X": the arrow greyed, at an end of the show).
const std::vector<std::string>& ArrowImageNames();

// Writes every arrow image missing from the folder (which ends "/" and exists).
// False when one could not be written.
bool WriteMissingArrowImages(const std::string& folder);

}  // namespace quorrel
