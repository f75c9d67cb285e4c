#pragma once
// The program's side of the browser module (ui/platform/BrowserControl.h): loaded
// with the first preview, from beside the program.
#include <memory>
#include <string>

class QWidget;

namespace quorrel {

class TBrowserControl;

// Before the application object: the browser control shares the program's OpenGL
// contexts, and as root (where Chromium refuses its sandbox) it runs without one.
void PrepareBrowserControl();

// A new browser control in the parent; nullptr when the module cannot be loaded,
// the reason then in error.
std::unique_ptr<TBrowserControl> NewBrowserControl(QWidget* parent, std::string& error);

}  // namespace quorrel
