#pragma once
// Optimise in the server window: the outside file optimiser on the selected rows'
// local files, or on the rows of the file types the user ticks. Paths are
// Windows-1252 bytes.
#include <functional>
#include <string>
#include <vector>

namespace quorrel {

inline constexpr char OptimiseCommand[] = "Optimise";
inline constexpr int OptimiserMissingHelp = 70200;

// The file types of TExtForm ("Select file types").
struct TExtChoice {
  bool gif = false;
  bool jpeg = false;
  bool png = false;
  bool mp3 = false;
};

// "|.GIF|.JPG|.JPEG|..." for the ticked types.
std::string OptimiseTypeList(const TExtChoice& choice);

// The form that asks for the types; false when it was cancelled. The ui sets it.
void SetExtForm(std::function<bool(TExtChoice&)> ask);

// TServForm.OptimiseClick: the optimiser started, not waited for, with each local
// path its own argument in list order. False when nothing was started.
bool OptimiseClick();

}  // namespace quorrel
