/*
 * Registers the running program as the opener of chosen file extensions for the current user,
 * using the XDG files: a desktop entry, mimeapps.list and, when needed, a MIME package. Associate
 * finds the extension's type with AssMimeType and writes the MIME package (only for a type of our
 * own prefix), then the desktop entry, then mimeapps.list. WriteMimePackage sets packageWritten,
 * and AssociationsChanged reads and clears it, so callers run Associate for each type and then
 * AssociationsChanged once. IsAssociated only reads the same lists. The dialog is stored by
 * SetAssForm and shown by the "FileAss" menu handler.
 */
#include "shell/FileAssociations.h"

#include <QByteArray>
#include <algorithm>
#include <QMimeDatabase>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/HtmlEscape.h"
#include "shell/MenuModel.h"

namespace quorrel {

namespace fs = std::filesystem;

namespace {

// A type that starts with this prefix is our own. Associate checks for it with rfind(prefix, 0) to
// decide whether a MIME package must be written.
const char OwnTypePrefix[] = "application/x-quorrel-";
const char DefaultsSection[] = "[Default Applications]";
const char AddedSection[] = "[Added Associations]";

// Set by WriteMimePackage and cleared by AssociationsChanged, so one database rebuild covers every
// package written since the last one.
bool packageWritten = false;
std::function<void()> assForm;

// An unset variable and an empty one both give the fallback.
std::string Env(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string Home() { return Env("HOME", "/tmp"); }
std::string ConfigHome() { return Env("XDG_CONFIG_HOME", Home() + "/.config"); }
std::string DataHome() { return Env("XDG_DATA_HOME", Home() + "/.local/share"); }

// Empty pieces are dropped: "a::b;" gives {"a","b"}, and "" gives none.
std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

std::vector<std::string> DataDirs() {
  return SplitList(Env("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':');
}

// A file that cannot be opened reads as "", so callers treat a missing list like an empty one.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A trailing CR is cut so CRLF files compare like LF ones; a last line without a newline is still
// kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Only spaces and tabs count as blanks; an all-blank text gives "".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of a key in a section of a desktop-style key file; "" when absent.
std::string KeyValue(const std::vector<std::string>& lines, const std::string& section,
                     const std::string& key) {
  // The flag changes at every section header. The first matching key in the section wins, and
  // lines without "=" are ignored.
  bool inside = false;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (!line.empty() && line.front() == '[') {
      inside = line == section;
      continue;
    }
    const size_t equals = line.find('=');
    if (inside && equals != std::string::npos && Trim(line.substr(0, equals)) == key) {
      return Trim(line.substr(equals + 1));
    }
  }
  return {};
}

// Sets a key in a section, adding the section at the end when it is missing; the
// other lines stay as they were.
void SetKeyValue(std::vector<std::string>& lines, const std::string& section,
                 const std::string& key, const std::string& value) {
  const std::string entry = key + "=" + value;
  // lines.size() means the section was not found.
  size_t sectionLine = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]) == section) {
      sectionLine = i;
      break;
    }
  }
  if (sectionLine == lines.size()) {
    // A blank line separates the new section from earlier text, unless the text is empty or
    // already ends blank.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back(section);
    lines.push_back(entry);
    return;
  }
  // The scan stops at the next header, and the first matching key is overwritten in place.
  size_t end = sectionLine + 1;
  for (; end < lines.size(); ++end) {
    const std::string line = Trim(lines[end]);
    if (!line.empty() && line.front() == '[') break;
    const size_t equals = line.find('=');
    if (equals != std::string::npos && Trim(line.substr(0, equals)) == key) {
      lines[end] = entry;
      return;
    }
  }
  // After the section's last key, before any blank lines that close it.
  while (end > sectionLine + 1 && Trim(lines[end - 1]).empty()) --end;
  // Example: ["[A]","x=1","","[B]"] with a new key y: the scan stops at 3, steps back over the
  // blank to 2, and y goes between "x=1" and the blank.
  lines.insert(lines.begin() + static_cast<long>(end), entry);
}

// Stops the command when the file cannot be written.
void WriteFileOrAbort(const std::string& path, const std::string& text) {
  if (!ReplaceFileText(path, text)) ShowErrorAndAbort("Could not create " + PathFromNative(path));
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets "\n", so the text always ends with a newline.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Windows-1252 bytes become UTF-8 for the package, which declares UTF-8.
std::string Utf8(const std::string& ansi) { return AnsiToQString(ansi).toUtf8().toStdString(); }

// The user's folder is checked first, then each data dir. A filesystem error counts as not
// installed.
bool DesktopFileInstalled(const std::string& id) {
  std::error_code error;
  if (fs::exists(UserApplicationsFolder() + id, error)) return true;
  for (const std::string& dir : DataDirs()) {
    if (fs::exists(dir + "/applications/" + id, error)) return true;
  }
  return false;
}

// Drops the first character, which must be the dot that AssExtension puts in front: ".HTML" gives
// "html".
std::string LowerExtension(const std::string& extension) {
  return QString::fromLatin1(extension.substr(1)).toLower().toStdString();
}

void WriteDesktopEntry(const std::string& type) {
  const std::string path = UserApplicationsFolder() + DesktopFileName;
  // The existing MimeType list is read back so that earlier types survive; the rest of the entry
  // is rewritten whole each time.
  std::vector<std::string> types =
      SplitList(KeyValue(Lines(ReadAll(path)), "[Desktop Entry]", "MimeType"), ';');
  if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  std::string mimeTypes;
  for (const std::string& each : types) mimeTypes += each + ";";
  WriteFileOrAbort(path, "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Quorrel\n"
                         "GenericName=Web page editor\n"
                         "Exec=" + ExecArgument(RunningProgram()) + " %f\n"
                         "Terminal=false\n"
                         "Categories=Development;TextEditor;\n"
                         "MimeType=" + mimeTypes + "\n");
}

void WriteMimePackage(const std::string& extension, const std::string& type,
                      const std::string& description) {
  const std::string lower = LowerExtension(extension);
  // One package per extension: ".ABC" gives packages/quorrel-abc.xml.
  const std::string path = UserMimeFolder() + "packages/quorrel-" + lower + ".xml";
  WriteFileOrAbort(
      path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"" + type + "\">\n"
            "    <sub-class-of type=\"text/plain\"/>\n"
            "    <comment>" + EscapeHtml(Utf8(description)) + "</comment>\n"
            "    <glob pattern=\"*." + lower + "\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  packageWritten = true;
}

void WriteMimeApps(const std::string& type) {
  const std::string path = MimeAppsListPath();
  std::vector<std::string> lines = Lines(ReadAll(path));
  // The default list for the type is replaced by ours alone.
  SetKeyValue(lines, DefaultsSection, type, std::string(DesktopFileName) + ";");
  // Ours goes first in the added list, the others keep their order, and any earlier copy of ours
  // is dropped: "a.desktop;quorrel.desktop;" becomes "quorrel.desktop;a.desktop;".
  std::string added = std::string(DesktopFileName) + ";";
  for (const std::string& id : SplitList(KeyValue(lines, AddedSection, type), ';')) {
    if (id != DesktopFileName) added += id + ";";
  }
  SetKeyValue(lines, AddedSection, type, added);
  WriteFileOrAbort(path, JoinLines(lines));
}

// Runs a desktop tool and waits for it; false when it is missing or failed.
bool RunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  // A program that is not found is never started.
  if (FindProgram(program).empty()) return false;
  if (StartProgram(program, arguments).outcome != TStartOutcome::Started) return false;
  return WaitForLastProgram() == 0;
}

}  // namespace

// One argument of a desktop entry's Exec key: quoted when it holds a reserved
// character, and escaped once for the quoting and once for the key file.
std::string ExecArgument(const std::string& argument) {
  // An argument with no reserved character is used as it is.
  if (argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  for (char c : quoted) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string RunningProgram() {
  std::error_code error;
  // On failure the bare name is used, which leaves the lookup of the program to PATH.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("quorrel") : self.string();
}

// Writes the whole file beside its place and then gives it the name, so that a
// failed write leaves the old file as it was.
bool ReplaceFileText(const std::string& path, const std::string& text) {
  std::error_code error;
  // A failure here is ignored; the write that follows then fails and reports it.
  fs::create_directories(fs::path(path).parent_path(), error);
  const std::string temporary = path + ".new";
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The check comes after close so that a failure while flushing the buffer also counts.
    written = out.good();
  }
  if (written) {
    // The rename replaces the old file in one step, so readers see either the old text or the new.
    fs::rename(temporary, path, error);
    written = !error;
  }
  if (!written) fs::remove(temporary, error);
  return written;
}

std::string UserApplicationsFolder() { return DataHome() + "/applications/"; }
std::string UserMimeFolder() { return DataHome() + "/mime/"; }
std::string MimeAppsListPath() { return ConfigHome() + "/mimeapps.list"; }
std::string UserAutostartFolder() { return ConfigHome() + "/autostart/"; }

std::string AssExtension(const std::string& caption) {
  // Example: ".htm    Already associated" gives ".HTM", "txt" gives ".TXT", and "." or "" give ""
  // through the size check.
  std::string extension = UpperCaseLatin1(caption.substr(0, caption.find(' ')));
  if (extension.empty() || extension.front() != '.') extension.insert(0, ".");
  if (extension.size() < 2) return {};
  for (size_t i = 1; i < extension.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(extension[i]);
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '+' || c == '-';
    if (!allowed) return {};
  }
  return extension;
}

std::string AssMimeType(const std::string& extension) {
  // The type is looked up from a made-up file name such as "file.js", and the first of the matches
  // is taken.
  const QString name = "file." + QString::fromLatin1(LowerExtension(extension));
  const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(name);
  if (!types.isEmpty()) return types.front().name().toStdString();
  return OwnTypePrefix + LowerExtension(extension);
}

bool IsAssociated(const std::string& extension) {
  const std::string type = AssMimeType(extension);
  // The folders are listed in precedence order: user config, system config dirs, user
  // applications, then the data dirs' applications.
  std::vector<std::string> dirs = {ConfigHome()};
  for (const std::string& dir : SplitList(Env("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) {
    dirs.push_back(dir);
  }
  dirs.push_back(DataHome() + "/applications");
  for (const std::string& dir : DataDirs()) dirs.push_back(dir + "/applications");
  // In each folder the current desktop's own list comes before the common one.
  std::vector<std::string> names;
  for (const std::string& desktop : SplitList(Env("XDG_CURRENT_DESKTOP", ""), ':')) {
    names.push_back(QString::fromStdString(desktop).toLower().toStdString() + "-mimeapps.list");
  }
  names.emplace_back("mimeapps.list");
  std::vector<std::string> lists;
  for (const std::string& dir : dirs) {
    for (const std::string& name : names) lists.push_back(dir + "/" + name);
  }
  for (const std::string& list : lists) {
    const std::string value = KeyValue(Lines(ReadAll(list)), DefaultsSection, type);
    for (const std::string& id : SplitList(value, ';')) {
      // The first listed id whose desktop file exists decides the result. Ids with no installed
      // file are skipped, and no usable entry in any list means false.
      if (DesktopFileInstalled(id)) return id == DesktopFileName;
    }
  }
  return false;
}

void Associate(const std::string& extension, const std::string& description) {
  const std::string type = AssMimeType(extension);
  if (type.rfind(OwnTypePrefix, 0) == 0) WriteMimePackage(extension, type, description);
  WriteDesktopEntry(type);
  WriteMimeApps(type);
}

void AssociationsChanged() {
  if (packageWritten) {
    packageWritten = false;
    // The trailing slash is cut to give the folder argument.
    const std::string folder = UserMimeFolder().substr(0, UserMimeFolder().size() - 1);
    // Without the rebuilt database the desktop does not know the new types.
    if (!RunAndWait("update-mime-database", {folder})) {
      ShowMsg("Could not run update-mime-database on " + PathFromNative(folder) +
              ": the new file types are not known yet.");
    }
  }
  // The result is not checked: a missing tool or a failed run shows nothing.
  RunAndWait("update-desktop-database",
             {UserApplicationsFolder().substr(0, UserApplicationsFolder().size() - 1)});
}

// An empty function leaves the menu command doing nothing.
void SetAssForm(std::function<void()> show) { assForm = std::move(show); }

void InstallFileAssCommand() {
  // The handler calls whatever form is set at the moment the item is chosen, so SetAssForm may run
  // before or after this.
  MainMenu().SetHandler("FileAss", [](const TMenuItem&) {
    if (assForm) assForm();
  });
}

}  // namespace quorrel
