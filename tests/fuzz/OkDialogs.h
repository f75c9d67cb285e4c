#pragma once
// The fuzz targets' user: every box is answered OK, as a user clicking through.
#include "platform/UserDialogs.h"

namespace quorrel::fuzz {

class OkDialogs : public TUserDialogs {
 public:
  int ShowBox(const DialogCall&) override { return 1; }
};

}  // namespace quorrel::fuzz
