/*
 * Classifies a validation service's reply by searching its text for success, refusal or error
 * markers. It extracts the error markup for a results page, and falls back to the page body when
 * no markup is found. It also builds the percent-encoded request address and the fixed HTML pieces
 * that start that results page, head each file and end it.
 */
#include "publish/ValidationReplies.h"

#include "shell/FastStrings.h"

namespace quorrel {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Each byte the predicate rejects becomes "%" and two uppercase hex digits: a space (0x20) gives
// "%20".
std::string Encode(const std::string& text, bool keep(unsigned char)) {
  std::string encoded;
  for (unsigned char c : text) {
    if (keep(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// Printable ASCII, including "/", is kept, so path separators survive; the listed characters are
// not.
bool PathCharacter(unsigned char c) {
  return c > ' ' && c < 127 && c != '%' && c != '#' && c != '?' && c != '"' && c != '<' &&
         c != '>' && c != '\\';
}

// The table of a style sheet's errors.
std::string StyleSheetErrors(const std::string& reply) {
  const size_t section = reply.find("<div class=\"error-section\">");
  if (section == std::string::npos) return "";
  const size_t table = reply.find("<table", section);
  // With no table, end is set to npos, so both misses fall through to the one test that returns
  // "".
  const size_t end = table == std::string::npos ? table : reply.find("</table>", table);
  if (end == std::string::npos) return "";
  return reply.substr(table, end + 8 - table);
}

// Each error item of a page, as a list of its own; obsolete elements are not errors
// worth a line.
std::string PageErrors(const std::string& reply, bool& found) {
  std::string marker = "<li class=\"error\">";
  // The second marker is tried only when the first appears nowhere in the reply.
  if (!Contains(reply, marker.c_str())) marker = "<li class=\"msg_err\">";
  std::string items;
  found = false;
  for (size_t at = reply.find(marker); at != std::string::npos; at = reply.find(marker, at)) {
    const size_t end = reply.find("</li>", at);
    if (end == std::string::npos) break;
    // found is set even when every item is later skipped as obsolete, so such a reply gives an
    // empty report rather than the whole page.
    found = true;
    const std::string item = reply.substr(at, end + 5 - at);
    at = end + 5;
    if (Contains(item, "element is obsolete")) continue;
    items += "<UL>" + item + "</ul>\n";
  }
  return items;
}

// The body of a page, or all of it when it has none.
std::string Body(const std::string& reply) {
  const size_t tag = PosNoCase("<body", reply);
  // The position is used as one-based: 0 means there is no "<body", and tag - 1 is its zero-based
  // start.
  if (tag == 0) return reply;
  const size_t start = reply.find('>', tag - 1);
  if (start == std::string::npos) return reply;
  const size_t end = PosNoCase("</body>", reply);
  // end - 1 is the zero-based "<" of "</body>". When that is not after start (which includes 0 for
  // absent), the rest of the reply is taken.
  return reply.substr(start + 1, end > start ? end - 1 - (start + 1) : std::string::npos);
}

}  // namespace

TValidationReply ReadValidationReply(const std::string& reply, bool styleSheet) {
  TValidationReply result;
  // The success markers are checked first, so a passing reply that also mentions errors counts as
  // valid; "ongratulations" matches either capital.
  if (Contains(reply, "ongratulations") || Contains(reply, "Passed validation") ||
      Contains(reply, "The document validates")) {
    result.kind = TReplyKind::Valid;
    return result;
  }
  if (Contains(reply, "Forbidden due to abuse")) {
    result.kind = TReplyKind::Abused;
    return result;
  }
  if (reply.empty()) {
    result.report = "<H3>Blank page returned by validator!</H3>";
    return result;
  }
  bool found = false;
  if (styleSheet) {
    result.report = StyleSheetErrors(reply);
    found = !result.report.empty();
  } else {
    result.report = PageErrors(reply, found);
  }
  // When no error markup is found, the report is a heading followed by the page body, so the
  // reader still sees what came back.
  if (!found) {
    result.report = std::string(styleSheet ? "<H2>Returned page not as expected!"
                                           : "<H2>Returned page not as Quorrel expected!") +
                    "&nbsp; Whole page follows:</H2>" + Body(reply);
  }
  return result;
}

std::string EncodeUrlPath(const std::string& path) {
  return Encode(path, PathCharacter);
}

std::string EncodeUrlParameter(const std::string& text) {
  return Encode(text, Unreserved);
}

std::string ValidationRequest(const std::string& checkAddress, const std::string& pageAddress) {
  return checkAddress + "?uri=" + EncodeUrlParameter(pageAddress);
}

std::string ResultsPageStart(const std::string& checkAddress) {
  return "<html>\n<head>\n<title>Validation Results</title>\n<Base href=\"\">\n</head>\n<body>\n"
         "<h1>Validation Results</h1>\n<h2>Checked by " +
         checkAddress + "</h2>\n";
}

std::string ResultsFileHeading(const std::string& path) {
  return "<HR><Center><Big><B>" + path + "</B></Big></Center><HR><P>\n";
}

std::string ResultsPageEnd(int ok, int errors) {
  return "<p>\n<h2>OK: " + std::to_string(ok) +
         " &nbsp; &nbsp; <font color=Red>Errors: " + std::to_string(errors) +
         "</font></h2></body></html>";
}

}  // namespace quorrel
