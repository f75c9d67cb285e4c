/*
 * Works over the tunes of an ABC document, each split out by TunesOf at the "X:" lines.
 * AnalysisReport groups header-field lines by letter and counts equal values into an HTML page.
 * AddRhythms, RhythmEntries, RhythmMenuItems and RhythmReport read "R:", "M:", "T:" and "C:"
 * through GetRhythmField. They feed one chain: entries are sorted, grouped into pop-up items, and
 * an item's rhythm picks the report lines. FilterTunes keeps the tunes that meet text conditions,
 * and TuneLink builds a percent-encoded address for one tune.
 */
#include "music/TuneBook.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/TextLines.h"

namespace quorrel {

namespace {

// A 31st new letter is skipped, but lines of letters already seen are still counted.
constexpr size_t kMostFieldGroups = 30;
// Field lines the analysis passes over: titles, notes, voices, words and the like.
constexpr char kUncountedFields[] = "BCHNPTVWXw|";

constexpr char kReportStart[] =
    "<!DOCTYPE HTML><HTML><Head><Title>ABC fields</Title><Style>*{Font-family: Lucida Sans "
    "Unicode, Arial, Helvetica, Sans-Serif}H1{Font-size: 18pt; Color: Purple}H2{Font-size: 15pt; "
    "Background: Purple; Color: White; Text-align: Center}Table {Border: 2px Solid #0000FF; "
    "Background: #DDEEF4 None; Border-collapse: Collapse; Margin-left: 20px; }TD {Padding: 4px "
    "6px; Border: 1px Solid #000000;}</Style></Head><Body><H1>Various ABC fields, with "
    "counts</H1>";

// Only blanks and tabs are removed.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Upper-case forms decide first, and raw bytes break ties: "Reel" sorts before "reel" because 'R'
// < 'r'. The order is total, so byte-identical lines end up next to each other.
bool LessNoCase(const std::string& a, const std::string& b) {
  const std::string ua = UpperCaseAnsi(a), ub = UpperCaseAnsi(b);
  return ua != ub ? ua < ub : a < b;
}

struct TRhythmRule {
  const char* metre;
  const char* rhythm;
};
// Matched as exact strings against the trimmed "M:" value.
constexpr TRhythmRule kRhythms[] = {
    {"2/2", "Reel"},     {"2/4", "Reel"},   {"4/2", "Reel"},  {"4/4", "Reel"},
    {"C", "Reel"},       {"C|", "Reel"},    {"6/8", "Jig"},   {"6/4", "Jig"},
    {"9/8", "Slip-jig"}, {"3/4", "Waltz"},  {"3/8", "Waltz"}, {"3/2", "Triple-time"},
    {"5/2", "5-time"},   {"5/4", "5-time"},
};

}  // namespace

// "X:" must be upper-case and at the text's start or right after a line feed. Text before the
// first tune is in no tune, and a text without "X:" gives no tunes. Each tune keeps its line ends
// up to the next "X:".
std::vector<std::string> TunesOf(const std::string& text) {
  std::vector<size_t> starts;
  if (text.starts_with("X:")) starts.push_back(0);
  for (size_t at = text.find("\nX:"); at != std::string::npos; at = text.find("\nX:", at + 1)) {
    starts.push_back(at + 1);
  }
  std::vector<std::string> tunes;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    tunes.push_back(text.substr(starts[i], end - starts[i]));
  }
  return tunes;
}

std::string AnalysisReport(const std::string& text) {
  std::vector<char> order;
  std::map<char, std::vector<std::string>> groups;
  for (const std::string& line : LinesWithoutEnds(text)) {
    // Lines such as "K:" with no value, or with no ':' as second character, are skipped; letters
    // are case-sensitive, so "k" and "K" form two groups.
    if (line.size() <= 2 || line[1] != ':') continue;
    if (std::string_view(kUncountedFields).find(line[0]) != std::string_view::npos) continue;
    const char letter = line[0];
    if (!groups.contains(letter)) {
      if (order.size() == kMostFieldGroups) continue;
      order.push_back(letter);
    }
    // A comment is cut off before trimming: "K:G % key" counts as "K:G".
    groups[letter].push_back(Trim(line.substr(0, line.find('%'))));
  }
  std::string report = kReportStart;
  for (char letter : order) {
    std::vector<std::string>& lines = groups[letter];
    // Equal values are now adjacent, so each run's length is its count.
    std::stable_sort(lines.begin(), lines.end(), LessNoCase);
    report += std::string("<H2> &nbsp; &nbsp; ") + letter + " &nbsp; &nbsp; </H2><Table>";
    for (size_t i = 0; i < lines.size();) {
      size_t next = i;
      while (next < lines.size() && lines[next] == lines[i]) ++next;
      std::string shown = lines[i];
      // Angle brackets would otherwise be read as HTML tags.
      std::replace(shown.begin(), shown.end(), '<', '[');
      std::replace(shown.begin(), shown.end(), '>', ']');
      report += "<TR><TD>" + shown + "</TD><TD>" + std::to_string(next - i) + "</TD></TR>";
      i = next;
    }
    report += "</Table>";
  }
  return report + "</Body></HTML>";
}

std::string GetRhythmField(const std::string& tune, char letter) {
  // Upper- and lower-case forms are built with ASCII case bits. Only matches after a line feed
  // count, and the min takes the earlier hit because npos is the largest value. For
  // "X:1\r\nT:Jig\r\n" and 'T' the value is "Jig".
  const std::string lower = {'\n', static_cast<char>(letter | 0x20), ':'};
  const std::string upper = {'\n', static_cast<char>(letter & ~0x20), ':'};
  size_t at = std::min(tune.find(lower), tune.find(upper));
  if (at == std::string::npos) return NoField;
  at += 3;
  size_t end = tune.find_first_of("\r\n", at);
  return Trim(tune.substr(at, end == std::string::npos ? std::string::npos : end - at));
}

std::string RhythmOfMetre(const std::string& metre) {
  for (const TRhythmRule& rule : kRhythms) {
    if (metre == rule.metre) return rule.rhythm;
  }
  return "";
}

// The text before the first "X:" is copied unchanged, then each tune is copied in turn. A tune
// gets an "R:" line only when it has none and its metre is in the table. "[None]" and "none"
// metres are not reported as unknown.
std::string AddRhythms(const std::string& text, std::vector<std::string>& unknownMetres) {
  const std::vector<std::string> tunes = TunesOf(text);
  // What stands before the first tune stays as it is.
  size_t first = 0;
  if (!text.starts_with("X:")) {
    const size_t at = text.find("\nX:");
    first = at == std::string::npos ? text.size() : at + 1;
  }
  std::string result = text.substr(0, first);
  for (std::string tune : tunes) {
    if (GetRhythmField(tune, 'R') == NoField) {
      const std::string metre = GetRhythmField(tune, 'M');
      const std::string rhythm = RhythmOfMetre(metre);
      if (!rhythm.empty()) {
        // A known rhythm implies an "M:" or "m:" line was found, so m is its first character.
        size_t m = std::min(tune.find("\nM:"), tune.find("\nm:")) + 1;
        size_t lineEnd = tune.find('\n', m);
        const std::string line = "R:" + rhythm + "\r\n";
        if (lineEnd == std::string::npos) {
          // An "M:" on the last line has no line feed, so a line end is added first.
          tune += "\r\n" + line;
        } else {
          tune.insert(lineEnd + 1, line);
        }
      } else if (metre != NoField && !AnsiSameText(metre, "none")) {
        unknownMetres.push_back(metre);
      }
    }
    result += tune;
  }
  return result;
}

std::vector<TRhythmEntry> RhythmEntries(const std::string& text) {
  std::vector<TRhythmEntry> entries;
  for (const std::string& tune : TunesOf(text)) {
    entries.push_back(
        {GetRhythmField(tune, 'R'), GetRhythmField(tune, 'T'), GetRhythmField(tune, 'C')});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TRhythmEntry& a, const TRhythmEntry& b) {
                     // Two spaces before '|' keep a rhythm ahead of a longer one it begins: "Reel
                     // |" sorts before "Reels  |", whereas '|' alone would sort after 's'.
                     return LessNoCase(a.rhythm + "  |" + a.title + "|" + a.composer,
                                       b.rhythm + "  |" + b.title + "|" + b.composer);
                   });
  return entries;
}

std::vector<std::string> RhythmMenuItems(const std::vector<TRhythmEntry>& entries) {
  std::vector<std::string> items;
  // Groups by exact rhythm: three adjacent "Jig" entries give "Jig   (3 tunes)", a single one "(1
  // tune)".
  for (size_t i = 0; i < entries.size();) {
    size_t next = i;
    while (next < entries.size() && entries[next].rhythm == entries[i].rhythm) ++next;
    const size_t count = next - i;
    items.push_back(entries[i].rhythm +
                    (count == 1 ? "   (1 tune)" : "   (" + std::to_string(count) + " tunes)"));
    i = next;
  }
  return items;
}

std::string RhythmOfMenuItem(const std::string& item) {
  // The last "   (" is searched, so a rhythm containing that text survives; with none, the whole
  // item is returned.
  return item.substr(0, item.rfind("   ("));
}

std::string RhythmReport(const std::vector<TRhythmEntry>& entries, const std::string& rhythm) {
  std::string report;
  if (rhythm == NoField)
    report = "NOTE: Use ABC | Modify source | Add rhythm to correct these.\r\n\r\n";
  report += "Dances with Rhythm: " + rhythm +
            "\r\n          Title                         Composer\r\n\r\n";
  for (const TRhythmEntry& entry : entries) {
    // Titles are padded or cut to 40 columns so composers line up.
    if (entry.rhythm == rhythm) report += PadRightOrCut(entry.title, 40) + entry.composer + "\r\n";
  }
  return report;
}

std::string FilterTunes(const std::string& text, const std::vector<std::string>& conditions,
                        bool caseSensitive) {
  auto fold = [&](const std::string& value) {
    return caseSensitive ? value : UpperCaseLatin1(value);
  };
  std::string kept;
  for (const std::string& tune : TunesOf(text)) {
    const std::string searched = fold(tune);
    bool keep = true;
    for (const std::string& condition : conditions) {
      // "Not " is matched case-insensitively and its four characters are dropped. A condition of
      // just "Not " folds to empty and is skipped.
      const bool absent = StartsWithNoCase(condition, "Not ");
      const std::string wanted = fold(absent ? condition.substr(4) : condition);
      if (wanted.empty()) continue;
      const bool found = searched.find(wanted) != std::string::npos;
      // A plain condition needs a hit and a "Not " one needs none. {"Reel", "Not D:"} keeps tunes
      // holding "Reel" and lacking "D:".
      if (found == absent) keep = false;
    }
    if (keep) kept += tune;
  }
  return kept;
}

std::string TuneLink(const std::string& title, const std::string& documentPath) {
  // Spaces become underscores first, then the UTF-8 bytes are percent-encoded except the RFC 3986
  // unreserved characters; an 'é' becomes "%C3%A9".
  auto encode = [](const std::string& value) {
    const std::string utf8 = AnsiToUtf8(value);
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : utf8) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
      if (plain) {
        encoded += static_cast<char>(c);
      } else {
        encoded += '%';
        encoded += hex[c >> 4];
        encoded += hex[c & 15];
      }
    }
    return encoded;
  };
  std::string link = std::string(TunePageAddress) + "?T=" + encode(ReplaceChar(title, ' ', '_'));
  const std::string name = ExtractFileName(documentPath);
  // The site's own collection is what the page shows without a file name.
  if (!AnsiSameText(name, "ABC.txt") && !AnsiSameText(name, "ABCPrivate.txt")) {
    // The name goes in without its extension: "Dances.abc" gives "&F=Dances".
    link += "&F=" + encode(ChangeFileExt(name, ""));
  }
  return link;
}

}  // namespace quorrel
