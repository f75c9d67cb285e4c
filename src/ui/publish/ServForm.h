#pragma once
// The server files window "Files": the server's folder tree on the left, the rows
// of the chosen folder with the icon of each file's comparison on the right, and
// the counter, the Flat switch and the legend above. It only draws what the
// listing in core (publish/ServerListing.h) holds. While a large file moves, the
// gauge (a panel with its Filler bar) and "Stop NOW" show in the top panel.
#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "publish/ServerListing.h"
#include "publish/Transfers.h"

class QCheckBox;
class QFrame;
class QLabel;
class QAction;
class QMenu;
class QPushButton;
class QHelpEvent;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorrel {

class TTransferGaugeWidget;

class TServForm : public QDialog, public TServerView, public TServerWindowView {
  Q_OBJECT

 public:
  explicit TServForm(QWidget* parent = nullptr);
  ~TServForm() override;

  QTreeWidget* Tree;
  QTreeWidget* ListView;
  QWidget* TopPnl;
  QLabel* DispLab;
  QLabel* FileInfo;
  QCheckBox* Flat;
  std::array<QFrame*, 6> Legends{};
  QPushButton* StopBtn;
  QFrame* Gauge;
  QFrame* Filler;
  QPushButton* NowBtn;
  QLabel* PopImage;
  QMenu* Popup;
  QAction* Upload;
  QAction* Download;
  QAction* DownloadTo;
  QAction* Unarchive;
  QAction* UpFrom;
  QAction* Delete;
  QAction* Restore;
  QAction* RenameItem;
  QMenu* SelectMenu;
  QAction* Optimise;
  QAction* Filter;
  QAction* ListFiles;
  QAction* TestOpt;
  QAction* NewDir;
  QAction* Explore;
  QAction* DelSet;
  QAction* ClipName;
  QAction* CompareItem;
  QAction* EditRunItem;
  QAction* PlayBrowserItem;
  QAction* Wider;
  QAction* BlackBg;
  QAction* NoImages;
  QAction* ExitItem;

  // Item data of a row besides its icon (Qt::UserRole): a header row of a flat
  // listing, a row whose condensed copy differs.
  static constexpr int HeaderRole = Qt::UserRole + 1;
  static constexpr int MismatchRole = Qt::UserRole + 2;

  // The icon of a comparison result (0 to 5) and of a folder node's state (1 to 3).
  static QIcon RowIcon(int icon);
  static QIcon NodeIcon(int state);

  // TServerView
  void ListingChanged() override;
  void RowsChanged() override;
  void ShowCounter(const std::string& text) override;
  bool IsActive() const override;
  void ShowModal() override;
  void Close() override;
  bool FlatTicked() const override;
  void TickFlat(bool ticked) override;
  void ShowWithoutWaiting() override;

  // TServerWindowView
  bool Active() const override;
  void ShowGauge(bool visible) override;
  int GaugeWidth() const override;
  void SetFillerWidth(int width) override;
  int SelectedRows() const override;

  // Lists again what the window shows and selects the same rows by position. The
  // user's refresh does nothing while a listing runs; code's always runs.
  void RefreshClick(bool fromCode);
  // The Flat box: the whole site in one list, or the tree.
  void FlatClick();
  // "Wider columns": the first column 240 pixels wide, else 120.
  void WiderClick();
  // Select by a legend or the Select sub-menu (the item's component name), Restore
  // and Test optimisation.
  void SelClick(const char* command);
  void RestoreClick();
  void TestOptClick();
  // New folder, Delete set and Clip name.
  void NewDirClick();
  // Compare with server, Edit / Run, Play in browser and Run on server on the first
  // selected row.
  void RowCommand(const char* command);
  // Delete on the tree's folder or the selected rows.
  void DeleteClick();
  void DelSetClick();
  void ClipNameClick();
  // Rename (F2): the tree's folder or the first selected row edited in place; the
  // end of the edit renames it on the server and locally, Esc cancels it.
  void RenameClick();
  // Whether a name is being edited in the tree or the list.
  bool Editing() const;
  // The pop-up menu is about to open over the tree or the list: the information
  // line goes and the entries are enabled for what the menu will work on.
  void OnPopup(bool onTree);
  // "Black background": a black list with white names, else white with black.
  void BlackClick();
  // "No images": the picture preview hidden now and while ticked.
  void NoImagesClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TTransferGaugeWidget* gauge_;
  // The item whose name is being edited, and what it was before the edit.
  QTreeWidgetItem* editing_ = nullptr;
  std::string editFolder_;
  std::string editName_;
  bool editOnServer_ = false;
  // Set while the key that closed an editor is still on its way to the window.
  bool editJustClosed_ = false;

  // The end of a name edit, with the name the editor holds.
  void NameEdited(QTreeWidgetItem* item);
  void ConnectNameEdits(QTreeWidget* view);

  // The row whose tip shows last, and that tip.
  int lastTipRow_ = -1;
  QString lastTip_;

  void FillTree();
  void FillRows();
  // Makes the delegates that draw rows and tree nodes.
  void InstallDrawing();
  // A row became selected: alone, its local and server copies are described.
  void ListViewSel();
  // The tip of the row under the mouse, with the preview of a picture.
  void ShowHint(QHelpEvent* event);
  // The mouse over a legend, or over the list or the top panel.
  void PanelMouseMove(QWidget* panel);
  void OtherMouseMove(QWidget* over, const QPoint& at);
  // The legend panels in one colour (Windows 0x00BBGGRR).
  void ColourLegend(QWidget* panel, int bgr);
  // The list's selection as core keeps it.
  void SelectionToRows();
  // A transfer command of the pop-up menu, on the tree's folder or the list's rows.
  void UpDown(const char* command);
  QAction* AddTransferItem(const char* caption, const char* command);
  void TreeNodeClicked(QTreeWidgetItem* item);
  void ShowPopup(const QPoint& position, QWidget* over);
  // The folder chosen in the tree, as the names below "[Root]"; none when no
  // folder is chosen.
  std::optional<std::vector<std::string>> TreeNode() const;
};

// The window, made at start; nullptr before.
TServForm* ServForm();
// Makes the window (owned by the main window) and makes it the listing's view.
TServForm* CreateServForm(QWidget* owner);

}  // namespace quorrel
