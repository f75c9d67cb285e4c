#pragma once
// The busy state of a long command (shell/Documents.h) held for a scope.
#include "shell/Documents.h"

namespace quorrel {

// BeginBusy on creation, StdCursor however the scope ends.
class TBusyScope {
 public:
  TBusyScope() { BeginBusy(); }
  ~TBusyScope() { StdCursor(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
};

}  // namespace quorrel
