/*
 * Binds the ABC menu's score items to handlers. Most handlers change an option, then set the score
 * again through PSClick or play the tune again through PlayClick; Edit codes and Create ABC open a
 * file in a tab. Create ABC runs PSClick with CurrentCommand set to its name, which leaves the
 * prepared text in PreparedScoreText for it to write out.
 */
#include "music/ScoreCommands.h"

#include "music/AbcOptions.h"
#include "music/AbcWorkFiles.h"
#include "music/MidiEditor.h"
#include "music/PlayTunes.h"
#include "music/ScoreOutput.h"
#include "music/ScoreParts.h"
#include "music/TunePrep.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"

namespace quorrel {

void PageSizeClick() {
  TMenuModel& menu = MainMenu();
  // The caption is the setting: PageSizeA4 looks for "A4" in it, so A4 turns to Letter and Letter
  // to A4.
  menu.SetCaption("PageSize", PageSizeA4() ? PageSizeLetterCaption : PageSizeA4Caption);
}

void EditCodesClick() {
  EnsureCodesFile();
  OpenThisHook(AbcCodesFile());
}

void CreateABCClick() {
  // Set before PSClick: with this command MakeScore keeps it rather than switching to PlayCommand,
  // and keeps the temporary tune file.
  CurrentCommand = CreateAbcCommand;
  PSClick(CreateAbcCommand);
  ChosenVoices.clear();
  // Kept as the document's bytes: the tune file abcm2ps read is UTF-8.
  if (!WriteTuneFile(TempAbcFile(), PreparedScoreText, TAbcReader::Abc2abc)) {
    ShowErrorAndAbort("Unable to create\r" + TempAbcFile());
  }
  OpenThisHook(TempAbcFile());
}

void PlayPianoClick() {
  ChosenVoices.clear();
  PlayClick(PlayCommand);
}

void IgnoreClick() {
  PlayClick(PlayCommand);
}

// The voices chosen replace the piano part: the tune plays again with them.
void PlaySelClick() {
  SetAbcOption("PlayPiano", false);
  ShowPartsForm();
  PlayClick(PlayCommand);
}

void LayoutClick() {
  bool anyPart = false;
  // Without any part chosen, "No original" would have nothing to show in the tune's place, so it
  // is turned off.
  for (const TScorePart& part : ScoreParts) anyPart = anyPart || AbcOption(part.option);
  if (!anyPart) SetAbcOption("NoOrig", false);
  PSClick("ShowScore");
}

void BelowClick() {
  PSClick("ShowScore");
}

void InstallScoreCommands() {
  TMenuModel& menu = MainMenu();
  for (const char* name :
       {"ShowScore", "ShowScoreAll", "CreatePDF", "CreateBMP", "CreateJPG", "CreatePNG"}) {
    // The item's name is the sender, from which PSClick picks the output device and whether one
    // tune or all are set.
    if (menu.Find(name)) menu.SetHandler(name, [](const TMenuItem& item) { PSClick(item.name); });
  }
  const std::pair<const char*, void (*)()> commands[] = {
      {"CreateABC", CreateABCClick}, {"PageSize", PageSizeClick}, {"EditCodes", EditCodesClick},
      {"PlayPiano", PlayPianoClick}, {"Ignore", IgnoreClick},     {"PlaySel", PlaySelClick},
      {"Viola", LayoutClick},        {"BFlat", LayoutClick},      {"A", LayoutClick},
      {"NoOrig", LayoutClick},       {"NoChords", LayoutClick},   {"Bigger", LayoutClick},
      {"Below", BelowClick},
  };
  for (const auto& [name, command] : commands) {
    // Items the menu lacks are skipped.
    if (menu.Find(name)) menu.SetHandler(name, [command](const TMenuItem&) { command(); });
  }
}

}  // namespace quorrel
