// How the server window draws: each row of the list filled by what it is, its icon
// and its name cut to the first column; the tree's chosen folder black on green;
// and the list in black or white.
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/CodePage.h"
#include "publish/ServerRowLook.h"
#include "ui/platform/Colours.h"
#include "ui/publish/ServForm.h"

namespace quorrel {

namespace {

// Both paint and sizeHint use this size, so rows are always tall enough for the captions they
// draw, whatever the list's own font is.
constexpr int kCaptionPoints = 10;

// Draws each list row by hand in a fixed order: the list's base colour, then any fill chosen for
// the row, then the icon, then the caption cut to fit.
class TRowDelegate : public QStyledItemDelegate {
 public:
  explicit TRowDelegate(QTreeWidget* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Only the header and mismatch flags come from the item. Every other field of the row stays at
    // its default before RowFill decides the fill.
    TServerRow row;
    row.header = index.data(TServForm::HeaderRole).toBool();
    row.condenseMismatch = index.data(TServForm::MismatchRole).toBool();
    const QPalette& palette = list_->palette();
    painter->save();
    // The base is painted first so that a row whose fill is Background still shows the black or
    // white chosen by BlackClick.
    painter->fillRect(option.rect, palette.color(QPalette::Base));
    const TRowFill fill = RowFill(row, option.state & QStyle::State_Selected);
    if (fill != TRowFill::Background)
      painter->fillRect(option.rect, ColourFromBgr(RowFillColour(fill)));
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) painter->drawPixmap(option.rect.topLeft() + QPoint(2, 1), icon.pixmap(16));
    const QFont font = CaptionFont();
    const QFontMetrics metrics(font);
    // The caption is cut to the width of column 0, measured with the 10-point font, and passes
    // through the ANSI conversion both ways.
    const std::string caption =
        FitCaption(QStringToAnsi(index.data(Qt::DisplayRole).toString()), list_->columnWidth(0),
                   [&metrics](const std::string& text) {
                     return metrics.horizontalAdvance(AnsiToQString(text));
                   });
    painter->setFont(font);
    painter->setPen(palette.color(QPalette::Text));
    // With a transparent background mode, the text does not paint over the row's fill.
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      AnsiToQString(caption));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The 18-pixel floor fits the 16-pixel icon drawn 1 pixel down. For example, a font 15 pixels
    // high gives 17, so the row is 18.
    size.setHeight(std::max({size.height(), QFontMetrics(CaptionFont()).height() + 2, 18}));
    return size;
  }

 private:
  QTreeWidget* list_;

  QFont CaptionFont() const {
    QFont font = list_->font();
    font.setPointSize(kCaptionPoints);
    return font;
  }
};

// The tree's chosen folder stands out in black on green, focused or not.
class TNodeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!(option.state & QStyle::State_Selected)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The copy has Selected and HasFocus removed, so the style draws no highlight of its own over
    // the green painted just before it.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    plain.palette.setColor(QPalette::Text, Qt::black);
    painter->fillRect(option.rect, ColourFromBgr(TreeSelectionColour));
    const QWidget* widget = option.widget;
    // With no widget attached, the application's style draws the item.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
  }
};

}  // namespace

void TServForm::InstallDrawing() {
  ListView->setItemDelegate(new TRowDelegate(ListView));
  Tree->setItemDelegate(new TNodeDelegate(Tree));
  // The style fills the branch lines left of a chosen node in the same colour.
  QPalette palette = Tree->palette();
  // The Inactive group is set as well, so the chosen folder keeps its colour when the window loses
  // focus.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight, ColourFromBgr(TreeSelectionColour));
    palette.setColor(group, QPalette::HighlightedText, Qt::black);
  }
  Tree->setPalette(palette);
  // The list's colours follow the current Black background tick from the start.
  BlackClick();
}

void TServForm::BlackClick() {
  const bool black = BlackBg->isChecked();
  QPalette palette = ListView->palette();
  palette.setColor(QPalette::Base, black ? Qt::black : Qt::white);
  palette.setColor(QPalette::Text, black ? Qt::white : Qt::black);
  ListView->setPalette(palette);
  // The delegate reads the palette only at paint time, so the viewport is repainted to show the
  // new colours at once.
  ListView->viewport()->update();
}

}  // namespace quorrel
