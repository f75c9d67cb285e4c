/*
 * Keeps the unwanted-files list in the settings file as values under consecutive keys from "0". It
 * is read until the first empty value and rewritten whole.
 */
#include "publish/UnwantedList.h"

#include "platform/IniFile.h"
#include "shell/MenuModel.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

const char kSection[] = "Unwanted";
constexpr int kMaxKeys = 1000;

bool Blank(const std::string& line) {
  return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::vector<std::string> ReadUnwantedList() {
  std::vector<std::string> names;
  if (!SettingsIni) return names;
  for (int key = 0; key < kMaxKeys; ++key) {
    std::string name = SettingsIni->ReadString(kSection, std::to_string(key), "");
    // An empty value ends the list, so an empty key "0" gives no names at all.
    if (name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}

void WriteUnwantedList(const std::vector<std::string>& lines, bool check) {
  MainMenu().SetChecked(UnwantedOption, check);
  if (!SettingsIni) return;
  // The section is erased first, so names under keys past the end of a shorter new list do not
  // linger.
  SettingsIni->EraseSection(kSection);
  int key = 0;
  for (const std::string& line : lines) {
    if (Blank(line)) continue;
    SettingsIni->WriteString(kSection, std::to_string(key++), line);
  }
}

}  // namespace quorrel
