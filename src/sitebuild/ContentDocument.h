#pragma once
// Content documents: the body of an HTML page as a small RTF document the user
// edits formatted, and that document turned back into the page's body. Texts are
// Windows-1252 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorrel {

// What "ContentId" says when the whole body is the content.
inline constexpr char kWholeBody[] = "BODY";
// The id tried on the way back when the page lacks the configured one.
inline constexpr char kFallbackContentId[] = "<div id=\"Content\"";
inline constexpr char kCorruptEnd[] = "End of page source corrupted";
inline constexpr char kSimpleTablesOnly[] = "Sorry, this code handles simple tables only.";
inline constexpr char kSimpleListsOnly[] = "Sorry, this code handles simple lists only.";
inline constexpr char kTableEndMissing[] = "End of [Table] tag not found";

// The document's RTF header up to its first paragraph; the text is set in
// halfPoints (twice the point size).
std::string ContentHeader(int halfPoints);
// A heading as the content document writes it: level 1 to 3, its text as RTF.
std::string ContentHeading(int level, std::string_view text, int halfPoints);

// Where a page's content lies: from just after the opening tag to the start of
// its closing tag.
struct TContentRange {
  enum TFound { Found, IdMissing, EndMissing } found = IdMissing;
  size_t start = 0;
  size_t end = 0;
};
// The element opened by id (found without regard to case), ended by the "</Div"
// that matches it in the nesting of divisions; for kWholeBody (any case) the range
// between the body tag and "</Body".
TContentRange FindContent(std::string_view page, std::string_view id);

// Whether text at i starts a character or entity reference: "&name;", "&#n;" or
// "&#xh;".
bool ReferenceAt(std::string_view text, size_t i);

// Whether the page says its characters are UTF-8.
bool DeclaresUtf8(std::string_view page);

// The content of a page as the body lines of a content document ("\par " lines,
// each ended by CR LF, then the closing "\par }"). Markup it cannot carry over
// without losing text stops the command with a message saying what it is.
std::string ContentOfBody(std::string_view body, bool utf8, int halfPoints);

// The whole content document of a page's body.
std::string ContentDocumentOf(std::string_view body, bool utf8, int halfPoints);

// A content document's RTF source (as the editor writes it) back as HTML, one
// line of markup per paragraph, LF line ends. Stops with a message on a table
// that has no end.
std::string ContentRtfToHtml(std::string_view rtf);

// The page with its content replaced by html; the white space that stood round
// the old content stays round the new. CR characters go.
std::string SpliceContent(std::string_view page, const TContentRange& range,
                          std::string_view html);

}  // namespace quorrel
