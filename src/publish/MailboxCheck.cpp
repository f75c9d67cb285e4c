/*
 * Reads and saves the POP3 mailbox details in the [TelNet] section, builds the login lines, and
 * keeps the memo of the session. Received passes each server block to Append for display and also
 * splits it into lines, keeping the last "+OK n" line as the status reply. List then reads the
 * count from that reply and turns it into "Top i 1" commands. afterCr_ and partialLine_ carry over
 * between calls, so a line or a CR LF split across two blocks is still handled as one.
 */
#include "publish/MailboxCheck.h"

#include "platform/IniFile.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

const char kSection[] = "TelNet";
const char kDefaultPort[] = "110";
// A count beyond any real mailbox stops growing here rather than overflow.
constexpr int kMaxCount = 10000000;

std::function<void()> telForm;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TMailboxFields ReadMailboxFields() {
  TMailboxFields fields;
  // With no main settings file only the port gets a value, and the other fields stay empty.
  if (!MainIni) {
    fields.port = kDefaultPort;
    return fields;
  }
  fields.server = MainIni->ReadString(kSection, "Server", "");
  fields.port = MainIni->ReadString(kSection, "Port", kDefaultPort);
  fields.user = MainIni->ReadString(kSection, "User", "");
  fields.password = MainIni->ReadString(kSection, "Password", "");
  return fields;
}

void SaveMailboxFields(const TMailboxFields& fields) {
  if (!fields.AllFilled()) {
    ShowErrorAndAbort("Server, Port, User and Password must all be specified.");
  }
  if (!SettingsIni) return;
  SettingsIni->WriteString(kSection, "Server", fields.server);
  SettingsIni->WriteString(kSection, "Port", fields.port);
  SettingsIni->WriteString(kSection, "User", fields.user);
  SettingsIni->WriteString(kSection, "Password", fields.password);
}

std::vector<std::string> LoginCommands(const TMailboxFields& fields) {
  // STAT is the POP3 command whose "+OK count size" reply IsStatusReply recognises.
  return {"User " + fields.user, "Pass " + fields.password, "\r\nstat"};
}

bool IsStatusReply(const std::string& line) {
  // The size test comes before line[4] and line[5] are read; "+OK 3 120" passes, while "+OK done"
  // fails.
  return line.size() >= 6 && line.starts_with("+OK ") && IsDigit(line[4]) &&
         (line[5] == ' ' || IsDigit(line[5]));
}

void TMailboxSession::Append(const std::string& text) {
  for (char c : text) {
    // "a\r\nb" becomes "a\nb", but a lone LF is kept as it is.
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    memo_ += c == '\r' ? '\n' : c;
  }
}

void TMailboxSession::Received(const std::string& block) {
  Append(block);
  // Only a line ended by CR or LF is tested, so a reply cut between blocks is tested once it is
  // whole.
  for (char c : block) {
    if (c == '\r' || c == '\n') {
      if (IsStatusReply(partialLine_)) statusReply_ = partialLine_;
      partialLine_.clear();
    } else {
      partialLine_ += c;
    }
  }
}

void TMailboxSession::AddLine(const std::string& line) {
  if (!memo_.empty() && !memo_.ends_with('\n')) memo_ += '\n';
  memo_ += line + '\n';
  // Once the dialog has added its own line, a server LF no longer pairs with an earlier CR.
  afterCr_ = false;
}

void TMailboxSession::ClearMemo() {
  memo_.clear();
  afterCr_ = false;
}

std::vector<std::string> TMailboxSession::List() {
  std::vector<std::string> commands;
  if (statusReply_.empty()) return commands;
  AddLine("Listing...");
  // The count runs from the fifth character to the next blank.
  int messages = 0;
  // "+OK 12 3400" gives 1, then 12, and stops at the blank. The check stops the loop once the
  // count passes kMaxCount, so at most one more digit is added and the count stays within int.
  for (size_t i = 4; i < statusReply_.size() && IsDigit(statusReply_[i]); ++i) {
    if (messages > kMaxCount) break;
    messages = messages * 10 + (statusReply_[i] - '0');
  }
  if (messages == 0) {
    AddLine("No emails waiting.");
    return commands;
  }
  // Messages are numbered from 1; in POP3, TOP with 1 asks for the headers and one body line.
  for (int i = 1; i <= messages; ++i) commands.push_back("Top " + std::to_string(i) + " 1");
  return commands;
}

void TMailboxSession::QuitStarted() {
  AddLine("Quitting...");
}

void TMailboxSession::QuitEnded() {
  AddLine("Quit accepted - now click [Exit].");
  AddLine("");
}

void SetTelForm(std::function<void()> show) {
  telForm = std::move(show);
}

void InstallTelNetCommand() {
  MainMenu().SetHandler(TelNetCommand, [](const TMenuItem&) {
    // Until SetTelForm is called, the command does nothing.
    if (telForm) telForm();
  });
}

}  // namespace quorrel
