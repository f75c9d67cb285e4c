#pragma once
// The local web server that runs the site's PHP pages: PHP's own server on the
// loopback address, serving LocalServerRoot, started when first needed and ended
// with the program. Addresses are Windows-1252 bytes.
#include <string>

namespace quorrel {

// "http://127.0.0.1:PORT/" of the running server, started first when it is not
// running; "" when it cannot start (no php, no folder, no free port).
std::string LocalServerAddress();
// The same, but a server that cannot start stops the command with the reason: no
// php program, no folder, or php that would not serve it.
std::string LocalServerAddressOrAbort();
// Ends the server we started, if it runs.
void StopLocalServer();

}  // namespace quorrel
