/*
 * Starts one PHP built-in web server (php -S) on the loopback address for the folder in
 * LocalServerRoot, keeps it running and hands out its address. The pid, port and root of the
 * running server are kept in file state. LocalServerAddress reuses the server while that process
 * runs, serves the same root and accepts connections; otherwise it stops the server and starts a
 * new one. LocalServerAddressOrAbort first checks the root, the php program and the configured
 * port, so a failure ends the command with a message saying why.
 */
#include "commands/LocalPhpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/ResetRegistry.h"
#include "shell/DBoxUnit.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

constexpr char kPhp[] = "php";
constexpr int kStartWaitMs = 5000;
constexpr char kPortKey[] = "PhpPort";

int64_t serverPid = 0;
int serverPort = 0;
std::string serverRoot;

// A port nobody listens on now: the one asked for when it is free, else (0) the
// system's choice for a socket bound to port 0.
int FreeLoopbackPort(int wanted = 0) {
  // The socket is closed again before returning, so the port is only known to be free at this
  // moment.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(wanted));
  socklen_t length = sizeof address;
  int port = 0;
  // When the wanted port is taken, bind fails and 0 is returned; for 0, getsockname reports the
  // port the system picked.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// A completed connect means something listens on that loopback port, not necessarily php.
bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// Looks the pid up among the processes StartProgram started; an unknown pid counts as not running.
bool OursRunning() {
  if (serverPid == 0) return false;
  for (const TProcessInfo& process : StartedProcesses()) {
    if (process.pid == serverPid) return process.running;
  }
  return false;
}

std::string Address() {
  return "http://127.0.0.1:" + std::to_string(serverPort) + "/";
}

// StopLocalServer is registered as a reset entry, as ResetExit is.
const TResetEntry resetServer(StopLocalServer);

// [System] "PhpPort" of the main settings: the port the server listens on; 0 or
// none, any free one.
int ServerPortSetting() {
  const int port = MainIni ? MainIni->ReadInteger("System", kPortKey, 0) : 0;
  // Values outside 1 to 65535 count as unset: 70000 or -5 gives 0, which means any free port.
  return port > 0 && port < 65536 ? port : 0;
}

}  // namespace

std::string LocalServerAddress() {
  // AddBackslash gives the root the same form as the stored serverRoot, so the comparison matches
  // like with like.
  const std::string root = AddBackslash(LocalServerRoot);
  if (OursRunning() && serverRoot == root && Accepts(serverPort)) return Address();
  // A server left over, dead or serving another root, is ended before a new one starts.
  StopLocalServer();
  if (LocalServerRoot.empty() || !DirectoryExists(root)) return "";
  const int port = FreeLoopbackPort(ServerPortSetting());
  if (port == 0) return "";
  TRunOptions options;
  options.workingFolder = NativePath(root);
  const TStartResult started = StartProgram(
      kPhp, {"-S", "127.0.0.1:" + std::to_string(port), "-t", NativePath(root)}, options);
  if (started.outcome != TStartOutcome::Started) return "";
  // OursRunning and StopLocalServer later use this pid of the started php process.
  serverPid = LastStartedPid();
  serverPort = port;
  serverRoot = root;
  // The server listens a moment after it starts; the screen stays live meanwhile.
  QElapsedTimer waited;
  waited.start();
  while (!Accepts(port)) {
    // Gives up after 5000 ms, or as soon as php has exited, and stops the server.
    if (waited.elapsed() > kStartWaitMs || !OursRunning()) {
      StopLocalServer();
      return "";
    }
    QCoreApplication::processEvents();
    // Polls every 10 ms.
    QThread::msleep(10);
  }
  return Address();
}

std::string LocalServerAddressOrAbort() {
  const std::string root = AddBackslash(LocalServerRoot);
  if (LocalServerRoot.empty()) ShowErrorAndAbort("IIS Scripts root has not been set.");
  if (!DirectoryExists(root)) ShowErrorAndAbort("The local web server's folder does not exist:\r" + root);
  if (FindProgram(kPhp).empty()) {
    ShowErrorAndAbort("The local web server needs PHP's own server, php, which is not installed\r"
                      "(Debian package php-cli).");
  }
  const std::string address = LocalServerAddress();
  // When no server came up and the configured port cannot be bound, the port is reported as in use
  // instead of as a general start failure.
  if (address.empty() && ServerPortSetting() != 0 && FreeLoopbackPort(ServerPortSetting()) == 0) {
    ShowErrorAndAbort("The local web server's port " + std::to_string(ServerPortSetting()) +
                      " ([System] " + kPortKey + ") is in use by another program.");
  }
  if (address.empty()) ShowErrorAndAbort("Unable to start the local web server (php -S) on\r" + root);
  return address;
}

void StopLocalServer() {
  // A serverPid of 0 means none was started; the state is cleared either way.
  if (serverPid != 0) EndProcess(serverPid);
  serverPid = 0;
  serverPort = 0;
  serverRoot.clear();
}

}  // namespace quorrel
