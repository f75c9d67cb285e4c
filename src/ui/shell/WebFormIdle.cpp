// What the idle pass keeps up to date on the main window: the message bar's colours,
// the lock and overwrite indicators, the markers beside their text, the caret, the
// folding tab strip and the banner shown with no document open.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "commands/KeyHooks.h"
#include "platform/CodePage.h"
#include "shell/Commands.h"
#include "shell/ShellState.h"
#include "ui/platform/LockKeys.h"
#include "ui/platform/TabEditor.h"
#include "ui/shell/KeyHook.h"
#include "ui/shell/Marker.h"
#include "ui/shell/SplashForm.h"
#include "ui/shell/WebForm.h"

namespace quorrel {

namespace {

// A new message's orange, 0x0080FF as the settings keep colours.
const QColor kOrange(255, 128, 0);
// Colour of the no-document banner's text, set as the banner's WindowText in InstallIdleParts.
const QColor kPurple(128, 0, 128);
// Caret width in pixels while the caret shows; ShowCaret sets 0 to hide it.
constexpr int kCaretWidth = 3;

// Builds a plain-text indicator that starts hidden; SetKeyIndicators shows it only while its key
// is on.
QLabel* Indicator(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->hide();
  return label;
}

}  // namespace

// Permanent widgets sit at the right of the status bar and are not covered by its temporary
// messages.
void TWebForm::InstallIdleParts() {
  capsPanel_ = Indicator(this, "CapsPanel", "CAPS");
  numPanel_ = Indicator(this, "NumPanel", "NUM");
  ovrPanel_ = Indicator(this, "OvrPanel", " Ovr");
  for (QLabel* panel : {capsPanel_, numPanel_, ovrPanel_}) statusBar()->addPermanentWidget(panel);

  // The banner is a child of the page control, so the geometry ShowNoDocument gives it is in the
  // page control's coordinates and raise() puts it over the editors.
  banner_ = new QLabel(
      QStringLiteral("No files.  Use File | Open, File | New, Web | Download entire site, or Set."),
      pc_);
  banner_->setObjectName("NoFiles");
  banner_->setTextFormat(Qt::PlainText);
  banner_->setAlignment(Qt::AlignCenter);
  QFont font = banner_->font();
  font.setPixelSize(20);
  font.setBold(true);
  banner_->setFont(font);
  QPalette palette = banner_->palette();
  palette.setColor(QPalette::WindowText, kPurple);
  banner_->setPalette(palette);
  banner_->hide();

  new TKeyHook(this);
}

// Normal goes back to a default palette with no filled background; any other colour fills the bar,
// orange behind black text or red behind white. Without autoFillBackground a label does not paint
// its Window colour.
void TWebForm::SetMessageColour(TMessageColour colour) {
  QLabel* bar = panels_[MessagePanel];
  if (colour == TMessageColour::Normal) {
    bar->setAutoFillBackground(false);
    bar->setPalette(QPalette());
    return;
  }
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Window, colour == TMessageColour::Orange ? kOrange : Qt::red);
  palette.setColor(QPalette::WindowText, colour == TMessageColour::Orange ? Qt::black : Qt::white);
  bar->setPalette(palette);
  bar->setAutoFillBackground(true);
}

// isHidden() equal to the wanted state means the panel is wrong, so setVisible runs only on a
// change, not on every idle pass.
void TWebForm::SetKeyIndicators(bool capsLock, bool numLock, bool overwrite) {
  if (capsPanel_->isHidden() == capsLock) capsPanel_->setVisible(capsLock);
  if (numPanel_->isHidden() == numLock) numPanel_->setVisible(numLock);
  if (ovrPanel_->isHidden() == overwrite) ovrPanel_->setVisible(overwrite);
}

bool TWebForm::LockKeyState(bool& capsLock, bool& numLock) const {
  return QueryLockKeys(capsLock, numLock);
}

bool TWebForm::IsActiveForm() const {
  return isActiveWindow();
}

bool TWebForm::LeftButtonDown() const {
  return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool TWebForm::Terminating() const {
  return QCoreApplication::closingDown();
}

// With tabs shown or no pages, a folded strip is restored. Otherwise the strip folds to 1 pixel
// once the pointer is more than 64 pixels down, and unfolds when it comes back to 36 or less.
// Between those heights nothing changes, so the strip does not flicker at one edge.
void TWebForm::FitTabStrip(bool showTabs) {
  QTabBar* strip = pc_->tabBar();
  auto unfold = [&] {
    // Undoes the fixed height of 1; both limits must be reset.
    strip->setMinimumHeight(0);
    strip->setMaximumHeight(QWIDGETSIZE_MAX);
    tabStripFolded_ = false;
  };
  if (showTabs || pc_->count() == 0) {
    if (tabStripFolded_) unfold();
    return;
  }
  // The tab strip has one row. The pointer's height is measured from the top of
  // the window's client area.
  const int rows = 1;
  const int y = centralWidget()->mapFromGlobal(QCursor::pos()).y();
  if (!tabStripFolded_ && y > 48 + 16 * rows) {
    strip->setFixedHeight(1);
    tabStripFolded_ = true;
  } else if (tabStripFolded_ && y <= 20 + 16 * rows) {
    unfold();
  }
}

// A digit outside 0..9 is ignored. A negative position, no editor or a hidden editor hides the
// marker.
void TWebForm::PlaceMarker(int digit, long position) {
  if (digit < 0 || digit >= static_cast<int>(markers_.size())) return;
  TMarker* marker = markers_[digit];
  TTextControl* rich = TextControlOf(CurrentEditor);
  if (position < 0 || !rich || !rich->Area()->isVisible()) {
    if (!marker->isHidden()) marker->hide();
    return;
  }
  // A position past the end is clamped: 500 in a 120-character text lands at 120.
  QTextCursor cursor(rich->Document());
  cursor.setPosition(
      static_cast<int>(std::min<size_t>(static_cast<size_t>(position), rich->TextLength())));
  const QRect place = rich->CaretRect(cursor);
  const int fontHeight = rich->Area()->fontMetrics().height();
  QPoint at = rich->Area()->viewport()->mapTo(pc_, place.topLeft());
  // Shifts right 3 and down by one and a half lines less 16: with a font height of 16, that is 24
  // - 16 = 8 pixels below the caret's top.
  at += QPoint(3, fontHeight * 3 / 2 - 16);
  // Moves and shows only on a change, so a steady marker costs nothing per pass.
  if (marker->pos() != at) marker->move(at);
  if (marker->isHidden()) marker->show();
  marker->raise();
}

// Changes the width only when it differs, so a repeated call does nothing.
void TWebForm::ShowCaret(bool visible) {
  TTextControl* rich = TextControlOf(CurrentEditor);
  if (!rich) return;
  const int width = visible ? kCaretWidth : 0;
  if (rich->CaretWidth() != width) rich->SetCaretWidth(width);
}

void TWebForm::RedrawActiveTab() {
  // A tab's caption colour follows its document's modified state.
  pc_->tabBar()->update();
}

void TWebForm::SetQuickDeleteLabel(const std::string& text) {
  qLab_->setText(AnsiToQString(text));
}

void TWebForm::SetNoBorder(bool noBorder) {
  // An unchanged frame returns here, avoiding a needless hide and show.
  if (windowFlags().testFlag(Qt::FramelessWindowHint) == noBorder) return;
  // Changing the frame hides a shown window: it comes back at once.
  const bool shown = isVisible();
  setWindowFlag(Qt::FramelessWindowHint, noBorder);
  if (shown) show();
}

// The banner spans the page control's width and is centred 30 pixels above the middle: height 600
// and a hint of 24 give a top of 300 - 30 - 12 = 258.
void TWebForm::ShowNoDocument(bool show) {
  if (!show) {
    if (!banner_->isHidden()) banner_->hide();
    return;
  }
  const int height = banner_->sizeHint().height();
  const QRect place(0, pc_->height() / 2 - 30 - height / 2, pc_->width(), height);
  if (banner_->geometry() != place) banner_->setGeometry(place);
  if (banner_->isHidden()) banner_->show();
  banner_->raise();
}

// Acts only when the current editor is a widget, is hidden and is the page control's current page.
// A null or non-widget editor fails the dynamic_cast and returns.
void TWebForm::ShowEditor() {
  auto* rich = dynamic_cast<QWidget*>(CurrentEditor);
  if (!rich || !rich->isHidden() || pc_->currentWidget() != rich) return;
  rich->show();
  rich->setFocus(Qt::OtherFocusReason);
}

void TWebForm::Maximise() {
  showMaximized();
}

int TWebForm::ClientWidth() const {
  // A window just maximised may not have its new size yet: the screen tells it.
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // The frame's width is the outer minus the inner width. A 1920-pixel available screen with a
  // 16-pixel frame gives 1904.
  if (!isMaximized() || !s) return width();
  const int frame = frameGeometry().width() - geometry().width();
  return s->availableGeometry().width() - frame;
}

void TWebForm::SetSplashText(const std::string& text) {
  // Does nothing when no splash is set.
  if (splash_) splash_->VInfo->setText(AnsiToQString(text));
}

void TWebForm::CloseForm() {
  close();
}

void TWebForm::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, so the layout has its new size before FormResize runs.
  QMainWindow::resizeEvent(event);
  RunGuarded(FormResize);
}

}  // namespace quorrel
