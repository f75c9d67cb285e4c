#pragma once
// The file-list form ("Open"): the root folder, the mask and the sorted list of the
// files below the root with their pages' titles, from which the open command, Next,
// Link and Upload take a file. It draws the site file list of core
// (publish/SiteFileList.h) and the scan's progress, and hands each button to core
// (publish/OpenChoices.h).
#include <QDialog>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "publish/OpenUnit.h"
#include "publish/SiteScan.h"

class QAction;
class QCheckBox;
class QComboBox;
class QCompleter;
class QStringListModel;
class QKeyEvent;
class QPoint;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace quorrel {

class TOpenForm : public QDialog, public TOpenFormHost, public TScanObserver {
  Q_OBJECT

 public:
  explicit TOpenForm(QWidget* parent = nullptr);
  ~TOpenForm() override;

  // TOpenFormHost
  bool ShowModal() override;
  TScanObserver* ScanObserver() override { return this; }

  // TScanObserver
  void Counter(const std::string& text, bool green) override;
  void Entries(const std::vector<std::string>& entries) override;
  bool TakeCancel() override;

  QComboBox* RootDir;
  QLineEdit* FileMask;
  QCheckBox* SubDirs;
  QLineEdit* WebRef;
  QListWidget* FileList;
  QLabel* FileMsg;
  QPushButton* OpenBtn;
  QPushButton* ListBtn;
  QPushButton* CancelBtn;
  QPushButton* GrabBtn;
  QToolButton* WinOpen;
  QToolButton* UpLevel;
  QTimer* OTimer;
  QMenu* ListMenu;  // "&Delete", "&Rename", "&Upload"
  QMenu* RootMenu;  // "&Delete"
  QAction* UploadItem;
  QCompleter* RootOffers;  // the drop-down of what the typed root may become

  // The list scanned with the form's root, mask and sub-folder choice.
  void ListClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void OnTimer();
  void ClearList();
  void ShowList(bool takeFocus = true);
  void FillList(const std::vector<std::string>& entries);
  void SelectEntry(int index);
  void WhichClick(bool webAddress);
  void OpenBtnClick();
  void WinOpenClick();
  void UpLevelClick();
  void GrabBtnClick();
  void FileMaskChange();
  void CancelBtnClick();
  void SubDirsClick();
  void UploadClick();
  // Deletes or renames the selected entry's file (F2, Del, the list's pop-up menu).
  void DelRenClick(bool rename);
  // A printable key extends the typed beginning the list keeps; Backspace lists
  // afresh. True when the key was taken.
  bool TypeInList(const QKeyEvent& key);
  // The hint of the entry under the mouse: its path, date and size.
  void ListMouseMove(const QPoint& at);
  // The root box: what it offers while a root is typed, the entry chosen from its
  // drop-down, Enter in it, and the removal of a history entry.
  void InfoChange(const QString& text);
  void RootDirCloseUp(const QString& chosen);
  void RootDirExit();
  void DelRootClick();
  // The box's entries from the root history, its text kept.
  void FillRootBox(const std::vector<std::string>& entries);
  void PaintMask();
  void PaintCounter(bool green);

  bool scanning_ = false;
  bool cancel_ = false;
  bool webAddressUsedLast_ = false;
  bool filling_ = false;
  std::string typed_;  // the beginning typed in the list
  int hintRow_ = -1;   // the entry the mouse was last over
  int lastKey_ = 0;    // the last key pressed in the root box
  QStringListModel* offers_ = nullptr;
  QElapsedTimer shown_;  // since the screen last followed the scan
};

// A history box's "Delete": its selected entry goes and the first one left is
// selected.
void DelAny(QComboBox* box);

// Start-up: the permanent form, which the open command shows.
TOpenForm* CreateOpenForm(QWidget* owner);

}  // namespace quorrel
