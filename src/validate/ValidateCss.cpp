#include "validate/ValidateCss.h"

#include "shell/CssClassList.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/Scrambled.h"
#include "shell/ShellState.h"
#include "validate/CssLayout.h"
#include "validate/CssNormalise.h"
#include "validate/LinkChecker.h"
#include "validate/SiteCss.h"
#include "validate/StyleBlock.h"
#include "validate/TextMarkers.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

// F1 in the document's tab opens this topic from now on. A scrambled document's tab
// keeps its mark.
void MakeHelpCurrent(int topic) {
  TMainWindow* window = MainWindow();
  if (!window || window->ActiveTab() < 0) return;
  if (window->TabHelpContext(window->ActiveTab()) == ScrambledTabContext) return;
  window->SetTabHelpContext(window->ActiveTab(), topic);
}

TValidationError ErrorAt(size_t offset, const std::string& message) {
  TValidationError error;
  error.offset = offset;
  error.message = message;
  return error;
}

// The site's list of selectors holds the sheet as it now stands, so that the
// recheck neither misses a sheet written after the list was filled nor compares
// names the sheet no longer defines.
void RefreshSheetNames(const std::string& path, const std::string& css) {
  GetAllCSS(false);
  if (CssClassRoot.empty() || path.rfind(CssClassRoot, 0) != 0) return;
  for (TCssSheet& sheet : CssClassList) {
    if (sheet.path == path) {
      sheet.names = CssSelectorNames(css);
      return;
    }
  }
  CssClassList.push_back({path, CssSelectorNames(css)});
}

}  // namespace

TValidation ValidateCss(const TPage& page) {
  TValidation result;
  const std::string& input = page.text;
  const bool block = CheckingStyleBlock;
  // Checked but left as it stands: the marker, Shift+F10, and inline images, which
  // stay as their writer packed them, quoted or not.
  const bool leaveText =
      HasTextMarker(TTextMarker::CssNoReformat, input) ||
      (ContainsNoCase(input, "url(") &&
       (ContainsNoCase(input, "url(data:") || ContainsNoCase(input, "url(\"data:") ||
        ContainsNoCase(input, "url('data:"))) ||
      (!block && page.sender == NoReformatMarker);
  if (const size_t hack = input.find(CssVoiceFamilyHack); hack != std::string::npos) {
    MakeHelpCurrent(CssVoiceFamilyHackHelp);
    result.error = ErrorAt(hack, "");
    return result;
  }
  if (const size_t slash = CssSlashComment(input); slash != std::string::npos) {
    result.error = ErrorAt(slash, CssSlashCommentMessage);
    return result;
  }

  TCssLayoutOptions options;
  options.mixedCase = MainMenu().Ticked("MixedCase");
  options.checkLink = [](const std::string& link) { return CheckLink(link); };
  TCssNormalised normalised;
  TCssLayout layout;
  // A block that this run's last pass laid out and wrote into the page, found as it
  // was written, is laid out as it was then (a settled layout, CssLayout.h).
  if (const std::string* known =
          block && !leaveText ? RememberedStyleBlock(input) : nullptr) {
    layout.out = *known;
    layout.settled = true;
  } else {
    normalised = NormaliseCss(input);
    layout = LayOutCss(normalised.text, options);
  }
  // A sheet being edited shows the normalised text at once, so that an error's
  // offset is one in the editor; otherwise offsets go back to the text as given.
  const bool showNormalised = !block && !page.checkOnly && !leaveText && normalised.text != input;
  if (showNormalised) result.text = normalised.text;
  auto shown = [&](size_t offset) {
    const size_t at = showNormalised ? offset : normalised.Origin(offset);
    return block ? at + StyleBlockOffset - 1 : at;
  };

  if (layout.helpTopic != 0) MakeHelpCurrent(layout.helpTopic);
  for (size_t offset : layout.nameWithoutValue) {
    ShowMsg("Warning: no properties found at offset " + std::to_string(shown(offset)));
  }
  if (layout.error) {
    result.error =
        ErrorAt(showNormalised ? layout.error->offset : normalised.Origin(layout.error->offset),
                layout.error->message);
    return result;
  }
  // Nothing was checked: no verdict.
  if (layout.leftAlone) return result;

  if (leaveText) {
    result.status = ValidatedStatus;
    return result;
  }
  std::string& output = layout.out;
  if (block) {
    StyleBlockSettled = layout.settled;
    result.text = std::move(output);
    return result;
  }
  result.status = ValidatedStatus;
  if (page.checkOnly) {
    // Handed over, not written into the document.
    if (CurrentEditor) GetEditorText();
    if (output != input) result.text = std::move(output);
    return result;
  }
  CompareInputOutput(input, output);
  if (!page.path.empty()) {
    RefreshSheetNames(page.path, output);
    CheckSelectorList(page.path);
  }
  if (output != input) {
    result.text = std::move(output);
  } else {
    result.text.reset();
  }
  result.recolour = true;
  return result;
}

}  // namespace quorrel
