/*
 * Builds the HTML work pages that Run shows for documents that are not pages themselves, and the
 * address the browser is given. A CSV text becomes a styled table, an ABC tune becomes a page that
 * posts itself to an online converter, and SGML-only character entities become numeric references.
 * RunAddress turns a local path into a file URL. BaseElementAddress reads the href of a page's
 * "<base " tag. The functions are independent and share only the HTML escaping and CodePage
 * helpers.
 */
#include "commands/RunPages.h"

#include <QString>
#include <QUrl>

#include "commands/OptionsMenu.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "shell/CsvLine.h"
#include "shell/FastStrings.h"
#include "shell/HtmlEscape.h"

namespace quorrel {

namespace {

// The head ends with an open "<TR>", so CsvPage must not open the first row again.
constexpr char kCsvHead[] =
    "<!DOCTYPE HTML><HTML Lang=en><Head><Title>CSV file</Title><Style>Table {Border: 2px Solid "
    "#0000FF; Background: #DDEEF4 None; Border-collapse: Collapse; Margin-left: 20px}Table TD, "
    "Table TH {Padding: 4px 6px; Border: 1px Solid #000000}Table TH {Background: #B7DDE8 "
    "None}</Style></Head><Body><Center><Table><TR>";
constexpr char kCsvTail[] = "</Table></Center></Body></HTML>";

// Used only when [System] "AbcService" is absent from the settings.
constexpr char kDefaultAbcService[] = "https://www.mandolintab.net/abcconverter.php";
constexpr char kDefaultAbcField[] = "abc";

// SGML's character entities (the ISO sets) that older browsers do not know, as
// their characters' numbers.
struct TSgmlEntity {
  const char* name;
  int code;
};
// Both "hyphen" and "dash" map to the same code, so either name in a text gives the same
// reference.
constexpr TSgmlEntity kSgmlEntities[] = {
    {"ast", 42},      {"bsol", 92},     {"colon", 58},   {"comma", 44},   {"commat", 64},
    {"dollar", 36},   {"equals", 61},   {"excl", 33},    {"half", 189},   {"hyphen", 8208},
    {"dash", 8208},   {"lcub", 123},    {"lowbar", 95},  {"lsqb", 91},    {"num", 35},
    {"percnt", 37},   {"period", 46},   {"plus", 43},    {"quest", 63},   {"rcub", 125},
    {"rsqb", 93},     {"semi", 59},     {"sol", 47},     {"verbar", 124}, {"apos", 39},
    {"blank", 9251},  {"check", 10003}, {"cross", 10007}, {"female", 9792}, {"male", 9794},
    {"flat", 9837},   {"sharp", 9839},  {"natur", 9838}, {"starf", 9733}, {"phone", 9742},
    {"ohm", 8486},    {"mldr", 8230},   {"nldr", 8229},  {"vellip", 8942},
};

std::string Cells(const std::string& line, const char* cell) {
  std::string row;
  // Each field is escaped, so a "<" or "&" inside a CSV cell shows as text rather than as markup.
  for (const std::string& field : SplitCsvLine(line, ',')) {
    row += std::string("<") + cell + ">" + EscapeHtml(field) + "</" + cell + ">";
  }
  return row + "</TR>";
}

}  // namespace

std::string CsvPage(const std::string& text) {
  std::string page = kCsvHead;
  bool first = true;
  size_t pos = 0;
  // Lines end at "\n" with any trailing "\r" dropped, and blank lines are skipped. For
  // "a,b\r\n\r\n1,2" the rows are TH a, TH b, then TD 1, TD 2.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // The head of the page opens the first row itself.
    if (!first) page += "<TR>";
    page += Cells(line, first ? "TH" : "TD");
    first = false;
  }
  return page + kCsvTail;
}

TAbcService AbcService() {
  TAbcService service;
  TIniFile& settings = CurrentSettings();
  // A missing key falls back to the built-in service address and field name.
  service.address = settings.ReadString("System", "AbcService", kDefaultAbcService);
  service.field = settings.ReadString("System", "AbcField", kDefaultAbcField);
  return service;
}

std::string AbcRunPage(const std::string& tune, const TAbcService& service) {
  // The address, field name and tune are all escaped, so a quote or "</TextArea>" in the tune
  // cannot end the attribute or the text area early.
  return "<!DOCTYPE HTML>\n<HTML Lang=en><Head><Title>ABC</Title></Head>\n"
         "<Body OnLoad=\"document.forms[0].submit()\">\n"
         "<Form Method=\"post\" Action=\"" +
         EscapeHtml(service.address) + "\">\n<TextArea Name=\"" + EscapeHtml(service.field) +
         "\" Hidden>" + EscapeHtml(tune) + "</TextArea>\n</Form></Body></HTML>\n";
}

std::string SgmlEntitiesToHtml(const std::string& text) {
  std::string result = text;
  // There is one pass over the whole text per table entry, in table order. For example, "&half;"
  // becomes "&#189;".
  for (const TSgmlEntity& entity : kSgmlEntities) {
    result = ReplaceCase(result, std::string("&") + entity.name + ";",
                         "&#" + std::to_string(entity.code) + ";");
  }
  return result;
}

std::string RunAddress(const std::string& path, const std::string& parameter) {
  // The Windows-1252 path goes through QString so that FullyEncoded can percent-encode characters
  // such as spaces ("%20"). The parameter is appended after encoding and is not encoded itself.
  std::string address =
      QUrl::fromLocalFile(AnsiToQString(path)).toEncoded(QUrl::FullyEncoded).toStdString();
  if (!parameter.empty()) address += "?" + parameter;
  return address;
}

std::string BaseElementAddress(const std::string& text) {
  // PosNoCase is 1-based here: 0 means "not found", and at - 1 is the tag's first character.
  const size_t at = PosNoCase("<base ", text);
  if (at == 0) return "";
  const size_t close = text.find('>', at);
  // The length close - at + 2 runs from the "<" through the ">". With no ">" in the text, npos
  // takes the rest of the text.
  const std::string tag = text.substr(at - 1, close == std::string::npos ? close : close - at + 2);
  const size_t href = PosNoCase("href", tag);
  if (href == 0) return "";
  size_t pos = tag.find('=', href);
  if (pos == std::string::npos) return "";
  pos = tag.find_first_not_of(" \t\r\n", pos + 1);
  if (pos == std::string::npos) return "";
  // A quoted value ends at its matching quote; if that quote is missing, "" is returned. For
  // '<base href="a b">' the result is "a b".
  if (tag[pos] == '"' || tag[pos] == '\'') {
    const size_t end = tag.find(tag[pos], pos + 1);
    return end == std::string::npos ? "" : tag.substr(pos + 1, end - pos - 1);
  }
  // An unquoted value ends at white space or ">". For "<base href=x>" the "=" is at index 10 and
  // the result is "x".
  const size_t end = tag.find_first_of(" \t\r\n>", pos);
  return tag.substr(pos, end == std::string::npos ? end : end - pos);
}

}  // namespace quorrel
