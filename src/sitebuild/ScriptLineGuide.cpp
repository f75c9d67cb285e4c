// The line guide: how many lines each character of a play script speaks, and
// sings when the script has songs set with soft line breaks.
#include <algorithm>
#include <map>
#include <string>

#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "sitebuild/ScriptTools.h"
#include "validate/ScriptCharacters.h"
#include "validate/ScriptNames.h"

namespace quorrel {

namespace {

constexpr char kSpeechMark[] = ":\t";
constexpr char kSoftBreak = '\x0B';
// The most speakers one speech names.
constexpr size_t kMaxSpeakers = 10;
// A shorter line ending in a colon is a name that lost its tab.
constexpr size_t kNameLineLength = 30;

struct TCount {
  size_t spoken = 0;
  size_t sung = 0;
};

// The speakers a speech names before ":" and a tab, split at "," and "&".
std::vector<std::string> Speakers(std::string_view names) {
  std::vector<std::string> speakers;
  for (const TSpeakerPart& part : SpeakerParts(names)) {
    if (speakers.size() == kMaxSpeakers) break;
    speakers.emplace_back(names.substr(part.start, part.length));
  }
  return speakers;
}

// A line that ends in a colon (up to a colon and a soft break) and is short enough
// to be a speaker's name without its tab.
bool IsNameWithoutTab(std::string_view line) {
  const size_t cut = line.find(":\x0B");
  if (cut != std::string_view::npos) line = line.substr(0, cut + 1);
  return !line.starts_with('\t') && line.size() < kNameLineLength && line.ends_with(':');
}

}  // namespace

TLineGuide LineGuide(const std::string& text) {
  TLineGuide guide;
  const TScriptCharacters characters = ReadScriptCharacters(text);
  if (characters.error) {
    guide.error = characters.error;
    return guide;
  }
  const bool sung = text.find(kSoftBreak) != std::string::npos;
  std::map<std::string, TCount> counts;  // by the name in the list
  auto listed = [&](std::string_view name) -> const std::string* {
    for (const std::string& character : characters.names) {
      if (SameName(character, name)) return &character;
    }
    return nullptr;
  };

  const std::vector<TScriptLine> lines = ScriptLines(text);
  size_t i = 0;
  while (i < lines.size() && lines[i].text.find("Scene:") == std::string_view::npos &&
         lines[i].text.find("Scene 1:") == std::string_view::npos) {
    ++i;
  }
  while (i < lines.size() && lines[i].text.find(kSpeechMark) == std::string_view::npos) ++i;

  bool inSong = false;
  std::vector<const std::string*> speakers;  // of the speech being counted
  for (; i < lines.size(); ++i) {
    const std::string_view line = lines[i].text;
    if (line.find("End of song") != std::string_view::npos || line.starts_with("Scene")) {
      inSong = false;
    }
    if (StartsWithNoCase(line, "SONG:\t")) inSong = true;
    const size_t mark = line.find(kSpeechMark);
    if (!line.starts_with('\t')) {
      speakers.clear();
      if (mark != std::string_view::npos) {
        const std::vector<std::string> names = Speakers(line.substr(0, mark));
        if (!names.empty() && listed(names.front())) {
          for (const std::string& name : names) {
            if (const std::string* character = listed(name)) speakers.push_back(character);
          }
        }
      } else if (!line.starts_with("Scene") && IsNameWithoutTab(line)) {
        guide.error = std::string(line) + "\r" + ColonEndsLineMessage;
        return guide;
      }
    }
    if (speakers.empty()) continue;
    // The speech's words: after the speakers' tab, or the whole continuation line.
    const std::string_view words =
        line.starts_with('\t') ? line
                               : line.substr(mark + std::char_traits<char>::length(kSpeechMark));
    const size_t breaks = static_cast<size_t>(std::count(words.begin(), words.end(), kSoftBreak));
    if (!inSong && breaks > 0) {
      guide.error = std::string(line) + "\r" + NotInSongMessage;
      return guide;
    }
    for (const std::string* speaker : speakers) {
      TCount& count = counts[*speaker];
      if (inSong) {
        count.sung += 1 + breaks;
      } else {
        ++count.spoken;
      }
    }
  }

  std::vector<std::pair<std::string, TCount>> rows(counts.begin(), counts.end());
  std::erase_if(rows, [](const auto& row) { return row.second.spoken + row.second.sung == 0; });
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    const size_t ta = a.second.spoken + a.second.sung;
    const size_t tb = b.second.spoken + b.second.sung;
    return ta != tb ? ta > tb : a.first > b.first;
  });
  guide.report = sung ? "Character|Spoken lines|Sung lines\r\n" : "Character|Lines\r\n";
  for (const auto& [name, count] : rows) {
    guide.report += name + "|" + std::to_string(count.spoken);
    if (sung) guide.report += "|" + std::to_string(count.sung);
    guide.report += "\r\n";
  }
  return guide;
}

}  // namespace quorrel
