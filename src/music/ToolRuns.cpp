/*
 * Runs a music program hidden and waits for it to exit within a time limit, either by one blocking
 * wait or, under a progress box, by 50 ms polls so that Cancel can end it. Both paths end the
 * command when the program will not start, and send an overdue process to StopOverdue, which ends
 * it and does not return. The exit code comes from WaitForLastProgram only after the program is
 * known to have exited.
 */
#include "music/ToolRuns.h"

#include <chrono>

#include "platform/Abort.h"
#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/ProgUnit.h"
#include "shell/RunPrograms.h"

namespace quorrel {

namespace {

// Looks up the most recently started pid among the started processes; a pid no longer listed
// counts as not running.
bool LastProgramRunning() {
  const int64_t pid = LastStartedPid();
  for (const TProcessInfo& process : StartedProcesses()) {
    if (process.pid == pid) return process.running;
  }
  return false;
}

// The process is ended before the message, so nothing keeps writing while the user reads it.
[[noreturn]] void StopOverdue(const std::string& program, int seconds) {
  EndProcess(LastStartedPid());
  ShowErrorAndAbort(PathFromNative(ExtractFileName(program)) + " did not finish within " +
                    std::to_string(seconds) + " seconds and was stopped.");
}

}  // namespace

int RunToEnd(const std::string& program, const std::vector<std::string>& arguments, int helpContext,
             const TRunOptions& options, int seconds) {
  if (!RunHidden(program, arguments, helpContext, options)) Abort();
  // Waits for the program itself: the file named here is only looked at when none
  // of ours runs.
  WaitForOutput(options.stdoutFile.empty() ? "/" : options.stdoutFile, seconds);
  // WaitForOutput returning with the program still alive means the time limit passed.
  if (LastProgramRunning()) StopOverdue(program, seconds);
  return WaitForLastProgram();
}

std::optional<int> RunToEndOrCancel(const std::string& program,
                                    const std::vector<std::string>& arguments, int helpContext,
                                    const TRunOptions& options, int seconds,
                                    const std::string& caption, const std::string& line) {
  TProgress progress(caption, helpContext, false, false);
  progress.Add(line);
  if (!RunHidden(program, arguments, helpContext, options)) Abort();
  // Taken right after RunHidden, so that Cancel ends this run's process.
  const int64_t pid = LastStartedPid();
  // With seconds = 30 the loop polls about 600 times before StopOverdue.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Short waits, so that Cancel takes effect at once.
  while (!WaitForLastProgramFor(50)) {
    // Pumping messages is what lets the Cancel press set RunCancelled before the next check.
    progress.ProcessMessages();
    if (RunCancelled) {
      EndProcess(pid);
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= deadline) StopOverdue(program, seconds);
  }
  return WaitForLastProgram();
}

}  // namespace quorrel
