#pragma once
// Debian's Dovecot as a POP3 server on 127.0.0.1, with users from a password file
// and a maildir each holding the messages a test asks for. It runs in the
// foreground from a temporary folder, as root or as an ordinary user, and every
// process of it ends with the fixture.
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

namespace quorrel::test {

struct Pop3Mailbox {
  std::string user;
  std::string password;
  int messages = 0;  // "Subject: Message n" with a two-line body each
};

class Pop3Server : public LoopbackServer {
 public:
  explicit Pop3Server(const std::vector<Pop3Mailbox>& mailboxes);
  ~Pop3Server();

 private:
  void EndAll();
  qint64 group_ = 0;  // the process group Dovecot and its helpers run in
};

}  // namespace quorrel::test
