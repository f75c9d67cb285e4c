#pragma once
// The menu blocks of a page that "Update Menu" copies from page to page: the main
// menu block and the sub-menu block, the marker class of each page's own link, and
// the rewriting of one page's blocks. Page texts have LF line ends; positions are
// 0-based. Texts are Windows-1252 bytes.
#include <optional>
#include <string>

namespace quorrel {

// A main menu block: where it starts, its length, and which of the start patterns
// (1 to 8, "<MENU" first) found it.
struct TMenuBlock {
  size_t start = 0;
  size_t length = 0;
  int pattern = 0;
};
// The first main menu block at or after from: the start patterns are tried in their
// order and the first one that matches anywhere wins. Stops the command when the
// block found has no end ("</Div> not found" and its kin).
std::optional<TMenuBlock> FindMenuBlock(const std::string& text, size_t from);

// The position of the "</DIV" that closes the DIV starting at start, nesting
// counted; stops the command with "</Div> not found" when there is none.
size_t FindClosingDiv(const std::string& text, size_t start);

// A sub-menu block: from its pattern up to the "</DIV" that closes it; its Id ("" for
// the forms without one), and whether it was written with quotes.
struct TSubMenuBlock {
  size_t start = 0;
  size_t length = 0;
  std::string id;
  bool quoted = false;
};
std::optional<TSubMenuBlock> FindSubMenuBlock(const std::string& text);

// The class that marks a page's own link, from the site's selector list text:
// "NoMenu", else "ThisMenu", else "" (no marking).
std::string MarkerClass(const std::string& selectorListText);
// The text put into a link for the class: " Class=X", or " class=\"X\"" for quoted
// blocks; "" without a class.
std::string MarkerText(const std::string& markerClass, bool quoted);

// The block with the marker classes of the page it came from taken out, the whole
// " Id=ThisMenu" attribute first, so that nothing half of it is copied.
std::string StripMenuMarkers(const std::string& block);

// The block with the own link of the page (relative to the site root, "/"-separated)
// marked: its HREF as the page's path, root-relative, or for an index page as its
// folder's address. The marker class joins the tag's Class attribute when it has
// one (a second class attribute would be dropped by browsers), else the marker text
// (MarkerText) goes after the HREF value's closing quote.
std::string MarkOwnLink(const std::string& block, const std::string& relativeName,
                        const std::string& markerClass, bool quoted);

// The sub-menu form of the same: the page's relative name followed by a double
// quote (after "/", a quote or "=", so "a.htm" is no link to "data.htm"); for an
// index page without one, the first link ending "/". The marker class joins a Class
// attribute of that tag (its value quoted), or goes before the tag's ">".
std::string MarkSubMenuOwnLink(const std::string& block, const std::string& relativeName,
                               const std::string& markerClass, bool quoted);

// The relative links of a block written in a page of sourceFolder, rewritten for a
// page of pageFolder (both relative to the site root, "" or ending with "/"); links
// from the root ("/..."), to fragments and with a scheme stay as they are.
std::string RebaseMenuLinks(const std::string& block, const std::string& sourceFolder,
                            const std::string& pageFolder);

// A page whose main menu blocks have been replaced: its new text, the blocks found
// and whether any of them changed (compared without "../").
struct TMenuUpdate {
  std::string text;
  int blocks = 0;
  bool changed = false;
};
// More blocks than this in one page stop the command with a message naming it.
inline constexpr int MaxMenuBlocksPerPage = 20;
// Replaces every main menu block of a page by newBlock. After each block the search
// goes on after the copy just put in, never inside it.
TMenuUpdate ReplaceMenuBlocks(const std::string& pageText, const std::string& newBlock,
                              const std::string& pageName);

// One page's main menus brought up to date from the source block (markers already
// stripped): its own link marked, its links rebased from sourceFolder to the page's
// folder, and every block replaced.
TMenuUpdate UpdatePageMenus(const std::string& pageText, const std::string& relativeName,
                            const std::string& sourceBlock, const std::string& sourceFolder,
                            const std::string& markerClass, bool quoted);

}  // namespace quorrel
