#pragma once
// "Download entire site": the set-up (where the site goes, how its pages came, its
// server details) and the run the server window makes of it once it shows: the
// whole site listed flat and every file newer on the server, or missing here,
// downloaded. Paths are Windows-1252 bytes, folders end with "/".
#include <string>

namespace quorrel {

// Help topic of the question about the site's pages.
constexpr int EntireMadeHereHelp = 30230;

// TOpenForm.Entire: root is the file-list form's root. The site goes to the
// nearest folder at or above the root that holds "Data.FTP" (when the user agrees),
// else to a folder the user chooses (from the root, or from the home folder). The
// user says whether the site's pages were made here (they are then laid out as
// they arrive and condensed again on upload). Without details in the folder the
// Server Details dialog asks for them; with no web root known the server's top
// level shows which folder it publishes. The server window then does the run.
// Afterwards the current document is the one before, and with no tab open a new
// empty document is opened. The silent abort when the user cancels.
void Entire(const std::string& root);

// The server window's first tick during the run: the whole site listed flat, every
// row newer on the server, missing here or a folder selected (rows outside the web
// root never), downloaded, and the window closed.
void EntireTimer();

}  // namespace quorrel
