#pragma once
// The link checker: one link of a page against the site on disk and, while a page
// is uploaded, against the server.
#include <string>

namespace quorrel {

// 0: accepted; n > 0: found n folder levels higher (the caller puts "../" n times
// in front of the link); -1: refused (the message was shown, or the user declined);
// -2: refused by the server's letter case.
int CheckLink(const std::string& link);

// The page being checked has the "NoRefs" marker: links to local files are not
// looked for. Set by the tag checker for its run.
extern bool LinkCheckNoRefs;

}  // namespace quorrel
