// The PHP session-variable page as PHP's own server runs it on the loopback
// address: empty at first, then listing what another page of the same session set.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "commands/LocalPhpServer.h"
#include "publish/SessionPage.h"
#include "shell/ShellState.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// A browser of one session: each page fetched over HTTP/1.0 on the loopback
// address with the cookie an earlier page set.
class TSessionBrowser {
 public:
  // The port is whatever follows the last colon. For an address ending ":8123" that is 8123.
  explicit TSessionBrowser(const std::string& server) {
    const size_t colon = server.rfind(':');
    port_ = std::stoi(server.substr(colon + 1));
  }
  // The body of the page at path ("/..."); the headers are read for the cookie.
  std::string Get(const std::string& path) {
    // Each call opens a new connection, because an HTTP/1.0 server closes it after one response.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    // A 20-second receive timeout keeps a stalled server from hanging the read loop, and so the
    // whole test run.
    timeval timeout{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // If the connection is refused, the test records a failure and the caller gets an empty body,
    // which then fails its own checks.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      ADD_FAILURE() << "no server on port " << port_;
      return "";
    }
    std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    // The cookie kept from an earlier response is sent back, so every request belongs to the same
    // PHP session.
    if (!cookie_.empty()) request += "Cookie: " + cookie_ + "\r\n";
    request += "\r\n";
    // MSG_NOSIGNAL turns a write to a closed socket into an error return instead of a SIGPIPE that
    // would end the test process.
    EXPECT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    std::string response;
    char buffer[4096];
    // The response is read until the server closes the connection; under HTTP/1.0 that closing
    // marks the end of the body.
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) response.append(buffer, got);
    close(fd);
    // The blank line after the headers splits them from the body. A reply without one yields an
    // empty body and keeps the old cookie.
    const size_t split = response.find("\r\n\r\n");
    if (split == std::string::npos) return "";
    const std::string headers = response.substr(0, split);
    const size_t set = headers.find("Set-Cookie: ");
    if (set != std::string::npos) {
      // Twelve is the length of "Set-Cookie: ". The value runs to the first ';' or CR, so
      // "PHPSESSID=ab; path=/" keeps "PHPSESSID=ab". Only the first Set-Cookie header is used.
      const size_t from = set + 12;
      cookie_ = headers.substr(from, headers.find_first_of(";\r", from) - from);
    }
    return response.substr(split + 4);
  }

 private:
  int port_ = 0;
  std::string cookie_;
};

TEST(SessionPageServedTest, ThePhpPageListsTheVariablesOfTheRunningSession) {
  const std::string site = test::TestHome() + "php site/";
  const std::string root = test::TestHome() + "php root/";
  fs::create_directories(site);
  fs::create_directories(root);
  test::WriteFile(site + "index.php", "<?php session_start(); ?>\n");
  // The page in the server root stores a string containing markup and an array of two strings in
  // the session. The listing must show both.
  test::WriteFile(root + "set.php",
                  "<?php session_start(); $_SESSION['colour'] = 'blue <b>';"
                  " $_SESSION['sizes'] = ['S', 'M']; echo 'set';\n");
  LocalServerRoot = root;
  // SessionScan is expected to write the session page into the server root, not the site folder,
  // and return its path.
  ASSERT_EQ(SessionScan(site, ".PHP"), root + "$$Sess$$.php");
  const std::string server = LocalServerAddress();
  ASSERT_FALSE(server.empty()) << "php -S on the loopback address";

  // The last character of the server address is dropped before the port is taken from it.
  TSessionBrowser browser(server.substr(0, server.size() - 1));
  // The first fetch sends no cookie, so the session is new and the page must report that it has no
  // variables.
  const std::string empty = browser.Get("/$$Sess$$.php");
  EXPECT_NE(empty.find("<B>No session variables.&nbsp; Remember that PHP needs session_start(); "
                       "before using session variables.</B>"),
            std::string::npos)
      << empty;
  EXPECT_NE(empty.find("<Title>Session Variables</Title>"), std::string::npos);
  EXPECT_NE(empty.find("Session Variables for " + site), std::string::npos);

  // This fetch gets the session cookie that the next fetch sends back, which is why the listing
  // that follows sees its values.
  EXPECT_EQ(browser.Get("/set.php"), "set");
  const std::string listed = browser.Get("/$$Sess$$.php");
  EXPECT_EQ(listed.find("No session variables."), std::string::npos) << listed;
  // Session values are escaped in the table. Array members are listed quoted, each one followed by
  // &nbsp; and a space.
  EXPECT_NE(listed.find("<TR><TD>colour</TD><TD>blue &lt;b&gt;</TD></TR>"), std::string::npos)
      << listed;
  EXPECT_NE(listed.find("<TR><TD>sizes</TD><TD>Array containing \"S\"&nbsp; \"M\"&nbsp; </TD></TR>"),
            std::string::npos)
      << listed;

  // The server is stopped before the page is deleted. DeleteSessionPage must remove the file from
  // the server root.
  StopLocalServer();
  DeleteSessionPage();
  EXPECT_FALSE(fs::exists(root + "$$Sess$$.php"));
  ResetSessionPage();
  LocalServerRoot.clear();
  fs::remove_all(site);
  fs::remove_all(root);
}

}  // namespace
}  // namespace quorrel
