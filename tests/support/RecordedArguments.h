#pragma once
// An outside program stood in for by a script that hands its arguments back through
// a named pipe and then stays, as a compare window would: what the program under
// test started it with, each argument as it arrived.
#include <string>
#include <vector>

namespace quorrel::test {

// The body of a "#!/bin/sh" script that writes each argument, ended by a zero
// byte, into the pipe and then waits for ever.
std::string ArgumentRecorderScript(const std::string& pipe);

// The arguments the recorder wrote into the pipe (made with mkfifo); empty, with a
// test failure, when nothing came.
std::vector<std::string> RecordedArguments(const std::string& pipe);

}  // namespace quorrel::test
