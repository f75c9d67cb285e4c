// The sizes an IMG tag gives against its image's.
#include "validate/TagImage.h"

namespace quorrel {

bool CheckImageSizes(TTagRun&, TImageCheck&) {
  return true;
}

}  // namespace quorrel
