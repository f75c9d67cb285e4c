#pragma once
// Web > Run and Run external: the current document shown the way its type asks:
// a page in a browser, a MIDI file in the player, PostScript as PDF, a CSV file as
// a table. Paths are Windows-1252 bytes.
#include <string>

namespace quorrel {

// The address of the last page's "<base " element, "" when it had none: the base
// the preview resolves the page's links against.
extern std::string RunBaseAddress;

// TWebForm.BrowserClick: runs the current document for the command of that name
// (RunCommandName or RunExternalCommand).
void BrowserClick(const std::string& command);

// Gives Run and Run external their commands.
void InstallRunCommands();

}  // namespace quorrel
