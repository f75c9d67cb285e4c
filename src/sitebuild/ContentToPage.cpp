// A content document's RTF back as the HTML of the page's body.
#include <cctype>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/EachLine.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "sitebuild/ContentDocument.h"

namespace quorrel {

namespace {

// One paragraph of the document as HTML text.
struct TParagraph {
  std::string text;
  int headingSize = 0;  // the "\fs" it starts with; 0 for none
  bool bullet = false;  // starts with the degree sign that marks a list item
  bool editorTable = false;
  bool Empty() const { return text.empty() && !bullet && headingSize == 0; }
};

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads one paragraph's RTF. Scripts keep their characters as they are: no
// markup for bold, no "&amp;", and characters of the code page as bytes.
class TParagraphReader {
 public:
  TParagraphReader(std::string_view rtf, bool script) : rtf_(rtf), script_(script) {}

  TParagraph Read() {
    while (i_ < rtf_.size()) {
      const char c = rtf_[i_];
      if (c == '\\') {
        ControlAt();
      } else if (c == '{') {
        GroupAt();
      } else if (c == '}' || c == '\r' || c == '\n') {
        ++i_;
      } else if (c == '&' && !script_ && !ReferenceAt(rtf_, i_)) {
        Text("&amp;");
        ++i_;
      } else {
        Character(static_cast<unsigned char>(c));
        ++i_;
      }
    }
    return out_;
  }

 private:
  void Text(std::string_view text) {
    out_.text += text;
    started_ = true;
  }

  void Character(unsigned char byte) {
    if (byte < 0x80 || script_) {
      out_.text += static_cast<char>(byte);
      started_ = true;
      return;
    }
    Unicode(AnsiToUnicode(byte));
  }

  void Unicode(unsigned long code) {
    if (code < 0x80 && !script_) {
      Character(static_cast<unsigned char>(code));
      return;
    }
    bool ok = true;
    if (script_) {
      const unsigned char byte = code <= 0xFFFF ? UnicodeToAnsi(char16_t(code), &ok) : 0;
      if (ok && code <= 0xFFFF) {
        out_.text += static_cast<char>(byte);
        started_ = true;
        return;
      }
    }
    Text("&#" + std::to_string(code) + ";");
  }

  // A group that is no text of its own ("{\*\...}", a list number) is skipped whole.
  void GroupAt() {
    const std::string_view rest = rtf_.substr(i_);
    if (!rest.starts_with("{\\*") && !rest.starts_with("{\\pntext")) {
      ++i_;
      return;
    }
    int depth = 0;
    for (; i_ < rtf_.size(); ++i_) {
      if (rtf_[i_] == '\\') {
        ++i_;
      } else if (rtf_[i_] == '{') {
        ++depth;
      } else if (rtf_[i_] == '}' && --depth == 0) {
        ++i_;
        return;
      }
    }
  }

  void ControlAt() {
    ++i_;
    if (i_ >= rtf_.size()) return;
    const char c = rtf_[i_];
    if (c == '\\' || c == '{' || c == '}') {
      Character(static_cast<unsigned char>(c));
      ++i_;
      return;
    }
    if (c == '\'') {
      const std::string hex(rtf_.substr(i_ + 1, 2));
      i_ += 3;
      if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
          !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
        return;
      }
      const auto byte = static_cast<unsigned char>(std::stoi(hex, nullptr, 16));
      if (byte == 0xB0 && !started_ && !out_.bullet) {
        out_.bullet = true;
        if (i_ < rtf_.size() && rtf_[i_] == ' ') ++i_;  // the blank after the bullet
        return;
      }
      Character(byte);
      return;
    }
    if (!IsLetter(c)) {
      if (c == '~') Text(script_ ? " " : "&nbsp;");
      if (c == '_') Text("-");
      ++i_;
      return;
    }
    size_t j = i_;
    while (j < rtf_.size() && IsLetter(rtf_[j])) ++j;
    const std::string word(rtf_.substr(i_, j - i_));
    bool hasNumber = false;
    long number = 0;
    bool negative = false;
    if (j < rtf_.size() && rtf_[j] == '-') {
      negative = true;
      ++j;
    }
    while (j < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[j])) &&
           number < 100000000) {
      number = number * 10 + (rtf_[j] - '0');
      hasNumber = true;
      ++j;
    }
    if (negative) number = -number;
    if (j < rtf_.size() && rtf_[j] == ' ') ++j;  // the blank that ends the word
    i_ = j;
    Word(word, hasNumber, number);
  }

  void Word(const std::string& word, bool hasNumber, long number) {
    const bool on = !hasNumber || number != 0;
    if (word == "b" && !script_) {
      Text(on ? "<B>" : "</B>");
    } else if (word == "i" && !script_) {
      Text(on ? "<I>" : "</I>");
      // Italics end before two blanks where the page had the closing tag.
      if (!on && i_ < rtf_.size() && rtf_[i_] == ' ') ++i_;
    } else if (word == "u" && hasNumber) {
      Unicode(static_cast<unsigned long>(number < 0 ? number + 65536 : number));
      SkipReplacement();
    } else if (word == "fs" && !started_) {
      out_.headingSize = static_cast<int>(number);
    } else if (word == "line") {
      Text(script_ ? "\n" : "<Br>");
    } else if (word == "tab") {
      Text(script_ ? "\t" : " ");
    } else if (word == "trowd" || word == "intbl") {
      out_.editorTable = true;
    }
    // Fonts, colours, highlights and paragraph formatting have no place in the page.
  }

  // The one character after "\uN" that readers without Unicode show instead.
  void SkipReplacement() {
    if (i_ >= rtf_.size()) return;
    if (rtf_[i_] == '\\' && i_ + 1 < rtf_.size() && rtf_[i_ + 1] == '\'') {
      i_ += 4;
    } else if (rtf_[i_] != '\\' && rtf_[i_] != '{' && rtf_[i_] != '}') {
      ++i_;
    }
  }

  std::string_view rtf_;
  bool script_;
  size_t i_ = 0;
  bool started_ = false;
  TParagraph out_;
};

// The document's paragraphs as RTF source, one each: the text after the header on
// its last line, then each "\par" line; the mark that ends the document is none.
std::vector<std::string> RtfParagraphs(std::string_view rtf) {
  while (!rtf.empty() && static_cast<unsigned char>(rtf.back()) <= ' ') rtf.remove_suffix(1);
  if (rtf.ends_with("}") && !rtf.ends_with("\\}")) rtf.remove_suffix(1);
  std::vector<std::string> lines;
  ForEachLine(rtf, [&](std::string_view line) { lines.emplace_back(line); });
  std::vector<std::string> paragraphs;
  bool inBody = false;
  for (std::string& line : lines) {
    if (!inBody) {
      const size_t view = line.find("\\viewkind");
      if (view == std::string::npos) continue;
      inBody = true;
      // The header's own words, then the first paragraph's text.
      size_t i = view;
      bool sizeSeen = false;
      while (i < line.size() && line[i] == '\\') {
        size_t j = i + 1;
        while (j < line.size() && IsLetter(line[j])) ++j;
        const std::string word = line.substr(i + 1, j - i - 1);
        const bool header = word == "viewkind" || word == "uc" || word == "pard" ||
                            word == "plain" || word == "f" || word.starts_with("lang") ||
                            (word == "fs" && !sizeSeen);
        if (!header) break;
        if (word == "fs") sizeSeen = true;
        while (j < line.size() && (std::isdigit(static_cast<unsigned char>(line[j])) ||
                                   line[j] == '-')) {
          ++j;
        }
        i = j;
      }
      if (i < line.size() && line[i] == ' ') ++i;
      std::string first = line.substr(i);
      // A paragraph mark on the header's line starts the body's lines.
      if (first.starts_with("\\par ") || first == "\\par") {
        paragraphs.push_back("");
        paragraphs.push_back(first.substr(std::min<size_t>(5, first.size())));
      } else {
        paragraphs.push_back(first);
      }
      continue;
    }
    if (line.starts_with("\\par") && (line.size() == 4 || !IsLetter(line[4]))) {
      paragraphs.push_back(line.substr(line.size() > 4 && line[4] == ' ' ? 5 : 4));
    } else if (!paragraphs.empty()) {
      paragraphs.back() += line;  // RTF runs on over line ends
    }
  }
  // The mark that ends the document's last paragraph.
  if (paragraphs.size() > 1 && paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

// The tag name a markup piece starts with ("<a href=...>" gives "A"); text gives "B".
std::string TagName(std::string_view piece) {
  if (piece.empty() || piece[0] != '<') return "B";
  size_t i = 1;
  if (i < piece.size() && piece[i] == '/') ++i;
  std::string name;
  while (i < piece.size() && std::isalnum(static_cast<unsigned char>(piece[i]))) {
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(piece[i])));
    ++i;
  }
  return name;
}

bool InlineElement(const std::string& name) {
  return InBarList(name,
                   "|A|B|I|U|S|FONT|STRONG|IMG|SPAN|Q|EM|NOBR|WBR|SUB|SUP|KBD|BIG|SMALL|TT|"
                   "LABEL|FIELDSET|LEGEND|CAPTION|PARAM|STRIKE|EMBED|ITEMTEMPLATE|"
                   "HEADERTEMPLATE|INPUT|TEXTAREA|IFRAME|BUTTON|") > 0;
}

// The name of the word that ends just before i.
std::string WordBefore(std::string_view line, size_t i) {
  size_t from = i;
  while (from > 0 && IsLetter(line[from - 1])) --from;
  return std::string(line.substr(from, i - from));
}

// A sentence's end keeps its blank from breaking: "&nbsp;" before the blank after
// ".", "!" or "?", but not after a title ("Mr.") nor after "etc." in mid-sentence.
// Blanks after it become one, so that the page comes back the same each time.
std::string SentenceEnds(const std::string& line) {
  std::string out;
  out.reserve(line.size() + 16);
  bool inTag = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    out += c;
    if (c == '<') inTag = true;
    if (c == '>') inTag = false;
    if (inTag || i < 4 || (c != '.' && c != '!' && c != '?') || i + 1 >= line.size() ||
        line[i + 1] != ' ') {
      continue;
    }
    const std::string word = WordBefore(line, i);
    if (c == '.' && (word == "Mr" || word == "Dr" || word == "Mrs")) continue;
    size_t next = i + 1;
    while (next < line.size() && line[next] == ' ') ++next;
    if (next >= line.size()) continue;
    if (word == "etc" && !std::isupper(static_cast<unsigned char>(line[next]))) continue;
    out += "&nbsp; ";
    i = next - 1;
  }
  return out;
}

class THtmlWriter {
 public:
  void Block(std::string line) { lines_.push_back(std::move(line)); }

  // A line of text runs on from the one before with a line break where a browser
  // would otherwise join them.
  void Text(const std::string& line) {
    if (lines_.empty()) {
      lines_.push_back(line);
      return;
    }
    std::string& last = lines_.back();
    if (!last.ends_with(">") && line[0] != '<') {
      last += "<Br>";
    } else {
      const size_t open = last.ends_with(">") ? last.rfind('<') : std::string::npos;
      const std::string before = last.ends_with(">")
                                     ? (open == std::string::npos ? "" : TagName(last.substr(open)))
                                     : "B";
      if (InlineElement(before) && InlineElement(TagName(line))) last += "<Br>";
    }
    lines_.push_back(line);
  }

  std::string Html() const {
    std::string out;
    for (const std::string& line : lines_) {
      if (line == "<P>" && out.ends_with("<P>")) continue;  // one paragraph break
      if (!out.empty()) out += '\n';
      out += line;
    }
    out = ReplaceAll(out, "<I><B>", "<B><I>", true);
    return ReplaceAll(out, "</B></I>", "</I></B>", true);
  }

 private:
  std::vector<std::string> lines_;
};

std::string Trimmed(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && static_cast<unsigned char>(text[lead]) <= ' ') ++lead;
  return text.substr(lead);
}

}  // namespace

std::string ContentRtfToHtml(std::string_view rtf) {
  const std::vector<std::string> raw = RtfParagraphs(rtf);
  std::vector<TParagraph> paragraphs;
  paragraphs.reserve(raw.size());
  bool script = false;  // scripts are read as they are, from "<Script" to "</Script"
  for (const std::string& p : raw) {
    TParagraph paragraph = TParagraphReader(p, script).Read();
    if (!script && StartsWithNoCase(Trimmed(paragraph.text), "<Script")) {
      paragraph = TParagraphReader(p, true).Read();
      script = true;
    }
    if (script && ContainsNoCase(paragraph.text, "</Script")) script = false;
    paragraphs.push_back(std::move(paragraph));
  }
  // Text typed before the first paragraph mark counts; the empty line there does not.
  size_t i = !paragraphs.empty() && paragraphs.front().Empty() ? 1 : 0;
  THtmlWriter out;
  bool inScript = false;
  while (i < paragraphs.size()) {
    const TParagraph& p = paragraphs[i];
    const std::string text = Trimmed(p.text);
    if (inScript || StartsWithNoCase(text, "<Script")) {
      out.Block(p.text);
      inScript = !ContainsNoCase(p.text, "</Script");
      ++i;
    } else if (p.editorTable) {
      ++i;  // a table made in the editor has no simple form
    } else if (p.headingSize > 0) {
      const int level = p.headingSize == 32 ? 3 : p.headingSize == 36 ? 2 : 1;
      const std::string n = std::to_string(level);
      if (!text.empty()) out.Block("<H" + n + ">" + text + "</H" + n + ">");
      ++i;
      if (i < paragraphs.size() && paragraphs[i].Empty()) ++i;
    } else if (p.bullet) {
      out.Block("<UL>");
      for (; i < paragraphs.size() && paragraphs[i].bullet; ++i) {
        out.Block("<LI>" + Trimmed(paragraphs[i].text) + "</LI>");
      }
      out.Block("</UL>");
    } else if (text.starts_with("[Table")) {
      const size_t equals = text.find('=');
      const size_t bracket = text.find(']');
      if (equals != std::string::npos && bracket != std::string::npos && equals < bracket) {
        out.Block("<Table Class=" + Trimmed(text.substr(equals + 1, bracket - equals - 1)) + ">");
      } else {
        out.Block("<Table>");
      }
      ++i;
      while (i < paragraphs.size() && !Trimmed(paragraphs[i].text).starts_with("[/Table]")) {
        const std::string row = Trimmed(paragraphs[i].text);
        if (!row.empty()) {
          out.Block("<TR><TD>" + ReplaceAll(row, "|", "</TD><TD>", true) + "</TD></TR>");
        }
        ++i;
      }
      if (i >= paragraphs.size()) ShowErrorAndAbort(kTableEndMissing);
      out.Block("</Table>");
      ++i;
    } else if (text.empty()) {
      out.Block("<P>");
      ++i;
    } else {
      out.Text(SentenceEnds(text));
      ++i;
    }
  }
  return out.Html();
}

}  // namespace quorrel
