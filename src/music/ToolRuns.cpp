#include "music/ToolRuns.h"

#include "platform/Abort.h"
#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/RunPrograms.h"

namespace quorrel {

namespace {

bool LastProgramRunning() {
  const int64_t pid = LastStartedPid();
  for (const TProcessInfo& process : StartedProcesses()) {
    if (process.pid == pid) return process.running;
  }
  return false;
}

}  // namespace

int RunToEnd(const std::string& program, const std::vector<std::string>& arguments, int helpContext,
             const TRunOptions& options, int seconds) {
  if (!RunHidden(program, arguments, helpContext, options)) Abort();
  // Waits for the program itself: the file named here is only looked at when none
  // of ours runs.
  WaitForOutput(options.stdoutFile.empty() ? "/" : options.stdoutFile, seconds);
  if (LastProgramRunning()) {
    EndProcess(LastStartedPid());
    ShowErrorAndAbort(PathFromNative(ExtractFileName(program)) + " did not finish within " +
                      std::to_string(seconds) + " seconds and was stopped.");
  }
  return WaitForLastProgram();
}

}  // namespace quorrel
