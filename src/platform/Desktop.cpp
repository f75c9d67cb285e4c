/*
 * The desktop used when none is installed: a clipboard kept in memory, no printer, and the file
 * manager reached by running dbus-send against the session bus's FileManager1 interface. When that
 * call fails, the folder is opened with the default program instead. Desktop() returns the
 * installed desktop if there is one, else this default; ResetDesktop drops the installed one and
 * empties the default clipboard.
 */
#include "platform/Desktop.h"

#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "platform/CodePage.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/ResetRegistry.h"

namespace quorrel {

namespace {

// A file manager that does not answer within this time is taken for absent.
constexpr int kFileManagerReplyMs = 3000;

class TDefaultDesktop : public TDesktop {
 public:
  // Plain text replaces any RTF, so ClipboardRich stays false until SetClipboardRich is called.
  void SetClipboardText(const std::string& text) override {
    clipboard = text;
    rtf.clear();
  }
  std::string ClipboardText() override { return clipboard; }
  bool ClipboardRich() override { return !rtf.empty(); }
  std::string ClipboardRtf() override { return rtf; }
  void SetClipboardRich(const std::string& text, const std::string& source) override {
    clipboard = text;
    rtf = source;
  }
  bool PrinterSetup() override { return false; }
  bool ShowInFileManager(const std::string& path) override {
    return ShowInFileManagerDefault(path);
  }

  std::string clipboard;
  std::string rtf;
};

TDefaultDesktop defaultDesktop;
TDesktop* installed = nullptr;

}  // namespace

TDesktop& Desktop() {
  // SetDesktop only stores the pointer and nothing here deletes it, so the installed desktop must
  // outlive every call to Desktop().
  return installed ? *installed : defaultDesktop;
}

void SetDesktop(TDesktop* desktop) {
  installed = desktop;
}

std::vector<std::string> FileManagerBusArguments(const std::string& method,
                                                 const std::string& path) {
  // A network address ("smb://host/share/...") is passed as it stands.
  const bool address = path.find("://") != std::string::npos;
  const QUrl target =
      address ? QUrl(AnsiToQString(path)) : QUrl::fromLocalFile(AnsiToQString(path));
  std::string url = target.toEncoded().toStdString();
  // The bus tool separates array items by commas.
  for (size_t at = url.find(','); at != std::string::npos; at = url.find(',', at))
    url.replace(at, 1, "%2C");
  return {"--session",
          "--print-reply",
          "--reply-timeout=" + std::to_string(kFileManagerReplyMs),
          "--dest=org.freedesktop.FileManager1",
          "/org/freedesktop/FileManager1",
          "org.freedesktop.FileManager1." + method,
          "array:string:" + url,
          "string:"};
}

namespace {

// Calls a FileManager1 method; true when the file manager answered.
bool CallFileManager(const std::string& method, const std::string& path) {
  QStringList arguments;
  for (const std::string& argument : FileManagerBusArguments(method, path))
    arguments << QString::fromStdString(argument);
  QProcess bus;
  bus.start("dbus-send", arguments);
  // Waiting one second longer than dbus-send's own reply timeout lets the tool time out first. A
  // nonzero exit, such as when no file manager owns the name, counts as no answer.
  if (bus.waitForFinished(kFileManagerReplyMs + 1000) && bus.exitStatus() == QProcess::NormalExit &&
      bus.exitCode() == 0) {
    return true;
  }
  // A tool still running after the wait is killed, so no stray process is left behind.
  if (bus.state() != QProcess::NotRunning) {
    bus.kill();
    bus.waitForFinished(1000);
  }
  return false;
}

}  // namespace

bool ShowInFileManagerDefault(const std::string& path) {
  // ShowItems shows the file selected in its folder.
  if (CallFileManager("ShowItems", path)) return true;
  return ShellOpen(ExtractFilePath(path));
}

bool ShowFolderInFileManagerDefault(const std::string& folder) {
  if (CallFileManager("ShowFolders", folder)) return true;
  return ShellOpen(folder);
}

void ResetDesktop() {
  installed = nullptr;
  defaultDesktop.clipboard.clear();
  defaultDesktop.rtf.clear();
}

namespace {
const TResetEntry resetDesktop(ResetDesktop);
}  // namespace

}  // namespace quorrel
