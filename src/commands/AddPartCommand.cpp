#include "commands/AddPartCommand.h"

#include "edit/Sections.h"
#include "music/AddPart.h"
#include "music/ScoreOutput.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Recolour.h"
#include "shell/ShellState.h"

namespace quorrel {

void PartClick(const std::string& sender) {
  if (!IsAbc || !CurrentEditor) ShowErrorAndAbort("Applies to ABC files only");
  TMyRich& editor = *CurrentEditor;
  if (editor.SelLength() == 0) SelSectClick();
  const std::string selected = editor.SelText();
  // The whole result is built before the document is touched: a refusal or a
  // character that cannot be read leaves it as it was.
  const std::string result =
      AddPartTo(selected + "\r\n", sender == "AddPiano",
                [](const std::string& question) { return AskYesNo(question); });
  const size_t start = editor.SelStart();
  editor.SetSelText(result + "\r\n");
  editor.SetModified(true);
  DocModified = true;
  GetEditorText();
  ScrollToPos(start, false);
  RequestRecolour(RecolourFull);
  PSClick("ShowScore");
}

void InstallAddPartCommands() {
  for (const char* name : {"AddPiano", "AddOther"}) {
    if (MainMenu().Find(name)) {
      MainMenu().SetHandler(name, [](const TMenuItem& item) { PartClick(item.name); });
    }
  }
}

}  // namespace quorrel
