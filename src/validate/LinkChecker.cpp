// The link checker.
#include "validate/LinkChecker.h"

namespace quorrel {

bool LinkCheckNoRefs = false;

int CheckLink(const std::string&) {
  return 0;
}

}  // namespace quorrel
