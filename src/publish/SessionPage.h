#pragma once
// The session-variable page: the names an ASP site uses as Session("name"),
// collected from its pages by the session scan, written as a server page into the
// local web server's root for the preview browser to show; the exit deletes it.
// Paths and texts are Windows-1252 bytes with "/" separators.
#include <functional>
#include <string>
#include <vector>

namespace quorrel {

class TScanObserver;

// The page's file name in LocalServerRoot: "$$Sess$$.php" while the current
// document is a PHP page, else "$$Sess$$.asp".
extern std::string SessionPageName;
inline constexpr char AspSessionPageName[] = "$$Sess$$.asp";
inline constexpr char PhpSessionPageName[] = "$$Sess$$.php";

// The same help topic as the browser's other messages about the scripts root.
inline constexpr int ScriptsRootHelp = 32340;
inline constexpr char NoScriptsRootMessage[] = "IIS Scripts root has not been set.";

// The session list: one entry per name, "name|" then each referencing file's list
// entry followed by ", ", in the order the scan met them.
using TSessionList = std::vector<std::string>;

// Adds the Session("name") references of one file's text to the list; entry is
// the file's line in the file list (folder, a blank, the name). A reference with
// an empty name shows "Blank session variable in " + entry and is passed over.
void CollectSessionNames(TSessionList& list, const std::string& text, const std::string& entry);

// The list in name order (letter case ignored).
void SortSessionList(TSessionList& list);

// The two pages. root is the folder the names were collected from, shown in the
// heading; the PHP page lists the running session and uses no collected names.
std::string AspSessionPage(const TSessionList& list, const std::string& root);
std::string PhpSessionPage(const std::string& root);

// The session mode of the file-list scan: every ".asp" page in and below root
// (ending with "/") is read and its names collected; then the page for a current
// document of extension currentExt (upper-cased, with its dot) is written into
// LocalServerRoot. scanning receives "Scanning...  " and the count while the root's
// own files are read. Returns the page's path; "" when nothing was written: the
// scan was cancelled, or the root of the local server is not set or cannot take
// the page (the user has been told).
std::string SessionScan(const std::string& root, const std::string& currentExt,
                        TScanObserver* observer = nullptr,
                        const std::function<void(const std::string&)>& scanning = {});

// Deletes the page from LocalServerRoot (nothing when that folder is not set).
void DeleteSessionPage();

// Back to the state of a freshly started program.
void ResetSessionPage();

}  // namespace quorrel
