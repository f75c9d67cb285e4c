#pragma once
// The link checker: one link of a page against the site on disk and, while a page
// is uploaded, against the server.
#include <string>

namespace quorrel {

// The help topics the link checker opens or offers.
inline constexpr int RootRelativeLinkHelp = 32190;
inline constexpr int LinkNotFoundHelp = 100600;
inline constexpr int LinkBackslashHelp = 100760;

// 0: accepted; n > 0: found n folder levels higher (the caller puts "../" n times
// in front of the link); -1: refused (the message was shown, or the user declined);
// -2: refused by the server's letter case.
int CheckLink(const std::string& link);

// The page being checked has the "NoRefs" marker: links to local files are not
// looked for. Set by the tag checker for its run.
extern bool LinkCheckNoRefs;

// The user agreed to have the backslashes of the page's links turned into "/": the
// link was refused, and the caller rewrites its page's links (LinkBackslashesFixed)
// and checks it again. Cleared by the caller.
extern bool LinkBackslashesToFix;

// The page with every "\" inside its link attribute values (before a query's "?")
// and its url() values turned into "/": scripts, server blocks and other text keep
// theirs.
std::string LinkBackslashesFixed(const std::string& page);

}  // namespace quorrel
