// The IMG step of the tag checker.
#include "validate/TagRun.h"

namespace quorrel {

bool CheckImageTag(TTagRun&) {
  return true;
}

}  // namespace quorrel
