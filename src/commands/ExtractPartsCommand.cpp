/*
 * Builds a parts-only tune book from the ABC tune at the caret and shows it as a score.
 * ExPartsClick takes the header from the current text and the tune from FindTuneStart, and can
 * strip the tune's chords. It asks for a scale through AskScale and writes the result to the parts
 * work file. It then opens that file, reformats it through validation and shows the whole score.
 * ShowErrorAndAbort ends the command when the old work file cannot be deleted or the new one
 * cannot be written.
 */
#include "commands/ExtractPartsCommand.h"

#include <optional>
#include <string>

#include "commands/OpenDocs.h"
#include "commands/ValidateCurrentFile.h"
#include "music/AbcOptions.h"
#include "music/AbcWorkFiles.h"
#include "music/ExtractParts.h"
#include "music/PlayTunes.h"
#include "music/ScoreOutput.h"
#include "music/TunePrep.h"
#include "platform/Abort.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

constexpr int kDefaultScale = 75;
constexpr int kLeastScale = 10;
constexpr int kMostScale = 100;

// The scale asked for: none when the user cancels; asked again outside 10 to 100.
std::optional<int> AskScale() {
  // Each retry starts from 75 again: an entry of 150 shows the message, and the next question
  // offers 75, not 150.
  int scale = kDefaultScale;
  while (AskNumber("Scale percentage (10-100)", scale)) {
    if (scale >= kLeastScale && scale <= kMostScale) return scale;
    ShowMsg("The scale must be from 10 to 100.");
    scale = kDefaultScale;
  }
  // Cancel, at the first question or after a wrong entry, gives no scale, and PartsOfTune receives
  // the empty optional.
  return std::nullopt;
}

}  // namespace

void ExPartsClick() {
  if (!IsAbc || !CurrentEditor) return;
  SetAbcOption("Bigger", false);
  std::string output = PartsHeader(CurrentText);
  std::string tune = FindTuneStart();
  if (AskYesNo("Remove chords from the printed score?")) RemoveChords(tune);
  const std::optional<int> scale = AskScale();
  output += PartsOfTune(tune, scale);

  const std::string path = PartsAbcFile();
  // An old parts file that cannot be deleted stops the command before anything is written.
  if (!DeleteWorkFile(path)) {
    // The file manager shows the file ("Explore folder"); nothing runs with other
    // rights.
    Desktop().ShowInFileManager(path);
    ShowErrorAndAbort("Cannot delete " + path);
  }
  if (!WriteFileBytes(path, output)) ShowErrorAndAbort("Unable to create file " + path);
  CurrentCommand = ExtractPartsCommand;
  OpenThis(path);
  ValidateCurrentFile(ReformatCommand);
  PSClick("ShowScoreAll");
}

void InstallExtractPartsCommand() {
  // The handler is set only when the main menu already has the command's item.
  if (MainMenu().Find(ExtractPartsCommand)) {
    MainMenu().SetHandler(ExtractPartsCommand, [](const TMenuItem&) { ExPartsClick(); });
  }
}

}  // namespace quorrel
