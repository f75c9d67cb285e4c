#pragma once
// How the server window draws its rows and places its picture preview: the
// colours (Windows 0x00BBGGRR values), the fill of a row, the caption cut to the
// first column, and where the preview goes beside a row.
#include <functional>
#include <string>

#include "publish/ServerListing.h"

namespace quorrel {

constexpr int SelectedRowColour = 0xA4A0A0;    // grey
constexpr int HeaderRowColour = 0xFCC9CB;      // light blue
constexpr int MismatchRowColour = 0xC0C0FF;    // pink
constexpr int TreeSelectionColour = 0x00DE00;  // green, under black text
constexpr int LegendColour = 0xEBD0D0;         // as the window opens
constexpr int LegendCrossedColour = 0xEBDDD0;  // once the mouse has crossed the list
constexpr int LegendHoverColour = 0xC9C9C9;    // under the mouse

// The fill of a row: the list's own background, or one of the colours above.
enum class TRowFill { Background, Selected, Header, Mismatch };
TRowFill RowFill(const TServerRow& row, bool selected);
// The colour of a fill other than Background.
int RowFillColour(TRowFill fill);

// The caption as drawn: four blanks and the name; one wider (by textWidth) than
// the first column less 20 pixels loses characters from its end until it is
// narrower than the column less 30, and gets "...". A column too narrow for any
// text leaves only "...".
std::string FitCaption(const std::string& name, int columnWidth,
                       const std::function<int(const std::string&)>& textWidth);

// Where the picture preview goes (window coordinates): right of the row's first
// column, level with its top; under the row at the list's left edge when it would
// reach the list's right edge; up to the top when it would come within 25 pixels
// of the window's bottom, unless, at the left edge, it would then cover the row.
struct TPreviewPlace {
  int x = 0;
  int y = 0;
  bool operator==(const TPreviewPlace&) const = default;
};
struct TPreviewFrame {
  int rowLeft = 0;
  int rowTop = 0;
  int columnWidth = 0;
  int listLeft = 0;
  int listRight = 0;
  int clientHeight = 0;
};
TPreviewPlace PreviewPlace(const TPreviewFrame& frame, int width, int height);

}  // namespace quorrel
