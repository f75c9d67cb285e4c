// The link checker: what a link must look like, where its file lies in the site
// (looked for in the folders above the page when it is not where the link points),
// the letter case of its name, and, while the page goes up, its server copy.
#include "validate/LinkChecker.h"

#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/Paths.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/FileRoutines.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "shell/SiteState.h"
#include "validate/ValUnit.h"

namespace quorrel {

bool LinkCheckNoRefs = false;
bool LinkBackslashesToFix = false;

namespace {

bool HasDriveLetter(const std::string& link) {
  return link.size() > 1 && link[1] == ':' && IsLetter(link[0]);
}

// A backslash that counts: not one in a query.
bool HasBackslash(const std::string& link) {
  const size_t slash = link.find('\\');
  return slash != std::string::npos && slash < link.find('?');
}

// The folder a page's relative links start from, with "/".
std::string BaseFolder() {
  const std::string& folder = ValidationBaseFolder.empty() ? CurrentFolder : ValidationBaseFolder;
  return AddBackslash(ReplaceChar(folder, '\\', '/'));
}

// The highest folder a link may reach and the search for its file may climb to:
// the top of the site whose details the page found; without them, the higher of the
// page's own folder and the open documents' top folder.
std::string TopFolder(const std::string& base) {
  std::string top = HighestFolder.empty() ? "" : AddBackslash(HighestFolder);
  const std::string root =
      SiteFolder.empty() || SiteFolder == "?" ? "" : AddBackslash(SiteRootFolder());
  if (!root.empty() && base.starts_with(root) &&
      (!DataFtpPath.empty() || top.empty() || top.size() > root.size() ||
       !base.starts_with(top))) {
    top = root;
  }
  return top;
}

// The base of a root-relative link: the site's published folder when it has one,
// else the site's top.
std::string RootBase(const std::string& base, const std::string& top) {
  if (!SiteWebRoot.empty()) {
    const std::string webRoot = AddBackslash(ReplaceChar(SiteWebRoot, '\\', '/'));
    const size_t at = base.find(webRoot);
    if (at != std::string::npos) return base.substr(0, at + webRoot.size());
  }
  return top.empty() ? base : top;
}

// The name of a path's first folder below the base ("" when the path has none).
std::string FirstFolderBelow(const std::string& path, size_t baseSize) {
  const size_t slash = path.find('/', baseSize);
  return slash == std::string::npos ? "" : path.substr(baseSize, slash - baseSize);
}

bool NameCaseHolds(const std::string& onDisk, const std::string& written) {
  return !NameCaseHook || NameCaseHook(onDisk, written);
}

// Where a link's file was found: the folder the link was read from (the page's, or
// one above it), the path as the link spells it, and as the disk does.
struct TLinkedFile {
  std::string folder;
  std::string path;
  std::string onDisk;  // "" when not found
  int levels = 0;      // how far above the page's folder
};

// The link's file where the link points or, when `climbs`, where it would point
// from a folder above the page's, up to the top folder.
TLinkedFile FindLinkedFile(const std::string& base, const std::string& top,
                           const std::string& link, bool climbs) {
  TLinkedFile file{base, "", "", 0};
  for (;; ++file.levels) {
    const std::optional<std::string> tried = TryNormaliseSitePath(file.folder + link);
    if (tried && tried->starts_with(top)) {
      const std::string found = ResolveNoCase(*tried);
      if (!found.empty()) {
        file.path = *tried;
        file.onDisk = found;
        return file;
      }
    }
    if (!climbs || file.folder.size() <= top.size()) break;
    file.folder = ExtractFilePath(file.folder.substr(0, file.folder.size() - 1));
    if (!file.folder.starts_with(top)) break;
  }
  return {base, "", "", 0};
}

}  // namespace

int CheckLink(const std::string& original) {
  std::string link = original;
  if (StartsWithNoCase(link, "data:") || IsSlides) return 0;
  bool fullPath = false;
  if (StartsWithNoCase(link, "file:///")) {
    link.erase(0, 7);  // the path keeps its "/"
    fullPath = true;
    // A Windows drive: no such path here.
    if (link.size() > 2 && HasDriveLetter(link.substr(1))) return 0;
  } else if (link.size() > 2 && link[1] == ':' && link[2] == '/') {
    ShowMsg("Local URL " + link + " must start \"file:///\" for Firefox.");
    return -1;
  }
  if (StartsWithNoCase(link, "www.")) {
    ShowMsg(link + "\rWeb reference needs http://");
    return -1;
  }
  if (HasBackslash(link) && !ContainsNoCase(link, "javascript")) {
    if (MainMenu().Checked("CheckSlash")) {
      LinkBackslashesToFix =
          AskYesNoHelp("\"\\\" found in URL.  Replace every \"\\\" by \"/\"?", LinkBackslashHelp);
      return -1;
    }
    link = ReplaceChar(link, '\\', '/');
  }
  link = StripUrlQuery(link);
  if (IsDotPage && link == CurrentPageName + ".htm") return 0;
  if (link.empty() || link.find("<%") != std::string::npos || link.find('@') != std::string::npos ||
      ContainsNoCase(link, "HTTP") || ContainsNoCase(link, "FTP:") ||
      StartsWithNoCase(link, "JAVASCRIPT") || link[0] == '~' || link.starts_with("//") ||
      link.find('.') == std::string::npos || CurrentCommand == ServerWindowCommand) {
    return 0;
  }
  link = ReplaceAll(link, "%20", " ", true);
  const bool page = ContainsNoCase(link, "WebResource.axd") || ContainsNoCase(link, ".htm") ||
                    ContainsNoCase(link, ".php") || ContainsNoCase(link, ".asp");
  bool rootRelative = false;
  if (!fullPath && link[0] == '/' && link != "/") {
    if (!NotInSite && !HasBaseTag && CurrentExt != ".ASPX" && !page) {
      ShowHelpContext(RootRelativeLinkHelp);
      return -1;
    }
    link.erase(0, 1);
    rootRelative = true;
  }
  if (NotInSite || link == "&" || link == "/" || (!fullPath && HasDriveLetter(link)) ||
      StartsWithNoCase(link, "NEWS:") || ContainsNoCase(link, "WebResource.axd") ||
      !MainMenu().Checked("CheckRefs") || LinkCheckNoRefs || HasBaseTag) {
    return 0;
  }
  if (!fullPath && link[0] == '.' && link.find("..") == std::string::npos) {
    link.erase(0, 1);
    if (link.size() >= 2) {
      if (link[0] != '/' && link[0] != '.') {
        ShowMsg("\".\" must be followed by \"/\"");
        return -1;
      }
      link.erase(0, 1);
    }
  }
  if (link.empty() || link == "/" || (link.size() > 2 && link.find("://", 2) != std::string::npos))
    return 0;

  std::string base = BaseFolder();
  const std::string top = TopFolder(base);
  if (top.empty()) {
    ShowMsg("Internal error: Root is blank");
    return -1;
  }
  if (rootRelative) base = RootBase(base, top);
  if (fullPath) base.clear();
  // Where the link points. A link that leaves the site is refused before anything
  // is looked for or fetched.
  const std::optional<std::string> pointed = TryNormaliseSitePath(base + link);
  if (!pointed || (!fullPath && !pointed->starts_with(top))) {
    ShowMsg(original + "\ris not within site " + top);
    return -1;
  }
  const std::string& path = *pointed;
  const std::string linkFolder = ExtractFilePath(path);
  if (path.ends_with('/')) {
    std::string index = ResolveNoCase(path + "index.htm");
    if (index.empty()) index = ResolveNoCase(path + "index.html");
    if (index.empty()) {
      ShowMsg("No default file found for " + path);
      return -1;
    }
    link = AddSlash(link) + ExtractFileName(index);
  }

  TLinkedFile file = FindLinkedFile(base, fullPath ? "" : top, link, !rootRelative && !fullPath);
  if (file.onDisk.empty()) {
    if (ResolveNoCase(linkFolder).empty() || !DirectoryExists(ResolveNoCase(linkFolder))) {
      ShowMsg("Folder does not exist:\r" + linkFolder);
      return -1;
    }
    const std::string wanted = linkFolder + ExtractFileName(*pointed);
    if (fullPath && !wanted.starts_with(top)) {
      ShowMsg("File not found:\r" + wanted);
      return -1;
    }
    const std::string question = (IsDotPage ? CurrentPageName + ".htm\r" : "") +
                                 "File not found in specified folder or any higher-level "
                                 "folders:\r" +
                                 wanted + "\rTry downloading from web site?";
    if (!AskYesNoHelp(question, LinkNotFoundHelp) || !LinkDownloadHook(wanted)) return -1;
    file = {base, wanted, ResolveNoCase(wanted), 0};
    if (file.onDisk.empty()) return -1;
  } else if (!ContainsNoCase(link, ".ASPX") && !ContainsNoCase(link, ".ASCX") &&
             !NameCaseHolds(ExtractFileName(file.onDisk), ExtractFileName(file.path))) {
    return -1;
  }
  // The first folder below the one the link was read from, as the link spells it.
  if (!fullPath && file.path.starts_with(file.folder) && file.onDisk.size() == file.path.size()) {
    const std::string written = FirstFolderBelow(file.path, file.folder.size());
    if (!written.empty() &&
        !NameCaseHolds(FirstFolderBelow(file.onDisk, file.folder.size()), written)) {
      return -1;
    }
  }
  if (LinkOnServerHook) return LinkOnServerHook(file.onDisk, file.levels);
  return file.levels;
}

}  // namespace quorrel
