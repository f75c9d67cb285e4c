#pragma once
// The preview browser: the current page in a browser control of its own, with an
// address list, Back, Forward, Refresh, Exit and the session-variable page, a top
// panel that opens when the mouse reaches the window's top edge, and a strip that
// shows the hint of the control under the mouse. The rules it follows are core's
// (commands/PreviewRules.h); the page view is the browser module's.
#include <QComboBox>
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace quorrel {

class TBrowserControl;
struct TNavDecision;

// The address list: wide while dropped down, 193 pixels when closed.
class TUrlList : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
  void showPopup() override;
  void hidePopup() override;
};

class TBrowForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBrowForm(QWidget* parent = nullptr);
  ~TBrowForm() override;

  QFrame* TopPanel;
  QLabel* LocURL;
  QLabel* LocName;
  TUrlList* URLList;
  QPushButton* GoBtn;
  QPushButton* BackBtn;
  QPushButton* FwdBtn;
  QPushButton* RefrBtn;
  QPushButton* ExitBtn;
  QPushButton* SessBtn;
  QLabel* Scanning;
  QLabel* LocHint;

  // The browser control, loaded with the first preview; nullptr before.
  TBrowserControl* Browser() const { return browser_.get(); }
  // Shows the address modally (the body of GoBrowser once the window is placed).
  void ShowAddress(const std::string& address, bool internal);

  void GoBtnClick();
  void BackBtnClick();
  void FwdBtnClick();
  void RefrBtnClick();
  void ExitBtnClick();
  void SessBtnClick();
  void DelURLClick();
  void TryFocus();
  void URLListExit();

  // The address list's history, newest first (loaded from [URL] with its first use).
  std::vector<std::string>& History();
  // Whether the top panel is open (33 pixels) rather than collapsed (1 pixel).
  bool TopOpen() const;
  void SetTopOpen(bool open);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 public:
  // Esc: as Exit.
  void reject() override;

 private:

  void FormShow();
  void TitleChange();
  bool BeforeNav(const std::string& url, bool clicked);
  bool Apply(const TNavDecision& decision);
  void NavigateTo(const std::string& address);
  void LocHintClick();
  void FillList();
  bool EnsureBrowser();

  QWidget* pageArea_ = nullptr;
  std::unique_ptr<TBrowserControl> browser_;
  std::string localPath_;  // the page asked for, in its local form
  std::string shownPage_;  // local path of the page the view shows now
  std::string baseHref_;   // its "<base " element's address
  std::string askedPage_;  // the page the IIS question was answered for
  bool refusedIis_ = false;
  bool internal_ = false;
  bool historyLoaded_ = false;
  std::vector<std::string> history_;
};

// The session scan of the pages below a folder, which writes the session-variable
// page for a current document of the given extension and returns its path ("" when
// none was written); scanning shows its progress. "Sess Vars" and F10 are live
// once it is set.
using TSessionScan = std::function<std::string(const std::string& root, const std::string& extension,
                                               const std::function<void(const std::string&)>& scanning)>;
void SetSessionScan(TSessionScan scan);

// TWebForm.GoBrowser: the address in the browser the options choose.
void GoBrowser(const std::string& address, bool internal);

// Start-up: the permanent form; GoBrowser, "Control Panel in browser", the error
// handler, the activation and key hooks and the [URL] history then reach it.
TBrowForm* CreateBrowForm(QWidget* owner);
TBrowForm* BrowForm();

}  // namespace quorrel
