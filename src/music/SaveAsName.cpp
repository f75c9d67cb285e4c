/*
 * Builds the path a made file is saved to. The save dialog opens in the folder chosen last (else
 * the current one) and proposes a name from the tune's title, or from the document's name. The
 * chosen path then gets the extension and an overwrite question. lastFolder is set after each
 * accepted dialog and cleared by the reset registry.
 */
#include "music/SaveAsName.h"

#include "music/TunePrep.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "shell/DBoxUnit.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

// The folder chosen in the dialog last; "" until then.
std::string lastFolder;

const TResetEntry resetSaveAsName(ResetSaveAsName);

}  // namespace

std::string SaveNameOfTitle(const std::string& title) {
  std::string name = title;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The unsigned byte keeps bytes from 0x80 up from counting as control characters; as signed
    // chars they are negative.
    if (c == ' ' || c == '/' || byte < 0x20 || byte == 0x7F) c = '_';
  }
  return name;
}

std::string AskSaveAsName(const std::string& filter, const std::string& extension) {
  FileDialogCall call;
  call.save = true;
  call.title = "Save as...";
  call.filter = filter;
  call.folder = lastFolder.empty() ? CurrentDirWithBackslash() : lastFolder;
  // A tune without a title is named after its document.
  std::string name = SaveNameOfTitle(TuneTitle);
  if (name.empty()) name = ChangeFileExt(ExtractFileName(CurrentFileName), "");
  std::string path = AddBackslash(call.folder) + name + extension;
  if (!UserDialogs().FileDialog(call, path) || path.empty()) return "";
  lastFolder = ExtractFilePath(path);
  if (ExtractFileName(path).find('.') == std::string::npos) path += extension;
  if (FileExists(path) && !AskYesNo("Overwrite existing " + path)) return "";
  return path;
}

void ResetSaveAsName() {
  lastFolder.clear();
}

}  // namespace quorrel
