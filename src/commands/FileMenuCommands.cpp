/*
 * Handles the file menu's smaller commands: hex editing, copying the file name, showing the
 * folder, listing tasks, printer setup and redating. It also installs their handlers along with
 * the save, insert, sort and delete/rename commands. The document commands need a current editor
 * and file name, which HaveDocument checks. Redating offers the current time as text, parses the
 * answer through ParseDateTime with the ReadNumber and ReadSeparator scanners, and sets the file's
 * modification time. It then reloads the document, or only updates it with PCChange when it has
 * unsaved edits.
 */
#include "commands/FileMenuCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <ctime>

#include "commands/OpenDocs.h"
#include "commands/Restore.h"
#include "edit/LineCommands.h"
#include "platform/Abort.h"
#include "platform/Desktop.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/UserDialogs.h"
#include "publish/OpenFormFiles.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/InsertFile.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RunPrograms.h"
#include "shell/Saving.h"
#include "shell/Scrambled.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"

namespace quorrel {

namespace {

// Reads at most digits decimal digits from at and advances at past them; true when at least one
// was read. With none read, value is 0 and at is unchanged. Example: on "1234-" with 4 digits,
// value becomes 1234 and at stops on the '-'.
bool ReadNumber(const std::string& text, size_t& at, int digits, int* value) {
  size_t start = at;
  int result = 0;
  while (at < text.size() && at - start < static_cast<size_t>(digits) && text[at] >= '0' &&
         text[at] <= '9') {
    result = result * 10 + (text[at] - '0');
    ++at;
  }
  *value = result;
  return at > start;
}

// Consumes exactly one character when it is one of allowed; at the end of text or on any other
// character, at stays put and the result is false.
bool ReadSeparator(const std::string& text, size_t& at, const char* allowed) {
  if (at >= text.size()) return false;
  for (const char* c = allowed; *c; ++c) {
    if (text[at] == *c) {
      ++at;
      return true;
    }
  }
  return false;
}

// The command's document; nothing to do without one.
bool HaveDocument() {
  return CurrentEditor != nullptr && !CurrentFileName.empty();
}

// The document reloaded after its file changed under it; edits not yet saved stay.
void RefreshAfterRedate() {
  if (!CurrentEditor->Modified()) {
    TMenuItem* reload = MainMenu().Find("Reload");
    OpenClick(reload);
  } else {
    PCChange();
  }
}

}  // namespace

std::string HexEditorProgram() {
  // When ChosenProgram returns an empty name, ghex is run.
  const std::string chosen = ChosenProgram("HexEditor", {"ghex", "okteta", "wxHexEditor", "bless"});
  return chosen.empty() ? "ghex" : chosen;
}

void HexEditClick() {
  if (!HaveDocument()) return;
  RunHidden(NativePath(HexEditorProgram()), {NativePath(CurrentFileName)}, 0);
}

void ClipNameClick() {
  if (!HaveDocument()) return;
  Desktop().SetClipboardText(CurrentFileName);
  ShowStatus("File name copied to clipboard");
}

void ExploreFolderClick() {
  if (!HaveDocument()) return;
  Desktop().ShowInFileManager(CurrentFileName);
}

void ListTasksClick() {
  std::string text;
  // ListTaskWindow fills the text that OpenText then shows as a document.
  ListTaskWindow(text);
  OpenText(text);
}

void PrinterSetupClick() {
  Desktop().PrinterSetup();
}

// Accepts day/month/year or year/month/day with '/', '-' or '.' between the fields. A space or 'T'
// may follow, then hours and minutes, with seconds optional; spaces around the entry are ignored.
// The result is seconds since the epoch, read as local time.
bool ParseDateTime(const std::string& entry, int64_t* secondsSinceEpoch) {
  std::string text = entry;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  int a = 0, b = 0, c = 0;
  int day, month, year;
  if (!ReadNumber(text, at, 4, &a) || !ReadSeparator(text, at, "/-.") ||
      !ReadNumber(text, at, 2, &b) || !ReadSeparator(text, at, "/-.") ||
      !ReadNumber(text, at, 4, &c)) {
    return false;
  }
  // A first field over 31 can only be a year; 12 is taken as the day, so 12/3/… means day 12,
  // month 3.
  if (a > 31) {  // year first
    year = a, month = b, day = c;
  } else {
    day = a, month = b, year = c;
  }
  // Two-digit years count from 2000: 25 becomes 2025, and 99 becomes 2099, not 1999.
  if (year < 100) year += 2000;
  int hour = 0, minute = 0, second = 0;
  // Without a time part the result is midnight.
  if (at < text.size()) {
    if (!ReadSeparator(text, at, " T")) return false;
    while (at < text.size() && text[at] == ' ') ++at;
    if (!ReadNumber(text, at, 2, &hour) || !ReadSeparator(text, at, ":.") ||
        !ReadNumber(text, at, 2, &minute)) {
      return false;
    }
    if (at < text.size() && (!ReadSeparator(text, at, ":.") || !ReadNumber(text, at, 2, &second))) {
      return false;
    }
    // Characters left after the seconds reject the whole entry.
    if (at != text.size()) return false;
  }
  // Only ranges are checked here; reading digits alone rules out negatives. A day too big for its
  // month passes this check and is caught after mktime.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  struct tm parts {};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // -1 lets mktime decide whether daylight saving time applies at that moment.
  parts.tm_isdst = -1;
  // Example: day 31 of month 4 comes back as day 1 of month 5, so the tm_mday check fails.
  const time_t when = std::mktime(&parts);
  // mktime moves a day past the month's end into the next month: no such date.
  if (when == static_cast<time_t>(-1) || parts.tm_mday != day || parts.tm_mon != month - 1) {
    return false;
  }
  *secondsSinceEpoch = static_cast<int64_t>(when);
  return true;
}

// Writes local time as dd/mm/yyyy hh:mm:ss. The day comes first and is at most 31, so
// ParseDateTime reads this text back.
std::string FormatDateTime(int64_t secondsSinceEpoch) {
  const time_t t = static_cast<time_t>(secondsSinceEpoch);
  struct tm local {};
  localtime_r(&t, &local);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday,
                local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

void RedateClick() {
  if (!HaveDocument()) return;
  const std::string path = CurrentFileName;
  // The current time is the default answer, so pressing OK redates the file to now.
  std::string entry = FormatDateTime(static_cast<int64_t>(std::time(nullptr)));
  // Cancel aborts the command without a message; an entry that does not parse aborts with one.
  if (!UserDialogs().InputQuery("Quorrel", "Enter date and optional time", entry, false)) Abort();
  int64_t when = 0;
  if (!ParseDateTime(entry, &when)) ShowErrorAndAbort(entry + "\ris not a valid date/time");
  // utimensat takes the access time first and the modification time second. The access time is
  // left as it is, and only the modification time is set, to the whole second.
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(when);
  times[1].tv_nsec = 0;
  if (::utimensat(AT_FDCWD, NativePath(path).c_str(), times, 0) != 0) {
    ShowErrorAndAbort("Could not redate " + path);
  }
  // The new time is the document's own: no time-stamp question follows.
  if (TDocument* document = DocumentAt(CurrentEditor->Tag())) document->FileAge = FileAge(path);
  RefreshAfterRedate();
  // The refresh may reload the document, so the age is stored again on the document the current
  // editor holds afterwards.
  if (TDocument* now = DocumentAt(CurrentEditor ? CurrentEditor->Tag() : -1)) {
    now->FileAge = FileAge(path);
  }
}

void InstallSaveCommands() {
  TMenuModel& menu = MainMenu();
  menu.SetHandler("Save", [](const TMenuItem&) { SaveClick("Save"); });
  menu.SetHandler("SaveAs", [](const TMenuItem&) { SaveAsClick("SaveAs"); });
  menu.SetHandler("SaveCopyAs", [](const TMenuItem&) { SaveAsClick("SaveCopyAs"); });
  menu.SetHandler("InsertFile", [](const TMenuItem&) { InsertFileClick(); });
  menu.SetHandler("SortM", [](const TMenuItem&) { SortMClick(); });
  menu.SetHandler("FindDup", [](const TMenuItem&) { FindDupClick(); });
  menu.SetHandler("RemoveDups", [](const TMenuItem&) { RemoveDupsClick(); });
  menu.SetHandler("RestoreM", [](const TMenuItem&) { RestoreMClick(); });
  menu.SetHandler("HexEdit", [](const TMenuItem&) { HexEditClick(); });
  menu.SetHandler("Encrypted",
                  [](const TMenuItem&) { EncryptFClick([] { SaveClick("Encrypted"); }); });
  menu.SetHandler("ClipName", [](const TMenuItem&) { ClipNameClick(); });
  menu.SetHandler("ExploreFolder", [](const TMenuItem&) { ExploreFolderClick(); });
  menu.SetHandler("ListTasks", [](const TMenuItem&) { ListTasksClick(); });
  menu.SetHandler("PrinterSetup", [](const TMenuItem&) { PrinterSetupClick(); });
  menu.SetHandler("Redate", [](const TMenuItem&) { RedateClick(); });
  menu.SetHandler("RenameF", [](const TMenuItem&) { DelRenClick(true, TDelRenSource::MainMenu); });
  menu.SetHandler("DeleteF", [](const TMenuItem&) { DelRenClick(false, TDelRenSource::MainMenu); });
  // Running the program again with other rights is not done on this system.
  menu.SetVisible("Elevate", false);
}

}  // namespace quorrel
