#pragma once
// A music program run to its end: started from an argument list, waited for with
// the screen live until it exits, and only then is its output looked at, so that a
// file still being written is never read, opened or copied.
#include <optional>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace quorrel {

// Runs the program (file-system bytes) and waits until it exits, at most the
// seconds given; one still running then is ended and the command ends with a
// message. A program that is missing opens the help topic and ends the command;
// one that would not start ends it after RunHidden's message. Returns the exit
// code (-1 when it crashed).
int RunToEnd(const std::string& program, const std::vector<std::string>& arguments, int helpContext,
             const TRunOptions& options, int seconds);

// The same with the progress box up under the caption, showing the line: its
// Cancel ends the program at once. Returns the exit code, or nothing when the user
// cancelled (the program has then ended; what it wrote is the caller's to remove).
std::optional<int> RunToEndOrCancel(const std::string& program,
                                    const std::vector<std::string>& arguments, int helpContext,
                                    const TRunOptions& options, int seconds,
                                    const std::string& caption, const std::string& line);

}  // namespace quorrel
