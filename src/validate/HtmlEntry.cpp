// What ValidateHtml does before its walk: the page it takes, the edits and
// questions that come first, and the pages it refuses.
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "validate/HtmlPageSteps.h"
#include "validate/HtmlSteps.h"
#include "validate/HtmlText.h"
#include "validate/ScriptDelimiters.h"
#include "validate/TextMarkers.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

constexpr int AnchorIdHelp = 20774;
constexpr int DeleteBlankLinesHelp = 101500;

// The blank-line question is asked once per program run.
bool blankLinesAsked = false;

bool FirstPassOfCall(const TPage& page) {
  return page.pass == (page.sender == "N0" ? 1 : 0);
}

std::string Around(const std::string& text, size_t at, size_t before, size_t after) {
  const size_t from = at > before ? at - before : 0;
  return text.substr(from, at - from) + "[Blank line]" +
         text.substr(at < text.size() ? at : text.size(), after);
}

// Where the first empty line outside the scripts ends (npos when there is none).
size_t FirstEmptyLine(const std::string& text) {
  size_t from = 0;
  while (true) {
    const size_t empty = text.find("\n\n", from);
    if (empty == std::string::npos) return empty;
    const size_t script = PosNoCase("<script", text, from + 1);
    if (script == 0 || script - 1 > empty) return empty + 1;
    const size_t end = PosNoCase("</script", text, script);
    if (end == 0) {
      ShowErrorAndAbort("No end of script starting at offset " + std::to_string(script - 1));
    }
    from = end;
  }
}

bool IsTagBlank(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\xA0';
}

// Where an attribute's value that begins at the index ends: after its closing quote,
// or at the blank or ">" after a bare value.
size_t AttributeValueEnd(const std::string& text, size_t at) {
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
    const size_t close = text.find(text[at], at + 1);
    return close == std::string::npos ? text.size() : close + 1;
  }
  while (at < text.size() && !IsTagBlank(text[at]) && text[at] != '>') ++at;
  return at;
}

// The value at the index without its quotes.
std::string_view AttributeValueAt(const std::string& text, size_t at) {
  const size_t end = AttributeValueEnd(text, at);
  std::string_view value(text.data() + at, end - at);
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
    value.remove_prefix(1);
    if (!value.empty() && value.back() == text[at]) value.remove_suffix(1);
  }
  return value;
}

// Whether the anchor whose Name value begins at the index has an Id as well, and
// whether it names the same place.
enum class TAnchorId { None, Same, Other };
TAnchorId AnchorIdAfterName(const std::string& text, size_t value) {
  const std::string_view name = AttributeValueAt(text, value);
  size_t at = AttributeValueEnd(text, value);
  while (at < text.size() && text[at] != '>') {
    if (!IsTagBlank(text[at])) {
      at = text[at] == '"' || text[at] == '\'' ? AttributeValueEnd(text, at) : at + 1;
      continue;
    }
    while (at < text.size() && IsTagBlank(text[at])) ++at;
    if (!html::StartsAtNoCase(text, at, "id")) continue;
    size_t equals = at + 2;
    while (equals < text.size() && IsTagBlank(text[equals])) ++equals;
    if (equals >= text.size() || text[equals] != '=') continue;
    size_t id = equals + 1;
    while (id < text.size() && IsTagBlank(text[id])) ++id;
    return AttributeValueAt(text, id) == name ? TAnchorId::Same : TAnchorId::Other;
  }
  return TAnchorId::None;
}

// "<a name=" becomes "<a id=", also where the page breaks the line (or puts more
// blanks) between the two words, as the walk will write them with one blank.
// An anchor with an Id of the same value loses its Name instead (one Id to a tag);
// one with an Id of another value keeps both. Empty when the page has no anchor to
// change: most pages, which need no copy then.
std::string AnchorNamesToIds(const std::string& text) {
  std::string result;
  size_t from = 0;
  for (size_t at = PosNoCase("<a", text); at != 0; at = PosNoCase("<a", text, at + 2)) {
    size_t name = at - 1 + 2;
    while (name < text.size() && (text[name] == ' ' || text[name] == '\n' || text[name] == '\r' ||
                                  text[name] == '\t' || text[name] == '\xA0')) {
      ++name;
    }
    if (name == at + 1 || PosNoCase("name=", std::string_view(text).substr(name, 5)) != 1) continue;
    const TAnchorId id = AnchorIdAfterName(text, name + 5);
    if (id == TAnchorId::Other) continue;  // two names for the place: both stay
    result.append(text, from, at - 1 - from);
    if (id == TAnchorId::Same) {
      result.append(text, at - 1, 2);  // the Id names the place already: the Name goes
      from = AttributeValueEnd(text, name + 5);
    } else {
      result += "<a id=";
      from = name + 5;
    }
  }
  if (from == 0) return "";
  result.append(text, from, std::string::npos);
  return result;
}

}  // namespace

bool TakeHtmlInput(THtmlRun& run, const TPage& page) {
  if (page.kind == TDocumentKind::VbScript || !CurrentEditor) return false;
  run.wasModified = CurrentEditor->Modified();
  if (FirstPassOfCall(page)) ResetInsTagQuestion();
  ScriptDelimiters();

  std::string input = page.text;
  if (IsDotPage && PosNoCase("src=\"//", input) != 0) {
    ShowErrorAndAbort("Replace src=\"// by src=\"https://");
  }
  if (input.empty()) return false;
  // A master's built page is HTML whatever the master is.
  if (!IsHtml && !IsDotPage &&
      !AskYesNo("This is not HTML or ASP.  Do you really want to reformat it as such?")) {
    return false;
  }
  run.in = input;
  run.original = std::move(input);
  return true;
}

bool LeaveNoReformatPage(const THtmlRun& run) {
  if (!HasTextMarker(TTextMarker::HtmlNoReformat, run.in)) return false;
  if (TMainWindow* window = MainWindow()) {
    window->SetStatusText(MessagePanel, std::string("  ") + NoReformatStatus);
  }
  return true;
}

void HtmlPreEdits(THtmlRun& run) {
  std::string& text = run.in;
  auto edit = [&](const std::string& edited) {
    if (edited == text) return false;
    text = edited;
    MarkHtmlChanged(run);
    return true;
  };
  // Most pages have none of these: the page is copied only when one is there.
  auto replace = [&](std::string_view find, std::string_view by) {
    if (PosNoCase(find, text) != 0) edit(ReplaceNoCase(text, find, by));
  };
  if (text.find('\t') != std::string::npos) edit(ReplaceAll(text, "\t", " ", true));
  replace("<br/>", "<br>");
  replace("<p/>", "<p>");
  // A protocol-relative source keeps the page's own security: a page served over
  // https would refuse the script or frame of an http address.
  replace("src=\"//", "src=\"https://");
  if (std::string ids = AnchorNamesToIds(text); !ids.empty() && edit(ids)) {
    AskOkHelpCancel("\"<A Name=...\" replaced by \"<A Id=...\".", AnchorIdHelp);
  }
}

void AskAboutBlankLines(THtmlRun& run) {
  const std::string& text = run.in;
  if (blankLinesAsked || !run.delBlanks || IsServerPage || PosNoCase("<TextArea", text) != 0 ||
      text.find("\n\n") == std::string::npos) {
    return;
  }
  const size_t empty = FirstEmptyLine(text);
  if (empty == std::string::npos) return;
  blankLinesAsked = true;
  if (NotInSite || IsDotPage || PosNoCase("<!--", text) != 0) return;
  const std::string question =
      "Blank line at offset " + OffsetText(empty) + ":\r\r" + Around(text, empty, 200, 200) +
      "\r\rDo you want to keep blank lines?\rIf so I will change the option.";
  if (AskYesNoHelp(question, DeleteBlankLinesHelp)) {
    MainMenu().SetChecked("DelBlanks", false);
    run.delBlanks = false;
  }
}

bool AcceptHtmlPage(const THtmlRun& run) {
  std::string refusal;
  if (IsOfficeHtml) {
    refusal = "Quorrel does not handle HTML produced by Microsoft Office!";
  } else if (PosNoCase("<?php", run.in) != 0 && PosNoCase("<?xml", run.in) != 0) {
    refusal = "Quorrel does not validate or reformat PHP containing XML!";
  }
  if (refusal.empty()) return true;
  if (run.validateAll) return false;
  ShowErrorAndAbort(refusal);
}

void ResetHtmlValidator() {
  blankLinesAsked = false;
  ResetInsTagQuestion();
  ResetHtmlPageSteps();
}

namespace {
const TResetEntry resetHtmlValidator(ResetHtmlValidator);
}  // namespace

}  // namespace quorrel
