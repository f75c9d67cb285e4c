/*
 * Builds a shell script that writes each of its arguments, ended by a zero byte, into a named pipe
 * and then waits, and reads that pipe back into a list. The script's redirect opens the pipe once
 * for the whole loop, so the reader sees end of file when the loop ends.
 */
#include "support/RecordedArguments.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace quorrel::test {

std::string ArgumentRecorderScript(const std::string& pipe) {
  return "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + pipe +
         "'\n"
         "exec tail -f /dev/null\n";
}

std::vector<std::string> RecordedArguments(const std::string& pipe) {
  const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  std::string bytes;
  char buffer[4096];
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    // A guard against a program that never writes, not a timing of it.
    if (poll(&wait, 1, 20000) <= 0) {
      ADD_FAILURE() << "the recorder wrote nothing";
      break;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  std::vector<std::string> arguments;
  // Only pieces ended by a zero byte count: "a\0b c\0" gives "a" and "b c".
  for (size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) {
    arguments.push_back(bytes.substr(at, end - at));
  }
  return arguments;
}

}  // namespace quorrel::test
