#include "music/ExtractParts.h"

#include <cstddef>
#include <vector>

#include "platform/CodePage.h"
#include "shell/FastStrings.h"
#include "shell/TextLines.h"

namespace quorrel {

namespace {

constexpr char kPlaceholder = '\xB7';
// How far after a voice's "V:" its "name=" may stand.
constexpr size_t kNameReach = 50;

// The voice a "V:" line names (up to a blank).
std::string VoiceOfLine(const std::string& line) {
  const size_t end = line.find(' ', 2);
  return line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
}

// The position of the first line "V:" + voice (the id whole) from a position on,
// npos without one.
size_t VoiceLine(const std::string& tune, const std::string& voice, size_t from = 0) {
  for (size_t at = tune.find("V:" + voice, from); at != std::string::npos;
       at = tune.find("V:" + voice, at + 1)) {
    const bool lineStart = at == 0 || tune[at - 1] == '\n';
    const size_t after = at + 2 + voice.size();
    const bool whole =
        after >= tune.size() || tune[after] == ' ' || tune[after] == '\r' || tune[after] == '\n';
    if (lineStart && whole) return at;
  }
  return std::string::npos;
}

// The part name of a voice: its "name=" value, which is then taken out of the tune.
std::string TakeName(std::string& tune, size_t voiceAt) {
  const size_t name = tune.find("name=", voiceAt);
  const size_t lineEnd = tune.find_first_of("\r\n", voiceAt);
  if (name == std::string::npos || name - voiceAt > kNameReach || name > lineEnd) return "";
  size_t valueStart = name + 5;
  size_t end;
  std::string value;
  if (valueStart < tune.size() && tune[valueStart] == '"') {
    end = tune.find('"', valueStart + 1);
    if (end == std::string::npos || end > lineEnd) end = lineEnd;
    value = tune.substr(valueStart + 1, end - valueStart - 1);
    if (end < tune.size() && tune[end] == '"') ++end;
  } else {
    end = tune.find_first_of(" \r\n", valueStart);
    if (end == std::string::npos) end = tune.size();
    value = tune.substr(valueStart, end - valueStart);
  }
  // The attribute goes with the blank before it.
  const size_t from = name > 0 && tune[name - 1] == ' ' ? name - 1 : name;
  tune.erase(from, end - from);
  return value;
}

// The lines of every block of the voices given (from a "V:" line of one of them up
// to the next "V:" line) in the body, each with CR LF; a short "V:" line of the
// voice itself is left out unless keepVoiceLines.
std::string BlocksOf(const std::string& body, const std::vector<std::string>& voices,
                     bool keepVoiceLines) {
  std::string blocks;
  bool inside = false;
  for (const std::string& line : LinesWithoutEnds(body)) {
    if (line.starts_with("V:")) {
      const std::string voice = VoiceOfLine(line);
      inside = false;
      for (const std::string& wanted : voices) inside = inside || voice == wanted;
      if (inside && !keepVoiceLines && line.size() <= 5) continue;
    }
    if (inside) blocks += line + "\r\n";
  }
  return blocks;
}

// The tune's header for one part, without its trailing line end: the staves
// line goes, and so do the declarations of other voices, since a part has its own
// voices only.
std::string PartHeader(const std::string& header, const std::vector<std::string>& voices) {
  std::string kept;
  for (const std::string& line : LinesWithEnds(header)) {
    if (line.starts_with("%%staves") || StartsWithNoCase(line, "%%score")) continue;
    if (line.starts_with("V:")) {
      const std::string voice = VoiceOfLine(LinesWithoutEnds(line)[0]);
      bool own = false;
      for (const std::string& wanted : voices) own = own || voice == wanted;
      if (!own) continue;
    }
    kept += line;
  }
  while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
  return kept;
}

std::string ScaleValue(int percent) {
  if (percent >= 100) return "1";
  return std::string(percent < 10 ? "0.0" : "0.") + std::to_string(percent);
}

}  // namespace

std::string PartsHeader(const std::string& document) {
  std::string header;
  if (!StartsWithNoCase(document, "X:")) {
    const size_t tune = PosNoCase("\nX:", document);
    if (tune > 0) header = document.substr(0, tune);
  }
  if (header.find("%%linebreak <none>") == std::string::npos) header += "%%linebreak <none>\r\n";
  return header;
}

std::string PartsOfTune(std::string tune, std::optional<int> scale) {
  // The brace voices of the staves: the accompaniment's first voice and its last.
  std::string accompaniment, last;
  size_t staves = tune.find("%%staves");
  // PosNoCase counts from 1, and gives 0 (here npos) without one.
  if (staves == std::string::npos) staves = PosNoCase("%%score", tune) - 1;
  if (staves != std::string::npos) {
    const size_t lineEnd = tune.find_first_of("\r\n", staves);
    const size_t open = tune.find('{', staves);
    const size_t close = tune.find('}', staves);
    if (open < lineEnd && open + 1 < tune.size()) accompaniment = tune.substr(open + 1, 1);
    if (close < lineEnd && close > 0) last = tune.substr(close - 1, 1);
  }

  std::string output;
  if (scale) {
    output += "%%scale " + ScaleValue(*scale) + "\r\n";
    std::string kept;
    for (const std::string& line : LinesWithEnds(tune)) {
      if (!StartsWithNoCase(line, "%%scale ")) kept += line;
    }
    tune = kept;
  }
  for (size_t at = tune.find(" snm="); at != std::string::npos; at = tune.find(" snm=", at)) {
    tune.erase(at, tune.find_first_of("\r\n", at) - at);
  }
  size_t title = tune.starts_with("T:") ? 0 : tune.find("\nT:");
  if (title != std::string::npos) {
    const size_t end = tune.find_first_of("\r\n", title + 1);
    tune.insert(end == std::string::npos ? tune.size() : end, std::string(" - ") + kPlaceholder);
  }

  // The voices are named and declared before the key line too: the music starts
  // at the first "V:1" after it.
  const size_t firstCr = tune.find('\r');
  const size_t key = tune.find("\nK:");
  size_t music = VoiceLine(tune, "1", key == std::string::npos ? 0 : key);
  if (music == std::string::npos) music = VoiceLine(tune, "1");
  if (firstCr == std::string::npos || music == std::string::npos || music < firstCr) {
    return output;
  }
  int part = 1;
  for (int voice = 1;; ++voice) {
    const std::string id = std::to_string(voice);
    if (!last.empty() && id == last) break;
    const size_t at = VoiceLine(tune, id);
    if (at == std::string::npos) break;
    std::string name = TakeName(tune, at);
    const size_t body = VoiceLine(tune, "1", key == std::string::npos ? 0 : key);
    const bool isAccompaniment = id == accompaniment;
    std::vector<std::string> voices = {id};
    if (isAccompaniment && !last.empty()) voices.push_back(last);
    const std::string header = PartHeader(tune.substr(firstCr, body - firstCr), voices);
    if (name.empty()) name = isAccompaniment ? "Accompaniment" : "Part " + id;
    output += "X:" + std::to_string(part++) +
              ReplaceAll(header, std::string(1, kPlaceholder), name, true) + "\r\n%%newpage 1\r\n";
    output += BlocksOf(tune.substr(body), voices, isAccompaniment);
  }
  return output;
}

}  // namespace quorrel
