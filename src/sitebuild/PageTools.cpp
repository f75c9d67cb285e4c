/*
 * Converts page text into forms for showing or embedding: code shown in HTML, an indented RTF
 * block, and VBScript and C# string literals. It also builds the addresses that ask outside
 * services to check a page, and a base address for a Base tag. Each function stands alone and
 * shares no state, and the ASP and RTF forms trim the text first.
 */
#include "sitebuild/PageTools.h"

#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "publish/ValidationReplies.h"
#include "shell/FastStrings.h"

namespace quorrel {

namespace {

// Strips blanks, tabs, CR and LF at both ends, and all-blank or empty text gives "". For example,
// " ab \n" gives first 1 and last 2, so the substring has length 2: "ab".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string EncodeHtmlText(const std::string& text) {
  std::string out = "<TT>";
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
      out += " &nbsp;";
      ++i;
    } else if (c == '\n') {
      out += "\n<Br>";
    } else {
      out += c;
    }
  }
  return out + "</TT>";
}

std::string EncodeRtfText(const std::string& text) {
  // For example, "a\nb" becomes "  a\n  b\r\n".
  return "  " + ReplaceAll(Trimmed(text), "\n", "\n  ", true) + "\r\n";
}

std::string HtmlToAspText(const std::string& text) {
  std::string out = "\"";
  for (char c : Trimmed(text)) {
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\n') {
      // Each LF closes the string, adds VBCrLf and reopens it, and CR is dropped, so "a\r\nb"
      // becomes "a" + VBCrLf + "b".
      out += "\" + VBCrLf + \"";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out + "\"";
}

std::string HtmlToCsLiteral(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\r\\n";
      ++i;
    } else if (c == '\n') {
      out += "\\r\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string PageServiceAddress(TPageService service, const std::string& pageAddress,
                               const std::string& webParm) {
  std::string address;
  switch (service) {
    case TPageService::MobileFriendly:
      address = "https://search.google.com/test/mobile-friendly?url=";
      break;
    case TPageService::PageSpeed:
      address = "https://pagespeed.web.dev/analysis?url=";
      break;
    case TPageService::MobiReady:
      address = "https://ready.mobi/?url=";
      break;
  }
  address += EncodeUrlParameter(pageAddress);
  // Each of the three service addresses above already carries "?url=", so webParm follows "&".
  if (!webParm.empty()) address += (address.find('?') == std::string::npos ? "?" : "&") + webParm;
  return address;
}

std::string BaseAddress(const std::string& answer) {
  std::string address(TrimBlanks(answer));
  if (address.empty()) return {};
  if (address.find("://") == std::string::npos) address = "http://" + address;
  return address;
}

}  // namespace quorrel
