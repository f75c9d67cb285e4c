/*
 * Builds a slide show in a site folder: it writes the script file when needed, makes a thumbnail
 * JPEG for each photo, rewrites the thumbnails page's block and style rules, and rewrites the
 * one-photo page's ImgA, Title and Descr arrays and its Show call. MakeSlideShow runs the steps in
 * a fixed order. The checks and settings come first, then the pages' starting texts, then the old
 * thumbnails are moved to back-ups before the new ones are written, and each page is written once
 * at the end. A failed check stops the command through ShowErrorAndAbort or Abort, so the later
 * steps are not done. The Pos searches used here give 1-based positions, with 0 for none, which is
 * why so many "- 1" adjustments appear.
 */
#include "sitebuild/Slides.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/Abort.h"
#include "platform/Chars.h"
#include "platform/FileSwap.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/JpegFile.h"
#include "platform/Paths.h"
#include "platform/RtfModel.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"
#include "sitebuild/ArrowImages.h"
#include "sitebuild/SlideTemplates.h"
#include "sitebuild/Thumbnails.h"

namespace quorrel {

namespace {

// These are found with case-sensitive searches, so a page must keep exactly this spelling and
// spacing for its arrays and call to be found.
constexpr char kImgArray[] = "var ImgA = new Array(";
constexpr char kTitleArray[] = "var Title = new Array(";
constexpr char kShowCall[] = "Show(";
constexpr char kInvalidPage[] = "Images file is invalid.  Please use \"From scratch\" option.";

// Escapes a text for a double-quoted attribute. The four markup characters become references, CR
// is dropped and LF becomes a blank, so a CR LF line end turns into one blank.
std::string HtmlAttribute(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '\r') {
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// A folder or file name as part of an address: "/" between its parts, blanks
// escaped.
std::string UrlPart(const std::string& name) {
  // Backslashes become slashes first, then each blank becomes "%20"; every other character passes
  // unchanged.
  return ReplaceAll(ReplaceChar(name, '\\', '/'), " ", "%20", true);
}

// A folder name of the form as the pages write it: "/" between its parts, no
// "/" at either end.
std::string FolderName(const std::string& name) {
  std::string folder(TrimBlanks(ReplaceChar(name, '\\', '/')));
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  while (folder.starts_with("./")) folder.erase(0, 2);
  return folder;
}

// A text as a JavaScript string between double quotes.
std::string ScriptString(const std::string& text) {
  // A backslash or quote gets a backslash before it. "</" becomes "<\/" so the text cannot close
  // the script element around it. CR and LF each become a blank, so a CR LF pair becomes two.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else if (c == '\r' || c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Example: the opening "var Title = new Array(" with entries a and b gives var Title = new
// Array("a", "b") followed by a line end; with no entries it gives "var Title = new Array()". Each
// entry goes through SlideArrayEntry.
std::string ArrayOf(const std::string& opening, const std::vector<std::string>& entries) {
  std::string out = opening;
  for (size_t i = 0; i < entries.size(); ++i) {
    out += (i ? ", \"" : "\"") + SlideArrayEntry(entries[i]) + "\"";
  }
  return out + ")\n";
}

// The title is used, or the description when the title is empty. The bold and italic tags that the
// style buttons put in are taken out before the text is escaped.
std::string AltText(const std::string& title, const std::string& description) {
  std::string alt = title.empty() ? description : title;
  for (const char* tag : {"<i>", "</i>", "<b>", "</b>"}) alt = ReplaceNoCase(alt, tag, "");
  return HtmlAttribute(alt);
}

std::string ReadPage(const std::string& path) {
  std::string text;
  if (!FileBytes(path, text)) ShowErrorAndAbort("Unable to read " + path);
  return text;
}

// The start (0-based) of the thumbnails block, npos when there is none.
size_t ThumbnailsStart(const std::string& page) {
  for (const char* start : {"<Div Id=Thumbnails", "<Div Id=\"Thumbnails\""}) {
    // PosNoCase is 1-based, so "at - 1" is the index of the "<". The unquoted Id spelling is tried
    // first, and it wins even when a quoted one stands earlier in the page.
    if (const size_t at = PosNoCase(start, page); at > 0) return at - 1;
  }
  return std::string::npos;
}

// The end of the DIV starting at `start`: after its own "</Div>", nested DIVs
// counted; npos when it does not close.
size_t DivEnd(const std::string& page, size_t start) {
  // The opening DIV at start is counted on the first pass, raising depth to 1. Each later "<DIV"
  // followed by a blank, ">", tab or line end raises the depth, so "<DIVX" does not. Each "</DIV>"
  // lowers it, and the one that brings it back to 0 ends the block. Example: "<Div
  // Id=T><Div>a</Div></Div>" goes 1, 2, 1, 0 and returns the index just past the last "</Div>".
  int depth = 0;
  for (size_t at = start; at < page.size();) {
    const size_t open = PosNoCase("<DIV", page, at + 1);
    const size_t close = PosNoCase("</DIV>", page, at + 1);
    // With no closing tag left, the block counts as unclosed even when openings are still ahead.
    if (close == 0) return std::string::npos;
    if (open > 0 && open < close) {
      const size_t after = open - 1 + 4;
      if (after < page.size() && (page[after] == ' ' || page[after] == '>' || page[after] == '\t' ||
                                  page[after] == '\n' || page[after] == '\r')) {
        ++depth;
      }
      at = after;
    } else {
      // "close - 1 + 6" turns the 1-based position into the index just past the six characters of
      // "</DIV>".
      if (--depth == 0) return close - 1 + 6;
      at = close - 1 + 6;
    }
  }
  return std::string::npos;
}

// The selector of a rule as compared: upper case, single blanks, none round commas.
std::string SelectorKey(std::string_view selector) {
  // Example: " .H  Img ,\n.V  Img " gives ".H IMG,.V IMG". Runs of white space between words
  // become one blank, and none is kept beside a comma.
  std::string key;
  bool blank = false;
  for (char c : TrimBlanks(selector)) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = true;
      continue;
    }
    if (c == ',') {
      blank = false;
    } else if (blank && !key.empty() && key.back() != ',') {
      key += ' ';
    }
    blank = false;
    key += c;
  }
  return UpperCaseAnsi(key);
}

bool OwnRule(const std::string& key) {
  // Only these selector keys count as the show's own rules, the forms ThumbnailRules writes. Every
  // other rule in the page's style block stays, among them the template's ".H A" rule.
  for (const char* own :
       {".H", ".V", ".H,.V", ".H IMG", ".V IMG", ".H IMG,.V IMG", ".H A:HOVER IMG",
        ".V A:HOVER IMG", ".H A:HOVER IMG,.V A:HOVER IMG", "H2"}) {
    if (key == own) return true;
  }
  return false;
}

// Makes the photos' thumbnails and the thumbnails block.
std::string MakeThumbnails(TSlideFields& fields, const std::string& photoFolder,
                           const std::string& thumbFolder, int size) {
  // The thumbnail addresses use the folder name relative to the site, while thumbFolder is the
  // full path the files are written to.
  const std::string outDir = FolderName(fields.outDir);
  std::string block = "<Div Id=Thumbnails>\n";
  // Without square boxes the thumbnails sit in one "H" DIV, or in one per section when sections
  // are on. Square boxes each get a DIV of their own instead.
  if (!fields.square && !fields.thumbSect) block += "<Div Class=H>\n";
  size_t section = 0;
  const size_t count = fields.photos.size();
  for (size_t n = 0; n < count; ++n) {
    const std::string& name = fields.photos[n];
    if (fields.thumbSect && (n == 0 || UpperCaseAnsi(name.substr(0, 1)) !=
                                           UpperCaseAnsi(fields.photos[n - 1].substr(0, 1)))) {
      const std::string heading =
          section < fields.sectionNames.size() ? fields.sectionNames[section] : "???";
      ++section;
      // The previous section's H DIV is closed before the next heading.
      if (!fields.square && n > 0) block += "</Div>\n";
      block += "<H2>" + heading + "</H2>\n";
      if (!fields.square) block += "<Div Class=H>\n";
    }
    ShowStatus("Creating thumbnail " + std::to_string(n + 1) + " of " + std::to_string(count));
    const std::string photoPath = photoFolder + name;
    TRgbImage photo;
    std::string error;
    // An unreadable photo stops the run midway. Thumbnails already made stay on disk, and neither
    // page has been written yet.
    if (!ReadJpeg(NativePath(photoPath), photo, error)) {
      ShowErrorAndAbort(photoPath + "\rcannot be read: " + error);
    }
    const TThumbSize thumbSize = ThumbnailSize(photo.width, photo.height, size);
    TRgbImage thumb;
    thumb.width = thumbSize.width;
    thumb.height = thumbSize.height;
    ShrinkBitmap(photo, thumb);
    const std::string thumbPath = thumbFolder + name;
    if (!WriteJpeg(NativePath(thumbPath), thumb, ThumbnailQuality, error)) {
      ShowErrorAndAbort("Unable to create file " + thumbPath + "\r" + error);
    }
    // Titles and descriptions shorter than the photo list count as empty here.
    const std::string title = n < fields.titles.size() ? fields.titles[n] : "";
    const std::string description = n < fields.descriptions.size() ? fields.descriptions[n] : "";
    // Each thumbnail links to the one-photo page with its 1-based number after "?", which the
    // page's Show reads to choose the photo. Example: the third photo links to "page.htm?3".
    const std::string link = "<A Href=\"" + UrlPart(SlidePageName(fields.imageFN)) + "?" +
                             std::to_string(n + 1) + "\"><Img Src=\"" + UrlPart(outDir) + "/" +
                             UrlPart(name) + "\" Width=" + std::to_string(thumb.width) +
                             " Height=" + std::to_string(thumb.height) + " Alt=\"" +
                             AltText(title, description) + "\"></A>";
    if (fields.square) {
      // In square mode each link sits in a DIV whose class is the one letter ThumbnailSize
      // chooses, matching the .H and .V rules.
      block += "<Div Class=" + std::string(1, thumbSize.boxClass) + ">" + link + "</Div>\n";
    } else {
      block += link + "\n";
    }
  }
  // The block ends without a line end, so whatever followed the old block in the page follows this
  // one directly.
  if (!fields.square) block += "</Div>\n";
  return block + "</Div>";
}

// The thumbnails of the listed photos from the last run become their back-ups;
// nothing else in the folder is touched.
void KeepOldThumbnails(const TSlideFields& fields, const std::string& thumbFolder) {
  // Only names in the current photo list are moved. An older back-up of the same name is deleted
  // first, and a failed rename stops the run.
  for (const std::string& name : fields.photos) {
    const std::string thumb = thumbFolder + name;
    if (!FileExists(thumb)) continue;
    const std::string backup = BackupPath(thumb);
    if (FileExists(backup)) DeleteFileOrAbort(backup);
    if (const int error = RenameNoReplace(NativePath(thumb), NativePath(backup))) {
      ShowErrorAndAbort("Could not rename " + thumb + "\r" + std::strerror(error));
    }
  }
}

void StoreSettings(const TSlideFields& fields) {
  // Nothing is stored when no settings file is open. An empty thumbnails page name is stored as
  // "?" followed by the one-photo page name.
  if (!SettingsIni) return;
  SettingsIni->WriteString("System", "Thumbs",
                           fields.thumbFN.empty() ? "?" + fields.imageFN : fields.thumbFN);
  SettingsIni->WriteBool("System", "ThumbSect", fields.thumbSect);
  SettingsIni->WriteInteger("System", "TBorder", fields.tBorder);
  SettingsIni->WriteInteger("System", "TBorderH", fields.tBorderH);
  SettingsIni->WriteBool("System", "Border", fields.border);
  SettingsIni->WriteBool("System", "Square", fields.square);
  SettingsIni->WriteBool("System", "Hover", fields.hover);
}

// A page of the show and the text the run starts from: its template with "From
// scratch", or when it is missing and the user wants it; else the page as it is.
// The page is written once, at the end, so that its ".Bak" is the page as it was.
struct TShowPage {
  std::string path;
  std::string text;
};
// ResolveNoCase gives the path of the existing file in its case on disk, or "" when there is none.
// A missing page is made from the template only if the user agrees. "From scratch" uses the
// template even over an existing page but keeps that page's path.
TShowPage PreparePage(const std::string& path, bool scratch, const std::string& text) {
  const std::string existing = ResolveNoCase(path);
  if (existing.empty()) {
    if (!AskYesNo(path + " does not exist.  Create it?")) Abort();
    return {path, text};
  }
  return {existing, scratch ? text : ReadPage(existing)};
}

}  // namespace

// Example: " gallery " becomes "gallery.htm" and "show.html" stays as it is. An empty name stays
// empty, so an empty thumbnails name still means no thumbnails page.
std::string SlidePageName(const std::string& name) {
  std::string page(TrimBlanks(name));
  if (!page.empty() && ExtractFileExt(page).empty()) page += ".htm";
  return page;
}

std::vector<std::string> PhotoFiles(const std::string& folder) {
  std::vector<std::string> photos;
  // Only names whose extension is exactly ".jpg" in any case are kept.
  for (const std::string& name : ListFiles(folder, "*.jpg")) {
    if (UpperCaseAnsi(ExtractFileExt(name)) == ".JPG") photos.push_back(name);
  }
  return photos;
}

// Example: 'a  "b"', CR LF, 'c' becomes 'a&nbsp; &quot;b&quot;<br />c'. A CR LF pair gives one
// "<br />", and so does a lone CR or LF. Of three blanks, the first two become "&nbsp; " and the
// third stays as it is.
std::string SlideArrayEntry(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "<br />";
    } else if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
      out += "&nbsp; ";
      ++i;
    } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string CssColour(int bgr) {
  char text[16];
  // Only the low 24 bits are printed, as six upper-case hex digits with leading zeros. Example:
  // 0x000000FF gives "#FF0000".
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(RgbOfBgr(bgr) & 0xFFFFFF));
  return text;
}

// Square mode writes fixed-size grey floating boxes, always with the border colour on the image,
// and an H2 rule that clears the floats so each section heading starts below the boxes. Otherwise
// the image border is 2px in the colour, or 0 when borders are off, and the margin comes from
// ThumbnailMargin(size).
std::string ThumbnailRules(const TSlideFields& fields, int size) {
  const std::string border = CssColour(fields.tBorder);
  std::string rules;
  if (fields.square) {
    rules =
        ".H, .V {Width: 74px; Background-color: #E0E0E0; Border: 2px Solid #FFF; Padding: 3px; "
        "Float: Left; Text-align: Center}.H {Height: 64px; Padding-top: 14px}.V {Height: 74px; "
        "Padding-top: 4px}.H Img, .V Img {Border: 2px Solid " +
        border + ";}\nH2 {Clear: Both; Padding-top: 20px}\n";
  } else {
    rules = ".H {Height: Auto; Padding: 14px 0;}  .H Img {Border: " +
            (fields.border ? "2px Solid " + border : std::string("0")) +
            "; Vertical-align: Middle; Margin: " + std::to_string(ThumbnailMargin(size)) + "px}\n";
  }
  // The hover border shows only with the border itself.
  if (fields.border && fields.hover) {
    // The .V part is added only in square mode, since only that mode has .V boxes.
    rules += std::string("  .H A:Hover Img") + (fields.square ? ", .V A:Hover Img " : "") +
             " {Border: 2px Solid " + CssColour(fields.tBorderH) + "}\n";
  }
  return rules;
}

std::string ReplaceThumbnailRules(const std::string& page, const std::string& rules) {
  const size_t style = PosNoCase("<Style", page);
  const size_t tagEnd = style ? page.find('>', style - 1) : std::string::npos;
  const size_t styleEnd = tagEnd == std::string::npos ? 0 : PosNoCase("</Style", page, tagEnd + 1);
  // tagEnd is the index of the ">" that closes the first "<Style" tag, and styleEnd is the 1-based
  // position of the "</Style" after it. Without both, a new block goes just before "</Head", or at
  // the very start of the page when there is no "</Head".
  if (styleEnd == 0) {
    // No style block: one goes at the end of the head.
    const size_t head = PosNoCase("</Head", page);
    const size_t at = head ? head - 1 : 0;
    return page.substr(0, at) + "<Style>\n" + rules + "</Style>\n" + page.substr(at);
  }
  const size_t contentStart = tagEnd + 1;
  const size_t contentEnd = styleEnd - 1;
  std::string content;
  size_t insertAt = std::string::npos;
  size_t at = contentStart;
  // Walks the block rule by rule. A selector runs from the previous rule's end to the next "{",
  // and its rule runs to the next "}". Text after the last complete rule is kept as it is.
  while (at < contentEnd) {
    const size_t open = page.find('{', at);
    const size_t close = open == std::string::npos ? open : page.find('}', open);
    if (open == std::string::npos || close == std::string::npos || close >= contentEnd) {
      content += page.substr(at, contentEnd - at);
      break;
    }
    const std::string selector = page.substr(at, open - at);
    if (OwnRule(SelectorKey(selector))) {
      // What stood before the selector on its line stays; the rule and the blanks
      // and line end after it go.
      const size_t selectorStart = at + selector.find_first_not_of(" \t\r\n");
      content += page.substr(at, selectorStart - at);
      // The new rules go where the first own rule stood, so a later run puts them back in the same
      // place among the other rules.
      if (insertAt == std::string::npos) insertAt = content.size();
      size_t next = close + 1;
      while (next < contentEnd && (page[next] == ' ' || page[next] == '\t')) ++next;
      if (next < contentEnd && page[next] == '\r') ++next;
      if (next < contentEnd && page[next] == '\n') ++next;
      at = next;
    } else {
      content += page.substr(at, close + 1 - at);
      at = close + 1;
    }
  }
  if (insertAt == std::string::npos) {
    // Right after "<Style>", on a line of its own.
    if (content.starts_with("\r\n")) {
      // A CR LF already following "<Style>" stays before the rules; otherwise a LF is put in first
      // so the rules start on a line of their own.
      insertAt = 2;
    } else {
      if (!content.starts_with("\n")) content.insert(0, "\n");
      insertAt = 1;
    }
  }
  content.insert(insertAt, rules);
  return page.substr(0, contentStart) + content + page.substr(contentEnd);
}

std::string WriteSlideArrays(const std::string& page, const std::vector<std::string>& titles,
                             const std::vector<std::string>& descriptions) {
  // Both arrays are written together. When "var Title = new Array(" stands before the first
  // "Show(", everything from it up to "Show(" is replaced, including any Descr array and other
  // text between. Otherwise the arrays are put in just before "Show(".
  const std::string arrays =
      ArrayOf(kTitleArray, titles) + ArrayOf("var Descr = new Array(", descriptions);
  const size_t show = PosCase(kShowCall, page);
  if (show == 0) ShowErrorAndAbort(kInvalidPage);
  const size_t title = PosCase(kTitleArray, page);
  if (title > 0 && title < show) {
    return page.substr(0, title - 1) + arrays + page.substr(show - 1);
  }
  return page.substr(0, show - 1) + arrays + page.substr(show - 1);
}

std::vector<std::string> MakeSlideShow(TSlideFields& fields, const std::string& folder) {
  std::vector<std::string> written;
  const std::string script = folder + SlideScriptName;
  const std::string existingScript = ResolveNoCase(script);
  // The script file is written when it is missing or lacks the mark word. An existing file with
  // the mark is left alone and keeps the case of its name.
  if (existingScript.empty() ||
      ReadPage(existingScript).find(SlideScriptMark) == std::string::npos) {
    ReplaceFileOrAbort(existingScript.empty() ? script : existingScript, SlideScriptText(), true);
  }

  // The folders: the thumbnails' must be a folder of their own, since the run
  // replaces the thumbnails it finds there.
  const std::string inDir = FolderName(fields.inDir);
  const std::string outDir = FolderName(fields.outDir);
  if (inDir.empty()) ShowErrorAndAbort("Input folder (containing photos) not specified");
  if (outDir.empty()) ShowErrorAndAbort("Folder to contain thumbnails not specified");
  const std::string photoFolder = folder + inDir + "/";
  const std::string thumbFolder = folder + outDir + "/";
  // Comparing canonical paths catches the same folder written in different ways. Thumbnails are
  // replaced by photo name, so sharing the photos' folder would put them over the photos.
  const std::string canonicalThumbs = CanonicalPath(thumbFolder);
  if (canonicalThumbs == CanonicalPath(photoFolder) || canonicalThumbs == CanonicalPath(folder)) {
    ShowErrorAndAbort("The thumbnails need a folder of their own:\r" + thumbFolder +
                      "\ris the folder of the photos or of the pages.");
  }
  if (!DirectoryExists(thumbFolder)) {
    if (!AskYesNo(thumbFolder + "\rFolder does not exist.  Create it?")) Abort();
    std::error_code error;
    std::filesystem::create_directories(NativePath(thumbFolder), error);
    if (error) ShowErrorAndAbort("Unable to create folder " + thumbFolder);
  }
  if (!DirectoryExists(photoFolder)) ShowErrorAndAbort(photoFolder + "\rFolder does not exist.");

  // Square boxes have a fixed size, so the pixels field is checked and used only without them.
  // Example: "72" gives 72, while "0" or "abc" stops the command.
  int size = DefaultThumbnailSize;
  if (!fields.square && !ParseInteger(fields.pixels, 1, 2000, size)) {
    ShowErrorAndAbort("Thumbnail size (pixels) must be a whole number from 1 to 2000.");
  }
  // The ".htm" is added before the settings are stored, so the stored names are the ones this run
  // uses.
  fields.thumbFN = SlidePageName(fields.thumbFN);
  fields.imageFN = SlidePageName(fields.imageFN);
  StoreSettings(fields);

  TShowPage thumbs;
  if (!fields.thumbFN.empty()) {
    thumbs = PreparePage(folder + fields.thumbFN, fields.scratch, ThumbnailsPageTemplate());
    // The thumbnails page must hold the block whether it was made or found; the template holds
    // one.
    if (ThumbnailsStart(thumbs.text) == std::string::npos) {
      ShowErrorAndAbort("<Div Id=Thumbnails... not found in\r" + thumbs.path);
    }
  } else if (!AskYesNo("Are you sure you don't want a thumbnails page?")) {
    Abort();
  }
  if (fields.imageFN.empty()) ShowErrorAndAbort("No HTML file to show one large photo specified.");
  // The template's Up link is escaped for an address and the folders for script strings.
  const TShowPage image = PreparePage(
      folder + fields.imageFN, fields.scratch,
      OnePhotoPageTemplate(UrlPart(fields.thumbFN), ScriptString(inDir), ScriptString(outDir)));
  const std::string& imagePath = image.path;
  std::string imagePage = image.text;
  // A page of the older kind, recognised by "ShowThis()", opens its help topic and stops the
  // command instead of being rewritten.
  if (!fields.scratch && imagePage.find("ShowThis()") != std::string::npos) {
    ShowHelpContext(OldSlidePageHelp);
    Abort();
  }
  if (PosCase(kImgArray, imagePage) == 0 || PosCase(kShowCall, imagePage) == 0) {
    ShowErrorAndAbort(kInvalidPage);
  }
  // The arrow images go into the site's images folder, which every arrow's Img tag points at.
  const std::string images = folder + "images/";
  std::error_code madeImages;
  std::filesystem::create_directories(NativePath(images), madeImages);
  if (madeImages || !WriteMissingArrowImages(images)) {
    ShowErrorAndAbort("Images missing!  Please contact Varek Dask.");
  }

  // An empty photo list is filled from disk. Titles and descriptions are padded with empty entries
  // or cut to the list's length, so each photo has exactly one of each.
  if (fields.photos.empty()) fields.photos = PhotoFiles(photoFolder);
  fields.titles.resize(fields.photos.size());
  fields.descriptions.resize(fields.photos.size());
  // Old thumbnails become back-ups before new ones are written under the same names.
  KeepOldThumbnails(fields, thumbFolder);
  const std::string block = MakeThumbnails(fields, photoFolder, thumbFolder, size);

  if (!thumbs.path.empty()) {
    std::string page = thumbs.text;
    // The block is known to exist, checked when the page was prepared. It is replaced from its
    // "<Div" to just past its own "</Div>".
    const size_t start = ThumbnailsStart(page);
    const size_t end = DivEnd(page, start);
    if (end == std::string::npos) ShowErrorAndAbort("Thumbnails div corrupted");
    page = page.substr(0, start) + block + page.substr(end);
    page = ReplaceThumbnailRules(page, ThumbnailRules(fields, size));
    ReplaceFileOrAbort(thumbs.path, page, true);
    written.push_back(thumbs.path);
  }

  // The photo list, then the titles and descriptions; the Show call names the
  // folders of this run.
  const size_t imgA = PosCase(kImgArray, imagePage) - 1;
  const size_t show = PosCase(kShowCall, imagePage, imgA + 1);
  if (show == 0) ShowErrorAndAbort(kInvalidPage);
  imagePage =
      imagePage.substr(0, imgA) + ArrayOf(kImgArray, fields.photos) + imagePage.substr(show - 1);
  imagePage = WriteSlideArrays(imagePage, fields.titles, fields.descriptions);
  const size_t call = PosCase(kShowCall, imagePage);
  // The call's text up to its first ")" is replaced, so that ")" and what follows stay. Example:
  // Show("a", "b") with folders Photos and Thumbs becomes Show("Photos", "Thumbs").
  const size_t callEnd = imagePage.find(')', call - 1);
  if (callEnd != std::string::npos) {
    imagePage = imagePage.substr(0, call - 1) + "Show(\"" + ScriptString(inDir) + "\", \"" +
                ScriptString(outDir) + "\"" + imagePage.substr(callEnd);
  }
  // The one-photo page is written only after every earlier step has succeeded.
  ReplaceFileOrAbort(imagePath, imagePage, true);
  written.push_back(imagePath);
  ShowStatus("Done");
  return written;
}

}  // namespace quorrel
