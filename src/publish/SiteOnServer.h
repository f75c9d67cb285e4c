#pragma once
// The current site as its server knows it: its web address made sure of, and a
// file compared with its copy on the server. Paths are Windows-1252 bytes.
#include <string>

namespace quorrel {

// TWebForm.GetSite: the server details of the current file are read. A site with
// details must have its web address: without one the user is asked to enter it in
// the Server Details dialog, and a still missing address ends the command. A file
// without details ends the command when mustBeOnline is set, and is no error
// otherwise (SiteWebAddress stays empty).
void GetSite(bool mustBeOnline);

// The web address of a local file of the site: SiteWebAddress (with a final "/")
// and the file's path below the site's web root, or below the site folder when it
// lies outside the web root; the path percent-encoded as an address needs it.
// "" without a web address or for a file outside the site.
std::string WebAddressOf(const std::string& localPath);

// The server copy of a file of the site, fetched into TempFolder under the file's
// own name and shown beside the file in the compare program (the server copy on
// the left). A site without server details, a failed fetch or a file missing on
// the server ends the command with its message.
void CompareWithServer(const std::string& path);

}  // namespace quorrel
