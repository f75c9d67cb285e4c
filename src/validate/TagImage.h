#pragma once
// The IMG step of the tag checker, in its parts: the image file and its size, the
// sizes in the tag against it and against the style sheets, and the server's copy.
#include <string>

#include "validate/ImageHeader.h"
#include "validate/TagRun.h"

namespace quorrel {

// Help topics of the image checks.
inline constexpr int ImageFormatHelp = 100620;
inline constexpr int ImageSizeHelp = 31550;

// One IMG tag's image as the step found it.
struct TImageCheck {
  std::string path;  // the local file
  TImageHeader header;
  bool cssWidth = false;   // the style sheets set the width
  bool cssHeight = false;  // and the height
};

// The sizes of the tag against the image's and the style sheets'; false when the
// run ends.
bool CheckImageSizes(TTagRun& run, TImageCheck& image);

}  // namespace quorrel
