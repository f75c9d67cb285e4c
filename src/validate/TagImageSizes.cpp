// The sizes an IMG tag gives against its image's: sizes the style sheets set, the
// sizes inserted where the tag has none, the correction of wrong ones, and the
// "Resize" class of an image the browser is to scale.
#include <algorithm>
#include <cctype>

#include "platform/UserDialogs.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "validate/TagChecker.h"
#include "validate/TagImage.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

bool WholeNumber(std::string_view value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

bool Holds(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// Whether the rule's declarations (the text from its selector to its "}") set the
// property itself: "max-width:" or "line-height:" are other properties.
bool SetsProperty(std::string_view rule, std::string_view property) {
  for (size_t at = PosNoCase(property, rule); at != 0; at = PosNoCase(property, rule, at + 1)) {
    size_t before = at - 1;
    while (before > 0 && std::isspace(static_cast<unsigned char>(rule[before - 1]))) --before;
    if (before == 0 || (rule[before - 1] != '{' && rule[before - 1] != ';')) continue;
    size_t after = at - 1 + property.size();
    while (after < rule.size() && std::isspace(static_cast<unsigned char>(rule[after]))) ++after;
    if (after < rule.size() && rule[after] == ':') return true;
  }
  return false;
}

// The rule of the tag's id or class in a style text, when it stands before the
// text's first "@media".
void StyleRule(std::string_view style, const std::string& selector, TImageCheck& image) {
  const size_t at = FindCssSelector(selector, style);
  if (at == std::string_view::npos) return;
  const size_t media = PosNoCase("@media", style);
  if (media != 0 && at >= media - 1) return;
  const size_t end = std::min(style.find('}', at), style.size());
  const std::string_view rule = style.substr(at, end - at);
  if (SetsProperty(rule, "height")) image.cssHeight = true;
  if (SetsProperty(rule, "width")) image.cssWidth = true;
}

// Step through the sizes the style sheets set for the tag's id, or its class.
void SizesFromStyleSheets(const TTagRun& run, TImageCheck& image) {
  std::string_view name = AttributeValue(run, "ID");
  char kind = '#';
  if (Absent(name)) {
    name = AttributeValue(run, "CLASS");
    kind = '.';
  }
  if (Absent(name)) return;
  std::string selector = kind + UpperCaseAnsi(name);
  selector.resize(std::min(selector.find(' '), selector.size()));
  StyleRule(CachedStyleSheet, selector, image);
  StyleRule(CheckOnly ? HandOverText : CurrentText, selector, image);
}

// "Resize" goes into the tag's class: the browser is to scale the image.
void MarkForResizing(TTagRun& run) {
  TTagRecord& tag = run.tag;
  if (tag.classAt == 0) {
    InsertIntoTag(run, " Class=Resize");
  } else {
    const size_t value = tag.classAt + 6;  // after "Class="
    if (value < tag.text.size() && tag.text[value] == '"') {
      tag.text.insert(value + 1, "Resize ");
    } else {
      size_t end = value;
      while (end < tag.text.size() && tag.text[end] != '\n' && tag.text[end] != ' ' &&
             tag.text[end] != '>') {
        ++end;
      }
      // (a bare value ends at the "/" of "/>" only where a blank stands before it)
      tag.text.insert(end, "\"");
      tag.text.insert(value, "\"Resize ");
    }
  }
  MarkDocumentChanged();
}

// Writes the size as the value after each " WIDTH=" (or " HEIGHT=") of the tag, in
// the value's quotes where it has them.
bool Rewrite(std::string& tag, std::string_view attribute, uint32_t size) {
  bool found = false;
  const std::string value = std::to_string(size);
  for (size_t at = PosNoCase(attribute, tag); at != 0;) {
    found = true;
    size_t from = at - 1 + attribute.size();
    const bool quoted = from < tag.size() && (tag[from] == '"' || tag[from] == '\'');
    size_t end = from;
    if (quoted) {
      end = tag.find(tag[from], from + 1);
      if (end == std::string::npos) end = from + 1;
      ++from;
    } else {
      while (end < tag.size() && tag[end] != '\n' && tag[end] != ' ' && tag[end] != '>') ++end;
      if (end > from && tag[end - 1] == '/' && end + 1 == tag.size()) --end;
    }
    tag.replace(from, end - from, value);
    at = PosNoCase(attribute, tag, from + value.size() + 1);
  }
  return found;
}

struct TSizeCheck {
  std::string_view w;  // the tag's Width, absent when it has none
  std::string_view h;
  bool resize = false;  // its class holds "RESIZE"
  std::string report;
};

bool StopWith(TTagRun& run, const std::string& message) {
  TagError(run, 0, message);
  return false;
}

bool OverriddenByCss(TTagRun& run, const char* which) {
  if (!PassInSilence(run)) {
    AskOkHelpCancel(
        std::string("Error - ") + which + " specified in HTML will be overridden by CSS.",
        ImageSizeHelp);
    TagError(run, 0);
  }
  return false;
}

bool CheckWidth(TTagRun& run, const TImageCheck& image, TSizeCheck& check) {
  const std::string_view w = check.w;
  const uint32_t W = image.header.width;
  if (!Absent(w)) {
    if (!Holds(w, '%') && !WholeNumber(w)) {
      return StopWith(run, "Width=" + std::string(w) + " should be a number or percentage.");
    }
    if (image.cssWidth) return OverriddenByCss(run, "Width");
    if (W > 1 && w != "0" && w != std::to_string(W) && !Holds(w, '%')) {
      check.report +=
          "HTML Width is " + std::string(w) + "      Actual width is " + std::to_string(W) + "\r";
    }
  } else if (!image.cssWidth && !ContainsNoCase(AttributeValue(run, "STYLE"), "WIDTH")) {
    if (W == 0) {
      CheckerError(run, "Error - calculated width of " + image.path + " is zero");
      if (run.stopped) return false;
    } else if (W > 1 && check.h == std::to_string(image.header.height)) {
      InsertIntoTag(run, " Width=\"" + std::to_string(W) + "\"");
      MarkDocumentChanged();
    }
  }
  return true;
}

bool CheckHeight(TTagRun& run, const TImageCheck& image, TSizeCheck& check) {
  const std::string_view h = check.h;
  const uint32_t H = image.header.height;
  if (!Absent(h)) {
    // (a size in pixels is told apart from other words)
    if (h.find("px") != std::string_view::npos) {
      return StopWith(run, "Height " + std::string(h) + " should be just a number - no \"px\".");
    }
    if (!Holds(h, '%') && !WholeNumber(h)) {
      return StopWith(run, "Height=" + std::string(h) + " should be a number or percentage.");
    }
    if (image.cssHeight) return OverriddenByCss(run, "Height");
    if (H > 1 && h != "0" && h != std::to_string(H) && !Holds(h, '%') && !Absent(check.w)) {
      check.report +=
          "HTML Height is " + std::string(h) + "      Actual height is " + std::to_string(H);
    }
  } else if (!image.cssHeight) {
    if (H == 0) {
      CheckerError(run, "Error - calculated height of " + image.path + " is zero");
      if (run.stopped) return false;
    } else if (H > 1) {
      if (Absent(check.w) || check.resize) {
        InsertIntoTag(run, " height=\"" + std::to_string(H) + "\"");
        MarkDocumentChanged();
      } else {
        MarkForResizing(run);
        check.resize = true;
      }
    }
  }
  return true;
}

// The sizes the tag gives are not the image's: corrected, or the image marked for
// the browser to scale.
bool CorrectSizes(TTagRun& run, TImageCheck& image, TSizeCheck& check) {
  const std::string prefix = CurrentPageName.empty() ? "" : CurrentPageName + "\r\r";
  const std::string_view cls = AttributeValue(run, "CLASS");
  // A proportional correction needs a width to scale by and a number of pixels to
  // scale to; otherwise the user is asked as for any other.
  const bool proportional =
      ContainsNoCase(cls, "PROPORTIONAL") && image.header.width > 0 && WholeNumber(check.w);
  int answer = mrNo;
  if (!check.resize && MainMenu().Ticked("CheckImgSize")) {
    answer = proportional ? mrYes
                          : AskYesNoCancelHelp(prefix + image.path + "\r\r" + check.report +
                                                   "\rCorrect this?  Click [Help] for more "
                                                   "information.",
                                               ImageSizeHelp);
  }
  if (answer == mrCancel) {
    TagError(run, 0);
    run.endCommand = true;
    return false;
  }
  TImageHeader& header = image.header;
  if (answer == mrYes) {
    if (proportional) {
      const uint32_t w = static_cast<uint32_t>(std::stoul(std::string(check.w)));
      header.height = static_cast<uint32_t>(uint64_t{w} * header.height / header.width);
      header.width = w;
    }
    MarkDocumentChanged();
    if (!Rewrite(run.tag.text, " WIDTH=", header.width)) {
      return StopWith(run, "Error - Cannot find Width in Img tag.");
    }
    Rewrite(run.tag.text, " HEIGHT=", header.height);
    return true;
  }
  if (run.validateAll) {
    TagError(run, 0);
    run.endCommand = true;
    return false;
  }
  MarkForResizing(run);
  return true;
}

}  // namespace

bool CheckImageSizes(TTagRun& run, TImageCheck& image) {
  // Icons and vector images take the size the page or the browser gives them.
  if (image.header.kind == TImageKind::NoSize || run.serverCheck) return true;
  SizesFromStyleSheets(run, image);
  TSizeCheck check;
  check.resize = ContainsNoCase(AttributeValue(run, "CLASS"), "RESIZE");
  check.w = AttributeValue(run, "WIDTH");
  check.h = AttributeValue(run, "HEIGHT");
  if (!check.resize) {
    if (!CheckWidth(run, image, check) || !CheckHeight(run, image, check)) return false;
  }
  if (image.header.frames < 2) {
    // (an image just marked for resizing is the browser's to scale: not asked about)
    if (!check.report.empty() && !check.resize && !CorrectSizes(run, image, check)) return false;
  } else if (Absent(check.w) || Absent(check.h)) {
    if (PassInSilence(run)) return false;
    AskOkHelpCancel(image.path + " contains more than one image.\r\r" +
                        "Width and Height generated may not be correct.",
                    ImageFormatHelp);
    if (!IsContentDoc) {
      TagError(run, 0);
      return false;
    }
  }
  return true;
}

}  // namespace quorrel
