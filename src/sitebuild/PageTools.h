#pragma once
// The Web menu's page tools on text: selected code shown as code in a page, page
// text made into an ASP or a C# string, and the addresses of the outside
// page-checking services. Texts are Windows-1252 bytes.
#include <string>

namespace quorrel {

// The background Encode HTML gives the text it replaces in an RTF document
// (0xRRGGBB: red 216, green 255, blue 255).
constexpr int EncodedRtfBackground = 0xD8FFFF;

// Selected text of a page or C# source as it is to show in a page: "<" and ">" as
// entities, two blanks as " &nbsp;", a "<Br>" after every line feed, the whole
// between "<TT>" and "</TT>".
std::string EncodeHtmlText(const std::string& text);

// Selected text of an RTF document set off as a block: trimmed, two blanks after
// every line feed, two blanks before it and CR LF after it.
std::string EncodeRtfText(const std::string& text);

// Text as a VBScript string: trimmed, double quotes doubled, each line end a
// break out of the string to VBCrLf, the whole in double quotes.
std::string HtmlToAspText(const std::string& text);

// Text as one C# string literal that holds exactly that text with CR LF line
// ends: every backslash escaped, then every double quote; CR LF and a lone LF
// written "\r\n", a lone CR "\r".
std::string HtmlToCsLiteral(const std::string& text);

// The outside services that check a page, by their menu items' names.
enum class TPageService { MobileFriendly, PageSpeed, MobiReady };
// The address that asks the service about a page: the page's address as one
// encoded parameter, then webParm ([System] "WebParm"), when given, after "&"
// (or "?" when the address has no query yet).
std::string PageServiceAddress(TPageService service, const std::string& pageAddress,
                               const std::string& webParm);

// "Add Base tag": the base an address gives, "" for none: "http://" put in front
// when the address has no scheme.
std::string BaseAddress(const std::string& answer);

}  // namespace quorrel
