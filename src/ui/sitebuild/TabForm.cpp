#include "ui/sitebuild/TabForm.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "shell/Commands.h"
#include "shell/DBoxUnit.h"
#include "shell/MainWindow.h"

namespace quorrel {

namespace {

constexpr int kHelpContext = 31510;

QColor Rgb(int rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool Fixed(int row, int column) {
  return row == 0 || column < KindColumn;
}

}  // namespace

TTabForm::TTabForm(TTableSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setWindowTitle(AnsiToQString(session.caption));
  Grid = new QTableWidget(this);
  Grid->setObjectName("Grid");
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setWordWrap(true);
  InfoLab = new QLabel(this);
  SaveBtn = new QPushButton(" Save ", this);
  HelpBtn = new QPushButton(" Help ", this);
  ExitBtn = new QPushButton("E&xit", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {SaveBtn, HelpBtn, ExitBtn}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addWidget(InfoLab, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Grid, 1);

  connect(SaveBtn, &QPushButton::clicked, this, &TTabForm::SaveClick);
  connect(new QShortcut(QKeySequence("Ctrl+S"), this), &QShortcut::activated, this,
          &TTabForm::SaveClick);
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(ExitBtn, &QPushButton::clicked, this, &TTabForm::reject);
  connect(Grid, &QTableWidget::cellChanged, this, &TTabForm::CellChanged);
  FillGrid();
}

void TTabForm::FillGrid() {
  filling_ = true;
  const TTableGrid& grid = session_.grid;
  const int columns = std::max(grid.Columns(), FirstDataColumn + 1);
  Grid->clear();
  Grid->setRowCount(static_cast<int>(grid.rows.size()));
  Grid->setColumnCount(columns);
  const QColor fixed = palette().color(QPalette::Button);
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const auto& cells = grid.rows[r];
    const bool header = r > 0 && !cells.empty() && cells.size() > 1 &&
                        !cells[KindColumn].text.empty() &&
                        (cells[KindColumn].text[0] & ~0x20) == 'H';
    for (int c = 0; c < columns; ++c) {
      const TGridCell empty;
      const TGridCell& cell = c < static_cast<int>(cells.size()) ? cells[c] : empty;
      auto* item = new QTableWidgetItem(AnsiToQString(cell.text));
      // Cells with a line end are edited in the cell editor, which this form does
      // not have yet: in place they would lose their lines.
      const bool lines = cell.text.find('\n') != std::string::npos;
      if (Fixed(r, c) || lines) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (Fixed(r, c)) {
        item->setBackground(fixed);
      } else {
        item->setBackground(Rgb(GridCellColour(header, cell.extra)));
      }
      if (header && c >= KindColumn) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setTextAlignment(Qt::AlignCenter);
      }
      item->setToolTip(AnsiToQString(cell.extra));
      Grid->setItem(r, c, item);
    }
  }
  Grid->resizeColumnsToContents();
  Grid->setColumnWidth(0, 24);
  Grid->setColumnWidth(KindColumn, std::max(12, Grid->columnWidth(KindColumn)));
  Grid->resizeRowsToContents();
  filling_ = false;
}

void TTabForm::GatherGrid() {
  TTableGrid& grid = session_.grid;
  for (int r = 1; r < Grid->rowCount(); ++r) {
    for (int c = KindColumn; c < Grid->columnCount(); ++c) {
      const QTableWidgetItem* item = Grid->item(r, c);
      const std::string text = item ? QStringToAnsi(item->text()) : std::string();
      if (c < static_cast<int>(grid.rows[r].size()) || !text.empty()) grid.Cell(r, c).text = text;
    }
  }
}

void TTabForm::CellChanged(int, int) {
  if (!filling_) modified_ = true;
}

bool TTabForm::WriteGrid(bool& stay) {
  const int row = Grid->currentRow();
  const int column = Grid->currentColumn();
  GatherGrid();
  if (!RunCommand("SaveBtn", [&] { stay = TableSaveClick(session_); })) return false;
  modified_ = false;
  if (stay) {
    FillGrid();
    if (row >= 0 && column >= 0) Grid->setCurrentCell(row, column);
  }
  return true;
}

void TTabForm::SaveClick() {
  bool stay = false;
  if (WriteGrid(stay) && !stay) QDialog::reject();
}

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
  SetTableForm([](TTableSession& session) {
    TTabForm form(session, dynamic_cast<QWidget*>(MainWindow()));
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
  });
}

}  // namespace quorrel
