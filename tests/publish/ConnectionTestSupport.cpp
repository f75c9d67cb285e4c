/*
 * Helpers for the connection tests: a deadline wait that keeps the Qt event loop running, a
 * teardown that ends the connect threads, and a gtest fixture that forces the on-line state and
 * points the settings at a loopback server. It also holds a TCP relay and a connect wait that a
 * test can steer. The relay's constructor binds a free loopback port and starts a thread in Run.
 * Public calls take mutex_ to change links_ or the flags, and Release writes to a self-pipe so the
 * poll in Run wakes and picks up the change. TestConnectWait calls start() first, then runs a
 * nested event loop that Finish quits or a 2 ms timer cancels.
 */
#include "ConnectionTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "publish/SiteDetails.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "support/TestEnvironment.h"

namespace quorrel::test {

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    // Handles events for at most 5 ms per round, so signals and timers queued by the code under
    // test are delivered between checks of the condition.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Nothing pending: give other threads the processor instead of spinning.
    std::this_thread::yield();
  }
  return true;
}

void EndConnections() {
  ResetConnection();
  // Uses the default 15000 ms limit. If threads still run after that, the wait gives up and the
  // processEvents below runs anyway.
  WaitUntil([] { return ConnectThreadsRunning() == 0; });
  // The results the threads posted: stale ones are closed on arrival.
  QCoreApplication::processEvents();
}

// ---- ConnectionTestBase ----------------------------------------------------------------

std::string ConnectionTestBase::UseTestSite() {
  // For a test named Foo the folder is TestHome() + "Foo/", so each test works in a folder of its
  // own.
  const std::string site =
      TestHome() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  std::filesystem::create_directories(site);
  SiteFolder = site;
  SiteWebRoot = "public_html";
  WebRootPath = "public_html/";
  return site;
}

void ConnectionTestBase::SetUp() {
  const char* connected = std::getenv(ConnectedStateVariable);
  // Keeps the previous value so that TearDown can put it back. An absent variable is recorded as
  // "" and is unset again afterwards.
  savedConnected_ = connected ? connected : "";
  setenv(ConnectedStateVariable, "1", 1);
  SetOnline(true);
}

void ConnectionTestBase::TearDown() {
  EndConnections();
  // Clears any connect wait a test installed, after the threads that could use it have ended.
  SetConnectWait(nullptr);
  if (savedConnected_.empty()) {
    unsetenv(ConnectedStateVariable);
  } else {
    setenv(ConnectedStateVariable, savedConnected_.c_str(), 1);
  }
}

void ConnectionTestBase::UseServer(uint16_t port, const std::string& user,
                                   const std::string& password, const std::string& startDir) {
  ServerName = "127.0.0.1";
  ServerPort = port;
  ServerUser = user;
  ServerPassword = password;
  ServerStartDir = startDir;
  SiteHasServer = true;
}

int ConnectionTestBase::Logins(const FtpServer& server) {
  const std::vector<std::string> commands = server.Commands();
  // Each login sends one USER command, so USER, PASS, CWD, USER, PASS in the server's log counts
  // as 2.
  return static_cast<int>(std::count(commands.begin(), commands.end(), "USER"));
}

void ConnectionTestBase::SetFileTime(const std::string& path, int64_t seconds) {
  // Access and modification time both get the same whole second with zero nanoseconds. On failure,
  // ASSERT_EQ returns only from this helper.
  timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// ---- TcpRelay ---------------------------------------------------------------------

TcpRelay::TcpRelay(uint16_t backendPort) : backend_(backendPort) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address has port 0, so the kernel picks a free port, and getsockname reads back
  // which one.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe(wake_) != 0) {
    // On any failure no thread is started and Port() stays 0. The destructor still closes whatever
    // was opened.
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

TcpRelay::~TcpRelay() {
  // stop_ is set before Wake so the woken loop exits. The join must finish before the links are
  // closed, because Run uses them.
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  for (Link& link : links_) {
    if (link.client >= 0) close(link.client);
    if (link.server >= 0) close(link.server);
  }
  for (int fd : {listener_, wake_[0], wake_[1]}) {
    if (fd >= 0) close(fd);
  }
}

void TcpRelay::SetBackend(uint16_t port) {
  std::lock_guard lock(mutex_);
  backend_ = port;
}

void TcpRelay::Hold(bool hold) {
  std::lock_guard lock(mutex_);
  hold_ = hold;
}

void TcpRelay::Release(size_t index) {
  {
    std::lock_guard lock(mutex_);
    // An index past the end is ignored. On its next round, Run joins a link that is both held and
    // released.
    if (index < links_.size()) links_[index].released = true;
  }
  Wake();
}

size_t TcpRelay::Accepted() const {
  std::lock_guard lock(mutex_);
  return links_.size();
}

bool TcpRelay::Closed(size_t index) const {
  std::lock_guard lock(mutex_);
  return index < links_.size() && links_[index].closed;
}

void TcpRelay::Wake() {
  if (wake_[1] >= 0) {
    char c = 0;
    // One byte is enough, since Run only checks that the read end is readable. A full pipe already
    // guarantees a wake-up.
    [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
  }
}

void TcpRelay::Join(Link& link) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Every caller of Join holds mutex_, so the next link joined sees a SetBackend.
  address.sin_port = htons(backend_);
  link.server = socket(AF_INET, SOCK_STREAM, 0);
  // Cleared even if the connect fails; CloseLink then marks the link closed.
  link.held = false;
  if (link.server < 0 ||
      connect(link.server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    CloseLink(link);
  }
}

void TcpRelay::CloseLink(Link& link) {
  link.closed = true;
  if (link.client >= 0) close(link.client);
  if (link.server >= 0) close(link.server);
  // With both set to -1, Run skips the link from now on and the destructor doesn't close them
  // twice.
  link.client = link.server = -1;
}

bool TcpRelay::Pump(int from, int to) {
  char buffer[4096];
  ssize_t n = recv(from, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  for (ssize_t sent = 0; sent < n;) {
    // A send may take only part of the chunk, so the rest is resent. MSG_NOSIGNAL turns a write to
    // a closed peer into an error return instead of SIGPIPE.
    ssize_t m = send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
    if (m <= 0) return false;
    sent += m;
  }
  return true;
}

void TcpRelay::Run() {
  while (!stop_) {
    // Slots 0 and 1 are the listener and the wake pipe. Links follow from slot 2, and owners[k -
    // 2] gives the link and side for slot k.
    std::vector<pollfd> fds = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    std::vector<std::pair<size_t, bool>> owners;  // link, client side
    {
      std::lock_guard lock(mutex_);
      for (size_t i = 0; i < links_.size(); ++i) {
        Link& link = links_[i];
        if (link.client < 0) continue;
        if (link.held && link.released) Join(link);
        if (link.client < 0) continue;
        // A held client is polled only until it sends something. Unread data would keep POLLIN set
        // and make every poll return at once.
        if (!link.held || !link.clientWaiting) {
          fds.push_back({link.client, POLLIN, 0});
          owners.push_back({i, true});
        }
        if (!link.held) {
          fds.push_back({link.server, POLLIN, 0});
          owners.push_back({i, false});
        }
      }
    }
    // The 200 ms timeout lets the loop notice stop_ even without a wake-up.
    if (poll(fds.data(), fds.size(), 200) <= 0) continue;
    if (fds[1].revents) {
      char drain[64];
      // Drains up to 64 wake bytes, so several Wake calls cost a single round.
      [[maybe_unused]] ssize_t n = read(wake_[0], drain, sizeof drain);
    }
    std::lock_guard lock(mutex_);
    if (fds[0].revents & POLLIN) {
      int client = accept(listener_, nullptr, nullptr);
      if (client >= 0) {
        Link link;
        link.client = client;
        link.held = true;
        links_.push_back(link);
        // New links start held. With hold_ off they are joined at once; otherwise they wait for
        // Release.
        if (!hold_) Join(links_.back());
      }
    }
    for (size_t k = 2; k < fds.size(); ++k) {
      if (!fds[k].revents) continue;
      Link& link = links_[owners[k - 2].first];
      // Skips a link closed earlier in this same round through its other slot.
      if (link.client < 0) continue;
      const bool clientSide = owners[k - 2].second;
      if (link.held) {
        // Only the client can stir while held: either it closed, or it spoke
        // first and waits, which the relay leaves for later.
        char c;
        // MSG_PEEK leaves the bytes for the backend once the link is joined, and MSG_DONTWAIT
        // keeps the thread from blocking.
        ssize_t n = recv(link.client, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0) {
          CloseLink(link);
        } else if (n > 0) {
          link.clientWaiting = true;
        }
        continue;
      }
      // Either side ending closes both sockets, which is what Closed(index) reports.
      if (clientSide ? !Pump(link.client, link.server) : !Pump(link.server, link.client)) {
        CloseLink(link);
      }
    }
  }
}

// ---- TestConnectWait -------------------------------------------------------------------

bool TestConnectWait::ShowModal(const std::function<void()>& start) {
  ++shown;
  // Reset so that a Finish from an earlier wait doesn't end this one.
  done_ = false;
  bool cancelled = false;
  // If start calls Finish synchronously, done_ is already true and the loop below is skipped.
  start();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (whileWaiting) whileWaiting();
    if (!done_ && cancelWhen && cancelWhen()) {
      cancelled = true;
      loop.quit();
    }
  });
  poll.start();
  loop_ = &loop;
  if (!done_) loop.exec();
  loop_ = nullptr;
  // A cancel followed by a Finish still returns false.
  return done_ && !cancelled;
}

void TestConnectWait::Finish() {
  ++finished;
  done_ = true;
  // loop_ is null when Finish comes during start, so done_ alone keeps the loop from running.
  if (loop_) loop_->quit();
}

}  // namespace quorrel::test
