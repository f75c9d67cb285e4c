/*
 * Shows the server's files as a folder tree beside a list of rows, both rebuilt from the core's
 * ServerList, and turns the pop-up menu, keys, legend clicks and mouse moves into core commands.
 * Core changes ServerList and calls ListingChanged for a full rebuild, or RowsChanged for icons
 * and selection only. Before a command, the form copies the list's selection into ServerList.rows
 * with SelectionToRows, since the commands read the rows. Commands go through RunCommand or
 * RunGuarded, and several fetch the listing again when they report a change. One instance, kept in
 * form, is registered as the server view and the server window view and feeds the error and
 * activation hooks.
 */
#include "ui/publish/ServForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "publish/Connection.h"
#include "publish/FtpErrors.h"
#include "publish/Optimise.h"
#include "publish/ServerDates.h"
#include "publish/ServerDelete.h"
#include "publish/ServerFileCommands.h"
#include "publish/ServerLists.h"
#include "publish/ServerPopup.h"
#include "publish/ServerRename.h"
#include "publish/ServerRowInfo.h"
#include "publish/ServerRowLook.h"
#include "publish/ServerWindow.h"
#include "publish/UpDown.h"
#include "publish/UploadFrom.h"
#include "shell/Commands.h"
#include "shell/Hooks.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"
#include "ui/platform/Colours.h"
#include "ui/publish/TransferGauge.h"

namespace quorrel {

namespace {

// The form made by CreateServForm. The destructor clears it, and the hooks test it for null before
// use.
TServForm* form = nullptr;

// Legend captions and colours of the six comparison icons: white, green, yellow,
// red, black, and grey for "date ignored".
struct TLegend {
  const char* caption;
  QColor colour;
};
// A row's icon number indexes this table, both in RowIcon and in the legend panels, and the same
// index picks the command from SelectIconCommands.
const std::array<TLegend, 6> kLegends = {{
    {"Not on server", QColor(255, 255, 255)},
    {"Same date", QColor(0, 176, 0)},
    {"Local newer", QColor(255, 230, 0)},
    {"Server newer", QColor(224, 0, 0)},
    {"Not on local", QColor(0, 0, 0)},
    {"Ignore date", QColor(150, 150, 150)},
}};

// Draws a 16-pixel icon in the given fill. With folder set it is a folder body with a small tab on
// top; otherwise it is an 11-pixel square. The rest stays transparent.
QPixmap Square(const QColor& fill, bool folder) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(fill);
  if (folder) {
    painter.drawRect(1, 4, 14, 10);
    painter.drawRect(1, 2, 6, 2);
  } else {
    painter.drawRect(2, 2, 11, 11);
  }
  return pixmap;
}

// The names below "[Root]" of a tree item.
std::vector<std::string> NodePath(QTreeWidgetItem* item) {
  // The top item is left out. For [Root] > a > b the result is {a, b}; for the top item itself it
  // is empty.
  std::vector<std::string> names;
  for (; item && item->parent(); item = item->parent())
    names.insert(names.begin(), QStringToAnsi(item->text(0)));
  return names;
}

// Adds the node's children under parent, depth first. Each child's state is kept in Qt::UserRole
// beside the icon chosen for it.
void AddNodes(QTreeWidgetItem* parent, const TServerNode& node) {
  for (const TServerNode& child : node.children) {
    auto* item = new QTreeWidgetItem(parent, {AnsiToQString(child.name)});
    item->setIcon(0, TServForm::NodeIcon(child.state));
    item->setData(0, Qt::UserRole, child.state);
    AddNodes(item, child);
  }
}

}  // namespace

// Builds the top panel, the hidden stop button and file info, the tree and list in a splitter, and
// the pop-up menu. The tree and list stay empty until FillTree and FillRows run.
TServForm::TServForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ServForm");
  setWindowTitle("Files");
  setProperty("helpContext", ServerFilesHelp);
  resize(900, 600);

  TopPnl = new QWidget(this);
  TopPnl->setObjectName("TopPnl");
  auto* top = new QHBoxLayout(TopPnl);
  top->setContentsMargins(4, 2, 4, 2);
  DispLab = new QLabel(TopPnl);
  DispLab->setObjectName("DispLab");
  DispLab->setMinimumWidth(140);
  top->addWidget(DispLab);
  Flat = new QCheckBox("Flat", TopPnl);
  Flat->setObjectName("Flat");
  top->addWidget(Flat);
  // One panel per legend, all on the LegendColour background. The event filter makes a press on a
  // panel select that icon's rows, and entering a panel calls PanelMouseMove. kLegends is indexed
  // by the same i, so Legends must not hold more than its six entries.
  for (size_t i = 0; i < Legends.size(); ++i) {
    auto* panel = new QFrame(TopPnl);
    panel->setObjectName(QString("Legend%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ColourFromBgr(LegendColour));
    panel->setPalette(palette);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(3, 1, 3, 1);
    auto* picture = new QLabel(panel);
    picture->setPixmap(Square(kLegends[i].colour, false));
    auto* caption = new QLabel(kLegends[i].caption, panel);
    caption->setObjectName(QString("LegendLab%1").arg(i));
    row->addWidget(picture);
    row->addWidget(caption);
    top->addWidget(panel);
    panel->installEventFilter(this);
    Legends[i] = panel;
  }
  top->addStretch();
  // The gauge widget holds the gauge, the filler and the Now button; these fields only point at
  // them.
  gauge_ = new TTransferGaugeWidget(TopPnl);
  Gauge = gauge_->Gauge;
  Filler = gauge_->Filler;
  NowBtn = gauge_->NowBtn;
  top->addWidget(gauge_);

  // Runs over the whole site hide the top panel; their stop stays within reach.
  StopBtn = new QPushButton("Stop after this one", this);
  StopBtn->setObjectName("StopBtn");
  StopBtn->setAutoDefault(false);
  StopBtn->hide();

  FileInfo = new QLabel(this);
  FileInfo->setObjectName("FileInfo");
  FileInfo->hide();

  Tree = new QTreeWidget(this);
  Tree->setObjectName("Tree");
  Tree->setHeaderHidden(true);
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  ListView = new QTreeWidget(this);
  ListView->setObjectName("ListView");
  ListView->setHeaderLabels({"Name"});
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(Tree);
  splitter->addWidget(ListView);
  splitter->setStretchFactor(1, 3);

  // The preview stands beside the list's first column, and may reach beyond the list.
  PopImage = new QLabel(this);
  PopImage->setObjectName("PopImage");
  PopImage->hide();

  Popup = new QMenu(this);
  Popup->setObjectName("Popup");
  Popup->setProperty("helpContext", ServerPopupHelp);
  // Each of the four transfer items runs UpDown with its own command name.
  Upload = AddTransferItem("Upload", ServerUploadCommand);
  Download = AddTransferItem("Download", ServerDownloadCommand);
  DownloadTo = AddTransferItem("Download to", DownloadToCommand);
  Unarchive = AddTransferItem("Unarchive", UnarchiveCommand);
  UpFrom = Popup->addAction("Upload from");
  UpFrom->setObjectName(UpFromCommand);
  // The selection is written to the rows first, since the command reads them. The listing is
  // fetched again only when something was sent.
  connect(UpFrom, &QAction::triggered, this, [this] {
    SelectionToRows();
    bool sent = false;
    RunCommand(UpFromCommand, [&sent] { sent = UpFromClick(); });
    if (sent) RefreshClick(true);
  });
  Popup->addSeparator();
  Delete = Popup->addAction("Delete");
  Delete->setObjectName(ServerDeleteCommand);
  connect(Delete, &QAction::triggered, this, [this] { DeleteClick(); });
  Restore = Popup->addAction("Restore");
  Restore->setObjectName(RestoreCommand);
  connect(Restore, &QAction::triggered, this, [this] { RestoreClick(); });
  RenameItem = Popup->addAction("Rename");
  RenameItem->setObjectName(RenameCommand);
  connect(RenameItem, &QAction::triggered, this, [this] { RenameClick(); });
  SelectMenu = Popup->addMenu("Select");
  SelectMenu->setObjectName("Select");
  // One Select item per legend in legend order, then Select All.
  for (size_t i = 0; i < kLegends.size(); ++i) {
    QAction* item = SelectMenu->addAction(kLegends[i].caption);
    const char* name = SelectIconCommands[i];
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, [this, name] { SelClick(name); });
  }
  QAction* all = SelectMenu->addAction("Select All");
  all->setObjectName(SelectAllCommand);
  connect(all, &QAction::triggered, this, [this] { SelClick(SelectAllCommand); });
  // Each entry gives a caption, a command and the member that keeps the action. The last entry has
  // no member, so its tuple type is spelled out for the nullptr, and its action is reached only
  // through the menu.
  for (const auto& [caption, command, field] :
       {std::tuple{"Compare with server", CompareCommand, &CompareItem},
        std::tuple{"Edit / Run", EditRunCommand, &EditRunItem},
        std::tuple{"Play in browser", PlayBrowserCommand, &PlayBrowserItem},
        std::tuple<const char*, const char*, QAction**>{"Run on server", RunServerCommand,
                                                        nullptr}}) {
    QAction* item = Popup->addAction(caption);
    item->setObjectName(command);
    connect(item, &QAction::triggered, this, [this, command] { RowCommand(command); });
    if (field) *field = item;
  }
  Explore = Popup->addAction("Explore folder");
  Explore->setObjectName(ExploreCommand);
  // The folder is read when the item is triggered, before the command runs.
  connect(Explore, &QAction::triggered, this, [this] {
    const auto node = TreeNode();
    RunCommand(ExploreCommand, [node] { ExploreClick(node); });
  });
  NewDir = Popup->addAction("New folder");
  NewDir->setObjectName(NewDirCommand);
  connect(NewDir, &QAction::triggered, this, [this] { NewDirClick(); });
  DelSet = Popup->addAction("Delete set");
  DelSet->setObjectName(DelSetCommand);
  connect(DelSet, &QAction::triggered, this, [this] { DelSetClick(); });
  ClipName = Popup->addAction("Clip name");
  ClipName->setObjectName(ClipNameCommand);
  connect(ClipName, &QAction::triggered, this, [this] { ClipNameClick(); });
  Optimise = Popup->addAction("Optimise");
  Optimise->setObjectName(OptimiseCommand);
  // RowsChanged afterwards shows the icons and selection that the command left in ServerList.rows.
  // It rebuilds everything only if the row count changed.
  connect(Optimise, &QAction::triggered, this, [this] {
    SelectionToRows();
    RunCommand(OptimiseCommand, [] { OptimiseClick(); });
    RowsChanged();
  });
  Filter = Popup->addAction("Filter");
  Filter->setObjectName(FilterCommand);
  // FilterClick reports whether the filter changed; only then is the listing fetched again.
  connect(Filter, &QAction::triggered, this, [this] {
    bool changed = false;
    RunCommand(FilterCommand, [&changed] { changed = FilterClick(); });
    if (changed) RefreshClick(true);
  });
  ListFiles = Popup->addAction("List files");
  ListFiles->setObjectName(ListFilesCommand);
  connect(ListFiles, &QAction::triggered, this, [this] {
    SelectionToRows();
    RunCommand(ListFilesCommand, [] { ListFilesClick(); });
  });
  TestOpt = Popup->addAction("Test optimisation");
  TestOpt->setObjectName(TestOptCommand);
  connect(TestOpt, &QAction::triggered, this, [this] { TestOptClick(); });
  Popup->addSeparator();
  Wider = Popup->addAction("Wider columns");
  Wider->setObjectName("Wider");
  Wider->setCheckable(true);
  connect(Wider, &QAction::triggered, this, [this] { WiderClick(); });
  BlackBg = Popup->addAction("Black background");
  BlackBg->setObjectName("BlackBg");
  BlackBg->setCheckable(true);
  connect(BlackBg, &QAction::triggered, this, [this] { BlackClick(); });
  NoImages = Popup->addAction("No images");
  NoImages->setObjectName("NoImages");
  NoImages->setCheckable(true);
  connect(NoImages, &QAction::triggered, this, [this] { NoImagesClick(); });
  ExitItem = Popup->addAction("Exit");
  ExitItem->setObjectName(ServerExitCommand);
  connect(ExitItem, &QAction::triggered, this,
          [] { RunCommand(ServerExitCommand, [] { ServerExitClick(); }); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TopPnl);
  layout->addWidget(StopBtn, 0, Qt::AlignRight);
  layout->addWidget(FileInfo);
  layout->addWidget(splitter, 1);

  connect(Flat, &QCheckBox::clicked, this, [this] { FlatClick(); });
  // Esc also clicks this button during On-line validate while it is visible (see keyPressEvent).
  connect(StopBtn, &QPushButton::clicked, this, [] { RunGuarded(StopAfterThisClick); });
  // Keeps the selected flags in ServerList.rows in step with every selection change in the list.
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionToRows(); });
  // Only a change that adds rows to the selection asks for file details; a change that only
  // removes rows does not.
  connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            if (!selected.isEmpty()) ListViewSel();
          });
  // A double click on a row is Edit / Run.
  connect(ListView, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem*, int) { RowCommand(EditRunCommand); });
  // The filters catch presses, moves, Enter and tooltips. Mouse tracking makes moves arrive with
  // no button held.
  Tree->viewport()->installEventFilter(this);
  ListView->viewport()->installEventFilter(this);
  TopPnl->installEventFilter(this);
  for (QWidget* watched : {Tree->viewport(), ListView->viewport(), TopPnl})
    watched->setMouseTracking(true);
  // The names may be cut to the first column, so it keeps the width it is given.
  ListView->header()->setStretchLastSection(false);
  InstallDrawing();
  ConnectNameEdits(Tree);
  ConnectNameEdits(ListView);
  // A click on a folder lists it, unless a listing is under way (see TreeNodeClicked).
  connect(Tree, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { TreeNodeClicked(item); });
  connect(Tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowPopup(at, Tree); });
  connect(ListView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowPopup(at, ListView); });
}

// Each registration is cleared only while it still names this form, so one set later for another
// view is kept.
TServForm::~TServForm() {
  if (ServerView() == this) SetServerView(nullptr);
  if (ServerWindowView() == this) SetServerWindowView(nullptr);
  if (form == this) form = nullptr;
}

// Out-of-range numbers, such as -1 or 6, give an empty icon.
QIcon TServForm::RowIcon(int icon) {
  if (icon < 0 || icon >= static_cast<int>(kLegends.size())) return QIcon();
  return QIcon(Square(kLegends[icon].colour, false));
}

// A folder on both sides is amber, a server-only folder takes the black of Not on local, and a
// local-only folder the white of Not on server. Any other state gets no icon.
QIcon TServForm::NodeIcon(int state) {
  switch (state) {
    case FolderOnBoth:
      return QIcon(Square(QColor(240, 200, 80), true));
    case FolderServerOnly:
      return QIcon(Square(kLegends[4].colour, true));
    case FolderLocalOnly:
      return QIcon(Square(kLegends[0].colour, true));
    default:
      return QIcon();
  }
}

// Rebuilds the tree and rows from ServerList and applies its display settings. A column width of
// zero or less leaves the current width, and an empty caption leaves the current title.
void TServForm::ListingChanged() {
  const TServerListing& list = ServerList;
  // The rows it described are gone.
  FileInfo->hide();
  FillTree();
  FillRows();
  ListView->setVisible(list.listVisible);
  Tree->setVisible(list.treeVisible);
  TopPnl->setVisible(list.topVisible);
  DispLab->setText(AnsiToQString(list.counterText));
  if (list.columnWidth > 0) ListView->setColumnWidth(0, list.columnWidth);
  Wider->setChecked(list.wider);
  if (!list.caption.empty()) setWindowTitle(AnsiToQString(list.caption));
  StopBtn->setVisible(list.stopButton);
}

// Updates in place while the row count still matches the list, and otherwise falls back to
// ListingChanged. Signals are blocked so that setSelected does not run SelectionToRows, which
// would copy the half-updated list back over rows not yet applied.
void TServForm::RowsChanged() {
  const std::vector<TServerRow>& rows = ServerList.rows;
  if (ListView->topLevelItemCount() != static_cast<int>(rows.size())) {
    ListingChanged();
    return;
  }
  {
    const QSignalBlocker quiet(ListView);
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = ListView->topLevelItem(i);
      const TServerRow& row = rows[static_cast<size_t>(i)];
      // An icon is reset only when its stored number differs, so unchanged rows are left alone.
      if (item->data(0, Qt::UserRole).toInt() != row.icon) {
        item->setIcon(0, RowIcon(row.icon));
        item->setData(0, Qt::UserRole, row.icon);
      }
      item->setSelected(row.selected);
    }
  }
  ListView->viewport()->update();
  if (!ServerList.caption.empty()) setWindowTitle(AnsiToQString(ServerList.caption));
  StopBtn->setVisible(ServerList.stopButton);
}

// Rows and items are matched by index, so nothing is written while the counts differ, as during a
// rebuild.
void TServForm::SelectionToRows() {
  std::vector<TServerRow>& rows = ServerList.rows;
  if (ListView->topLevelItemCount() != static_cast<int>(rows.size())) return;
  for (int i = 0; i < ListView->topLevelItemCount(); ++i)
    rows[static_cast<size_t>(i)].selected = ListView->topLevelItem(i)->isSelected();
}

void TServForm::FillTree() {
  Tree->clear();
  auto* root = new QTreeWidgetItem(Tree, {AnsiToQString(ServerList.tree.name)});
  AddNodes(root, ServerList.tree);
  // The chosen folder is shown open and selected.
  QTreeWidgetItem* chosen = root;
  // Each name in chosenNode is matched against the children's text, and the first match is taken.
  // A name not found stops the walk: for {a, x} with no x under a, a ends up open and current.
  for (const std::string& name : ServerList.chosenNode) {
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < chosen->childCount() && !next; ++i)
      if (QStringToAnsi(chosen->child(i)->text(0)) == name) next = chosen->child(i);
    if (!next) break;
    chosen->setExpanded(true);
    chosen = next;
  }
  chosen->setExpanded(true);
  Tree->setCurrentItem(chosen);
}

// Items are made detached and added in one call. Their selection is set only afterwards, because
// an item not yet in a view cannot be selected. Signals stay blocked throughout, so the selection
// handlers do not write the half-built list back.
void TServForm::FillRows() {
  const QSignalBlocker quiet(ListView);
  ListView->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(ServerList.rows.size()));
  for (const TServerRow& row : ServerList.rows) {
    auto* item = new QTreeWidgetItem({AnsiToQString(row.name)});
    item->setIcon(0, RowIcon(row.icon));
    item->setData(0, Qt::UserRole, row.icon);
    item->setData(0, HeaderRole, row.header);
    item->setData(0, MismatchRole, row.condenseMismatch);
    items.push_back(item);
  }
  ListView->addTopLevelItems(items);
  for (size_t i = 0; i < ServerList.rows.size(); ++i)
    if (ServerList.rows[i].selected) items[static_cast<int>(i)]->setSelected(true);
}

// repaint draws at once rather than waiting for the event loop, so the counter can change during
// work that does not return to the loop.
void TServForm::ShowCounter(const std::string& text) {
  DispLab->setText(AnsiToQString(text));
  DispLab->repaint();
}

// True when the form is shown and is either the active modal dialog or the active window.
bool TServForm::IsActive() const {
  return isVisible() && (QApplication::activeModalWidget() == this || isActiveWindow());
}

bool TServForm::FlatTicked() const {
  return Flat->isChecked();
}

void TServForm::TickFlat(bool ticked) {
  Flat->setChecked(ticked);
}

void TServForm::ShowWithoutWaiting() {
  show();
  raise();
}

bool TServForm::Active() const {
  return IsActive();
}

void TServForm::ShowGauge(bool visible) {
  gauge_->ShowGauge(visible);
}

int TServForm::GaugeWidth() const {
  return gauge_->GaugeWidth();
}

void TServForm::SetFillerWidth(int width) {
  gauge_->SetFillerWidth(width);
}

int TServForm::SelectedRows() const {
  return static_cast<int>(ListView->selectedItems().size());
}

// A user's refresh is ignored while a listing runs; calls with fromCode set always go ahead.
// Selected rows are remembered by index and selected again after the listing, so the same
// positions end up selected even if other names now stand there. An index past the new end gives
// null and is skipped.
void TServForm::RefreshClick(bool fromCode) {
  if (!fromCode && ListingRunning()) return;
  std::vector<int> selected;
  for (QTreeWidgetItem* item : ListView->selectedItems())
    selected.push_back(ListView->indexOfTopLevelItem(item));
  ListView->hide();
  Tree->clear();
  ServerList.stopButton = false;
  StopBtn->hide();
  RunGuarded([] {
    EnsureConnected();
    ListServerWindow();
  });
  for (int index : selected) {
    if (QTreeWidgetItem* item = ListView->topLevelItem(index)) item->setSelected(true);
  }
}

void TServForm::FlatClick() {
  // A run under way keeps the list it works through.
  if (ListingRunning()) {
    const QSignalBlocker quiet(Flat);
    Flat->setChecked(FlatListing);
    return;
  }
  // When no run is under way, the file count restarts, the box's state becomes FlatListing, and
  // the list is fetched as a user refresh, which the check above has already let through.
  ServerList.fileCount = 0;
  FlatListing = Flat->isChecked();
  if (TMainWindow* w = MainWindow()) w->SetBusyCursor(false);
  ListView->clearSelection();
  RefreshClick(false);
}

// The first column is 240 pixels when Wider is ticked, else 120.
void TServForm::WiderClick() {
  ListView->setColumnWidth(0, Wider->isChecked() ? 240 : 120);
}

void TServForm::ShowModal() {
  exec();
}

void TServForm::Close() {
  reject();
}

// The order matters: WiderClick sets the width before rememberedWidth records it, and the timer is
// started only if ServerFormShow finished. The window follows a minimised parent.
void TServForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PopImage->hide();
  StopBtn->hide();
  WiderClick();
  ServerList.rememberedWidth = ListView->columnWidth(0);
  if (!RunGuarded(ServerFormShow)) return;
  if (parentWidget() && parentWidget()->isMinimized()) showMinimized();
  // The first listing runs once the window is on the screen.
  QTimer::singleShot(0, this, [] { RunGuarded(ServerFormTimer); });
}

// Keys handled here return. All other keys, including Esc outside the cases below, go to QDialog,
// where Esc rejects the dialog.
void TServForm::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_F1:
      ShowHelpContext(ServerFilesHelp);
      return;
    case Qt::Key_Delete:
      // While a name edit is open, Delete is left to the edit.
      if (!Editing()) DeleteClick();
      return;
    case Qt::Key_F2:
      RenameClick();
      return;
    case Qt::Key_Escape:
      // An edit's own Esc cancels it; during On-line validate all Esc stops the
      // run after its file when it can, else closes the window.
      if (Editing() || editJustClosed_) return;
      if (BulkRunMode == 'V' && StopBtn->isVisible()) {
        StopBtn->click();
        return;
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!ctrl) break;
      // Ctrl+Up uploads the selection, Ctrl+Down downloads it.
      UpDown(event->key() == Qt::Key_Up ? ServerUploadCommand : ServerDownloadCommand);
      return;
    case Qt::Key_A:
      if (!ctrl) break;
      SelClick(SelectAllCommand);
      return;
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}

// Lists the clicked folder by its path below [Root]; the path is copied into the guarded call.
void TServForm::TreeNodeClicked(QTreeWidgetItem* item) {
  if (!item || ListingRunning()) return;
  const std::vector<std::string> path = NodePath(item);
  RunGuarded([path] { ShowDir(path); });
}

// Watches the legend panels, the tree and list viewports and the top panel. Only the list's
// tooltip is consumed; every other event goes on to QDialog.
bool TServForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      // A legend selects the rows of its icon; a press on its label or picture
      // reaches it too.
      for (size_t i = 0; i < Legends.size(); ++i) {
        if (watched == Legends[i]) SelClick(SelectIconCommands[i]);
      }
      if (watched == Tree->viewport()) {
        // Any button chooses the node under it, so the menu works on that one.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QTreeWidgetItem* item = Tree->itemAt(at)) Tree->setCurrentItem(item);
        TreeClick();
      }
      if (watched == ListView->viewport()) ListViewClick();
      break;
    }
    case QEvent::Enter:
      for (QFrame* panel : Legends)
        if (watched == panel) PanelMouseMove(panel);
      break;
    case QEvent::MouseMove:
      if (watched == Tree->viewport()) {
        PopImage->hide();
      } else if (watched == ListView->viewport() || watched == TopPnl) {
        OtherMouseMove(static_cast<QWidget*>(watched),
                       static_cast<QMouseEvent*>(event)->position().toPoint());
      }
      break;
    case QEvent::ToolTip:
      if (watched == ListView->viewport()) {
        // Returning true keeps Qt from also showing a default tooltip.
        ShowHint(static_cast<QHelpEvent*>(event));
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TServForm::ShowPopup(const QPoint& position, QWidget* over) {
  // The menu works on the tree's folder when opened over the tree, or when the tree
  // was clicked last (a press on the list has made the rows the target); else on
  // the rows.
  if (over == Tree) TreeClick();
  OnPopup(ServerList.treeChosen);
  Popup->popup(over->mapToGlobal(position));
}

// Enables each item from ServerPopupState, which is worked out from the target, whether the tree
// has a current folder, the rows, and whether another browser path is set. Items not in the table
// keep their enabled state.
void TServForm::OnPopup(bool onTree) {
  FileInfo->hide();
  SelectionToRows();
  const TServerPopupState state = ServerPopupState(onTree, Tree->currentItem() != nullptr,
                                                   ServerList.rows, !OtherBrowserPath.empty());
  const std::pair<QAction*, bool> items[] = {
      {Upload, state.upload},
      {Download, state.download},
      {DownloadTo, state.downloadTo},
      {Restore, state.restore},
      {RenameItem, state.rename},
      {Delete, state.remove},
      {Unarchive, state.unarchive},
      {CompareItem, state.compare},
      {EditRunItem, state.editRun},
      {ClipName, state.clipName},
      {PlayBrowserItem, state.playBrowser},
  };
  for (const auto& [item, enabled] : items) item->setEnabled(enabled);
}

// Exactly one row must be selected, so front() is that row. Its details fill FileInfo, which is
// hidden when the details are empty.
void TServForm::ListViewSel() {
  // The server is asked nothing while a listing or a transfer uses the connection.
  if (ListingRunning() || TransferUnderWay() || SelectedRows() != 1) return;
  ListViewClick();
  ListView->setFocus();
  const int row = ListView->indexOfTopLevelItem(ListView->selectedItems().front());
  std::string info;
  RunGuarded([&info, row] { info = RowFileInfo(static_cast<size_t>(row)); });
  FileInfo->setText(AnsiToQString(info));
  FileInfo->setVisible(!info.empty());
}

// Adds a menu item named after its command, which runs UpDown with that command.
QAction* TServForm::AddTransferItem(const char* caption, const char* command) {
  QAction* item = Popup->addAction(caption);
  item->setObjectName(command);
  connect(item, &QAction::triggered, this, [this, command] { UpDown(command); });
  return item;
}

// The transfer works on the tree's folder only when the tree is the target, is visible and has a
// current item. Otherwise folder stays empty and the command gets no folder.
void TServForm::UpDown(const char* command) {
  SelectionToRows();
  std::optional<std::vector<std::string>> folder;
  if (ServerList.treeChosen && Tree->isVisible() && Tree->currentItem())
    folder = NodePath(Tree->currentItem());
  RunCommand(command, [command, folder] { UpDownClick(command, folder); });
}

// The qualified name calls the core function of the same name rather than this member.
void TServForm::SelClick(const char* command) {
  RunCommand(command, [command] { quorrel::SelClick(command); });
}

// The listing is fetched again only when core reports something restored.
void TServForm::RestoreClick() {
  SelectionToRows();
  bool restored = false;
  RunCommand(RestoreCommand, [&restored] { restored = quorrel::RestoreClick(); });
  if (restored) RefreshClick(true);
}

// RowsChanged shows what the test left in the rows.
void TServForm::TestOptClick() {
  SelectionToRows();
  ListView->setFocus();
  RunCommand(TestOptCommand, [] { quorrel::TestOptClick(); });
  RowsChanged();
}

// Empty when the tree has no current item; otherwise the path below [Root].
std::optional<std::vector<std::string>> TServForm::TreeNode() const {
  if (!Tree->currentItem()) return std::nullopt;
  return NodePath(Tree->currentItem());
}

// After a folder delete, ShowDir is called with no path; after a row delete, the listing is
// fetched again. Nothing follows when core reports no deletion.
void TServForm::DeleteClick() {
  SelectionToRows();
  std::optional<std::vector<std::string>> folder;
  if (ServerList.treeChosen && Tree->isVisible()) folder = TreeNode();
  const bool onTree = folder.has_value();
  bool deleted = false;
  RunCommand(ServerDeleteCommand, [&deleted, folder] { deleted = quorrel::DeleteClick(folder); });
  if (!deleted) return;
  if (onTree) {
    RunGuarded([] { ShowDir(std::nullopt); });
  } else {
    RefreshClick(true);
  }
}

// The command's text is compared, not its pointer. Every command other than CompareCommand goes to
// EditClick.
void TServForm::RowCommand(const char* command) {
  SelectionToRows();
  if (command == std::string(CompareCommand)) {
    RunCommand(command, [] { CompareClick(); });
  } else {
    RunCommand(command, [command] { EditClick(command); });
  }
}

// ShowDir runs again only when a folder was made.
void TServForm::NewDirClick() {
  bool made = false;
  const auto node = TreeNode();
  RunCommand(NewDirCommand, [&made, node] { made = quorrel::NewDirClick(node); });
  if (made) RunGuarded([] { ShowDir(std::nullopt); });
}

// DelSetClick returns a count; the listing is fetched again only when it is positive.
void TServForm::DelSetClick() {
  int deleted = 0;
  RunCommand(DelSetCommand, [&deleted] { deleted = quorrel::DelSetClick(); });
  if (deleted > 0) RefreshClick(true);
}

void TServForm::ClipNameClick() {
  SelectionToRows();
  const auto node = TreeNode();
  RunCommand(ClipNameCommand, [node] { quorrel::ClipNameClick(node); });
}

TServForm* ServForm() {
  return form;
}

// Makes the form and registers it. Calling this again points form, the views and the hooks at the
// new form.
TServForm* CreateServForm(QWidget* owner) {
  form = new TServForm(owner);
  SetServerView(form);
  SetServerWindowView(form);
  // The error box lists the window again when it is the one showing.
  SetServerWindowRefresh([] {
    if (form && form->isVisible()) RefreshAfterError([] { form->RefreshClick(true); });
  });
  // So do the program's return to the front and any other error, while this is the
  // active window. The browser's part of the hooks stays as the browser set it.
  TActivationWindows windows = ActivationWindows();
  windows.serverWindowActive = [] { return form && form->IsActive(); };
  windows.refreshServerWindow = [] {
    if (form) RefreshAfterError([] { form->RefreshClick(true); });
  };
  // Both hooks read form when they run, so they see null once the form is destroyed.
  SetActivationWindows(std::move(windows));
  return form;
}

}  // namespace quorrel
