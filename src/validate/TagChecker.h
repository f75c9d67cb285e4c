#pragma once
// The tag and link checker: the second pass over the HTML validator's output.

#include <string>
#include <string_view>

namespace quorrel {

struct THtmlRun;

// Whether the last run of CheckHtmlTags found the page in order.
extern bool TagsPassed;

// Checks the text the HTML validator's run put out (LF line ends) and corrects it
// in place; the result is in TagsPassed. After an error the editor holds the page as
// far as it was corrected, with the caret at the error, and the message was shown;
// errors that end the command at once throw the silent abort.
void CheckHtmlTags(THtmlRun& run);

// The text of the style sheet that a page checked last linked first; kept while the
// program runs and read again when the file changes.
extern std::string CachedStyleSheet;

// Where the selector stands in the style sheet text (letters in any case) at a line
// start or after a blank, and followed by a blank; npos when nowhere.
size_t FindCssSelector(std::string_view selector, std::string_view style);

}  // namespace quorrel
