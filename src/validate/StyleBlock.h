#pragma once
// A <Style> block of a page, handed by the HTML validator to the CSS validator,
// which checks it and lays it out while CheckingStyleBlock (ValUnit.h) is set.
#include <cstddef>
#include <string>

namespace quorrel {

// The block as the page holds it (trimmed), and the 1-based index of its first
// character in the page: the CSS validator shifts its error offsets by it.
extern std::string StyleBlockText;
extern size_t StyleBlockOffset;
// What the CSS validator makes of the block; it starts as the block itself.
extern std::string StyleBlockResult;

// The block as the HTML validator writes it between its tags, on lines of their own:
// LF line ends and no white space at the end. Except on a server page, each line that
// holds something stands 4 blanks deeper than the least indented of the lines after
// the first (the first line has lost its blanks to the trimming).
std::string StyleBlockInPage(std::string block, bool serverPage);

// Runs the CSS validator on one block and returns its result. An error in the
// block ends the command there, as every validator error does.
std::string ValidateStyleBlock(const std::string& block, size_t offset);

// The CSS validator's layout of the block it was last given is settled (CssLayout.h):
// read again where the page holds it, it is laid out as it stands.
extern bool StyleBlockSettled;

// The blocks of a page laid out in one pass of an F10 run, remembered as the page
// now holds them, so that the next pass need not lay them out again when it finds
// them so: the same words, laid out the same, with nothing to show or check.
// RememberStyleBlock: a settled layout, as written into the page (StyleBlockInPage
// for the page, a server page or not) and as laid out. RememberedStyleBlock: the
// layout of a block that the last pass of this run wrote as it stands, laid out with
// the same capitals option; nullptr for any other.
void RememberStyleBlock(const std::string& written, const std::string& layout, bool serverPage);
const std::string* RememberedStyleBlock(const std::string& block);
// StyleBlockInPage for the walk, which remembers a settled layout as it writes it; one
// the last pass wrote is written as it was then.
std::string WriteStyleBlock(const std::string& block, bool serverPage, bool settled);
// Each F10 run starts with nothing remembered.
void ForgetStyleBlocks();

// Back to the state of a freshly started program.
void ResetStyleBlock();

}  // namespace quorrel
