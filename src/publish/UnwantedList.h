#pragma once
// The list of files the daily server check accepts on the server without a local
// copy: [Unwanted] of the settings file, one name under each key "0", "1", ...
// Names are Windows-1252 bytes.
#include <string>
#include <vector>

namespace quorrel {

inline constexpr int UnwantedHelp = 101250;
inline constexpr char UnwantedOption[] = "Unwanted";

// The names from key "0" on, up to the first empty value (1000 keys at most).
std::vector<std::string> ReadUnwantedList();

// OK of the list's form: the "Show unwanted" option set from its check box, and the
// section written anew from the lines. Blank lines are left out, since reading
// stops at the first empty value and would lose every name after one.
void WriteUnwantedList(const std::vector<std::string>& lines, bool check);

}  // namespace quorrel
