#pragma once
// The mailbox check: a POP3 server's line, read and typed in a memo. This is
// what the TelNet dialog knows without its socket: the details and where they
// are kept, the lines it sends, and the memo with the status reply that tells
// how many messages wait. Texts are Windows-1252 bytes.
#include <functional>
#include <string>
#include <vector>

namespace quorrel {

inline constexpr int TelNetHelp = 32220;
inline constexpr char TelNetCommand[] = "TelNet";

struct TMailboxFields {
  std::string server;
  std::string port;
  std::string user;
  std::string password;

  bool AllFilled() const {
    return !server.empty() && !port.empty() && !user.empty() && !password.empty();
  }
};

// The details as the dialog shows them: [TelNet] of the main settings file, the
// port "110" when none is kept.
TMailboxFields ReadMailboxFields();
// Save: every field must be filled (else the command stops with a message); they
// go to [TelNet] of the settings file in use, which is a set's file while a set is
// open.
void SaveMailboxFields(const TMailboxFields& fields);
// The lines Connect sends once the line is open, each as one command line.
std::vector<std::string> LoginCommands(const TMailboxFields& fields);

// The memo of the line and the status reply read from it.
class TMailboxSession {
 public:
  // Text for the memo, from the server or from the dialog itself: a CR starts a
  // new line, and a line feed right after a CR is dropped (also when the two come
  // in separate blocks).
  void Append(const std::string& text);
  // Text from the server: shown, and each complete line tested for the status
  // reply. The replies to the login's lines come in one block, so each line is
  // tested, not each block.
  void Received(const std::string& block);
  // A line of the dialog's own ("Connecting..."), on a line of its own.
  void AddLine(const std::string& line);

  // The memo's text, with "\n" between lines.
  const std::string& Memo() const { return memo_; }
  void ClearMemo();
  // The last "+OK n ..." reply ("" before one came); the message count it gives.
  const std::string& StatusReply() const { return statusReply_; }

  // List: nothing before a status reply; otherwise "Listing..." and either "No
  // emails waiting." or the commands to send, "Top i 1" for each message.
  std::vector<std::string> List();
  // Quit: the memo says so; the caller sends "Quit" between the two.
  void QuitStarted();
  void QuitEnded();

 private:
  std::string memo_;
  std::string statusReply_;
  std::string partialLine_;
  bool afterCr_ = false;
};

// Whether a line from the server is a status reply: "+OK " with a digit in its
// fifth character and a blank or a digit in its sixth.
bool IsStatusReply(const std::string& line);

// The TelNet dialog, shown modally by Web > TelNet; the ui sets it.
void SetTelForm(std::function<void()> show);
void InstallTelNetCommand();

}  // namespace quorrel
