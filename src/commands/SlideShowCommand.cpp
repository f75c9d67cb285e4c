/*
 * Installs the slide-show form and runs the commands it calls. The form lives in a function-local
 * static. Setting it also sets or clears the menu item's handler, so the item has a command only
 * while a form is installed. SlidesClick fills the opening fields and shows the form modally. The
 * form then calls SlideChangeSet to confirm the merge, and SlideGoClick to write the show and
 * bring each page into the editor.
 */
#include "commands/SlideShowCommand.h"

#include "commands/OpenCommand.h"
#include "commands/OpenDocs.h"
#include "platform/Paths.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "sitebuild/SlideScan.h"

namespace quorrel {

namespace {

std::function<void(TSlideFields&)>& SlideForm() {
  static std::function<void(TSlideFields&)> form;
  return form;
}

}  // namespace

void SetSlideForm(std::function<void(TSlideFields& fields)> show) {
  SlideForm() = std::move(show);
  if (SlideForm()) {
    MainMenu().SetHandler(SlideShowCommand, [](const TMenuItem&) { SlidesClick(); });
  } else {
    MainMenu().SetHandler(SlideShowCommand, nullptr);
  }
}

void SlidesClick() {
  // With no form installed the command does nothing and CurrentCommand is left alone.
  if (!SlideForm()) return;
  CurrentCommand = SlideShowCommand;
  TSlideFields fields;
  // Only a named document in an editor can supply thumbFN; otherwise the field keeps its default.
  if (CurrentEditor && !CurrentFileName.empty()) {
    GetEditorText();
    // Both the unquoted and the quoted Id spellings are matched, ignoring case; a position above
    // zero means found.
    if (PosNoCase("<Div Id=Thumbnails", CurrentText) > 0 ||
        PosNoCase("<Div Id=\"Thumbnails\"", CurrentText) > 0) {
      fields.thumbFN = ExtractFileName(CurrentFileName);
    }
  }
  SlideForm()(fields);
}

bool SlideChangeSet(TSlideFields& fields) {
  const std::string report = ChangeSet(fields, CurrentFolder);
  // An empty report means the merge changed nothing; otherwise the user's "No" to aborting keeps
  // the form going.
  return report.empty() || !AskYesNo(report + "\r\nAbort?");
}

void LoadSlidePage(const std::string& path) {
  CheckSlidePage(path);
  OpenThis(path);
}

void SlideGoClick(TSlideFields& fields) {
  const std::string folder = CurrentFolder;
  for (const std::string& page : MakeSlideShow(fields, folder)) {
    LoadSlidePage(page);
    // A tab that showed the page before reads the new one.
    if (CurrentEditor && CurrentFileName == page && !CurrentEditor->Modified()) {
      OpenClick(ReloadCommand);
    }
  }
}

}  // namespace quorrel
