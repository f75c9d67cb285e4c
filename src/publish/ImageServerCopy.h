#pragma once
// The images of a page that Upload checks, compared with their server copies.
#include <string>

namespace quorrel {

// Image paths already compared while the program runs, each followed by "|"; starts "|".
extern std::string ServerCheckedImages;

// While Upload runs on-line: the image (a local path) is compared with its server
// copy, once while the program runs, and the user offered the newer or missing one.
void CompareImageWithServer(const std::string& localPath);

}  // namespace quorrel
