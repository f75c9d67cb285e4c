// What the server window shows as the mouse moves: the tip of the row under it,
// with a preview of a picture beside the first column, and the legend panels'
// colours.
#include <QAction>
#include <QFrame>
#include <QHelpEvent>
#include <QImageReader>
#include <QLabel>
#include <QToolTip>
#include <QTreeWidget>

#include "platform/CodePage.h"
#include "publish/ServerListing.h"
#include "publish/ServerRowInfo.h"
#include "publish/ServerRowLook.h"
#include "shell/Commands.h"
#include "ui/platform/Colours.h"
#include "ui/publish/ServForm.h"

namespace quorrel {

void TServForm::ShowHint(QHelpEvent* event) {
  QWidget* viewport = ListView->viewport();
  QTreeWidgetItem* item = ListingRunning() ? nullptr : ListView->itemAt(event->pos());
  if (!item) {
    QToolTip::hideText();
    return;
  }
  const int row = ListView->indexOfTopLevelItem(item);
  const QRect rowRect = ListView->visualItemRect(item);
  if (!(PopImage->isVisible() && row == lastTipRow_)) {
    lastTipRow_ = row;
    PopImage->hide();
    TRowTip tip;
    RunGuarded([&tip, row] { tip = RowTip(static_cast<size_t>(row)); });
    lastTip_ = AnsiToQString(tip.text);
    if (!tip.picture.empty()) {
      QImageReader reader(AnsiToQString(tip.picture));
      const QImage picture = reader.read();
      if (!picture.isNull()) {
        lastTip_ = AnsiToQString(PictureTip(picture.width(), picture.height()));
        const QPoint rowAt = viewport->mapTo(this, rowRect.topLeft());
        const QPoint listAt = ListView->mapTo(this, QPoint(0, 0));
        const TPreviewFrame frame{rowAt.x(),
                                  rowAt.y(),
                                  ListView->columnWidth(0),
                                  listAt.x(),
                                  listAt.x() + ListView->width(),
                                  height()};
        const TPreviewPlace place = PreviewPlace(frame, picture.width(), picture.height());
        PopImage->setPixmap(QPixmap::fromImage(picture));
        PopImage->setGeometry(place.x, place.y, picture.width(), picture.height());
        if (!NoImages->isChecked()) {
          PopImage->show();
          PopImage->raise();
        }
      }
    }
  }
  if (lastTip_.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPos(), lastTip_, viewport, rowRect);
  }
}

void TServForm::NoImagesClick() {
  if (NoImages->isChecked()) PopImage->hide();
}

void TServForm::ColourLegend(QWidget* panel, int bgr) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, ColourFromBgr(bgr));
  panel->setPalette(palette);
}

void TServForm::PanelMouseMove(QWidget* panel) {
  ColourLegend(panel, LegendHoverColour);
}

void TServForm::OtherMouseMove(QWidget* over, const QPoint& at) {
  for (QFrame* panel : Legends) ColourLegend(panel, LegendCrossedColour);
  if (over != ListView->viewport() || !ListView->itemAt(at)) PopImage->hide();
}

}  // namespace quorrel
