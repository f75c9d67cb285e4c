#pragma once
// The message a call ended the command with, as the user read it: "" when the call
// ran to its end, "(silent)" for the silent abort with no box shown.
#include <string>

#include "platform/Abort.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {

template <class F>
std::string AbortMessage(F call) {
  try {
    call();
  } catch (const EAbort&) {
    return Dialogs().Calls().empty() ? "(silent)" : Dialogs().UncentredTexts().back();
  }
  return "";
}

}  // namespace quorrel::test
