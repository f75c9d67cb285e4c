// The preview window's browser control on Qt WebEngine (ui/platform/BrowserControl.h).
#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "ui/platform/BrowserControl.h"

namespace quorrel {

namespace {

std::string Encoded(const QUrl& url) {
  return url.toString(QUrl::FullyEncoded).toStdString();
}

class TWebControl;

// Each navigation the page starts is put to the program first.
class TPreviewPage : public QWebEnginePage {
 public:
  TPreviewPage(TWebControl* control, QObject* parent) : QWebEnginePage(parent), control_(control) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  TWebControl* control_;
};

// The page a link for a new window (Shift-click, target="_blank") opens in: it only
// catches the address, which then takes the same road as any other link.
class TNewWindowPage : public QWebEnginePage {
 public:
  TNewWindowPage(TWebControl* control, QObject* parent) : QWebEnginePage(parent), control_(control) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override;

 private:
  TWebControl* control_;
};

class TWebControl : public TBrowserControl {
 public:
  explicit TWebControl(QWidget* parent) : view_(new QWebEngineView(parent)) {
    page_ = new TPreviewPage(this, view_);
    view_->setPage(page_);
    QObject::connect(view_, &QWebEngineView::titleChanged, view_, [this] {
      if (onTitleChanged) onTitleChanged();
    });
    QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
      if (onLoadFinished) onLoadFinished(ok);
    });
  }
  // The view's signals reach this control: the view goes first.
  ~TWebControl() override { delete view_.data(); }

  QWidget* Widget() override { return view_; }
  void Navigate(const std::string& url) override {
    view_->load(QUrl::fromEncoded(QByteArray::fromStdString(url)));
  }
  bool GoBack() override {
    // By index: the browser's own Back skips pages that a script, not the user,
    // left, and would then do nothing.
    QWebEngineHistory* history = view_->history();
    if (!history->canGoBack()) return false;
    history->goToItem(history->backItem());
    return true;
  }
  bool GoForward() override {
    QWebEngineHistory* history = view_->history();
    if (!history->canGoForward()) return false;
    history->goToItem(history->forwardItem());
    return true;
  }
  void Refresh() override { view_->reload(); }
  void Stop() override { view_->stop(); }
  std::string Url() const override { return Encoded(view_->url()); }
  std::string Title() const override { return view_->title().toStdString(); }
  void RunScript(const std::string& script,
                 std::function<void(const std::string&)> answer) override {
    page_->runJavaScript(QString::fromStdString(script), [answer](const QVariant& result) {
      if (answer) answer(result.toString().toStdString());
    });
  }

  bool Accept(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
    if (ownNavigation_) {  // a new window's link, asked already
      ownNavigation_ = false;
      return true;
    }
    if (!isMainFrame || type == QWebEnginePage::NavigationTypeReload ||
        type == QWebEnginePage::NavigationTypeRedirect ||
        type == QWebEnginePage::NavigationTypeBackForward) {
      return true;
    }
    return !onNavigate ||
           onNavigate(Encoded(url), type == QWebEnginePage::NavigationTypeLinkClicked);
  }
  // A link meant for a new window: asked like any link, then shown here.
  void NewWindowLink(const QUrl& url) {
    if (onNavigate && !onNavigate(Encoded(url), true)) return;
    ownNavigation_ = true;
    view_->load(url);
  }
  QWebEnginePage* NewWindowPage() { return new TNewWindowPage(this, view_); }

 private:
  QPointer<QWebEngineView> view_;
  TPreviewPage* page_;
  bool ownNavigation_ = false;
};

bool TPreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                           bool isMainFrame) {
  return control_->Accept(url, type, isMainFrame);
}

QWebEnginePage* TPreviewPage::createWindow(WebWindowType) {
  return control_->NewWindowPage();
}

bool TNewWindowPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  control_->NewWindowLink(url);
  deleteLater();
  return false;
}

}  // namespace

}  // namespace quorrel

quorrel::TBrowserControl* QuorrelBrowserNewControl(QWidget* parent) {
  return new quorrel::TWebControl(parent);
}
