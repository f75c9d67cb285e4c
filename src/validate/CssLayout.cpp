#include "validate/CssLayout.h"

#include <cctype>

#include "platform/CodePage.h"
#include "shell/FastStrings.h"
#include "validate/CssTokens.h"

namespace quorrel {

namespace {

// Thrown inside the walk to stop it at its first error.
struct TCssStop {};

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool AllHex(std::string_view word) {
  for (char c : word) {
    if (!IsHex(c)) return false;
  }
  return !word.empty();
}

bool HasHexLetter(std::string_view word) {
  for (char c : word) {
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return true;
  }
  return false;
}

void AssignLower(std::string& lower, std::string_view text) {
  lower.assign(text);
  // Only capitals and the upper half can change, and the locale says how.
  for (char& c : lower) {
    if ((c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
}

// Properties whose values are colours: a six-digit number there is a colour that
// lacks its "#"; elsewhere ("z-index: 999999") it is a number.
bool TakesColour(const std::string& lowerName) {
  return lowerName == "fill" || lowerName == "stroke" || lowerName.rfind("background", 0) == 0 ||
         (lowerName.size() >= 5 && lowerName.compare(lowerName.size() - 5, 5, "color") == 0);
}

// The property's values are lengths, where a comma outside brackets has no place.
bool TakesLengths(const std::string& lowerName) {
  return lowerName == "padding" || lowerName == "border" || lowerName == "margin";
}

bool IsZeroLength(std::string_view word) {
  if (word.empty() || word[0] != '0') return false;
  return AnsiSameText(word, "0px") || AnsiSameText(word, "0pt") || word == "0%" ||
         AnsiSameText(word, "0em");
}

// The word's first letter (after a "!") capitalised, where it ends the text.
void CapitaliseLast(std::string& text, size_t wordSize) {
  size_t at = text.size() - wordSize;
  if (wordSize > 0 && text[at] == '!') ++at;
  if (at < text.size() && text[at] >= 'a' && text[at] <= 'z') {
    text[at] = static_cast<char>(text[at] - 'a' + 'A');
  }
}

class TCssWalk {
 public:
  TCssWalk(const std::string& text, const TCssLayoutOptions& options)
      : in_(text), options_(options) {}

  TCssLayout Run() {
    try {
      Walk();
    } catch (const TCssStop&) {
      return std::move(result_);
    }
    if (result_.leftAlone) return std::move(result_);
    if (pendingEnd_) result_.out += "\r\n";
    std::string& out = result_.out;
    // A comment keeps no empty line after it.
    for (size_t at = out.find("*/\r\n\r\n"); at != std::string::npos;
         at = out.find("*/\r\n\r\n", at)) {
      out.erase(at + 4, 2);
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    result_.settled = !unsettled_ && !out.empty() && result_.helpTopic == 0 &&
                      result_.nameWithoutValue.empty() && !ContainsNoCase(out, "url") &&
                      !ContainsNoCase(out, "expression");
    return std::move(result_);
  }

 private:
  const std::string& in_;
  const TCssLayoutOptions& options_;
  TCssLayout result_;
  size_t pos_ = 0;
  size_t depth_ = 0;  // open @media, @supports and keyframes blocks
  std::string indent_;
  bool pendingEnd_ = false;  // the line is done; its end waits for a same-line comment
  bool unsettled_ = false;   // a word or comment that may read otherwise on other lines

  // Scratch texts kept between words, so that a word costs no allocation.
  std::vector<TCssComment> comments_;
  std::string selector_;
  std::string names_;
  std::string probe_;
  std::string lowerName_;
  std::string lastName_;
  std::string lastPlain_;
  std::string word_;

  [[noreturn]] void Error(const std::string& message, size_t offset) {
    result_.error = TCssLayoutError{offset, message};
    throw TCssStop();
  }

  template <typename... TText>
  void Write(const TText&... texts) {
    if (pendingEnd_) {
      result_.out += "\r\n";
      pendingEnd_ = false;
    }
    (result_.out.append(texts), ...);
  }
  void EndLine() { pendingEnd_ = true; }
  bool AtLineStart() const {
    return !pendingEnd_ && (result_.out.empty() || result_.out.back() == '\n');
  }

  // The next word; the comments before it go to the output: after a finished line
  // on the same line, at a line's start on a line of their own, else where they stand.
  TCssToken Next() {
    TCssToken token = CssNextToken(in_, pos_, comments_);
    if (token.function || (token.quoted && !StringsClosed(token.text))) unsettled_ = true;
    for (const TCssComment& comment : comments_) {
      if (pendingEnd_ && comment.sameLine) {
        result_.out += ' ';
      } else if (pendingEnd_ || AtLineStart()) {
        Write(indent_, "  ");
        EndLine();
      } else {
        result_.out += ' ';
      }
      if (comment.text.find_first_of("\r\n") == std::string_view::npos) {
        result_.out += comment.text;
        if (comment.leftOpen) result_.out += " */";
      } else {
        result_.out += CommentLines(comment);
      }
    }
    return token;
  }

  // A comment over several lines keeps the indentation of its later lines relative
  // to its start, wherever the start goes, so that a page that indents its style
  // block does not push them further on every run.
  //   Laid out again from the page, such a comment keeps its lines when its start
  // moves as far as they do: not so on the block's first line, whose blanks the page
  // trims, nor where normalising moves it along its line (a comma or ";;" before it),
  // nor with a line of blanks, which the page empties.
  std::string CommentLines(const TCssComment& comment) {
    std::string text(comment.text);
    if (comment.leftOpen) text += " */";
    const size_t lineStart = in_.find_last_of("\r\n", comment.offset == 0 ? 0 : comment.offset - 1);
    const size_t column = comment.offset == 0 || lineStart == std::string::npos
                              ? comment.offset
                              : comment.offset - lineStart - 1;
    const size_t outStart = result_.out.rfind('\n');
    const size_t lineFrom = outStart == std::string::npos ? 0 : outStart + 1;
    const std::string prefix(result_.out.size() - lineFrom, ' ');
    const std::string_view before = std::string_view(result_.out).substr(lineFrom);
    if (outStart == std::string::npos || before.find(',') != std::string_view::npos ||
        before.find(";;") != std::string_view::npos) {
      unsettled_ = true;
    }
    std::string lines;
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find_first_of("\r\n", at);
      if (end == std::string::npos) end = text.size();
      if (at > 0) {
        size_t from = at;
        while (from < end && from - at < column && (text[from] == ' ' || text[from] == '\t'))
          ++from;
        lines += "\r\n";
        if (from < end) lines += prefix;
        if (from < end && text.find_first_not_of(' ', from) >= end) unsettled_ = true;
        lines.append(text, from, end - from);
      } else {
        lines.append(text, 0, end);
      }
      if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++end;
      at = end + 1;
    }
    return lines;
  }

  // Each quoted string of the word closes on its line with its own quote, not one
  // after a backslash.
  static bool StringsClosed(std::string_view word) {
    for (size_t at = 0; at < word.size(); ++at) {
      if (word[at] != '"' && word[at] != '\'') continue;
      const size_t end = CssStringEnd(word, at);
      if (end == at + 1 || word[end - 1] != word[at] || word[end - 2] == '\\') return false;
      if (word.substr(at, end - at).find_first_of("\r\n") != std::string_view::npos) return false;
      at = end - 1;
    }
    return true;
  }

  static bool Is(const TCssToken& token, const char* text) {
    return !token.end && token.text == text;
  }

  [[noreturn]] void MissingClose(size_t offset) {
    Error("Missing \"}\" after " + RightChars(result_.out, 70), offset);
  }

  void Walk() {
    bool first = true;
    for (;;) {
      const TCssToken token = Next();
      if (token.end) break;
      const bool wasFirst = first;
      first = false;
      if (token.text == "<!--" || token.text == "-->") {
        // Old pages hid their style from browsers that knew none.
        if (token.text == "<!--") {
          result_.helpTopic = CssHtmlCommentHelp;
          if (wasFirst) {
            result_.leftAlone = true;
            return;
          }
        }
        Write(indent_, token.text);
        EndLine();
      } else if (token.text == "}") {
        if (depth_ == 0) Error("Extraneous \"}\".", token.offset);
        --depth_;
        indent_.resize(2 * depth_);
        Write(indent_, "}");
        EndLine();
      } else if (token.text == "{") {
        Error("No selector name.", token.offset);
      } else if (token.text[0] == '@' && (AnsiSameText(token.text, "@charset") ||
                                          AnsiSameText(token.text, "@import"))) {
        Statement(token);
      } else if ((token.text[0] == '@' && (AnsiSameText(AtKeyword(token.text), "@media") ||
                                           AnsiSameText(AtKeyword(token.text), "@supports"))) ||
                 (token.text.size() >= 9 && ContainsNoCase(token.text, "keyframes"))) {
        Block(token);
      } else {
        Rule(token);
      }
    }
    if (depth_ > 0) {
      Error("Missing \"}\" at end of file.\rIf you doubt this, switch tabs and back.", in_.size());
    }
  }

  // Words joined by single blanks: none before ",", none around ":" (a pseudo-class,
  // a filter's "progid:"), and in a selector none before "(" either. A blank the
  // writer put before ":" or "(" in a selector stays: "div :hover" is not
  // "div:hover".
  static void Join(std::string& text, const TCssToken& token, bool& afterColon, bool selector) {
    const std::string_view word = token.text;
    const bool colon = word == ":";
    const bool blank = !text.empty() && !afterColon && word[0] != ',' &&
                       (selector ? token.spaced || (!colon && word[0] != '(') : !colon);
    if (blank) text += ' ';
    text += word;
    afterColon = colon;
  }

  // An at-rule's words: the first always a blank after the keyword, which would
  // otherwise read as part of it ("@import," is no "@import").
  static void Follow(std::string& line, const TCssToken& keyword, const TCssToken& token,
                     bool& afterColon) {
    if (line.size() <= keyword.text.size() && line == keyword.text.substr(0, line.size())) {
      line += ' ';
      line += token.text;
      afterColon = token.text == ":";
      return;
    }
    Join(line, token, afterColon, false);
  }

  // "@media(min-width: 600px)": the keyword written against its first word.
  static std::string_view AtKeyword(std::string_view word) {
    for (const char* keyword : {"@media", "@supports"}) {
      const size_t length = std::string_view(keyword).size();
      if (word.size() > length && StartsWithNoCase(word, keyword) && word[length] == '(') {
        return word.substr(0, length);
      }
    }
    return word;
  }

  // "@charset" and "@import": up to and including the next ";", on a line of its own.
  void Statement(const TCssToken& keyword) {
    std::string line(keyword.text);
    bool afterColon = false;
    TCssToken token = Next();
    for (; !token.end && token.text != ";"; token = Next())
      Follow(line, keyword, token, afterColon);
    // At the end of the text there is no ";" to copy.
    Write(indent_, line, token.end ? "" : ";");
    EndLine();
  }

  // "@media", "@supports" and keyframes: the words up to "{", then the rules inside
  // indented two blanks more.
  void Block(const TCssToken& keyword) {
    std::string line(AtKeyword(keyword.text));
    if (const size_t length = line.size(); length < keyword.text.size()) {
      line += ' ';
      line += keyword.text.substr(length);
    }
    bool afterColon = false;
    TCssToken token = Next();
    for (; !Is(token, "{"); token = Next()) {
      if (token.end || token.text == ";" || token.text == "}") {
        Error("Missing \"{\"", token.offset);
      }
      if (token.text == ":") {
        line += ": ";
        afterColon = true;
      } else {
        Follow(line, keyword, token, afterColon);
      }
    }
    Write(indent_, line, " {");
    EndLine();
    ++depth_;
    indent_.append(2, ' ');
  }

  void Rule(const TCssToken& firstWord) {
    std::string& selector = selector_;
    selector.clear();
    bool afterColon = false;
    TCssToken token = firstWord;
    for (; !Is(token, "{"); token = Next()) {
      if (token.end) Error("Missing \"{\"", token.offset);
      if (token.text.find(';') != std::string_view::npos) {
        Error("Semicolon within selector name.", token.offset);
      }
      if (token.text == "}") Error("Missing \"{\"", token.offset);
      Join(selector, token, afterColon, true);
    }
    if (selector.back() == ',') Error("Extraneous comma before {", token.offset);
    Write(indent_, selector, " {");
    EndLine();
    Declarations();
  }

  void CloseRule() {
    Write(indent_, "}");
    EndLine();
  }

  void Declarations() {
    // The rule's names so far, lower case, each between bars.
    std::string& names = names_;
    names.assign(1, '|');
    std::string& lastName = lastName_;
    std::string& lastPlain = lastPlain_;  // the last one without a vendor's prefix
    lastName.clear();
    lastPlain.clear();
    for (;;) {
      const TCssToken name = Next();
      if (name.end) MissingClose(name.offset);
      if (name.text == "}") {
        CloseRule();
        return;
      }
      if (name.text == ";") continue;  // an empty declaration
      std::string& lowerName = lowerName_;
      AssignLower(lowerName, name.text);
      // A repeat straight after the declaration it repeats (vendor-prefixed ones may
      // stand between) is a fallback for browsers that do not know the second value
      // ("word-break: break-all; word-break: break-word"); any other repeat has a
      // first value that never counts.
      if (lowerName != lastName && lowerName != lastPlain && Listed(names, lowerName)) {
        Error(std::string(name.text) + " appears twice in this CSS element.", name.offset);
      }
      names += lowerName;
      names += '|';
      lastName = lowerName;
      if (lowerName[0] != '-' || lowerName.rfind("--", 0) == 0) lastPlain = lowerName;
      Write(indent_, "  ", name.text);
      if (options_.mixedCase) CapitaliseLast(result_.out, name.text.size());

      const TCssToken colon = Next();
      if (Is(colon, "}")) {
        result_.nameWithoutValue.push_back(name.offset);
        EndLine();
        CloseRule();
        return;
      }
      if (!Is(colon, ":")) {
        Error("Missing colon after property name " + std::string(name.text), colon.offset);
      }
      Write(": ");

      const TCssToken end = Value(name.text, lowerName);
      Write(";");
      EndLine();
      if (end.end) MissingClose(end.offset);
      if (end.text == "}") {
        CloseRule();
        return;
      }
    }
  }

  // The value's words up to ";", "}" or the end, each checked and written; returns
  // the word that ended it.
  // Whether the bar-separated list holds the name between two bars.
  bool Listed(const std::string& names, const std::string& lowerName) {
    probe_.assign(1, '|');
    probe_ += lowerName;
    probe_ += '|';
    return names.find(probe_) != std::string::npos;
  }

  TCssToken Value(std::string_view name, const std::string& lowerName) {
    TCssToken token = Next();
    if (Is(token, ";") || Is(token, "}")) {
      Error(std::string(name) + "\rProperty has no value.", token.offset);
    }
    long opened = 0;
    long closed = 0;
    bool first = true;
    bool afterColon = false;
    for (; !token.end && token.text != ";" && token.text != "}"; token = Next()) {
      if (token.text == ":") {
        if (!ContainsNoCase(lowerName, "filter")) {
          Error("Missing semicolon before keyword in section " + std::string(name), token.offset);
        }
        Write(":");
        afterColon = true;
        continue;
      }
      const bool inBrackets = opened > closed;
      const std::string_view word = ValueWord(token, lowerName, inBrackets);
      const bool blank =
          !first && !afterColon && word[0] != ',' && !(word[0] == '(' && !inBrackets);
      if (blank) {
        Write(" ", word);
      } else {
        Write(word);
      }
      first = false;
      afterColon = false;
      for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '"' || c == '\'') {
          i = CssStringEnd(word, i) - 1;
        } else if (c == '(') {
          ++opened;
        } else if (c == ')') {
          ++closed;
        } else if (c == ',' && opened <= closed && TakesLengths(lowerName)) {
          Error("Erroneous comma.", token.offset);
        }
      }
    }
    if (opened > closed) Error("An open-bracket has not been closed.", token.offset);
    if (closed > opened) Error("A close-bracket has not been opened.", token.offset);
    return token;
  }

  // The word as written: a view of the text, or of word_ where it changes.
  std::string_view ValueWord(const TCssToken& token, const std::string& lowerName,
                             bool inBrackets) {
    const std::string_view word = token.text;
    if ((word[0] | 0x20) == 'u' && StartsWithNoCase(word, "url")) {
      word_ = Url(token);
      return word_;
    }
    if (word.size() == 6 && AllHex(word) && (TakesColour(lowerName) || HasHexLetter(word))) {
      Error("Colour value must be preceded by \"#\"", token.offset);
    }
    if (word.size() == 4 && word[0] == '#' && AllHex(word.substr(1))) {
      word_ = {'#', word[1], word[1], word[2], word[2], word[3], word[3]};
      return word_;
    }
    // Inside a function's brackets a unit may be needed: hsl(0, 0%, 50%), calc(0px + 5%).
    if (!inBrackets && IsZeroLength(word)) return "0";
    if (!options_.mixedCase) return word;
    word_ = word;
    CapitaliseLast(word_, word_.size());
    return word_;
  }

  std::string Url(const TCssToken& token) {
    const std::string word(token.text);
    if (word.size() < 4 || word[3] != '(') {
      Error("Value needs to be in brackets immediately after URL keyword.", token.offset);
    }
    std::string inner = word.substr(4, word.back() == ')' ? word.size() - 5 : std::string::npos);
    while (!inner.empty() && IsCssBlank(inner.front())) inner.erase(0, 1);
    while (!inner.empty() && IsCssBlank(inner.back())) inner.pop_back();
    std::string quote;
    std::string link = inner;
    const bool opens = !inner.empty() && (inner.front() == '"' || inner.front() == '\'');
    const bool closes = !inner.empty() && (inner.back() == '"' || inner.back() == '\'');
    if (opens || closes) {
      if (inner.size() < 2 || !opens || !closes || inner.front() != inner.back()) {
        Error("URL needs matching start and end quotes", token.offset);
      }
      quote = inner.substr(0, 1);
      link = inner.substr(1, inner.size() - 2);
    }
    const bool data = StartsWithNoCase(link, "data:");
    if (!data && options_.checkLink) {
      const int found = options_.checkLink(link);
      if (found < 0) Error("", token.offset);
      for (int i = 0; i < found; ++i) link = "../" + link;
    }
    if (quote.empty() && !data && link.find(' ') != std::string::npos) quote = "\"";
    return "URL(" + quote + link + quote + ")";
  }
};

}  // namespace

TCssLayout LayOutCss(const std::string& text, const TCssLayoutOptions& options) {
  return TCssWalk(text, options).Run();
}

}  // namespace quorrel
