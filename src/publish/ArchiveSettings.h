#pragma once
// The archive dialog's two commands: archive the site on its server now, and
// archive it by itself once a day. Auto-archive keeps the file whose site is
// archived and the day of the last run in the settings ([System] ArchFN and
// ArchDate), and starts the program with "/A" at every logon: the registry's Run
// value, which on this desktop is an auto-start entry.
// Texts are Windows-1252 bytes.
#include <functional>
#include <string>

namespace quorrel {

inline constexpr int ArchiveHelp = 32300;
inline constexpr char ArchiveRunKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char ArchiveRunValue[] = "Quorrel";
inline constexpr char ArchiveDesktopFile[] = "quorrel-archive.desktop";

// Today as ArchDate keeps it.
std::string ArchiveDateToday();
// Whether auto-archive is on: [System] ArchDate holds a date.
bool AutoArchiveOn();
// The auto-start entry that runs the program with "/A".
std::string ArchiveAutostartPath();

// "Archive now": the Archive run over the site of the current folder.
void DoArchiveClick();
// "Auto-archive" ticked or unticked for the current document.
void AutoClick(bool ticked);

// "/A": whether [System] ArchDate is another day than today; the site of ArchFN
// archived.
bool ArchiveDue();
void ArchiveAtStart();

// The archive dialog, shown modally by Web > Archive; the ui sets it. It answers
// true when the user chose "Archive now", which then runs.
void SetArchForm(std::function<bool()> show);
void InstallArchiveCommand();

}  // namespace quorrel
