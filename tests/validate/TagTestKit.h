#pragma once
// The tag checker's tests: the checker run on a page of a site as the HTML
// validator hands over its output, with what it showed and where the caret went.
#include <gtest/gtest.h>

#include "platform/Abort.h"
#include "shell/CommandNames.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "support/ScriptedDialogs.h"
#include "validate/HtmlRun.h"
#include "validate/TagChecker.h"
#include "validate/ValTestKit.h"

namespace quorrel::test {

inline std::string Page(const std::string& body) {
  return "<HTML>\n<Head>\n<Title>t</Title>\n</Head>\n<Body>\n" + body + "</Body>\n</HTML>\n";
}

// A message box centres a one-line message in 50 places.
inline std::string Centred(const std::string& message) {
  const int n = (50 - static_cast<int>(message.size())) / 2;
  if (n <= 0 || message.find('\r') != std::string::npos) return message;
  return std::string(n, ' ') + message + std::string(n, ' ');
}

struct TChecked {
  bool passed = false;
  bool aborted = false;  // the command ended at once
  std::string text;      // the checker's output
  std::vector<DialogCall> boxes;
  size_t caret = 0;
};

// The checker showed the one box with this text, or none when it is "".
inline void ExpectBox(const TChecked& checked, const std::string& box) {
  if (box.empty()) {
    EXPECT_TRUE(checked.boxes.empty()) << checked.boxes[0].text;
  } else {
    ASSERT_EQ(checked.boxes.size(), 1u);
    EXPECT_EQ(checked.boxes[0].text, box);
  }
}

class TagCheckerTest : public ValidationTest {
 protected:
  void SetUp() override {
    ValidationTest::SetUp();
    SetValidatorStandIn(nullptr);
    IdleReady = true;  // errors are shown once start-up is over
  }
  void TearDown() override {
    for (const char* option : {"ToNDash", "LeaveAlone"}) MainMenu().SetChecked(option, false);
    for (const char* option : {"CheckAmp", "MixedCase"}) MainMenu().SetChecked(option, true);
    ValidationTest::TearDown();
  }

  // The checker on a page of the site, as the HTML validator hands over its output
  // (the page is open in the editor as it was before the validator ran).
  TChecked Check(const std::string& page, const std::string& name = "page.htm",
                 const std::string& command = "Validate") {
    Open(name, page);
    CurrentCommand = command;
    const size_t shown = Dialogs().Calls().size();
    THtmlRun run;
    run.in = run.original = run.out = page;
    InitHtmlRun(run);
    TChecked result;
    try {
      CheckHtmlTags(run);
    } catch (const EAbort&) {
      result.aborted = true;
    }
    result.passed = TagsPassed;
    result.text = run.out;
    const auto& calls = Dialogs().Calls();
    result.boxes.assign(calls.begin() + static_cast<long>(shown), calls.end());
    result.caret = CurrentEditor->SelStart();
    return result;
  }
};

}  // namespace quorrel::test
