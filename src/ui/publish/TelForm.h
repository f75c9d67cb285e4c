#pragma once
// "TelNet": the mailbox check. It logs in to a POP3 server, shows the line in a
// memo, lists the waiting messages' headers and sends what the user types.
#include <QDialog>

#include "platform/TcpLine.h"
#include "publish/MailboxCheck.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorrel {

class TTelForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTelForm(QWidget* parent = nullptr);
  ~TTelForm() override;

  QLineEdit* Server;
  QLineEdit* Port;
  QLineEdit* User;
  QLineEdit* Password;
  QPushButton* ConnectBtn;
  QPushButton* ListBtn;
  QPushButton* SaveBtn;
  QPushButton* QuitBtn;
  QPushButton* ExitBtn;
  QPushButton* HelpBtn;
  QPlainTextEdit* Memo;

  const TMailboxSession& Session() const { return session_; }
  bool Connected() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMailboxFields Fields() const;
  void SaveClick();
  void ConnectClick();
  void ListClick();
  void QuitClick();
  void LineOpen();
  void DataAvailable(const std::string& bytes);
  void LineClosed(const std::string& why);
  void SendCmd(const std::string& line);
  void ShowMemo();
  void SetConnectedState(bool connected);

  TTcpLine line_;
  TMailboxSession session_;
};

// Web > TelNet shows the dialog over the main window.
void InstallTelForm();

}  // namespace quorrel
