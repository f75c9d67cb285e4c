/*
 * A maximised table editor shows a TTableSession's grid in a QTableWidget and writes each edit
 * straight into session_.grid. FillGrid rebuilds all items from the grid and ShowCell formats one;
 * CellChanged stores an in-place edit back. GridCommand runs a row or column operation on the
 * grid, refills the table and restores the current cell. Multi-line cells are edited in the memo
 * form and attributes in the extra form, while the filling_ flag marks the form's own writes so
 * CellChanged ignores them and modified_ tracks unsaved changes.
 */
#include "ui/sitebuild/TabForm.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "commands/FindState.h"
#include "commands/TableCsvCommands.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "shell/Commands.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/Saving.h"
#include "shell/ShellRoutines.h"
#include "sitebuild/TableGridOps.h"
#include "ui/sitebuild/ExForm.h"
#include "ui/sitebuild/MemoForm.h"

namespace quorrel {

namespace {

constexpr int kHelpContext = 31510;
constexpr int kPopupHelpContext = 31515;
// The timeout, in milliseconds, that TimedMessage sets before each message.
constexpr int kTimedMs = 1000;
// These are pixel widths for newly inserted columns. FillGrid applies them from widths_ after
// FitColumns, so they override the fitted widths once.
constexpr int kNewColumnWidth = 70;
constexpr int kBulkColumnWidth = 120;

// Splits a 0xRRGGBB integer into its channels. For example, 0x336699 gives red 0x33, green 0x66
// and blue 0x99.
QColor Rgb(int rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Row 0 and the columns left of KindColumn hold no data. They are never editable and are painted
// in the button colour.
bool Fixed(int row, int column) {
  return row == 0 || column < KindColumn;
}

// A cell's lines end in CR LF; the grid shows them as line breaks.
QString Shown(const std::string& text) {
  return AnsiToQString(ReplaceAll(text, "\r\n", "\n", true));
}

// Any CR LF is first folded to LF so that no line end gets doubled, then each line end is written
// as CR LF. For example, "a\r\nb\nc" becomes "a\r\nb\r\nc".
std::string Stored(const QString& shown) {
  return ReplaceAll(ReplaceAll(QStringToAnsi(shown), "\r\n", "\n", true), "\n", "\r\n", true);
}

// A row is a header when its kind cell starts with 'H' or 'h'; clearing bit 0x20 maps 'h' to 'H'.
// Row 0 and rows outside the grid never count as headers.
bool HeaderRow(const TTableGrid& grid, int row) {
  if (row < 1 || row >= static_cast<int>(grid.rows.size())) return false;
  const auto& cells = grid.rows[row];
  return cells.size() > KindColumn && !cells[KindColumn].text.empty() &&
         (cells[KindColumn].text[0] & ~0x20) == 'H';
}

void TimedMessage(const std::string& message) {
  MessageTimeout = kTimedMs;
  ShowMsg(message);
}

// The in-place editor: Enter adds a line end to the cell instead of only ending the
// edit, and a paste goes through the form's Paste.
class TCellDelegate : public QStyledItemDelegate {
 public:
  // The delegate is parented to the form, which owns it. enter_ receives the edited cell's row and
  // column once the editor has closed.
  TCellDelegate(TTabForm* form, std::function<void(int, int)> enter)
      : QStyledItemDelegate(form), form_(form), enter_(std::move(enter)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // The cell's coordinates are stored on the editor because eventFilter receives only the editor
    // object.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setProperty("row", index.row());
    editor->setProperty("column", index.column());
    return editor;
  }

 protected:
  // On Enter the text is committed first, then the editor is closed, then enter_ is called. This
  // order means AddLineEnd sees the committed text and its own setText is not overwritten by a
  // later commit. Returning true keeps the key from reaching the editor. Paste is taken over so
  // that pasted text goes through the form's PasteClick.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const int row = editor->property("row").toInt();
        const int column = editor->property("column").toInt();
        Q_EMIT const_cast<TCellDelegate*>(this)->commitData(editor);
        Q_EMIT const_cast<TCellDelegate*>(this)->closeEditor(editor, NoHint);
        enter_(row, column);
        return true;
      }
      if (key->matches(QKeySequence::Paste)) {
        form_->PasteClick();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  TTabForm* form_;
  std::function<void(int, int)> enter_;
};

// The in-place editor open in the grid, or null.
QLineEdit* ActiveEditor(QTableWidget* grid) {
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return editor && grid->isAncestorOf(editor) ? editor : nullptr;
}

}  // namespace

TTabForm::TTabForm(TTableSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setWindowTitle(AnsiToQString(session.caption));
  Grid = new QTableWidget(this);
  Grid->setObjectName("Grid");
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setWordWrap(true);
  Grid->setMouseTracking(true);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  Grid->setItemDelegate(
      new TCellDelegate(this, [this](int row, int column) { AddLineEnd(row, column); }));
  // The form filters the grid's own key presses, which reach the grid only while no cell editor is
  // open.
  Grid->installEventFilter(this);
  InfoLab = new QLabel(this);
  InfoLab->setObjectName("InfoLab");

  auto* buttons = new QHBoxLayout;
  // Buttons are not auto-default, so Enter in the grid never presses a button.
  auto button = [&](const char* caption) {
    auto* made = new QPushButton(caption, this);
    made->setAutoDefault(false);
    buttons->addWidget(made);
    return made;
  };
  InsAboveBtn = button(" Ins above ");
  InsBelowBtn = button(" Ins below ");
  DelRowBtn = button(" Del row ");
  TopBtn = button(" Move to top ");
  InsColBtn = button(" Ins col ");
  DelColBtn = button(" Del col ");
  SwapBtn = button(" Swap ");
  LoadCsvBtn = button(" Load CSV ");
  SortBtn = button(" Sort ");
  AllExtraBtn = button(" All extra ");
  SaveBtn = button(" Save ");
  HelpBtn = button(" Help ");
  ExitBtn = button("E&xit");
  buttons->addWidget(InfoLab, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Grid, 1);

  PopupMenu = new QMenu(this);
  // Each popup action carries the popup help context as a property.
  auto item = [&](const char* caption, void (TTabForm::*slot)()) {
    QAction* action = PopupMenu->addAction(caption, this, slot);
    action->setProperty("helpContext", kPopupHelpContext);
  };
  item("Copy", &TTabForm::CopyClick);
  item("Paste", &TTabForm::PasteClick);
  item("Select All", &TTabForm::SelectAllClick);
  item("Extra info", &TTabForm::ExtraInfoClick);
  item("Clear all", &TTabForm::ClearAllClick);
  item("Image info", &TTabForm::ImageInfoItemClick);
  item("Insert image", &TTabForm::InsertImageItemClick);

  connect(InsAboveBtn, &QPushButton::clicked, this, [this] {
    // GridCommand gives a row of at least 1, so nothing is ever inserted above row 0.
    GridCommand("InsAbove", [this](int& row, int&) { InsertGridRow(session_.grid, row); });
  });
  connect(InsBelowBtn, &QPushButton::clicked, this, [this] {
    // ++row inserts after the current row and also makes the new row current when GridCommand
    // restores the cell.
    GridCommand("InsBelow", [this](int& row, int&) { InsertGridRow(session_.grid, ++row); });
  });
  connect(DelRowBtn, &QPushButton::clicked, this, [this] {
    GridCommand("DelRow", [this](int& row, int&) { DeleteGridRow(session_.grid, row); });
  });
  connect(TopBtn, &QPushButton::clicked, this, [this] {
    GridCommand("MoveTop", [this](int& row, int&) {
      MoveGridRowToTop(session_.grid, row);
      // The moved row is now row 1, so row 1 becomes current.
      row = 1;
    });
  });
  connect(InsColBtn, &QPushButton::clicked, this, [this] {
    GridCommand("InsCol", [this](int&, int& column) {
      InsertGridColumn(session_.grid, column);
      // This queues a width of kNewColumnWidth for column + 1. FillGrid applies it once and then
      // clears widths_.
      widths_.push_back({column + 1, kNewColumnWidth});
    });
  });
  // A right-click on "Ins col" inserts columns to the right of every column, after a confirmation.
  InsColBtn->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(InsColBtn, &QWidget::customContextMenuRequested, this,
          [this] { InsertAllColumnsClick(); });
  connect(DelColBtn, &QPushButton::clicked, this, [this] {
    GridCommand("DelCol", [this](int&, int& column) { DeleteGridColumn(session_.grid, column); });
  });
  connect(SwapBtn, &QPushButton::clicked, this, [this] {
    // Swap is armed here. The next two clicks on data cells are handled by CellClicked.
    swapState_ = 1;
    InfoLab->setText("Click on the first box to be swapped");
  });
  connect(SortBtn, &QPushButton::clicked, this, [this] {
    GridCommand("Sort", [this](int&, int& column) { SortGridRows(session_.grid, column); });
  });
  connect(AllExtraBtn, &QPushButton::clicked, this, [this] {
    GridCommand("AllExtra", [this](int&, int& column) {
      const std::string report = AllExtraClick(session_.grid, column);
      if (!report.empty()) InfoLab->setText(AnsiToQString(report));
    });
  });
  connect(LoadCsvBtn, &QPushButton::clicked, this, &TTabForm::LoadCsvClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TTabForm::SaveClick);
  // A right-click on Save exports the grid as CSV instead of saving it.
  SaveBtn->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SaveBtn, &QWidget::customContextMenuRequested, this, &TTabForm::ExportCsvClick);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(ExitBtn, &QPushButton::clicked, this, &TTabForm::reject);
  auto key = [this](const char* sequence, void (TTabForm::*slot)()) {
    connect(new QShortcut(QKeySequence(sequence), this), &QShortcut::activated, this, slot);
  };
  key("Ctrl+S", &TTabForm::SaveClick);
  key("Ctrl+F", &TTabForm::FindClick);
  key("F3", &TTabForm::FindNextClick);
  key("Ctrl+V", &TTabForm::PasteClick);

  // Item edits, current-cell moves, clicks and hovers each reach their own handler. FillGrid's
  // writes are screened out by filling_.
  connect(Grid, &QTableWidget::cellChanged, this, &TTabForm::CellChanged);
  connect(Grid, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { CellSelected(row, column); });
  connect(Grid, &QTableWidget::cellClicked, this, &TTabForm::CellClicked);
  connect(Grid, &QTableWidget::cellEntered, this, &TTabForm::CellEntered);
  connect(Grid, &QWidget::customContextMenuRequested, this, &TTabForm::PopupAt);
  FillGrid();
}

// Creates the item if it is missing, then sets the text, flags, colour, font, alignment and
// tooltip from the grid cell. A column past the row's end shows as an empty cell. filling_ is
// saved and restored rather than cleared, so a call from FillGrid or CellChanged does not end the
// caller's filling state.
void TTabForm::ShowCell(int row, int column) {
  const TTableGrid& grid = session_.grid;
  const bool header = HeaderRow(grid, row);
  const TGridCell empty;
  const auto& cells = grid.rows[row];
  const TGridCell& cell = column < static_cast<int>(cells.size()) ? cells[column] : empty;
  QTableWidgetItem* item = Grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    Grid->setItem(row, column, item);
  }
  const bool wasFilling = filling_;
  filling_ = true;
  item->setText(Shown(cell.text));
  // A cell of several lines is edited in "Update contents".
  const bool lines = cell.text.find('\n') != std::string::npos;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A multi-line cell is left non-editable in place, so selecting it opens the memo through
  // CellSelected instead of a one-line editor.
  if (!Fixed(row, column) && !lines) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  if (Fixed(row, column)) {
    item->setBackground(palette().color(QPalette::Button));
  } else {
    item->setBackground(Rgb(GridCellColour(header, cell.extra)));
  }
  QFont font = Grid->font();
  // Header rows are drawn bold and centred from KindColumn rightwards; the fixed columns to the
  // left keep the plain font.
  font.setBold(header && column >= KindColumn);
  item->setFont(font);
  item->setTextAlignment(header && column >= KindColumn ? Qt::AlignCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
  item->setToolTip(AnsiToQString(cell.extra));
  filling_ = wasFilling;
}

void TTabForm::FillGrid() {
  filling_ = true;
  const TTableGrid& grid = session_.grid;
  // At least FirstDataColumn + 1 columns are shown, so a grid without data columns still has one.
  const int columns = std::max(grid.Columns(), FirstDataColumn + 1);
  Grid->clear();
  Grid->setRowCount(static_cast<int>(grid.rows.size()));
  Grid->setColumnCount(columns);
  for (int r = 0; r < Grid->rowCount(); ++r) {
    for (int c = 0; c < columns; ++c) ShowCell(r, c);
  }
  FitColumns();
  for (const auto& [column, width] : widths_) {
    if (column < columns) Grid->setColumnWidth(column, width);
  }
  widths_.clear();
  Grid->resizeRowsToContents();
  filling_ = false;
}

// Measures each data column's widest line, using the bold font for header rows, and adds 2 pixels
// for multi-line cells or 4 otherwise. Columns under 20 pixels take the widest column's width. The
// available width is then shared out from the left: each column gets at most what remains divided
// by the columns still to place, but never less than 20.
void TTabForm::FitColumns() {
  const TTableGrid& grid = session_.grid;
  QFont boldFont = Grid->font();
  boldFont.setBold(true);
  const QFontMetrics normal(Grid->font());
  const QFontMetrics bold(boldFont);
  Grid->setColumnWidth(0, 24);
  Grid->setColumnWidth(KindColumn, 12);
  std::vector<int> widths;
  for (int c = FirstDataColumn; c < Grid->columnCount(); ++c) {
    int width = 0;
    for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
      if (c >= static_cast<int>(grid.rows[r].size())) continue;
      const QFontMetrics& metrics = HeaderRow(grid, r) ? bold : normal;
      const QStringList lines = Shown(grid.rows[r][c].text).split('\n');
      int widest = 0;
      for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
      width = std::max(width, widest + (lines.size() > 1 ? 2 : 4));
    }
    widths.push_back(width);
  }
  if (widths.empty()) return;
  const int largest = *std::max_element(widths.begin(), widths.end());
  for (int& width : widths) {
    if (width < 20) width = largest;
  }
  // The form is maximised: the grid gets the screen's width less the fixed columns.
  const QScreen* shown = screen() ? screen() : QApplication::primaryScreen();
  // The available width is the larger of the viewport width and the screen width less a margin, or
  // 800 when there is no screen, less a further margin.
  int client = std::max(Grid->viewport()->width(),
                        shown ? shown->availableGeometry().width() - 40 : 800) - 36;
  for (size_t i = 0; i < widths.size(); ++i) {
    // For example, with 900 pixels available and widths 500, 100 and 500: the first column gets
    // min(500, 900/3 = 300) = 300. The second gets min(100, 600/2 = 300) = 100. The third gets
    // min(500, 500/1) = 500.
    const int left = static_cast<int>(widths.size() - i);
    widths[i] = std::max(20, std::min(widths[i], client / left));
    client -= widths[i];
    Grid->setColumnWidth(FirstDataColumn + static_cast<int>(i), widths[i]);
  }
}

// before keeps the previous text for ToggleRowSpan, which runs after the new text has been stored
// in the grid.
void TTabForm::CellChanged(int row, int column) {
  if (filling_ || Fixed(row, column)) return;
  TTableGrid& grid = session_.grid;
  const std::string before = grid.Cell(row, column).text;
  grid.Cell(row, column).text = Stored(Grid->item(row, column)->text());
  modified_ = true;
  RunCommand("Grid", [&] { ToggleRowSpan(grid, row, column, before); });
  // The kind colours the whole row; a span colours nothing but shows in the cell above.
  if (column == KindColumn) {
    // A change of kind can turn the row into a header or back, so the whole row is redrawn.
    for (int c = KindColumn; c < Grid->columnCount(); ++c) ShowCell(row, c);
  } else {
    ShowCell(row, column);
    // Row 1 has only the fixed row 0 above it, so the cell above is redrawn only from row 2 down.
    if (row > 1) ShowCell(row - 1, column);
  }
  Grid->resizeRowToContents(row);
}

// The memo is not opened while the table is being filled, during a swap, for non-data cells, or
// for cells of a single line.
void TTabForm::CellSelected(int row, int column) {
  if (filling_ || swapState_ != 0 || Fixed(row, column) || column < FirstDataColumn) return;
  if (session_.grid.Cell(row, column).text.find('\n') == std::string::npos) return;
  // After the selection is complete, and only if the cell is still the current one.
  QTimer::singleShot(0, this, [this, row, column] {
    if (isVisible() && Grid->currentRow() == row && Grid->currentColumn() == column &&
        !inMemo_) {
      EditInMemo(row, column);
    }
  });
}

// The extra-info callback edits the cell's attributes immediately. A text change, by contrast, is
// applied only after the memo closes with Save or Exit.
void TTabForm::EditInMemo(int row, int column) {
  inMemo_ = true;
  std::string text = session_.grid.Cell(row, column).text;
  const bool saved = EditMemo(
      text,
      [this, row, column] {
        std::string& extra = session_.grid.Cell(row, column).extra;
        if (EditExtra(extra, this)) {
          modified_ = true;
          ShowCell(row, column);
        }
      },
      this);
  inMemo_ = false;
  // Only a changed text is written, so saving an unchanged memo does not set modified_.
  if (saved && text != session_.grid.Cell(row, column).text) {
    Grid->item(row, column)->setText(Shown(text));  // CellChanged takes it
  }
}

// Appends CR LF through the item. CellChanged then stores the new text and redraws the cell, which
// is now multi-line and so loses in-place editing.
void TTabForm::AddLineEnd(int row, int column) {
  if (Fixed(row, column)) return;
  QTableWidgetItem* item = Grid->item(row, column);
  item->setText(Shown(Stored(item->text()) + "\r\n"));
}

// Swap takes two clicks on data cells. The first is remembered in swapRow_ and swapColumn_, and
// the second performs the swap and ends it. Clicks on fixed cells are ignored and keep the current
// swap state.
void TTabForm::CellClicked(int row, int column) {
  if (swapState_ == 0) return;
  if (Fixed(row, column) || column < FirstDataColumn) return;
  if (swapState_ == 1) {
    swapRow_ = row;
    swapColumn_ = column;
    swapState_ = 2;
    InfoLab->setText("And now the second");
    return;
  }
  swapState_ = 0;
  InfoLab->clear();
  GridCommand("Swap", [&](int& r, int& c) {
    SwapGridCells(session_.grid, swapRow_, swapColumn_, row, column);
    // After the swap, the second cell becomes the current cell.
    r = row;
    c = column;
  });
}

// With mouse tracking on, hovering shows a cell's attributes in InfoLab. During a swap this is
// skipped so InfoLab keeps the swap instructions.
void TTabForm::CellEntered(int row, int column) {
  if (swapState_ != 0 || row < 0 || column < 0) return;
  InfoLab->setText(AnsiToQString(session_.grid.Cell(row, column).extra));
}

// Starts from the current cell, with the row at least 1 so row 0 is never operated on; body may
// move the target cell through its references. When RunCommand reports failure, nothing is
// refreshed. Otherwise the table is redrawn and the clamped cell made current with filling_ set,
// so CellSelected does not open the memo. For example, after deleting row 4 of 5 rows, the current
// row becomes 3.
void TTabForm::GridCommand(const char* name,
                           const std::function<void(int& row, int& column)>& body) {
  int row = std::max(Grid->currentRow(), 1);
  int column = Grid->currentColumn();
  if (!RunCommand(name, [&] { body(row, column); })) return;
  modified_ = true;
  FillGrid();
  filling_ = true;
  Grid->setCurrentCell(std::min(row, Grid->rowCount() - 1),
                       std::clamp(column, 0, Grid->columnCount() - 1));
  filling_ = false;
}

void TTabForm::InsertAllColumnsClick() {
  if (!AskYesNo("Insert columns to the right of all columns?")) return;
  GridCommand("InsColAll", [this](int&, int&) {
    InsertColumnsRightOfAll(session_.grid);
    // Every second column from FirstDataColumn + 1 onward is given kBulkColumnWidth.
    for (int c = FirstDataColumn + 1; c < session_.grid.Columns(); c += 2) {
      widths_.push_back({c, kBulkColumnWidth});
    }
  });
}

// An open editor copies only its selected text; otherwise the whole text of the current cell is
// copied.
void TTabForm::CopyClick() {
  if (QLineEdit* editor = ActiveEditor(Grid)) {
    QApplication::clipboard()->setText(editor->selectedText());
  } else if (const QTableWidgetItem* item = Grid->currentItem()) {
    QApplication::clipboard()->setText(item->text());
  }
}

// Clipboard text goes through PastedGridText first. It is inserted at the editor's cursor, or
// appended to the current cell, which CellChanged then stores. Fixed cells take nothing.
void TTabForm::PasteClick() {
  const QString text =
      AnsiToQString(PastedGridText(QStringToAnsi(QApplication::clipboard()->text())));
  if (QLineEdit* editor = ActiveEditor(Grid)) {
    editor->insert(text);
    return;
  }
  QTableWidgetItem* item = Grid->currentItem();
  if (!item || Fixed(item->row(), item->column())) return;
  item->setText(item->text() + text);
}

void TTabForm::SelectAllClick() {
  if (QLineEdit* editor = ActiveEditor(Grid)) {
    editor->selectAll();
  } else if (QTableWidgetItem* item = Grid->currentItem()) {
    if (item->flags() & Qt::ItemIsEditable) Grid->editItem(item);  // the editor opens all selected
  }
}

// The attributes are edited in the grid directly. The cell is then redrawn so its colour and
// tooltip follow the new attributes.
void TTabForm::ExtraInfoClick() {
  const int row = Grid->currentRow();
  const int column = Grid->currentColumn();
  if (Fixed(row, column) || column < FirstDataColumn) return;
  std::string& extra = session_.grid.Cell(row, column).extra;
  if (!EditExtra(extra, this)) return;
  modified_ = true;
  ShowCell(row, column);
}

void TTabForm::ClearAllClick() {
  // 4 is only the value offered; AskNumber can replace it.
  int from = 4;
  if (!AskNumber("First column to clear from", from)) return;
  GridCommand("ClearAll", [this, from](int&, int&) { ClearGridFrom(session_.grid, from); });
}

void TTabForm::ImageInfoItemClick() {
  RunCommand("ImageInfo", [] { ImageInfoClick(); });
}

void TTabForm::InsertImageItemClick() {
  const int row = Grid->currentRow();
  const int column = Grid->currentColumn();
  if (Fixed(row, column) || column < FirstDataColumn) return;
  std::string name;
  if (!RunCommand("InsertImage", [&] { name = InsertImageClick(); }) || name.empty()) return;
  Grid->item(row, column)->setText(AnsiToQString(name));  // CellChanged takes it
}

// loaded says whether the file reached the grid, stay says whether the form stays open, and done
// is RunCommand's result. The current cell is captured before the load so it can be restored
// afterwards.
void TTabForm::LoadCsvClick() {
  const int row = Grid->currentRow();
  const int column = Grid->currentColumn();
  bool stay = false, loaded = false;
  const bool done = RunCommand("LoadCsv", [&] { quorrel::LoadCsvClick(session_, loaded, stay); });
  if (!loaded) return;
  if (!done) {
    // The grid holds the file but the page refused it: shown, still to be saved.
    FillGrid();
    modified_ = true;
    return;
  }
  // A completed load counts as saved. Closing goes through QDialog::reject, which skips this
  // form's save question.
  modified_ = false;
  if (!stay) {
    QDialog::reject();
    return;
  }
  FillGrid();
  filling_ = true;
  if (row >= 0 && column >= 0) Grid->setCurrentCell(row, column);
  filling_ = false;
}

void TTabForm::ExportCsvClick() {
  // Moving the focus to the grid closes an open editor, so its text reaches the grid before the
  // export.
  if (ActiveEditor(Grid)) Grid->setFocus();
  if (!RunCommand("ExportCsv", [this] { ExportGridCsv(session_, modified_); })) return;
  modified_ = false;
  // The form is closed through QDialog::reject, so no save question is asked.
  QDialog::reject();
  // The exported file is the current document now; cancelling its Save-as keeps it.
  RunCommand("SaveAs", [] { SaveAsClick("SaveAs"); });
}

// A new search starts at row 2 in the first data column. A cancelled dialog or an empty search
// text leaves findText_ as it was.
void TTabForm::FindClick() {
  TFindDialog* dialog = FindDialog();
  if (!dialog) return;
  TFindRequest request;
  request.caption = "Find";
  request.helpContext = kHelpContext;
  if (!dialog->Execute(request) || FindAnswers.findText.empty()) return;
  findText_ = FindAnswers.findText;
  FindFrom(2, FirstDataColumn);
}

void TTabForm::FindNextClick() {
  if (findText_.empty()) {
    FindClick();
    return;
  }
  // The next search starts one column right of the current cell, with the row at least 1. With no
  // text searched for yet, it asks for one first.
  FindFrom(std::max(Grid->currentRow(), 1), Grid->currentColumn() + 1);
}

// FindInGrid moves place to the match. When there is none, a short message is shown and the cursor
// returns to row 2 if the grid has that row.
void TTabForm::FindFrom(int row, int column) {
  TGridPlace place{row, column};
  if (FindInGrid(session_.grid, findText_, place)) {
    Grid->setCurrentCell(place.row, place.column);
    return;
  }
  RunCommand("Find", [] { TimedMessage("Not found"); });
  if (Grid->rowCount() > 2) Grid->setCurrentCell(2, FirstDataColumn);
}

// The menu opens only when both the clicked column and the current column lie right of KindColumn;
// otherwise the user is told to select a cell first.
void TTabForm::PopupAt(const QPoint& point) {
  const int clicked = Grid->columnAt(point.x());
  if (clicked <= KindColumn || Grid->currentColumn() <= KindColumn) {
    RunCommand("Grid", [] { TimedMessage("Left-click to select cell first."); });
    return;
  }
  PopupMenu->popup(Grid->viewport()->mapToGlobal(point));
}

bool TTabForm::eventFilter(QObject* watched, QEvent* event) {
  // Keys reach the grid itself only while no cell is edited in place.
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on a selected cell appends a line end, as Enter does inside the editor. The key is
    // consumed so the table does not act on it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      AddLineEnd(Grid->currentRow(), Grid->currentColumn());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Returns false when the save command fails, leaving modified_ set. stay comes from
// TableSaveClick; when it is set, the grid is refilled from the session and the cursor is put
// back.
bool TTabForm::WriteGrid(bool& stay) {
  // An edit in progress is taken first.
  if (ActiveEditor(Grid)) Grid->setFocus();
  const int row = Grid->currentRow();
  const int column = Grid->currentColumn();
  if (!RunCommand("SaveBtn", [&] { stay = TableSaveClick(session_); })) return false;
  modified_ = false;
  if (stay) {
    FillGrid();
    filling_ = true;
    if (row >= 0 && column >= 0) Grid->setCurrentCell(row, column);
    filling_ = false;
  }
  return true;
}

void TTabForm::SaveClick() {
  bool stay = false;
  if (WriteGrid(stay) && !stay) QDialog::reject();
}

// Esc, Exit and the close button all arrive here. With unsaved changes, Cancel keeps the form
// open, Yes saves and stays open if the save fails, and No closes without saving.
void TTabForm::reject() {
  if (modified_) {
    const int answer = AskYesNoCancel("Save modified grid?");
    if (answer == mrCancel) return;
    bool stay = false;
    if (answer == mrYes && !WriteGrid(stay)) return;
  }
  QDialog::reject();
}

void InstallTabForm() {
  // The form is built for each call and destroyed when exec returns. Every edit has already gone
  // into session.grid.
  SetTableForm([](TTableSession& session) {
    TTabForm form(session, dynamic_cast<QWidget*>(MainWindow()));
    // A window of its own, which window managers maximise as they would not a dialog.
    form.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
  });
}

}  // namespace quorrel
