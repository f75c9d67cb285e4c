#pragma once
// How the tag checker writes the names of tags and attributes: the spellings of
// the names that "Mixed case" capitalises inside, and the rule for every other.
#include <string>
#include <string_view>

namespace quorrel {

// The "|"-separated spellings that "Mixed case" gives tag and attribute names.
extern const std::string_view TagNameSpellings;
extern const std::string_view AttributeNameSpellings;

enum class TNameCase {
  Lower,  // XHTML pages, and HTML pages without "Mixed case"
  Mixed,  // the list's spelling, else a capital and lower case after it
};

// Writes the name (of the list's kind) as the case rule has it, in place.
// `upper` is the name in upper case.
void CaseName(std::string_view list, std::string_view upper, TNameCase rule, char* name);

}  // namespace quorrel
