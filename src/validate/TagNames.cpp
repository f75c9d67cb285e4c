// The spellings of tag and attribute names under "Mixed case", and the case rule.
#include "validate/TagNames.h"

#include <algorithm>
#include <array>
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

// A list's spellings by their names in upper case, bucketed by first letter: a
// look-up compares the few names of its letter and length, on every tag and
// attribute of a page.
struct TSpelling {
  std::string upper;
  std::string_view spelling;
};
using TSpellings = std::array<std::vector<TSpelling>, 26>;

TSpellings Bucketed(std::string_view list) {
  TSpellings spellings;
  while (!list.empty()) {
    const size_t bar = std::min(list.find('|'), list.size());
    const std::string_view name = list.substr(0, bar);
    std::string upper = UpperCaseLatin1(name);
    spellings[static_cast<size_t>(upper[0] - 'A')].push_back({std::move(upper), name});
    list.remove_prefix(std::min(bar + 1, list.size()));
  }
  return spellings;
}

std::string_view Spelling(std::string_view list, std::string_view upper) {
  // No listed name is shorter than two letters: "A", "P", "B" and "I", the most
  // frequent names of all, need no search.
  if (upper.size() < 2 || upper[0] < 'A' || upper[0] > 'Z') return {};
  static const TSpellings tags = Bucketed(TagNameSpellings);
  static const TSpellings attributes = Bucketed(AttributeNameSpellings);
  const TSpellings& spellings = list.data() == TagNameSpellings.data() ? tags : attributes;
  for (const TSpelling& entry : spellings[static_cast<size_t>(upper[0] - 'A')]) {
    if (entry.upper.size() == upper.size() && entry.upper == upper) return entry.spelling;
  }
  return {};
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
