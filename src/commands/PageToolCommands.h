#pragma once
// The Web menu's page tools and the items that hand over to the server and to the
// checking services: Encode HTML (also Text > Teletype), HTML to ASP, HTML to C#,
// Add Base tag, Rename images, the three page-checking services, Compare with
// server and IIS Scripts root.
#include <string>

namespace quorrel {

// Encode HTML: on a dot-command page the HTML font command; the selection of a
// web page or C# source shown as code; the selection of a formatted RTF document
// set off as a block on a light cyan background; else "Encode HTML does not
// apply.".
void EncodeHtmlClick();
// HTML to ASP: the selection, or the clipboard's text pasted at the caret, as a
// VBScript string.
void HtmlToAspClick();
// HTML to C#: the whole document as a C# string literal on the clipboard.
void HtmlToCsClick();
// Add Base tag: a base address from the clipboard or asked for.
void AddBaseClick();
// Rename images: the photos in and below a chosen folder numbered, then the
// server files window.
void RenameImagesClick();
// The page-checking services, by their items' names, on the current page's web
// address.
void PageServiceClick(const std::string& sender);
// Compare with server: the document saved when modified, then beside its server
// copy in the compare program.
void CompareServerClick();
// IIS Scripts root: the local server's scripts folder asked for and kept.
void IisRootClick();

// Gives these items their commands.
void InstallPageToolCommands();

}  // namespace quorrel
