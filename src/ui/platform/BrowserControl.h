#pragma once
// The embedded web-browser control of the preview window. It lives in a module of
// its own, libquorrel-browser.so beside the program, loaded with the first preview:
// Qt WebEngine and the Chromium under it then cost nothing at start-up. The module
// and the program share only this interface; addresses are URLs as Qt writes them
// fully encoded.
#include <functional>
#include <string>

class QWidget;

namespace quorrel {

class TBrowserControl {
 public:
  virtual ~TBrowserControl() = default;
  // The control itself, to be placed in a layout (owned by its parent).
  virtual QWidget* Widget() = 0;

  virtual void Navigate(const std::string& url) = 0;
  // False when the history has nothing to go to.
  virtual bool GoBack() = 0;
  virtual bool GoForward() = 0;
  virtual void Refresh() = 0;
  virtual void Stop() = 0;
  virtual std::string Url() const = 0;
  virtual std::string Title() const = 0;
  // Runs a script in the page; the answer, as text, goes to the callback.
  virtual void RunScript(const std::string& script,
                         std::function<void(const std::string&)> answer) = 0;

  // Asked before each navigation of the main frame (Navigate's own, links, forms,
  // scripts; not reloads, redirects or steps through the history); clicked: the
  // user clicked a link. True lets it go on.
  std::function<bool(const std::string& url, bool clicked)> onNavigate;
  std::function<void()> onTitleChanged;
  std::function<void(bool ok)> onLoadFinished;
};

}  // namespace quorrel

#define QUORREL_BROWSER_EXPORT __attribute__((visibility("default")))

extern "C" {
// A new control, a child of the parent widget.
QUORREL_BROWSER_EXPORT quorrel::TBrowserControl* QuorrelBrowserNewControl(QWidget* parent);
}
