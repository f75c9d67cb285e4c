#pragma once
// A Classic ASP (VBScript) page turned into a PHP page, line by line, with a log of
// what was done and what the author must still supply. Texts are Windows-1252
// bytes; lines of the results end with CR LF.
#include <string>

namespace quorrel {

struct TAspToPhp {
  std::string php;  // the PHP page; empty when the conversion stopped
  std::string log;  // what was done, the page's HTML stretches, the warnings
  // Why the conversion stopped ("" when it ran through): a missing "then" (the
  // page is left as it is) or an assignment met in an HTML stretch (the log
  // says where).
  std::string stopped;
  bool logOnly = false;  // stopped in an HTML stretch: the log is still shown
};

// Converts the text of an ASP page.
TAspToPhp ConvertAspToPhp(const std::string& asp);

// ".asp" before a non-letter becomes ".php", the word "ASP" becomes "PHP", so
// that links and includes point to the converted pages; other words stay.
std::string RenameAspReferences(const std::string& text);

}  // namespace quorrel
