#pragma once
// Validating a page that is not the user's document: the text is worked on in an
// editor nobody sees, the user's document and the page on disk stay as they are.
#include <functional>
#include <string>

namespace quorrel {

// The page's text as the HTML validator checks and lays it out. mode runs once the
// page is the current document, to say how it is checked; the validator reads the
// text handed over to it. An error stops the command; the current document is as
// it was however the call ends.
std::string ValidatedInHiddenEditor(const std::string& path, const std::string& text,
                                    const std::function<void()>& mode);

}  // namespace quorrel
