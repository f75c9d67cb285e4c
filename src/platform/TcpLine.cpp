/*
 * Keeps one non-blocking TCP connection driven by Qt socket notifiers. Open resolves the name and
 * starts the connect, and a write notifier calls Ready when the connect settles. Ready then
 * installs a read notifier that feeds Readable. Fail and Abort share one teardown, and state_
 * tells Send and Connected whether bytes may go out.
 */
#include "platform/TcpLine.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorrel {

TTcpLine::~TTcpLine() {
  Abort();
}

void TTcpLine::Abort() {
  // A notifier may be the one whose signal is being handled: it goes once that is over.
  for (std::unique_ptr<QSocketNotifier>* notifier : {&readNotifier_, &writeNotifier_}) {
    if (!*notifier) continue;
    (*notifier)->setEnabled(false);
    // Released from its unique_ptr so that deleteLater, not the pointer's reset, is what ends it.
    notifier->release()->deleteLater();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  state_ = State::Closed;
}

void TTcpLine::Fail(const std::string& why) {
  // The line is torn down before the owner hears of it, so closed sees a closed line and may call
  // Open again.
  Abort();
  if (closed) closed(why);
}

void TTcpLine::Open(const std::string& host, const std::string& port) {
  Abort();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int error = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); error != 0) {
    Fail("Host not found: " + host + " (" + gai_strerror(error) + ")");
    return;
  }
  // Only the first address that getaddrinfo returns is tried.
  fd_ = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                 found->ai_protocol);
  const int started = fd_ < 0 ? -1 : ::connect(fd_, found->ai_addr, found->ai_addrlen);
  // Saved before freeaddrinfo, which may overwrite errno; when socket failed, this holds socket's
  // error.
  const int error = errno;
  freeaddrinfo(found);
  // A non-blocking connect normally answers EINPROGRESS, and the outcome arrives later through the
  // write notifier.
  if (fd_ < 0 || (started != 0 && error != EINPROGRESS)) {
    Fail(std::strerror(error));
    return;
  }
  state_ = State::Connecting;
  writeNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
  QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [this] { Ready(); });
}

// The line is open, or the open failed: the socket says which.
void TTcpLine::Ready() {
  // Disabled so that the socket, which stays writable, does not keep calling Ready.
  writeNotifier_->setEnabled(false);
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
  if (error != 0) {
    Fail(std::strerror(error));
    return;
  }
  state_ = State::Connected;
  readNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] { Readable(); });
  if (connected) connected();
}

void TTcpLine::Readable() {
  char buffer[4096];
  const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
  if (got > 0) {
    if (received) received(std::string(buffer, static_cast<size_t>(got)));
  } else if (got == 0) {
    // recv returns 0 when the server has closed the line, which is reported with an empty why.
    Fail("");
  } else if (errno != EAGAIN && errno != EINTR) {
    Fail(std::strerror(errno));
  }
}

bool TTcpLine::Send(const std::string& bytes) {
  if (state_ != State::Connected) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the loop resends whatever a partial
    // send left over.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace quorrel
