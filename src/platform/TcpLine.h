#pragma once
// A plain TCP line for a dialog that talks to a server (the mailbox check): opened
// without blocking, read and written as the main loop finds it ready. Built on the
// system's sockets and Qt Core's socket notifier, so that no network library is
// loaded before it is used.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

namespace quorrel {

class TTcpLine {
 public:
  TTcpLine() = default;
  ~TTcpLine();
  TTcpLine(const TTcpLine&) = delete;
  TTcpLine& operator=(const TTcpLine&) = delete;

  // What the line tells its owner, on the main loop.
  std::function<void()> connected;
  std::function<void(const std::string& bytes)> received;
  // The line failed (why) or the server closed it (why is "").
  std::function<void(const std::string& why)> closed;

  // Starts opening the line; a name that cannot be resolved or a refused start is
  // reported through closed before this returns.
  void Open(const std::string& host, const std::string& port);
  bool Connected() const { return state_ == State::Connected; }
  bool Send(const std::string& bytes);
  // Closes the line without a word to the owner.
  void Abort();

 private:
  enum class State { Closed, Connecting, Connected };
  void Ready();
  void Readable();
  void Fail(const std::string& why);

  int fd_ = -1;
  State state_ = State::Closed;
  std::unique_ptr<QSocketNotifier> readNotifier_;
  std::unique_ptr<QSocketNotifier> writeNotifier_;
};

}  // namespace quorrel
