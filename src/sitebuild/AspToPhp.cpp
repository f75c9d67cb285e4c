/*
 * Converts an ASP page written in VBScript into PHP text plus a conversion log. After
 * RenameAspReferences turns ".asp" references into ".php", a pre-scan records every sub and
 * function name. The first scan sorts each line into HTML or a statement, converting statements
 * through Statement and Expression while collecting the names that are assigned or taken as
 * arguments. The second scan puts "$" before those names through Dollars, a final pass swaps the
 * "<%" brackets for PHP ones, and warnings are logged for helpers the output needs but the page
 * does not declare. A missing "Then" or an assignment inside HTML stops the run, with
 * TAspToPhp.stopped set.
 */
#include "sitebuild/AspToPhp.h"

#include <cctype>
#include <set>
#include <string_view>
#include <vector>

namespace quorrel {

namespace {

// Stands for a doubled quote inside a string literal until the line is finished:
// a byte no page text holds.
constexpr char kQuoteMark = '\x01';
// Every log line and every output line ends with CR LF.
constexpr char kCrLf[] = "\r\n";

// One row of the word table: a lower-case VBScript name and the PHP text put in its place.
struct TWord {
  const char* vb;
  const char* php;
};

// VBScript names (lower case) and what they become.
constexpr TWord kWords[] = {
    {"response.write", "Echo"},
    {"response.flush", "Flush()"},
    {"response.end", "Die"},
    {"response.redirect", "Header"},
    {"fso.fileexists", "File_Exists"},
    {"server.mappath", "RealPath"},
    {"sub", "function"},
    {"isnull", "Is_Null"},
    {"instr", "StrPos"},
    {"mid", "Substr"},
    {"request.querystring", "FQ"},
    {"request.form", "FQ"},
    {"request.servervariables", "Session"},
    {"split", "Explode"},
    {"ubound", "Count"},
    {"left", "Left"},
    {"right", "Right"},
    {"vbcrlf", "\"\\r\\n\""},
    {"session", "Session"},
    {"len", "StrLen"},
    {"ucase", "StrToUpper"},
    {"lcase", "StrToLower"},
    {"isnumeric", "Is_Numeric"},
    {"randomize", "Rand()"},
    {"trim", "MyTrim"},
};

struct TWarning {
  const char* helper;  // the PHP name the page uses (lower case)
  const char* text;
};

// A warning is logged when its helper was produced during conversion and the page declares no
// function of that name.
constexpr TWarning kWarnings[] = {
    {"header", "Warning: Redirect may say \"Headers already written\"."},
    {"fq",
     "Warning: You need a function called FQ which picks up Form and Query variables and "
     "handles null."},
    {"count", "Warning: Count needs 1 less than UBound."},
    {"session",
     "Warning: You need a function called Session which returns the Session variable or a null "
     "string."},
    {"left", "Warning: You need a one-line function to convert Left to the appropriate Substr."},
    {"right", "Warning: You need a one-line function to convert Right to the appropriate Substr."},
    {"mytrim",
     "Warning: You need a one-line function MyTrim to Trim without objecting to a null "
     "argument."},
    {"with", "Warning: \"With\" is not supported in PHP."},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Bytes go through unsigned char so that Windows-1252 letters above 127 never reach tolower as
  // negative values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Only blanks and tabs are removed, not CR or LF.
std::string Trim(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// The start must already be lower case, since only the text is lowered before comparing;
// EndsWithText follows the same rule.
bool StartsWithText(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && Lower(text.substr(0, start.size())) == start;
}

bool EndsWithText(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == end;
}

// Where a trailing comment ("'" or "//" outside a string) starts; npos when none.
size_t CommentStart(std::string_view line) {
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // Quotes toggle the string state, so this runs after MarkStrings has removed doubled quotes.
    // For x = "it's" ' note, the result is the index of the second apostrophe.
    if (line[i] == '"') inString = !inString;
    if (inString) continue;
    if (line[i] == '\'' || (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/')) return i;
  }
  return std::string_view::npos;
}

// Inside string literals: a doubled quote becomes the mark, and "$" and "\" are
// escaped so that PHP's double-quoted strings keep them as they are.
std::string MarkStrings(std::string_view line) {
  std::string marked;
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The string "a""b" comes out as a quote, a, the mark, b and a closing quote, so every later
    // quote count stays even.
    if (inString && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      marked += kQuoteMark;
      ++i;
    } else if (inString && (c == '$' || c == '\\')) {
      marked += '\\';
      marked += c;
    } else {
      if (c == '"') inString = !inString;
      marked += c;
    }
  }
  return marked;
}

std::string UnmarkQuotes(std::string_view line) {
  std::string text;
  for (char c : line) {
    // Each mark comes back as \", a quote escaped inside PHP's double-quoted string.
    if (c == kQuoteMark) {
      text += "\\\"";
    } else {
      text += c;
    }
  }
  return text;
}

// The first word of a statement: up to a blank, "(", ")", "," or "=", a quoted
// string taken whole.
std::string FirstWord(std::string_view statement) {
  if (!statement.empty() && statement[0] == '"') {
    const size_t end = statement.find('"', 1);
    // A quoted string with no closing quote is taken to the end of the statement.
    return std::string(statement.substr(0, end == std::string_view::npos ? end : end + 1));
  }
  size_t end = 0;
  // A dot does not end the word, so Response.Write is one word and can match the word table.
  while (end < statement.size() && !IsBlank(statement[end]) &&
         std::string_view("(),=").find(statement[end]) == std::string_view::npos) {
    ++end;
  }
  return std::string(statement.substr(0, end));
}

// One converter serves one page: its sets and result grow line by line and are moved out at the
// end.
class TConverter {
 public:
  TAspToPhp Run(const std::string& asp);

 private:
  struct TLine {
    // The count of leading blanks and tabs removed from the source line; the second scan puts back
    // as many spaces.
    int indent = 0;
    std::string text;
    bool html = false;
    bool stretchEnd = false;  // the last line of an HTML stretch
  };

  std::string Expression(std::string_view text, bool condition);
  std::string Statement(std::string statement, int number);
  std::string Condition(std::string_view text) { return Expression(Trim(text), true); }
  std::string Function(std::string_view rest);
  std::string Dollars(std::string_view code) const;
  std::string SecondScanLine(const TLine& line) const;
  void Log(const std::string& text) { result_.log += text + kCrLf; }

  TAspToPhp result_;
  std::set<std::string> variables_;  // assigned names and arguments, lower case
  std::set<std::string> functions_;  // declared functions and subs, lower case
  std::set<std::string> used_;       // helpers and constructs of the warnings
  std::string function_;             // the function being converted, lower case
  bool returns_ = false;             // it assigns its own name
  std::string returnName_;
};

// Names of the word table, "&" as ".", "Not" as "!", "Mod" as "%", and in a condition a lone "="
// as "==" (">=", "<=", "<>" and "==" stay); strings are copied.
std::string TConverter::Expression(std::string_view text, bool condition) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      size_t end = text.find('"', i + 1);
      // An unclosed string is copied to the end of the text.
      end = end == std::string_view::npos ? text.size() : end + 1;
      out += text.substr(i, end - i);
      i = end;
    } else if (IsLetter(c) || c == '_') {
      size_t end = i;
      while (end < text.size() && (IsNameChar(text[end]) || text[end] == '.')) ++end;
      const std::string word = Lower(text.substr(i, end - i));
      std::string php(text.substr(i, end - i));
      // Example: Response.Write "x" & n gives Echo "x" . n, and the lower-cased PHP name "echo" is
      // noted in used_ for the warnings.
      for (const TWord& entry : kWords) {
        if (word == entry.vb) {
          php = entry.php;
          used_.insert(Lower(php));
        }
      }
      // The operators that VBScript spells as words.
      if (word == "not") php = "!";
      if (word == "mod") php = "%";
      out += php;
      i = end;
    } else if (c == '&') {
      out += '.';
      ++i;
    } else if (condition && c == '=') {
      // In a condition, a = b gives a == b. The "=" of "<=", ">=", "<>" and "!=" stays single, and
      // each "=" of "==" sees its neighbour and stays single too.
      const bool joined =
          (i > 0 && std::string_view("<>!=").find(text[i - 1]) != std::string_view::npos) ||
          (i + 1 < text.size() && text[i + 1] == '=');
      out += joined ? "=" : "==";
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// "function" or "sub" with its name and arguments.
std::string TConverter::Function(std::string_view rest) {
  // Example: Sub Show(ByVal a, b) gives function Show(a, b) {, with a and b recorded so that they
  // later get "$".
  std::string head = Trim(rest);
  const size_t open = head.find('(');
  const std::string name = Trim(head.substr(0, open));
  // The name is kept so that an assignment to it marks a return value; a head without brackets
  // gets an empty argument list.
  function_ = Lower(name);
  returnName_ = name;
  returns_ = false;
  std::string arguments;
  if (open != std::string::npos) {
    const size_t close = head.find(')', open);
    std::string list = head.substr(open + 1, close == std::string::npos ? close : close - open - 1);
    size_t start = 0;
    while (start <= list.size()) {
      size_t comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      std::string argument = Trim(std::string_view(list).substr(start, comma - start));
      for (const char* by : {"byval ", "byref "}) {
        // Six is the length of both "byval " and "byref ".
        if (StartsWithText(argument, by)) argument = Trim(argument.substr(6));
      }
      if (!argument.empty()) {
        variables_.insert(Lower(argument));
        arguments += (arguments.empty() ? "" : ", ") + argument;
      }
      start = comma + 1;
    }
  }
  return "function " + name + "(" + arguments + ") {";
}

std::string TConverter::Statement(std::string statement, int number) {
  std::string word = Lower(FirstWord(statement));
  // Set, Call and Const are dropped and the next word is the one that counts, so Call Show(1) is
  // handled as Show(1).
  if (word == "set" || word == "call" || word == "const") {
    statement = Trim(statement.substr(word.size()));
    word = Lower(FirstWord(statement));
  }
  const std::string rest = Trim(std::string_view(statement).substr(word.size()));
  // Declarations have no PHP counterpart and are kept only as comments.
  if (word == "dim" || word == "option" || word == "redim") return "// " + statement;
  if (word == "if" || word == "elseif") {
    // A one-line If ... Then statement does not end in Then either, so it stops the conversion in
    // the same way; an ElseIf without Then is still converted.
    if (!EndsWithText(rest, "then")) {
      if (word == "if") {
        result_.stopped = "\"then\" missing in line " + std::to_string(number) + "\r" + statement;
        return {};
      }
      return "} ElseIf (" + Condition(rest) + ") {";
    }
    // The last four characters are the Then, so If x = 1 Then gives If (x == 1) {.
    const std::string condition = Condition(rest.substr(0, rest.size() - 4));
    return (word == "if" ? "If (" : "} ElseIf (") + condition + ") {";
  }
  if (word == "else") return rest.empty() ? "} Else {" : "} Else " + Expression(rest, false) + " {";
  if (word == "while") return "While (" + Condition(rest) + ") {";
  if (word == "wend") return "}";
  if (word == "with") {
    used_.insert("with");
    return "// " + statement;
  }
  if (word == "end") {
    const std::string what = Lower(FirstWord(rest));
    // A function that assigned its own name returns that value as a "$" variable when it ends.
    if (what == "function" && returns_) return "return $" + returnName_ + "; }";
    if (what == "sub" || what == "function" || what == "if") return "}";
    // End With becomes a comment silently; any other unknown End is logged as well.
    if (what != "with") Log("End what in line " + std::to_string(number));
    return "// " + statement;
  }
  if (word == "function" || word == "sub") return Function(rest);
  if (word == "response.buffer") return "OB_Start();";
  if (word == "response.redirect") {
    used_.insert("header");
    // A lone string literal becomes one Location header, as Response.Redirect "a.php" gives
    // Header("Location: a.php"); followed by Die; any other target is joined on with ".".
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
        rest.find('"', 1) == rest.size() - 1) {
      return "Header(\"Location: " + rest.substr(1, rest.size() - 2) + "\"); Die;";
    }
    return "Header(\"Location: \" . " + Expression(rest, false) + "); Die;";
  }
  const size_t equals = statement.find('=', word.size());
  // An assignment has only blanks between the first word and the first "=". Here x = 5 is one, but
  // x(1) = 5 is not, because the word stops at "(", so it goes out through Expression as written.
  const bool assignment = equals != std::string::npos &&
                          Trim(statement.substr(word.size(), equals - word.size())).empty();
  if (word == "session") {
    // Session("name") = value keeps the value in the session.
    const size_t close = statement.find(')');
    const size_t set = close == std::string::npos ? close : statement.find('=', close);
    // Session("user") = name gives $_SESSION["user"] = name; with the key copied as written, and
    // each such line is logged.
    if (set != std::string::npos && Trim(statement.substr(close + 1, set - close - 1)).empty()) {
      const size_t open = statement.find('(');
      Log("Session in line " + std::to_string(number) + ": " + statement);
      return "$_SESSION[" + Trim(statement.substr(open + 1, close - open - 1)) +
             "] = " + Expression(Trim(statement.substr(set + 1)), false) + ";";
    }
  }
  if (assignment) {
    // Inside Function Total, the line Total = a + b gives $Total = a + b;, and End Function then
    // returns $Total.
    if (!function_.empty() && word == function_) {
      // The function's result, returned at its end.
      returns_ = true;
      return "$" + Expression(statement, false) + ";";
    }
    // The name is recorded in lower case so that Dollars finds it whatever its case.
    variables_.insert(word);
    return Expression(statement, false) + ";";
  }
  // A sub called without brackets.
  if (functions_.count(word) && !rest.empty() && rest.front() != '(') {
    return FirstWord(statement) + "(" + Expression(rest, false) + ");";
  }
  return Expression(statement, false) + ";";
}

// "$" before every collected variable name outside strings and not already there.
std::string TConverter::Dollars(std::string_view code) const {
  std::string out;
  for (size_t i = 0; i < code.size();) {
    const char c = code[i];
    if (c == '"') {
      // Escaped characters, such as the \" from UnmarkQuotes, are stepped over so that they cannot
      // end the string.
      size_t end = i + 1;
      while (end < code.size() && code[end] != '"') end += code[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, code.size());
      out += code.substr(i, end - i);
      i = end;
    } else if (IsLetter(c) || c == '_') {
      size_t end = i;
      while (end < code.size() && IsNameChar(code[end])) ++end;
      // A name right after "$", or after ">" as in "->", gets no "$"; dots end a name here, so x.y
      // is tested as x and as y.
      const bool after = i > 0 && (code[i - 1] == '$' || code[i - 1] == '>');
      // With n recorded, Echo "n=" . N; gives Echo "n=" . $N;, the added "$" keeping the name's
      // own case.
      if (!after && variables_.count(Lower(code.substr(i, end - i)))) out += '$';
      out += code.substr(i, end - i);
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string TConverter::SecondScanLine(const TLine& line) const {
  const std::string indent(line.indent, ' ');
  if (!line.html) {
    const size_t comment = line.text.find("//");
    // Converted code keeps its comments after "//" outside strings.
    size_t cut = std::string::npos;
    bool inString = false;
    // Dollars sees only the code before the cut; a backslash steps over the escaped character so
    // that \" does not end a string.
    for (size_t i = 0; comment != std::string::npos && i < line.text.size(); ++i) {
      if (line.text[i] == '\\') {
        ++i;
      } else if (line.text[i] == '"') {
        inString = !inString;
      } else if (!inString && line.text.compare(i, 2, "//") == 0) {
        cut = i;
        break;
      }
    }
    if (cut == std::string::npos) return indent + Dollars(line.text);
    return indent + Dollars(std::string_view(line.text).substr(0, cut)) + line.text.substr(cut);
  }
  // In HTML, only "<%=" output expressions.
  std::string out;
  size_t from = 0;
  // Only the text between "<%=" and the next "%>" is treated as an expression. With name recorded,
  // <p><%= name %></p> gives <p><%= $name %></p>, and an unclosed one runs to the line's end.
  for (size_t at; (at = line.text.find("<%=", from)) != std::string::npos;) {
    size_t end = line.text.find("%>", at);
    if (end == std::string::npos) end = line.text.size();
    out += line.text.substr(from, at + 3 - from) +
           Dollars(std::string_view(line.text).substr(at + 3, end - at - 3));
    from = end;
  }
  return indent + out + line.text.substr(from);
}

TAspToPhp TConverter::Run(const std::string& asp) {
  std::vector<std::string> source;
  // References are renamed first, so that links and includes already name the .php files.
  const std::string text = RenameAspReferences(asp);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A CR before each LF is dropped, so CR LF and LF files split alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    source.push_back(line);
    start = end + 1;
  }
  // A final LF would leave an empty last line, so it is removed; an empty input still gives one
  // empty line.
  if (!text.empty() && text.back() == '\n') source.pop_back();
  // Subs and functions may be called before they are declared.
  for (const std::string& line : source) {
    const std::string statement = Trim(line);
    const std::string word = Lower(FirstWord(statement));
    if (word == "sub" || word == "function") {
      // FirstWord stops at "(", so Function Total(a) records "total".
      functions_.insert(Lower(Trim(FirstWord(Trim(statement.substr(word.size()))))));
    }
  }

  Log("First scan");
  std::vector<TLine> lines;
  // code means a "<%" block is still open from an earlier line; stretch means the previous lines
  // were HTML; script means the lines are inside a script element, where every line is HTML.
  bool code = false, stretch = false, script = false;
  for (size_t n = 0; n < source.size(); ++n) {
    const int number = static_cast<int>(n) + 1;
    TLine line;
    std::string body = source[n];
    while (line.indent < static_cast<int>(body.size()) && IsBlank(body[line.indent])) ++line.indent;
    body.erase(0, line.indent);
    const std::string lower = Lower(body);
    if (lower.find("<script") != std::string::npos) script = true;
    // The line leaves a block open when its last "<%" comes after its last "%>", as in <td><%.
    const bool opens =
        body.rfind("<%") != std::string::npos &&
        (body.rfind("%>") == std::string::npos || body.rfind("<%") > body.rfind("%>"));
    // "<%=" is output inside HTML, so a line starting with it is not a statement line.
    const bool codeLine = body.compare(0, 2, "<%") == 0 && body.compare(0, 3, "<%=") != 0;
    // An include outside a script, such as <!-- #include file="x.php" -->, becomes a require of
    // the quoted name followed by Session_Start() on a second line with the same indent. It is
    // wrapped in PHP brackets only when no block is open.
    if (!script && lower.find("<!--") == 0 && lower.find("#include") != std::string::npos) {
      const size_t quote = body.find('"');
      const size_t close = quote == std::string::npos ? quote : body.find('"', quote + 1);
      const std::string file =
          close == std::string::npos ? "" : body.substr(quote, close - quote + 1);
      line.text = code ? "" : "<?php ";
      line.text +=
          "require " + file + ";" + kCrLf + std::string(line.indent, ' ') + "Session_Start();";
      if (!code) line.text += " ?>";
      lines.push_back(line);
      continue;
    }
    // A line is HTML inside a script element, when it starts by closing the open block, or when no
    // block is open and the line does not start one.
    if (script || (code && body.compare(0, 2, "%>") == 0) || (!code && !codeLine)) {
      // HTML, copied as it stands; an assignment in it is code left outside "<%".
      stretch = true;
      Log(std::to_string(number) + ": " + source[n]);
      std::string outside = body.substr(0, body.find("<%"));
      if (outside.compare(0, 2, "%>") == 0) outside.erase(0, 2);
      // Text before the first "<%" that holds " = " is taken as VBScript left outside the
      // brackets, and the run stops with only the log to show.
      if (!script && outside.find(" = ") != std::string::npos) {
        result_.stopped = "Assignment in HTML in line " + std::to_string(number) + "\r" + source[n];
        result_.logOnly = true;
        Log(result_.stopped);
        return std::move(result_);
      }
      if (lower.find("</script") != std::string::npos) script = false;
      // Only a line holding a bracket changes whether a block stays open after it.
      if (body.find("<%") != std::string::npos || body.find("%>") != std::string::npos)
        code = opens;
      line.html = true;
      line.text = body;
      lines.push_back(line);
      continue;
    }
    // A statement ends the HTML stretch before it; stretchEnd only adds END HTML to the log.
    if (stretch && !lines.empty()) lines.back().stretchEnd = true;
    stretch = false;
    // A statement, perhaps with "<%" before it and "%>" after it.
    std::string prefix, suffix;
    if (body.compare(0, 3, "<%@") == 0) {
      const size_t end = body.find("%>");
      // A directive such as <%@ Language="VBScript" %> becomes a comment between brackets; without
      // its "%>" the block stays open.
      line.text = "<% //" + body.substr(3, end == std::string::npos ? end : end - 3);
      if (end != std::string::npos) line.text += "%>";
      code = end == std::string::npos;
      lines.push_back(line);
      continue;
    }
    if (codeLine) {
      prefix = "<% ";
      body = Trim(body.substr(2));
    }
    // A trailing "%>" closes the block after this statement; without it, the following lines are
    // read as statements.
    if (body.size() >= 2 && body.compare(body.size() - 2, 2, "%>") == 0) {
      suffix = " %>";
      body = Trim(body.substr(0, body.size() - 2));
      code = false;
    } else {
      code = true;
    }
    // Strings are marked before the comment search and Statement, so doubled quotes toggle nothing
    // there.
    body = MarkStrings(body);
    std::string comment;
    if (const size_t at = CommentStart(body); at != std::string::npos) {
      // The comment's own marker, one apostrophe or two slashes, is dropped, and "//" is put back
      // in its place.
      comment = Trim(body.substr(at + (body[at] == '/' ? 2 : 1)));
      body = Trim(body.substr(0, at));
    }
    std::string php;
    if (!body.empty()) {
      php = Statement(body, number);
      // A stop in Statement returns at once, with the log as far as this line.
      if (!result_.stopped.empty()) return std::move(result_);
    }
    if (!comment.empty() || body.empty()) {
      if (!comment.empty()) php += (php.empty() ? "//" : "  //") + comment;
    }
    line.text = UnmarkQuotes(prefix + php + suffix);
    // A statement line that opens the page gets "<?php " at once in place of "<% ".
    if (number == 1 && !prefix.empty()) line.text = "<?php " + line.text.substr(3);
    lines.push_back(line);
  }
  if (stretch && !lines.empty()) lines.back().stretchEnd = true;

  Log("Second scan");
  std::string php;
  for (size_t n = 0; n < lines.size(); ++n) {
    // Each source line made exactly one entry in lines, so n + 1 is still the source line number.
    if (lines[n].html) Log(std::to_string(n + 1) + ": " + lines[n].text);
    if (lines[n].stretchEnd) Log(std::to_string(n + 1) + ": END HTML");
    php += SecondScanLine(lines[n]) + kCrLf;
  }
  // The script brackets of PHP.
  std::string out;
  // Example: <%= x %> gives <?= x ?>, and <%x gives <?php x, a blank being added only when none
  // follows.
  for (size_t i = 0; i < php.size(); ++i) {
    if (php.compare(i, 3, "<%=") == 0) {
      out += "<?=";
      i += 2;
    } else if (php.compare(i, 2, "<%") == 0) {
      out += "<?php";
      if (i + 2 < php.size() && !IsBlank(php[i + 2]) && php[i + 2] != '\r') out += ' ';
      ++i;
    } else if (php.compare(i, 2, "%>") == 0) {
      out += "?>";
      ++i;
    } else {
      out += php[i];
    }
  }
  result_.php = out;
  for (const TWarning& warning : kWarnings) {
    // A helper that the page declares itself, as a function or sub of that name, needs no warning.
    if (used_.count(warning.helper) && !functions_.count(warning.helper)) Log(warning.text);
  }
  // The result is moved out of the converter, which is a temporary in ConvertAspToPhp.
  return std::move(result_);
}

}  // namespace

std::string RenameAspReferences(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i + 3 <= out.size(); ++i) {
    const bool wordBefore = i > 0 && IsNameChar(out[i - 1]);
    const bool letterAfter = i + 3 < out.size() && IsNameChar(out[i + 3]);
    // A lower-case ".asp" not followed by a letter becomes ".php", so "x.asp?id=1" changes and
    // "x.aspx" does not. A standalone upper-case "ASP", with no letter, digit or "_" on either
    // side, becomes "PHP". Each replacement keeps the length, so positions stay valid.
    if (out.compare(i, 4, ".asp") == 0 && !(i + 4 < out.size() && IsLetter(out[i + 4]))) {
      out.replace(i + 1, 3, "php");
    } else if (out.compare(i, 3, "ASP") == 0 && !wordBefore && !letterAfter) {
      out.replace(i, 3, "PHP");
    }
  }
  return out;
}

TAspToPhp ConvertAspToPhp(const std::string& asp) {
  // Each call uses a fresh converter, so no names or warnings carry over from another page.
  return TConverter().Run(asp);
}

}  // namespace quorrel
