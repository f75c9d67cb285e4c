/*
 * Decides, without any window, how the preview browser handles addresses. PlanBrowser picks the
 * browser from menu ticks. SplitLocalAddress separates a local file from its query or anchor by
 * probing the disk, and ViewUrl and ServerAddressOf build URLs from that split for the page view
 * or the local web server. DecideNavigation judges each navigation the page asks for. "file:" URLs
 * are decoded through QUrl and converted back to Windows-1252 bytes, and paths are compared with
 * "/" separators. Besides the disk, the code reads the main menu's ticks and shared settings such
 * as LocalServerRoot and OtherBrowserPath. DecideNavigation may also ask the user and tick
 * "UseIIS".
 */
#include "commands/PreviewRules.h"

#include <QUrl>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

constexpr int kSmartphoneWidth = 391;
constexpr int kSmartphoneHeight = 600;
constexpr int kOutsideMessageMs = 2000;

// An empty path never exists, so a failed decode can be passed straight in.
bool Exists(const std::string& path) {
  return !path.empty() && (FileExists(path) || DirectoryExists(path));
}

// "a/./b/../c" as "a/c"; nullopt-like "" when ".." climbs above the start.
std::string Normalised(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // "<=" lets the part after the last "/" be handled too.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return "";
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += "/" + part;
  if (!path.empty() && path.back() == '/' && !joined.empty()) joined += "/";
  return joined.empty() ? "/" : joined;
}

// A "file:" URL as the page view encodes it, back to a local path with its suffix.
TLocalAddress DecodeFileUrl(const std::string& address) {
  // Address bytes are read as Latin-1, and toLocalFile decodes every escape in the path.
  const QUrl url(QString::fromLatin1(address));
  TLocalAddress local;
  local.path = QStringToAnsi(url.toLocalFile());
  // The query and fragment come back fully decoded, with their "?" and "#" marks restored.
  if (url.hasQuery()) local.suffix += "?" + QStringToAnsi(url.query(QUrl::FullyDecoded));
  if (url.hasFragment()) local.suffix += "#" + QStringToAnsi(url.fragment(QUrl::FullyDecoded));
  return local;
}

TNavDecision Refuse(const std::string& message, int helpContext = 0) {
  TNavDecision decision;
  decision.action = TNavAction::Cancel;
  decision.message = message;
  decision.helpContext = helpContext;
  return decision;
}

// The suffix is joined back on so that ViewUrl can split it again and encode both halves.
std::string FileUrl(const std::string& path, const std::string& suffix) {
  return ViewUrl(path + suffix);
}

}  // namespace

TBrowserPlan PlanBrowser() {
  TMenuModel& menu = MainMenu();
  TBrowserPlan plan;
  // The first tick that applies wins. "Other program" needs a path. "Default" is also forced by
  // the RunExternal command. With "Smartphone", landscape swaps the sizes to kSmartphoneHeight
  // wide by kSmartphoneWidth high. Anything else is the preview at the main window's size (0 x 0).
  if (menu.Checked("BrowserO") && !OtherBrowserPath.empty()) {
    plan.choice = TBrowserChoice::OtherProgram;
  } else if (menu.Checked("BrowserD") || CurrentCommand == "RunExternal") {
    plan.choice = TBrowserChoice::Default;
  } else if (menu.Checked("Smartphone")) {
    const bool landscape = menu.Checked("Landscape");
    plan.clientWidth = landscape ? kSmartphoneHeight : kSmartphoneWidth;
    plan.clientHeight = landscape ? kSmartphoneWidth : kSmartphoneHeight;
  }
  return plan;
}

TLocalAddress SplitLocalAddress(const std::string& address) {
  std::string rest = address;
  if (StartsWithNoCase(rest, "file:")) {
    // A URL as the run command and the page view write it, every character escaped...
    const TLocalAddress decoded = DecodeFileUrl(rest);
    // A path that exists after full decoding means the URL was fully escaped. Otherwise the URL is
    // treated as hand-written.
    if (Exists(decoded.path)) return decoded;
    // ... or as a hand-written one, with only its blanks as "%20".
    rest = rest.substr(5);
    while (rest.size() > 1 && rest[0] == '/' && rest[1] == '/') rest = rest.substr(1);
    rest = ReplaceAll(rest, "%20", " ", true);
  }
  // Web and relative addresses give an empty path.
  if (rest.empty() || rest[0] != '/') return {};
  if (Exists(rest)) return {rest, ""};
  // The first "?" or "#" after which the rest names something that exists.
  for (size_t at = rest.find_first_of("?#"); at != std::string::npos;
       at = rest.find_first_of("?#", at + 1)) {
    // Prefixes are tried from the left, so the shortest one that exists wins. With "/site/a?b.htm"
    // on disk, "/site/a?b.htm?x=1" first tries "/site/a", then returns path "/site/a?b.htm" with
    // suffix "?x=1".
    if (Exists(rest.substr(0, at))) return {rest.substr(0, at), rest.substr(at)};
  }
  // A missing page keeps its query or anchor apart all the same.
  const size_t at = rest.find_first_of("?#", rest.rfind('/'));
  if (at == std::string::npos) return {rest, ""};
  return {rest.substr(0, at), rest.substr(at)};
}

std::string ViewUrl(const std::string& address) {
  const TLocalAddress local = SplitLocalAddress(address);
  if (local.path.empty()) return address;
  QUrl url = QUrl::fromLocalFile(AnsiToQString(local.path));
  // The first "#" splits the query from the fragment, and the query's "?" is dropped. "?x=1#top"
  // gives query "x=1" and fragment "top". "#a?b" gives no query and the fragment "a?b".
  if (!local.suffix.empty()) {
    std::string query = local.suffix;
    std::string fragment;
    const size_t hash = query.find('#');
    if (hash != std::string::npos) {
      fragment = query.substr(hash + 1);
      query.erase(hash);
    }
    if (!query.empty()) url.setQuery(AnsiToQString(query.substr(1)));
    if (hash != std::string::npos) url.setFragment(AnsiToQString(fragment));
  }
  // Fully encoded, so "%", "#", "?" and blanks in file names are escaped rather than read as URL
  // syntax.
  return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string GoAddressText(const std::string& listText) {
  return ReplaceAll(listText, "&amp;", "&", false);
}

std::string ServerAddressOf(const std::string& serverAddress, const std::string& serverRoot,
                            const TLocalAddress& page) {
  if (serverAddress.empty() || serverRoot.empty() || page.path.empty()) return "";
  const std::string root = AddBackslash(Normalised(serverRoot));
  const std::string path = Normalised(page.path);
  // The page must lie strictly below the root, so the root itself and paths that climb above "/"
  // give "".
  if (path.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0) {
    return "";
  }
  QString below;
  // "/var/www/html/a b/x.php" under root "/var/www/html/" gives "a b/x.php", which is encoded part
  // by part as "a%20b/x.php".
  const std::string relative = path.substr(root.size());
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (start > 0) below += '/';
    below += QString::fromLatin1(
        QUrl::toPercentEncoding(AnsiToQString(relative.substr(start, end - start))));
    start = end + 1;
  }
  // The suffix is appended as it stands, without encoding.
  return AddSlash(serverAddress) + below.toStdString() + page.suffix;
}

std::string ServerPageReference(const std::string& pageText) {
  // Removing ".ASPX" first turns "x.ASPX\"" into "x\"", which no longer matches ".ASP\"".
  const std::string text = ReplaceAll(pageText, ".ASPX", "", false);
  const std::string upper = UpperCaseLatin1(text);
  size_t from = 0;
  while (true) {
    // npos is the largest size_t, so the minimum is the nearer of the two matches, and npos only
    // when neither occurs.
    const size_t at = std::min(upper.find(".ASP\"", from), upper.find(".PHP\"", from));
    if (at == std::string::npos) return "";
    // The reference runs from the nearest earlier quote through the four-character extension. A
    // match with no quote before it is skipped.
    const size_t open = at == 0 ? std::string::npos : text.rfind('"', at - 1);
    if (open != std::string::npos) {
      const std::string reference = text.substr(open + 1, at + 4 - open - 1);
      if (!StartsWithNoCase(reference, "http")) return reference;
    }
    // A skipped match, such as one beginning "http", resumes the search one character later.
    from = at + 1;
  }
}

bool IsAspOrPhpPage(const std::string& path) {
  // The extension is uppercased, so ".Php" also counts.
  const std::string extension = UpperCaseLatin1(ExtractFileExt(path));
  return extension == ".ASP" || extension == ".PHP";
}

TNavDecision DecideNavigation(const TNavRequest& request) {
  // Shift with the left button always sends the address outside first, even a local page. The
  // message closes after kOutsideMessageMs.
  if (request.shiftLeft) {
    TNavDecision outside;
    outside.action = TNavAction::OpenOutside;
    outside.address = request.address;
    outside.message = "Link opened in external browser.";
    outside.timeoutMs = kOutsideMessageMs;
    return outside;
  }
  // Non-file addresses keep the default decision, which is Navigate.
  if (!StartsWithNoCase(request.address, "file:")) return {};
  // Decoding the URL turns each "%20" (and every other escape) back into its character.
  TLocalAddress local = DecodeFileUrl(request.address);
  if (local.path.empty()) return {};
  if (IsAspOrPhpPage(local.path)) {
    // The question comes only while "Use IIS" is unticked. Yes ticks it so later pages are not
    // asked about; No refuses with an empty message, so nothing is shown.
    if (!MainMenu().Checked("UseIIS")) {
      if (!AskYesNoHelp("You are calling an ASP/PHP file which needs a server.  Use IIS?",
                        UseIisQuestionHelp)) {
        return Refuse("");
      }
      MainMenu().SetChecked("UseIIS", true);
    }
    if (LocalServerRoot.empty()) return Refuse("IIS Scripts root has not been set.", IisScriptsRootHelp);
    TNavDecision server;
    server.action = TNavAction::ToServer;
    // The local path with its suffix is handed on, not a server URL.
    server.address = local.path + local.suffix;
    return server;
  }
  if (DirectoryExists(local.path)) {
    const std::string folder = AddBackslash(local.path);
    const std::vector<std::string> pages = ListFiles(folder, "index.*");
    if (pages.empty()) return Refuse("No default index file for\r" + folder, NoIndexFileHelp);
    TNavDecision index;
    index.action = TNavAction::Renavigate;
    // The first name ListFiles returns is used, and the link's query or anchor is carried over.
    index.address = FileUrl(folder + pages.front(), local.suffix);
    return index;
  }
  // An existing file loads unchanged.
  if (FileExists(local.path)) return {};
  const std::string onDisk = ResolveNoCase(local.path);
  // ResolveNoCase's result is used only when it is non-empty and names an existing file.
  if (!onDisk.empty() && FileExists(onDisk)) {
    TNavDecision found;
    found.action = TNavAction::Renavigate;
    found.address = FileUrl(onDisk, local.suffix);
    return found;
  }
  if (request.baseHref.empty()) return Refuse("File not found.\r" + local.path);
  // The link was written against the page's base, not against the page's folder.
  const std::string folder = ExtractFilePath(request.currentPage);
  std::string relative = ExtractFileName(local.path);
  // A link below the current page's folder keeps its sub-path, so "/site/a/img/x.htm" from
  // "/site/a/p.htm" gives "img/x.htm". Any other link keeps only its file name.
  if (!folder.empty() && local.path.compare(0, folder.size(), folder) == 0) {
    relative = local.path.substr(folder.size());
  }
  const QUrl base(AnsiToQString(request.baseHref));
  TNavDecision based;
  based.action = TNavAction::Renavigate;
  // The relative part is resolved against baseHref by QUrl's rules for relative references.
  based.address =
      base.resolved(QUrl(AnsiToQString(relative + local.suffix))).toString(QUrl::FullyEncoded).toStdString();
  return based;
}

}  // namespace quorrel
