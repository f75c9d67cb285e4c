// The spellings of tag and attribute names under "Mixed case", and the case rule.
#include "validate/TagNames.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "shell/FastStrings.h"

namespace quorrel {

const std::string_view TagNameSpellings =
    "BaseFont|BgSound|BlockQuote|ColGroup|DD|DL|DT|FieldSet|FrameSet|HR|HTML|IFrame|ISIndex|"
    "MultiCol|NextId|NoBr|NoFrames|NoScript|OL|PlainText|TBody|TD|TextArea|TFoot|TH|THead|TR|TT|"
    "UL|LI|WBr|WebStart|ItemTemplate|HeaderTemplate|DataList|FigCaption|UK|US";

const std::string_view AttributeNameSpellings =
    "ALink|BgColor|BgProperties|BorderColor|BorderColorDark|BorderColorLight|BottomMargin|"
    "CellSpacing|CellPadding|ClassId|CodeBase|CodeType|ColSpan|DynSrc|EncType|FrameBorder|"
    "FrameSpacing|HSpace|HTTP-Equiv|IsMap|LeftMargin|LowSrc|MarginHeight|MarginWidth|MaxLength|"
    "NoHref|NoShade|NoWrap|OnBlur|OnChange|OnClick|OnError|OnFocus|OnInput|OnKeyDown|OnKeyUp|"
    "OnKeyPress|OnLoad|OnMouseDown|OnMouseOut|OnMouseOver|OnReset|OnResize|OnSubmit|ReadOnly|"
    "RightMargin|RowSpan|ScrollAmount|ScrollDelay|TopMargin|URN|UseMap|VAlign|VLink|VSpace|"
    "ValueType|WebStart";

namespace {

unsigned char LowerChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
      return c + 0x10;
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

// A list's names in upper case beside their spellings, sorted for a binary search.
using TSpellings = std::vector<std::pair<std::string, std::string_view>>;

TSpellings Sorted(std::string_view list) {
  TSpellings spellings;
  while (!list.empty()) {
    const size_t bar = std::min(list.find('|'), list.size());
    const std::string_view name = list.substr(0, bar);
    spellings.emplace_back(UpperCaseLatin1(name), name);
    list.remove_prefix(std::min(bar + 1, list.size()));
  }
  std::sort(spellings.begin(), spellings.end());
  return spellings;
}

std::string_view Spelling(std::string_view list, std::string_view upper) {
  // No listed name is shorter than two letters: "A", "P", "B" and "I", the most
  // frequent names of all, need no search.
  if (upper.size() < 2) return {};
  static const TSpellings tags = Sorted(TagNameSpellings);
  static const TSpellings attributes = Sorted(AttributeNameSpellings);
  const TSpellings& spellings = list.data() == TagNameSpellings.data() ? tags : attributes;
  const auto found =
      std::lower_bound(spellings.begin(), spellings.end(), upper,
                       [](const auto& entry, std::string_view name) { return entry.first < name; });
  if (found == spellings.end() || found->first != upper) return {};
  return found->second;
}

}  // namespace

void CaseName(std::string_view list, std::string_view upper, TNameCase rule, char* name) {
  if (rule == TNameCase::Mixed) {
    const std::string_view spelling = Spelling(list, upper);
    if (!spelling.empty()) {
      std::copy(spelling.begin(), spelling.end(), name);
      return;
    }
  }
  for (size_t i = 0; i < upper.size(); ++i) {
    const auto c = static_cast<unsigned char>(upper[i]);
    name[i] = static_cast<char>(i == 0 && rule == TNameCase::Mixed ? c : LowerChar(c));
  }
}

}  // namespace quorrel
