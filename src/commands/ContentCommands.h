#pragma once
// Content documents in the editor: "Update content" turns the body of the current
// page into a "Content" tab, the content tool bar edits it, and ContentToHtml puts
// it back into its page. Paths and texts are Windows-1252 bytes.
#include <functional>
#include <string>
#include <vector>

namespace quorrel {

inline constexpr int ContentHelp = 30850;
inline constexpr int ContentIdMissingHelp = 101530;
inline constexpr char ContentTabName[] = "Content";
inline constexpr char UpContentCommand[] = "UpContent";
inline constexpr char HeaderHint[] = "Enter the header text and highlight it before clicking the button.";

// The full path of the page the content document came from; "" when there is none.
const std::string& ContentPagePath();

// TWebForm.UpContentClick: the current page's content (the element [System]
// "ContentId" opens, or the whole body for "BODY") as the content document, in the
// "Content" tab. A Content tab holding changes is not overwritten unasked.
void UpContentClick();

// The current content document put back into its page: converted, spliced in,
// validated as an HTML page, and written (its old text kept as ".Bak") only when
// the page changed. Returns the page's path.
std::string ContentToHtml();

// Inserts RTF code at the caret of the current formatted editor and puts the caret
// at the start of the line as many lines down as the code holds paragraph marks.
void InsertRtfCode(const std::string& code);

// The tool bar's commands.
void HdrClick(int level);
void ListBtnClick();
void TableBtnClick();
void ManyClick();
void EmailBtnClick();
void HelpBtnClick();

// One button of the content tool bar: its component name, caption and hint, and
// either its command or the menu item it runs (whose state it shows).
struct TContentButton {
  const char* name;
  const char* caption;
  const char* hint;
  std::function<void()> command;
  const char* menuItem = nullptr;
};
const std::vector<TContentButton>& ContentBarButtons();

// Gives "Update content" its command.
void InstallContentCommands();

// Back to the state of a freshly started program.
void ResetContentCommands();

}  // namespace quorrel
