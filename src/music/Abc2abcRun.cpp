/*
 * Runs abc2abc on a tune text through two work files: the text is written to a temporary tune
 * file, the tool's standard output is captured in a second file, and that output replaces the text
 * only when the run exits with zero and holds a tune line.
 */
#include "music/Abc2abcRun.h"

#include "music/AbcTools.h"
#include "music/AbcWorkFiles.h"
#include "music/ToolRuns.h"
#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/ShellRoutines.h"

namespace quorrel {

namespace {

// The time limit, in seconds, handed to RunToEnd for one abc2abc run.
constexpr int kAbc2abcSeconds = 30;

// Whether a line of the text begins "X:".
bool HasTuneLine(const std::string& text) {
  return text.starts_with("X:") || text.find("\nX:") != std::string::npos;
}

}  // namespace

bool RunAbc2Abc(std::string& text, const std::vector<std::string>& options) {
  const std::string tuneFile = TempAbcFile();
  const std::string outputFile = ToolTextFile();
  // The work files go however the run ends.
  struct WorkFiles {
    std::string tune, output;
    ~WorkFiles() {
      DeleteWorkFile(tune);
      DeleteWorkFile(output);
    }
  } workFiles{tuneFile, outputFile};
  DeleteFileOrAbort(tuneFile);
  if (!WriteTuneFile(tuneFile, text, TAbcReader::Abc2abc)) {
    ShowErrorAndAbort("Unable to create\r" + tuneFile);
  }
  // Removed before the run so that output left by an earlier run cannot pass the "X:" check below.
  DeleteFileOrAbort(outputFile);
  std::vector<std::string> arguments = {NativePath(tuneFile)};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("-e");
  TRunOptions run;
  run.stdoutFile = NativePath(outputFile);
  const std::string program = Abc2AbcPath.empty() ? "abc2abc" : Abc2AbcPath;
  const int exitCode = RunToEnd(NativePath(program), arguments, Abc2abcHelp, run, kAbc2abcSeconds);
  std::string output;
  ReadFileBytes(outputFile, output);
  if (exitCode != 0 || !HasTuneLine(output)) {
    ShowMsg("abc2abc could not convert the tune, which is left as it was.");
    return false;
  }
  // Line ends are folded to LF first so that CR LF ends are not doubled: "a\r\nb\n" becomes
  // "a\nb\n", then "a\r\nb\r\n".
  text = ReplaceAll(ReplaceAll(output, "\r\n", "\n", true), "\n", "\r\n", true);
  return true;
}

}  // namespace quorrel
