#include "sitebuild/MenuBlocks.h"

#include <vector>

#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/SitePaths.h"

namespace quorrel {

namespace {

// The start patterns of a main menu block, in the order they are tried.
constexpr const char* kMenuStarts[] = {
    "<MENU", "<DIV CLASS=MENU>",     "<DIV ID=MENU>",    "<NAV ID=MENU>", "<NAV CLASS=MENU>",
    "<NAV",  "<DIV CLASS=\"MENU\">", "<DIV ID=\"MENU\">"};

// The sub-menu patterns, the first that occurs wins.
struct TSubMenuStart {
  const char* pattern;
  bool hasId;
  bool quoted;
};
constexpr TSubMenuStart kSubMenuStarts[] = {{"<Div Class=SubMenu Id=", true, false},
                                            {"<div class=\"SubMenu\" id=", true, true},
                                            {"<Div Class=SubMenu", false, false},
                                            {"<div class=\"SubMenu\"", false, true}};

// 0-based position of a case-insensitive match at or after from; npos when none.
size_t FindNoCase(const std::string& text, std::string_view pattern, size_t from) {
  if (from >= text.size()) return std::string::npos;
  const size_t at = PosNoCase(pattern, text, from + 1);
  return at == 0 ? std::string::npos : at - 1;
}

// The end of a tag whose name has been found at from: after its ">".
size_t AfterTag(const std::string& text, size_t from) {
  const size_t close = text.find('>', from);
  return close == std::string::npos ? text.size() : close + 1;
}

bool HasScheme(const std::string& href) {
  const size_t colon = href.find(':');
  return colon != std::string::npos && href.find_first_of("/?#") > colon;
}

// Puts the marker class into the tag holding a link that ends at linkEnd: joined
// to the tag's Class attribute when it has one (the value quoted), so that the tag
// never gets a second one; else the marker text goes at insertAt.
std::string MarkTag(const std::string& block, size_t linkEnd, size_t insertAt,
                    const std::string& markerClass, bool quoted) {
  const size_t tagEnd = block.find('>', linkEnd);
  if (tagEnd == std::string::npos) return block;
  const size_t tagStart = block.rfind('<', linkEnd);
  std::string marked = block;
  size_t cls = FindNoCase(block, "Class=", tagStart == std::string::npos ? 0 : tagStart);
  // Only a whole attribute name: "data-class=" is none.
  while (cls != std::string::npos && cls < tagEnd && cls > 0 && block[cls - 1] != ' ' &&
         block[cls - 1] != '"' && block[cls - 1] != '\'') {
    cls = FindNoCase(block, "Class=", cls + 1);
  }
  if (cls != std::string::npos && cls < tagEnd) {
    const size_t value = cls + 6;
    if (value < tagEnd && (block[value] == '"' || block[value] == '\'')) {
      marked.insert(value + 1, markerClass + " ");
    } else {
      // An unquoted value is joined to the marker and quoted.
      size_t end = value;
      while (end < tagEnd && block[end] != ' ' && block[end] != '/') ++end;
      marked.replace(value, end - value,
                     "\"" + markerClass + " " + block.substr(value, end - value) + "\"");
    }
    return marked;
  }
  marked.insert(std::min(insertAt, tagEnd), MarkerText(markerClass, quoted));
  return marked;
}

}  // namespace

size_t FindClosingDiv(const std::string& text, size_t start) {
  int depth = 1;
  for (size_t p = start + 1; p + 5 <= text.size(); ++p) {
    if (text[p] != '<') continue;
    if (PosNoCase("</DIV", std::string_view(text).substr(p, 5)) == 1) {
      if (--depth == 0) return p;
    } else if (PosNoCase("<DIV", std::string_view(text).substr(p, 4)) == 1) {
      ++depth;
    }
  }
  ShowErrorAndAbort("</Div> not found");
}

std::optional<TMenuBlock> FindMenuBlock(const std::string& text, size_t from) {
  for (int pattern = 1; pattern <= 8; ++pattern) {
    const size_t start = FindNoCase(text, kMenuStarts[pattern - 1], from);
    if (start == std::string::npos) continue;
    size_t end = 0;
    if (pattern == 1) {
      const size_t close = FindNoCase(text, "</MENU>", start + 1);
      if (close == std::string::npos) ShowErrorAndAbort("</Menu> not found");
      end = close + 7;
    } else if (pattern >= 4 && pattern <= 6) {
      const size_t close = FindNoCase(text, "</NAV>", start + 1);
      if (close == std::string::npos) ShowErrorAndAbort("</Nav> not found");
      // The character after the closing tag (a line end) belongs to the block.
      end = std::min(close + 7, text.size());
    } else {
      end = AfterTag(text, FindClosingDiv(text, start));
    }
    return TMenuBlock{start, end - start, pattern};
  }
  return std::nullopt;
}

std::optional<TSubMenuBlock> FindSubMenuBlock(const std::string& text) {
  for (const TSubMenuStart& form : kSubMenuStarts) {
    const size_t start = FindNoCase(text, form.pattern, 0);
    if (start == std::string::npos) continue;
    TSubMenuBlock block;
    block.start = start;
    block.quoted = form.quoted;
    if (form.hasId) {
      size_t from = start + std::string_view(form.pattern).size();
      size_t end;
      if (form.quoted) {
        from = text.find('"', from);
        from = from == std::string::npos ? text.size() : from + 1;
        end = text.find('"', from);
      } else {
        end = text.find('>', from);
      }
      if (end == std::string::npos) end = text.size();
      block.id = text.substr(from, end - from);
    }
    block.length = FindClosingDiv(text, start) - start;
    return block;
  }
  return std::nullopt;
}

std::string MarkerClass(const std::string& selectorListText) {
  if (ContainsNoCase(selectorListText, "NoMenu")) return "NoMenu";
  if (ContainsNoCase(selectorListText, "ThisMenu")) return "ThisMenu";
  return "";
}

std::string MarkerText(const std::string& markerClass, bool quoted) {
  if (markerClass.empty()) return "";
  return quoted ? " class=\"" + markerClass + "\"" : " Class=" + markerClass;
}

std::string StripMenuMarkers(const std::string& block) {
  // The page builder marks its top menu with an id: the attribute goes whole.
  std::string text = block;
  for (const char* attribute : {" Id=\"ThisMenu\"", " Id='ThisMenu'", " Id=ThisMenu"}) {
    text = ReplaceAll(text, attribute, "", false);
  }
  // A marker joined to a link's own classes goes with the blank that follows it.
  text = ReplaceAll(ReplaceAll(text, "ThisMenu ", "", false), "NoMenu ", "", false);
  text = MultiReplace(text, "nomenu|\"class=thismenu| class=thismenu|thismenu|", "thismenu|\" |||",
                      false);
  text = ReplaceAll(text, "NOMENU", "", false);
  return ReplaceAll(text, "THISMENU", "", false);
}

std::string MarkOwnLink(const std::string& block, const std::string& relativeName,
                        const std::string& markerClass, bool quoted) {
  if (markerClass.empty()) return block;
  const std::string path = ToServerPath(relativeName);
  std::vector<std::string> links = {"HREF=\"" + path + "\"", "HREF=\"/" + path + "\""};
  const std::string upper = UpperCaseAnsi(path);
  const size_t index = upper.rfind("INDEX.");
  if (index != std::string::npos && (index == 0 || upper[index - 1] == '/')) {
    links.push_back(index == 0 ? "HREF=\"/\"" : "HREF=\"/" + path.substr(0, index) + "\"");
  }
  for (const std::string& link : links) {
    const size_t at = FindNoCase(block, link, 0);
    if (at == std::string::npos) continue;
    return MarkTag(block, at + link.size(), at + link.size(), markerClass, quoted);
  }
  return block;
}

std::string MarkSubMenuOwnLink(const std::string& block, const std::string& relativeName,
                               const std::string& markerClass, bool quoted) {
  if (markerClass.empty()) return block;
  const std::string name = ReplaceChar(relativeName, '\\', '/') + "\"";
  size_t at = FindNoCase(block, name, 0);
  while (at != std::string::npos && at > 0 && block[at - 1] != '/' && block[at - 1] != '"' &&
         block[at - 1] != '=') {
    at = FindNoCase(block, name, at + 1);
  }
  size_t linkEnd = at == std::string::npos ? at : at + name.size();
  if (at == std::string::npos && ContainsNoCase(relativeName, "index.htm")) {
    for (const char* folderLink : {"/\">", "/\" />"}) {
      at = block.find(folderLink);
      if (at != std::string::npos) {
        linkEnd = at + 2;
        break;
      }
    }
  }
  if (at == std::string::npos) return block;
  const size_t tagEnd = block.find('>', linkEnd);
  return MarkTag(block, linkEnd, tagEnd == std::string::npos ? block.size() : tagEnd, markerClass,
                 quoted);
}

std::string RebaseMenuLinks(const std::string& block, const std::string& sourceFolder,
                            const std::string& pageFolder) {
  if (sourceFolder == pageFolder) return block;
  std::string out;
  size_t pos = 0;
  size_t at = FindNoCase(block, "href=", 0);
  while (at != std::string::npos) {
    size_t i = at + 5;
    const char quote = i < block.size() && (block[i] == '"' || block[i] == '\'') ? block[i] : 0;
    if (quote) ++i;
    size_t end = i;
    while (end < block.size() &&
           (quote ? block[end] != quote
                  : block[end] != ' ' && block[end] != '>' && block[end] != '\n')) {
      ++end;
    }
    const std::string href = block.substr(i, end - i);
    if (!href.empty() && href[0] != '/' && href[0] != '#' && !HasScheme(href) &&
        href.find("<%") == std::string::npos && href.find("<?") == std::string::npos) {
      // Both folders are the site's: the way from one to the other through the root.
      // A link that climbs out of the site is left as it is.
      if (const std::optional<std::string> target = TryNormaliseSitePath(sourceFolder + href)) {
        out += block.substr(pos, i - pos) + RelativePath("/" + pageFolder, "/" + *target);
        pos = end;
      }
    }
    at = FindNoCase(block, "href=", end);
  }
  return out + block.substr(pos);
}

TMenuUpdate ReplaceMenuBlocks(const std::string& pageText, const std::string& newBlock,
                              const std::string& pageName) {
  TMenuUpdate update;
  update.text = pageText;
  size_t from = 0;
  while (const std::optional<TMenuBlock> block = FindMenuBlock(update.text, from)) {
    if (++update.blocks > MaxMenuBlocksPerPage) {
      ShowErrorAndAbort(pageName + "\rholds more than " + std::to_string(MaxMenuBlocksPerPage) +
                        " menu blocks.");
    }
    const std::string old = update.text.substr(block->start, block->length);
    if (ReplaceAll(old, "../", "", true) != ReplaceAll(newBlock, "../", "", true)) {
      update.changed = true;
    }
    update.text.replace(block->start, block->length, newBlock);
    // Past the copy just put in: a start pattern inside it is no block of the page.
    from = block->start + newBlock.size();
  }
  return update;
}

TMenuUpdate UpdatePageMenus(const std::string& pageText, const std::string& relativeName,
                            const std::string& sourceBlock, const std::string& sourceFolder,
                            const std::string& markerClass, bool quoted) {
  const std::string marked = MarkOwnLink(sourceBlock, relativeName, markerClass, quoted);
  const std::string block = RebaseMenuLinks(marked, sourceFolder, ExtractFilePath(relativeName));
  return ReplaceMenuBlocks(pageText, block, relativeName);
}

}  // namespace quorrel
