#pragma once
// The rules of the preview browser that need no window: which browser shows an
// address, how the address box's text becomes what the page view loads, and what
// happens to each navigation the page asks for. Addresses and paths are
// Windows-1252 bytes; a local address is a path beginning "/" or a "file:" URL.
#include <string>

namespace quorrel {

inline constexpr int PreviewBrowserHelp = 61000;
inline constexpr int UseIisQuestionHelp = 101720;
inline constexpr int IisScriptsRootHelp = 32340;
inline constexpr int NoIndexFileHelp = 32192;
inline constexpr char NoCurrentPageMessage[] =
    "No current page.  Close the browser and run an HTML page first.";

// ---- which browser ------------------------------------------------------------
enum class TBrowserChoice {
  OtherProgram,  // the program of [System] "OBrowser"
  Preview,       // the program's own preview window
  Default,       // the desktop's default program
};
struct TBrowserPlan {
  TBrowserChoice choice = TBrowserChoice::Preview;
  // Preview only: a phone-sized client area centred on the screen (0 x 0: the main
  // window's place, size and state).
  int clientWidth = 0;
  int clientHeight = 0;
};
// From the Options > Browser items, OtherBrowserPath and CurrentCommand.
TBrowserPlan PlanBrowser();

// ---- the address of a page ------------------------------------------------------
// A local address split into the file (or folder) it names and what follows it
// ("?query", "#anchor"). A file name may itself hold "?" or "#": the longest
// prefix that exists on disk is the path. A "file:" URL loses "file://" and its
// "%20"s. Empty path for web addresses.
struct TLocalAddress {
  std::string path;
  std::string suffix;
};
TLocalAddress SplitLocalAddress(const std::string& address);
// What the page view loads for an address: local ones as a properly encoded
// "file://" URL (so "#", "%", "?" and blanks in names reach the file), others as
// they are.
std::string ViewUrl(const std::string& address);
// The address box's text as Go takes it: "&amp;" back to "&".
std::string GoAddressText(const std::string& listText);

// The address on the local web server of a page below the server's root
// ("http://127.0.0.1:PORT/" + its path below the root, each part encoded, with
// the suffix). "" when the page lies outside the root, "../" included.
std::string ServerAddressOf(const std::string& serverAddress, const std::string& serverRoot,
                            const TLocalAddress& page);

// The first reference in a page's text to an ASP or PHP page: a quoted address
// ending ".asp" or ".php" (".aspx" does not count) that does not begin "http";
// "" when none.
std::string ServerPageReference(const std::string& pageText);
// Whether a path is an ASP or PHP page.
bool IsAspOrPhpPage(const std::string& path);

// ---- before each navigation ----------------------------------------------------
enum class TNavAction {
  Navigate,     // let it go
  Cancel,       // refused; the message says why
  OpenOutside,  // the default program shows it
  Renavigate,   // go to `address` instead
  ToServer,     // go to the local web server: `address` is the local page
};
struct TNavRequest {
  std::string address;      // as the page view asks for it (an encoded URL)
  bool shiftLeft = false;   // Shift held with the left mouse button
  std::string currentPage;  // local path of the page shown, for its base element
  std::string baseHref;     // its "<base " element's address; "" when none
};
struct TNavDecision {
  TNavAction action = TNavAction::Navigate;
  std::string address;
  std::string message;  // shown when not empty
  int helpContext = 0;
  int timeoutMs = 0;  // the message closes by itself after this long
};
// Asks "Use IIS?" when a local server page needs it and ticks "Use IIS" on Yes.
TNavDecision DecideNavigation(const TNavRequest& request);

}  // namespace quorrel
