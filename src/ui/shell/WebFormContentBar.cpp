// The content tool bar: shown only while the content document is current.
#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "commands/ContentCommands.h"
#include "platform/CodePage.h"
#include "shell/Commands.h"
#include "ui/shell/WebForm.h"

namespace quorrel {

void TWebForm::BuildContentBar() {
  contentBar_ = new QToolBar(QStringLiteral("Content"), this);
  contentBar_->setObjectName("ContentBar");
  contentBar_->setMovable(false);
  addToolBar(contentBar_);
  for (const TContentButton& b : ContentBarButtons()) {
    auto* button = new QToolButton(contentBar_);
    button->setObjectName(b.name);
    button->setText(AnsiToQString(b.caption));
    button->setToolTip(AnsiToQString(b.hint));
    button->setFocusPolicy(Qt::NoFocus);
    contentBar_->addWidget(button);
    if (b.menuItem) {
      // The button runs a menu command, and is available when that item is.
      const std::string item = b.menuItem;
      QAction* action = Action(item);
      button->setEnabled(action && action->isEnabled());
      if (action) {
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
      }
      connect(button, &QToolButton::clicked, this, [this, item] { Choose(item); });
    } else if (b.command) {
      const std::string name = b.name;
      const std::function<void()> command = b.command;
      connect(button, &QToolButton::clicked, this,
              [name, command] { RunCommand(name, command); });
    } else {
      button->setEnabled(false);  // nothing to do yet
    }
  }
  contentBar_->setVisible(false);
}

void TWebForm::ShowContentBar(bool show) {
  if (contentBar_) contentBar_->setVisible(show);
}

}  // namespace quorrel
