#pragma once
// Upload from in the server window: any local file sent to the server under a
// name the user gives, in the folder of the chosen row, and fetched back into the
// local site so that both sides hold it with the server's date.
#include <string>

namespace quorrel {

inline constexpr char UpFromCommand[] = "UpFrom";

// The server name for a chosen file: the answer, with the file's extension added
// when the answer has no ".". "" when the answer cannot be a file's name.
std::string UploadName(const std::string& answer, const std::string& chosenFile);

// TServForm.UpFromClick. True when a file went up (the window is then refreshed).
bool UpFromClick();

// Back to a fresh program: the dialog forgets the folder used last.
void ResetUploadFrom();

}  // namespace quorrel
