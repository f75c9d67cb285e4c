/*
 * Carries out the PHP/ASP menu's commands: opening php.ini and the PHP error log, fetching the
 * local server's PHPInfo page over HTTP, finding the newest web-server log, showing a document's
 * braces highlighted, and converting ASP to PHP. Small helpers in the anonymous namespace list a
 * folder sorted by name (Entries) and read file times (FileSeconds). NewestFileByMask and
 * NewestServerLog build on these helpers to pick the latest file. Results meant to be viewed are
 * written under TempFolder and opened with ShowWorkText or ShellOpen. LocalServerRoot and MainIni
 * are read here and shared with other commands.
 */
#include "commands/PhpAspTools.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "commands/HelpMenuCommands.h"
#include "commands/LocalPhpServer.h"
#include "commands/OpenDocs.h"
#include "commands/ValidateCurrentFile.h"
#include "platform/CodePage.h"
#include "platform/Inet.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/RtfCompose.h"
#include "shell/DBoxUnit.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"
#include "sitebuild/AspToPhp.h"

namespace quorrel {

namespace {

namespace fs = std::filesystem;

constexpr char kSystem[] = "System";
constexpr char kPhpErrorLog[] = "PHP_errors.log";
constexpr char kCurliesFile[] = "Quorrel.rtf";
constexpr char kPhpInfoPage[] = "PHPInfo.php";
constexpr char kPhpInfoCopy[] = "PHPInfo.htm";
constexpr char kAspToPhpLog[] = "AspToPhp.log";
constexpr int kHttpOk = 200;
// The braces shown bold, red on yellow (the RTF model's 0xRRGGBB).
constexpr int32_t kBraceRed = 0xFF0000;
constexpr int32_t kBraceYellow = 0xFFFF00;

// The file time in whole seconds, or -1 when there is no such entry.
int64_t FileSeconds(const std::string& path) {
  struct stat info {};
  // -1 for a missing entry never beats the callers' starting time of -1, so a file that vanishes
  // during the scan is never chosen.
  if (stat(NativePath(path).c_str(), &info) != 0) return -1;
  return info.st_mtime;
}

// The entries of a folder (names in Windows-1252) that are files or folders.
std::vector<std::string> Entries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code overload, a missing or unreadable folder yields no entries instead of
  // throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(NativePath(folder), error)) {
    std::error_code kind;
    // An entry whose type cannot be read makes the test false and is skipped.
    if (folders ? entry.is_directory(kind) : entry.is_regular_file(kind)) {
      names.push_back(QStringToAnsi(QString::fromStdString(entry.path().filename().string())));
    }
  }
  // Sorting makes ties predictable: with the strict ">" of the callers, the alphabetically first
  // of equally new files wins.
  std::sort(names.begin(), names.end());
  return names;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  // The stream's state after close reflects a failed open, write or close.
  return static_cast<bool>(out);
}

// Closes a handle however the fetch ends.
struct TInetHandle {
  HINTERNET handle = nullptr;
  ~TInetHandle() {
    if (handle) InternetCloseHandle(handle);
  }
};

// The page at an address; the HTTP error or the reason it could not be had in
// error otherwise.
std::optional<std::string> FetchPage(const std::string& url, std::string& error) {
  TInetHandle session{InternetOpenA("Quorrel")};
  TInetHandle request;
  // The request is opened only when the session was. Either failure gives the same message with
  // the system's last error text.
  if (session.handle) request.handle = InternetOpenUrlA(session.handle, url);
  if (!request.handle) {
    error = "Unable to reach " + url + "\r" + SystemErrorText(GetLastError());
    return std::nullopt;
  }
  // Any status other than 200 is an error, so a 404 reports "HTTP error 404 from " followed by the
  // address.
  if (const int status = HttpStatusCode(request.handle); status != kHttpOk) {
    error = "HTTP error " + std::to_string(status) + " from " + url;
    return std::nullopt;
  }
  std::string page;
  char buffer[4096];
  // The increment appends what the body just read. Reading stops when InternetReadFile succeeds
  // with 0 bytes, the end of the data, and a failed read discards everything read so far.
  for (uint32_t got = 0;; page.append(buffer, got)) {
    if (!InternetReadFile(request.handle, buffer, sizeof buffer, &got)) {
      error = "Unable to read " + url + "\r" + SystemErrorText(GetLastError());
      return std::nullopt;
    }
    if (got == 0) break;
  }
  return page;
}

}  // namespace

std::string ServerLogFolder() {
  // Without a settings file the default is returned as it is; it already ends in "/".
  if (!MainIni) return DefaultServerLogFolder;
  return AddBackslash(MainIni->ReadString(kSystem, "Logs", DefaultServerLogFolder));
}

std::string NewestFileByMask(const std::string& mask) {
  const std::string folder = ExtractFilePath(mask);
  const std::string pattern = mask.substr(folder.size());
  std::string newest;
  int64_t newestTime = -1;
  for (const std::string& name : Entries(folder, false)) {
    if (!MatchesMask(name, pattern)) continue;
    const int64_t time = FileSeconds(folder + name);
    if (time > newestTime) {
      newest = folder + name;
      newestTime = time;
    }
  }
  return newest;
}

std::string NewestServerLog(const std::string& folder) {
  const std::string root = AddBackslash(folder);
  std::string newestFolder;
  int64_t newestTime = -1;
  // The newest sub-folder is chosen by the folder's own time, not by the times of the logs inside
  // it.
  for (const std::string& name : Entries(root, true)) {
    const int64_t time = FileSeconds(root + name);
    if (time > newestTime) {
      newestFolder = root + name + "/";
      newestTime = time;
    }
  }
  // If the newest sub-folder holds no log, the folder's own logs are tried. Older sub-folders are
  // not searched.
  if (!newestFolder.empty()) {
    if (std::string log = NewestFileByMask(newestFolder + "*.log"); !log.empty()) return log;
  }
  return NewestFileByMask(root + "*.log");
}

void EditPhpIniClick() {
  const std::string ini = FindPhpIni();
  if (ini.empty()) ShowErrorAndAbort("No php.ini was found: is PHP installed?");
  OpenThis(ini);
  OpenBySenderHook("Reload");
  ShowStatus("Warning: Need to be elevated to to save this.");
}

void PhpErrorLogClick() {
  // A Yes answer always ends with the message; only No goes on to the local log.
  if (AskYesNo("Log file on server?  \"No\" to open local Log file")) {
    ShowErrorAndAbort("Sorry, I don't know where to find the PHP Error Log for this site.");
  }
  if (LocalServerRoot.empty()) ShowErrorAndAbort("The local web server's folder is not set.");
  OpenThis(AddBackslash(LocalServerRoot) + kPhpErrorLog);
}

void PhpInfoClick() {
  const std::string root = AddBackslash(LocalServerRoot);
  if (LocalServerRoot.empty() || !DirectoryExists(root)) {
    ShowErrorAndAbort("The local web server's folder does not exist:\r" + root);
  }
  const std::string script = root + kPhpInfoPage;
  // A two-line PHP script that calls PHPInfo.
  if (!WriteBytes(script, "<?php PHPInfo();\r\n\r\n")) {
    ShowErrorAndAbort("Unable to create file " + script);
  }
  // The script goes as soon as it has answered, whatever the answer.
  struct TRemove {
    std::string path;
    ~TRemove() { std::remove(NativePath(path).c_str()); }
  } remove{script};
  // An empty address means the local server could not be started on the root.
  const std::string address = LocalServerAddress();
  if (address.empty())
    ShowErrorAndAbort("Unable to start the local web server (php -S) on\r" + root);
  std::string error;
  const std::optional<std::string> page = FetchPage(address + kPhpInfoPage, error);
  if (!page) ShowErrorAndAbort(error);
  // The page is saved as a copy under TempFolder, so it outlasts the script that TRemove deletes
  // and can be opened by the desktop.
  const std::string copy = TempFolder() + kPhpInfoCopy;
  if (!WriteBytes(copy, *page)) ShowErrorAndAbort("Unable to create file " + copy);
  ShellOpen(copy);
  ShowMsg("Done");
}

void IisLogClick() {
  const std::string folder = ServerLogFolder();
  const std::string log = NewestServerLog(folder);
  if (log.empty()) ShowErrorAndAbort("No log files (*.log) were found in\r" + folder);
  OpenThis(log);
}

void ShowCurliesClick() {
  if (!CurrentEditor) return;
  const std::string path = TempFolder() + kCurliesFile;
  // The text is first shown unformatted, composed into RTF with the default character format.
  const std::string rtf = ComposeRtf(RtfDocumentOfText(CurrentText, TRtfCharFormat{}));
  ShowWorkText(path, rtf);
  // CurrentEditor is tested again after ShowWorkText. A plain-text editor gets no colouring
  // because it cannot hold the formatting.
  if (!CurrentEditor || CurrentEditor->PlainText()) return;
  TRtfFormatChange brace;
  brace.bold = true;
  brace.color = kBraceRed;
  brace.highlight = kBraceYellow;
  // Offsets of CurrentText, where a line end is two characters, become positions.
  std::vector<size_t> positions;
  for (size_t offset = 0; offset < CurrentText.size(); ++offset) {
    const char c = CurrentText[offset];
    // For "a\r\n{", the brace is at offset 3, and OffsetToPos turns it into position 2 because the
    // line end counts once.
    if (c == '{' || c == '}') positions.push_back(CurrentEditor->OffsetToPos(offset));
  }
  CurrentEditor->ChangeCharFormatsAt(positions, brace);
  // Cleared so that the colouring alone does not mark the document as changed.
  CurrentEditor->SetModified(false);
}

void AspToPhpClick() {
  if (!CurrentEditor) return;
  const TAspToPhp converted = ConvertAspToPhp(CurrentText);
  const std::string log = TempFolder() + kAspToPhpLog;
  // A log-only result is shown before a stop aborts the command. Otherwise the log is shown after
  // the PHP, at the same path.
  if (converted.logOnly) ShowWorkText(log, converted.log);
  if (!converted.stopped.empty()) ShowErrorAndAbort(converted.stopped);
  std::string name = ChangeFileExt(ExtractFileName(CurrentFileName), ".php");
  // "Default.asp" becomes "Default.php". An untitled document gives only ".php", so a fixed name
  // is used instead.
  if (name == ".php") name = "Converted.php";
  ShowWorkText(TempFolder() + name, converted.php);
  ShowWorkText(log, converted.log);
}

void InstallPhpAspCommands() {
  TMenuModel& menu = MainMenu();
  menu.SetHandler("EditPhpIni", [](const TMenuItem&) { EditPhpIniClick(); });
  menu.SetHandler("PhpErrorLog", [](const TMenuItem&) { PhpErrorLogClick(); });
  menu.SetHandler("PhpInfo", [](const TMenuItem&) { PhpInfoClick(); });
  menu.SetHandler("IisLog", [](const TMenuItem&) { IisLogClick(); });
  menu.SetHandler("ShowCurlies", [](const TMenuItem&) { ShowCurliesClick(); });
  menu.SetHandler("AspToPhp", [](const TMenuItem&) { AspToPhpClick(); });
  // Ticking the option re-indents the current file at once.
  menu.SetHandler("IndentPHP", [](const TMenuItem& item) {
    AnyCheck(item);
    if (item.checked) ValidateCurrentFile("Validate");
  });
}

}  // namespace quorrel
