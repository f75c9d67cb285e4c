/*
 * Loads the browser module once from the executable's directory and creates controls through its
 * exported entry point, remembering any load failure for later calls.
 */
#include "ui/platform/BrowserModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>

#include "platform/Paths.h"
#include "ui/platform/BrowserControl.h"

namespace quorrel {

namespace {

constexpr char kModuleName[] = "libquorrel-browser.so";

using TNewControl = TBrowserControl* (*)(QWidget*);

}  // namespace

void PrepareBrowserControl() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // An overwrite flag of 0 leaves in place any value the user already set.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
}

std::unique_ptr<TBrowserControl> NewBrowserControl(QWidget* parent, std::string& error) {
  static std::string loadError;
  // A function-local static runs this loader only on the first call; the module is never closed,
  // and a failure is never retried.
  static const TNewControl create = []() -> TNewControl {
    const std::string path = NativePath(ExecutableDir() + kModuleName);
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      loadError = ::dlerror();
      return nullptr;
    }
    auto* entry = reinterpret_cast<TNewControl>(::dlsym(module, "QuorrelBrowserNewControl"));
    if (!entry) loadError = std::string(kModuleName) + " has no browser control";
    return entry;
  }();
  error = loadError;
  if (!create) return nullptr;
  return std::unique_ptr<TBrowserControl>(create(parent));
}

}  // namespace quorrel
