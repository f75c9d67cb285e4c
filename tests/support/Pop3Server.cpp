#include "support/Pop3Server.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/TestFiles.h"

namespace quorrel::test {

namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "/usr/sbin/dovecot";

std::string UserName(uid_t uid) {
  const passwd* entry = getpwuid(uid);
  return entry ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = getgrgid(gid);
  return entry ? entry->gr_name : std::to_string(gid);
}

// Who the parts of the server run as. Root may not run the login processes nor
// read mail as itself: it uses the package's own users and "nobody" for the mail.
// An ordinary user runs every part as itself.
struct TRunAs {
  std::string loginUser, internalUser, internalGroup, mailUser, mailGroup;
  uid_t mailUid;
  gid_t mailGid;
};

TRunAs RunAs() {
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    return {"dovenull", "dovecot", "dovecot", UserName(uid), GroupName(gid), uid, gid};
  }
  const std::string user = UserName(geteuid());
  const std::string group = GroupName(getegid());
  return {user, user, group, user, group, geteuid(), getegid()};
}

std::string Message(int n) {
  return "From: sender@example.org\r\nTo: reader@example.org\r\nSubject: Message " +
         std::to_string(n) + "\r\n\r\nFirst line of message " + std::to_string(n) +
         "\r\nSecond line\r\n";
}

void ChownTree(const std::string& top, uid_t uid, gid_t gid) {
  if (chown(top.c_str(), uid, gid) != 0) return;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (lchown(entry.path().c_str(), uid, gid) != 0) return;
  }
}

}  // namespace

Pop3Server::Pop3Server(const std::vector<Pop3Mailbox>& mailboxes) {
  if (access(kProgram, X_OK) != 0) {
    Fail("dovecot is not installed (scripts/install-deps installs dovecot-pop3d)");
    return;
  }
  const std::string base = Dir();
  const TRunAs as = RunAs();
  fs::create_directories(base + "run");
  fs::create_directories(base + "state");
  std::string passwords;
  for (const Pop3Mailbox& box : mailboxes) {
    const std::string maildir = base + "mail/" + box.user + "/Maildir/";
    for (const char* sub : {"cur", "new", "tmp"}) fs::create_directories(maildir + sub);
    for (int n = 1; n <= box.messages; ++n) {
      WriteFile(
          maildir + "new/" + std::to_string(1000 + n) + ".M" + std::to_string(n) + "P1.quorrel",
          Message(n));
    }
    passwords += box.user + ":{PLAIN}" + box.password + "\n";
  }
  WriteFile(base + "passwd", passwords);
  root_ = base + "mail/";
  // The login and mail processes of another user must reach their files.
  chmod(base.c_str(), 0755);
  if (geteuid() == 0) ChownTree(root_, as.mailUid, as.mailGid);

  // In a group of its own, so that no helper outlives the fixture; and told to stop
  // should the tests end without their fixtures (a time-out kills them).
  process_.setChildProcessModifier([] {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
  });
  const QByteArray token = NewToken();
  const std::string config = base + "dovecot.conf";
  const auto launch = [&](uint16_t port) {
    WriteFile(config,
              "base_dir = " + base + "run\nstate_dir = " + base + "state\nlog_path = " + base +
                  "dovecot.log\nlisten = 127.0.0.1\nprotocols = pop3\nssl = no\n"
                  "disable_plaintext_auth = no\nauth_mechanisms = plain\n"
                  "login_greeting = " +
                  token.toStdString() + "\ndefault_login_user = " + as.loginUser +
                  "\ndefault_internal_user = " + as.internalUser +
                  "\ndefault_internal_group = " + as.internalGroup +
                  "\nfirst_valid_uid = 1\nmail_location = maildir:~/Maildir\n"
                  "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN " +
                  base + "passwd\n}\nuserdb {\n  driver = static\n  args = uid=" + as.mailUser +
                  " gid=" + as.mailGroup + " home=" + base +
                  "mail/%u\n}\n"
                  "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n"
                  "    address = 127.0.0.1\n    port = " +
                  std::to_string(port) +
                  "\n  }\n  inet_listener pop3s {\n    port = 0\n  }\n}\n"
                  "service anvil {\n  chroot =\n}\n");
    const bool started = Launch(kProgram, {"-F", "-c", QString::fromStdString(config)});
    if (started) group_ = process_.processId();
    return started;
  };
  if (StartOnFreePort(launch, "", token)) return;
  EndAll();
  Fail("dovecot did not start: " + Output() + ReadFile(base + "dovecot.log"));
}

Pop3Server::~Pop3Server() {
  EndAll();
}

// The master ends its helpers as it stops; any it left behind go with its group.
void Pop3Server::EndAll() {
  Stop(true);
  if (group_ > 0) kill(-static_cast<pid_t>(group_), SIGKILL);
}

}  // namespace quorrel::test
