#pragma once
// Reading the preview browser's page in a widget test: what a script in the page
// answers, and waiting for a page to load to its end.
#include <gtest/gtest.h>

#include <string>

#include "support/ModalForm.h"
#include "ui/platform/BrowserControl.h"
#include "ui/publish/BrowForm.h"

namespace quorrel::test {

// A guard for the page view's start and the local server, not a timing.
inline constexpr int kPageMs = 60000;

// What a script in the page answers, as text.
inline std::string ScriptAnswer(TBrowForm& form, const std::string& script) {
  std::string text;
  bool answered = false;
  form.Browser()->RunScript(script, [&](const std::string& answer) {
    text = answer;
    answered = true;
  });
  EXPECT_TRUE(WaitFor([&] { return answered; }, kPageMs));
  return text;
}

// Whether the page of that title is shown and loaded to its end, so that a script
// finds all of it.
inline bool ShowsPage(TBrowForm& form, const std::string& title) {
  return WaitFor(
      [&] {
        return form.Browser()->Title() == title &&
               ScriptAnswer(form, "document.title + '|' + document.readyState") == title + "|complete";
      },
      kPageMs);
}

}  // namespace quorrel::test
