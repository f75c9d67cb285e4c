/*
 * Puts the program's dialog interface on Qt widgets. ShowBox picks a plain message box, a Yes/No
 * question box, the three-button form or the replace prompt by the call's kind. The input, file,
 * folder and menu calls wrap Qt's own dialogs and convert text between the program's ANSI strings
 * and QString. Each returns false when cancelled and writes to its reference argument only when
 * accepted. InstallQtDialogs calls DBox3Form, then registers one static instance as the program's
 * dialogs.
 */
#include "ui/platform/QtDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "platform/Help.h"
#include "shell/DBoxUnit.h"
#include "ui/shell/DBox3Form.h"
#include "ui/shell/RepForm.h"

namespace quorrel {

namespace {

// Yes/No questions, with Cancel and Help where asked. Help opens the topic and
// leaves the question open.
class TQuestionBox : public QDialog {
 public:
  // Yes is the default button, so Return answers Yes, and each standard button maps to a modal
  // result through done().
  TQuestionBox(const DialogCall& call, bool withCancel, bool withHelp)
      : helpContext_(call.helpContext), withCancel_(withCancel) {
    setObjectName("QuestionBox");
    setWindowTitle(AnsiToQString(call.caption));
    auto* text = new QLabel(BoxText(call.text), this);
    text->setObjectName("Text");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(260);
    QDialogButtonBox::StandardButtons standard = QDialogButtonBox::Yes | QDialogButtonBox::No;
    if (withCancel) standard |= QDialogButtonBox::Cancel;
    if (withHelp) standard |= QDialogButtonBox::Help;
    buttons_ = new QDialogButtonBox(standard, this);
    buttons_->button(QDialogButtonBox::Yes)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons_);
    // The dialog takes its layout's size hint and cannot be resized, so the label's 260-pixel
    // minimum sets the width its text wraps at.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons_, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
      switch (buttons_->standardButton(button)) {
        case QDialogButtonBox::Yes:
          done(mrYes);
          break;
        case QDialogButtonBox::No:
          done(mrNo);
          break;
        case QDialogButtonBox::Cancel:
          done(mrCancel);
          break;
        case QDialogButtonBox::Help:
          // Help does not call done(), so the question stays open after the topic is shown.
          ShowHelpContext(helpContext_);
          break;
        default:
          break;
      }
    });
  }

  // Closing the window answers Cancel, or No where there is no Cancel.
  void reject() override { done(withCancel_ ? mrCancel : mrNo); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // F1 opens help only when a context above zero was given; any other key, Escape included, goes
    // on to QDialog.
    if (event->key() == Qt::Key_F1 && helpContext_ > 0) {
      ShowHelpContext(helpContext_);
      return;
    }
    QDialog::keyPressEvent(event);
  }

 private:
  QDialogButtonBox* buttons_;
  int helpContext_;
  bool withCancel_;
};

// Parentless, so that the box is centred on the screen even while no window shows.
int ShowMessage(const DialogCall& call) {
  QMessageBox box;
  box.setObjectName(call.kind == DialogKind::TimedMessage ? "TimedMessage" : "Message");
  box.setWindowTitle(AnsiToQString(call.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(BoxText(call.text));
  box.setIcon(QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  // The timer is parented to the box, so it goes with the box if the user presses Ok first, and
  // the captured reference is never used after the box is gone.
  if (call.kind == DialogKind::TimedMessage && call.timeoutMs > 0) {
    QTimer::singleShot(call.timeoutMs, &box, [&box] { box.done(QMessageBox::Ok); });
  }
  // The answer is mrOk whether the user pressed Ok, closed the box or the timer ran out.
  box.exec();
  return mrOk;
}

}  // namespace

// CR LF is replaced before a lone CR, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
QString BoxText(const std::string& text) {
  QString shown = AnsiToQString(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

int TQtDialogs::ShowBox(const DialogCall& call) {
  switch (call.kind) {
    case DialogKind::Message:
    case DialogKind::TimedMessage:
      return ShowMessage(call);
    case DialogKind::YesNo:
    case DialogKind::YesNoHelp:
    case DialogKind::YesNoCancel:
    case DialogKind::YesNoCancelHelp: {
      bool withCancel =
          call.kind == DialogKind::YesNoCancel || call.kind == DialogKind::YesNoCancelHelp;
      bool withHelp =
          call.kind == DialogKind::YesNoHelp || call.kind == DialogKind::YesNoCancelHelp;
      TQuestionBox box(call, withCancel, withHelp);
      // exec() returns the mr value the box passed to done(), and reject() gives it for a closed
      // window.
      return box.exec();
    }
    case DialogKind::Custom: {
      // A caption that was not given is empty: with two buttons in the call, the third caption is
      // "".
      auto caption = [&call](size_t i) { return i < call.buttons.size() ? call.buttons[i] : ""; };
      return DBox3Form().Ask(call.text, caption(0), caption(1), call.helpContext, caption(2));
    }
    case DialogKind::ReplacePrompt:
      return AskReplacePrompt();
  }
  // Reached only for a kind the switch does not list.
  return mrCancel;
}

void TQtDialogs::ProcessMessages() {
  // Runs the pending events once and returns without waiting for more.
  QCoreApplication::processEvents();
}

bool TQtDialogs::InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value, bool password) {
  QInputDialog box;
  box.setObjectName("InputQuery");
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(AnsiToQString(caption));
  box.setLabelText(BoxText(prompt));
  box.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  box.setTextValue(AnsiToQString(value));
  // On cancel the value keeps what the caller passed in.
  if (box.exec() != QDialog::Accepted) return false;
  value = QStringToAnsi(box.textValue());
  return true;
}

QString QtFileFilter(const std::string& filter) {
  const QStringList parts = AnsiToQString(filter).split('|');
  QStringList filters;
  // The parts go in name and mask pairs, and a trailing name without masks is dropped:
  // "Text|*.txt;*.*" gives "Text (*.txt *)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& mask : masks) {
      if (mask == "*.*") mask = "*";  // every file, with or without a dot
    }
    filters << parts[i] + " (" + masks.join(' ') + ")";
  }
  return filters.join(";;");
}

bool TQtDialogs::FileDialog(const FileDialogCall& call, std::string& path) {
  QFileDialog box(nullptr, AnsiToQString(call.title), AnsiToQString(call.folder),
                  QtFileFilter(call.filter));
  box.setObjectName(call.save ? "SaveDialog" : "OpenDialog");
  box.setAcceptMode(call.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(call.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QFileInfo proposed(AnsiToQString(path));
  // The proposed path's suffix becomes the default, so with "page.htm" a name typed without a
  // suffix gets ".htm".
  if (!proposed.suffix().isEmpty()) box.setDefaultSuffix(proposed.suffix());
  if (!path.empty()) box.selectFile(AnsiToQString(path));
  // Accepted with no file selected also counts as a cancel.
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  path = QStringToAnsi(box.selectedFiles().first());
  return true;
}

bool TQtDialogs::SelectFolder(const std::string& caption, const std::string& startFolder,
                              std::string& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(nullptr, AnsiToQString(caption),
                                                           AnsiToQString(startFolder));
  // Qt returns an empty string when the user cancels.
  if (chosen.isEmpty()) return false;
  folder = QStringToAnsi(chosen);
  return true;
}

bool TQtDialogs::PopupMenu(const std::vector<std::string>& entries, int x, int y,
                           std::string& chosen) {
  QMenu menu;
  menu.setObjectName("PopupMenu");
  for (const std::string& entry : entries) {
    // A "&" in an entry is a character, not an accelerator.
    menu.addAction(AnsiToQString(EscapeAmpersands(entry)))->setData(AnsiToQString(entry));
  }
  QWidget* window = QApplication::activeWindow();
  // A top-level widget named "WebForm" wins over the active window, and the last one listed wins
  // if there are several; x and y are taken relative to that window, or as global if there is
  // none.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "WebForm") window = top;
  }
  const QPoint at = window ? window->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
  QAction* clicked = menu.exec(at);
  // exec() returns null when the menu is dismissed without a choice.
  if (!clicked) return false;
  chosen = QStringToAnsi(clicked->data().toString());
  return true;
}

void InstallQtDialogs() {
  // Function-static, so one instance lives until exit, and repeated calls register the same
  // object.
  static TQtDialogs dialogs;
  DBox3Form();
  SetUserDialogs(&dialogs);
}

}  // namespace quorrel
