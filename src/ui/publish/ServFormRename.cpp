// Rename in the server window: the name edited in place in the tree or the list,
// then renamed on the server and locally once the edit ends.
#include <QAbstractItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include "platform/CodePage.h"
#include "publish/ServerDates.h"
#include "publish/ServerListing.h"
#include "publish/ServerRename.h"
#include "publish/UpDown.h"
#include "shell/Commands.h"
#include "shell/DBoxUnit.h"
#include "ui/publish/ServForm.h"

namespace quorrel {

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string folder;
  for (const std::string& name : names) folder += name + "/";
  return folder;
}

}  // namespace

bool TServForm::Editing() const {
  return editing_ != nullptr;
}

void TServForm::ConnectNameEdits(QTreeWidget* view) {
  connect(view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (item == editing_) NameEdited(item);
  });
  // Closed without a change (Esc, or the same name): nothing to do.
  connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    editing_ = nullptr;
    // The editor's Esc goes on to the window after closing it.
    editJustClosed_ = true;
    QTimer::singleShot(0, this, [this] { editJustClosed_ = false; });
  });
}

void TServForm::RenameClick() {
  if (Editing()) return;
  SelectionToRows();
  QTreeWidget* view = nullptr;
  QTreeWidgetItem* item = nullptr;
  if (ServerList.treeChosen && Tree->isVisible()) {
    item = Tree->currentItem();
    if (!item) {
      RunCommand(RenameCommand, [] { ShowErrorAndAbort("No current local folder"); });
      return;
    }
    // "[Root]" is the server's top, not a folder of it.
    if (!item->parent()) return;
    std::vector<std::string> parent;
    for (QTreeWidgetItem* up = item->parent(); up && up->parent(); up = up->parent())
      parent.insert(parent.begin(), QStringToAnsi(up->text(0)));
    editFolder_ = Joined(parent);
    editOnServer_ = item->data(0, Qt::UserRole).toInt() != FolderLocalOnly;
    view = Tree;
  } else {
    for (int i = 0; i < ListView->topLevelItemCount() && !item; ++i) {
      if (ListView->topLevelItem(i)->isSelected()) item = ListView->topLevelItem(i);
    }
    if (!item) return;
    const size_t row = static_cast<size_t>(ListView->indexOfTopLevelItem(item));
    if (row >= ServerList.rows.size() || ServerList.rows[row].header ||
        ServerList.rows[row].icon == NoIcon) {
      return;
    }
    editFolder_ = RowFolder(row);
    editOnServer_ = ServerList.rows[row].icon != NotOnServerIcon;
    view = ListView;
  }
  editName_ = QStringToAnsi(item->text(0));
  // Flags changed tell itemChanged too: before the edit is marked as running.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  editing_ = item;
  view->editItem(item, 0);
}

void TServForm::NameEdited(QTreeWidgetItem* item) {
  editing_ = nullptr;
  const TRenameItem renamed{editFolder_, editName_, editOnServer_};
  const std::string newName = QStringToAnsi(item->text(0));
  const bool onTree = item->treeWidget() == Tree;
  // The lists are made again, which ends the editor's item: after the edit is over.
  QTimer::singleShot(0, this, [this, renamed, newName, onTree] {
    RunCommand(RenameCommand, [&renamed, &newName] { RenameServerItem(renamed, newName); });
    // Listed again either way: a refused name goes back to what it was.
    if (onTree) {
      RunGuarded([] { ShowDir(std::nullopt); });
    } else {
      RefreshClick(true);
    }
  });
}

}  // namespace quorrel
