/*
 * Holds pure drawing helpers for the server list: the fill of a row and its colour, the caption
 * trimmed to the first column, and the place of the picture preview. Every input arrives as an
 * argument, so the window supplies the text measurer and the geometry.
 */
#include "publish/ServerRowLook.h"

namespace quorrel {

// Precedence runs selected, then header, then mismatch, so a selected header is drawn as selected.
TRowFill RowFill(const TServerRow& row, bool selected) {
  if (selected) return TRowFill::Selected;
  if (row.header) return TRowFill::Header;
  if (row.condenseMismatch) return TRowFill::Mismatch;
  return TRowFill::Background;
}

int RowFillColour(TRowFill fill) {
  switch (fill) {
    case TRowFill::Selected:
      return SelectedRowColour;
    case TRowFill::Header:
      return HeaderRowColour;
    case TRowFill::Mismatch:
      return MismatchRowColour;
    case TRowFill::Background:
      break;
  }
  // Background gives 0xFFFFFF, white in 0x00BBGGRR.
  return 0xFFFFFF;
}

std::string FitCaption(const std::string& name, int columnWidth,
                       const std::function<int(const std::string&)>& textWidth) {
  std::string caption = "    " + name;
  // There are two thresholds. For a 200-pixel column, a caption 190 wide fails the 180 test and is
  // cut until it is under 170, which leaves room for "...".
  if (textWidth(caption) <= columnWidth - 20) return caption;
  // Ends with the caption empty, however narrow the column has been dragged.
  while (!caption.empty() && textWidth(caption) >= columnWidth - 30) caption.pop_back();
  return caption + "...";
}

TPreviewPlace PreviewPlace(const TPreviewFrame& frame, int width, int height) {
  TPreviewPlace place{frame.rowLeft + frame.columnWidth, frame.rowTop};
  // For example, rowLeft 10, columnWidth 150 and width 300 give x 160; 460 reaches a listRight of
  // 400, so the preview drops 28 pixels to the list's left edge.
  if (place.x + width >= frame.listRight) {
    place.x = frame.listLeft;
    place.y = frame.rowTop + 28;
  }
  if (place.y + height > frame.clientHeight - 25) {
    // At the left edge, a preview moved to the top would reach down over the row when its height
    // is at least rowTop, so it stays where it is.
    const bool wouldCoverRow = place.x == frame.listLeft && height >= frame.rowTop;
    if (!wouldCoverRow) place.y = 2;
  }
  return place;
}

}  // namespace quorrel
