/*
 * Reads an existing slide show (a thumbnails page and an images page in a site folder) back into
 * TSlideFields, and provides small helpers for the slide-show dialog. ChangeSet sets the order:
 * LoadSlideSettings fills defaults from the settings file, and ScanBoth reads the pages for the
 * images page name, the output and photo folders, the thumbnail size and the sections.
 * ReadSlideArrays then pulls the photo, title and description arrays from the images page's
 * script, and MergePhotos matches them against the photo files on disk. Failures stop the command
 * through ShowErrorAndAbort or StopWithHelp instead of returning.
 */
#include "sitebuild/SlideScan.h"

#include <algorithm>

#include "platform/Abort.h"
#include "platform/Chars.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/TextFiles.h"

namespace quorrel {

namespace {

constexpr size_t kPageNameLimit = 30;

// Declared noreturn: callers carry on as though the stop never comes back.
[[noreturn]] void StopWithHelp(const std::string& message, int help) {
  AskOkHelpCancel(message, help);
  Abort();
}

std::string FileText(const std::string& path) {
  std::string text;
  // The file is read as raw bytes; if it cannot be read, the command stops.
  if (!FileBytes(path, text)) ShowErrorAndAbort("Unable to read " + path);
  return text;
}

// The value after "NAME=" at `at` (0-based, the "=" just before it): quoted, or up
// to a blank or ">".
std::string ValueAt(const std::string& text, size_t at) {
  // For example, WIDTH=120 HEIGHT gives "120", and WIDTH="120" or '120' also gives "120". A quote
  // left open gives the rest of the text, and a position past the end gives "".
  if (at >= text.size()) return {};
  if (text[at] == '"' || text[at] == '\'') {
    const size_t end = text.find(text[at], at + 1);
    return text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
  }
  const size_t end = text.find_first_of(" \t\r\n>", at);
  return text.substr(at, end == std::string::npos ? end : end - at);
}

// The first argument of the first "Show(" call; "" without one.
bool ShowCallFolder(const std::string& page, std::string& folder) {
  // PosCase is case-sensitive. The value starts at the first double quote after "Show(", and a
  // backslash keeps the next character, so "photos\\big" gives photos\big. On false, folder is
  // left as it was.
  const size_t call = PosCase("Show(", page);
  if (call == 0) return false;
  const size_t open = page.find('"', call - 1);
  if (open == std::string::npos) return false;
  std::string value;
  for (size_t i = open + 1; i < page.size() && page[i] != '"'; ++i) {
    if (page[i] == '\\' && i + 1 < page.size()) ++i;
    value += page[i];
  }
  folder = value;
  return true;
}

// The entries of the array that opens with `opening`.
std::vector<std::string> ArrayEntries(const std::string& page, const std::string& opening) {
  // For var ImgA = new Array("a.jpg", "b.jpg"); this gives {"a.jpg", "b.jpg"}. Only blanks, tabs
  // and commas are skipped between entries, so ")" or a line end closes the list.
  std::vector<std::string> entries;
  const size_t at = PosCase(opening, page);
  if (at == 0) return entries;
  size_t i = at - 1 + opening.size();
  while (i < page.size()) {
    while (i < page.size() && (page[i] == ' ' || page[i] == ',' || page[i] == '\t')) ++i;
    if (i >= page.size() || page[i] != '"') break;
    std::string entry;
    for (++i; i < page.size() && page[i] != '"'; ++i) {
      // A backslash gives the character after it ("\\", "<\/").
      if (page[i] == '\\' && i + 1 < page.size()) ++i;
      entry += page[i];
    }
    // Steps over the closing quote.
    ++i;
    entries.push_back(entry);
  }
  return entries;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string DecodeEntry(std::string text, bool title) {
  // For a title, a trailing "<br />" (any case) is removed before the other breaks are turned into
  // CR LF.
  if (title && EndsWithNoCase(text, "<br />")) text.resize(text.size() - 6);
  text = ReplaceAll(text, "&quot;", "\"", true);
  text = ReplaceAll(text, "<br />", "\r\n", true);
  text = ReplaceAll(text, "&nbsp;", " ", true);
  return Trim(text);
}

// Compares the upper-cased bytes, so "apple.jpg" sorts before "Banana.jpg".
bool LessNoCase(const std::string& a, const std::string& b) {
  return UpperCaseAnsi(a) < UpperCaseAnsi(b);
}

}  // namespace

void LoadSlideSettings(TSlideFields& fields) {
  // Without a settings file, fields are left unchanged.
  if (!SettingsIni) return;
  const std::string thumbs = SettingsIni->ReadString("System", "Thumbs", "thumbs");
  // A value such as "?show" means there is no thumbnails page: thumbFN is cleared and imageFN
  // becomes "show". Otherwise the value, "thumbs" when unset, is used only if no thumbnails name
  // is set yet.
  if (thumbs.starts_with("?")) {
    fields.thumbFN.clear();
    fields.imageFN = thumbs.substr(1);
  } else if (fields.thumbFN.empty()) {
    fields.thumbFN = thumbs;
  }
  fields.thumbSect = SettingsIni->ReadBool("System", "ThumbSect", false);
  fields.tBorder = SettingsIni->ReadInteger("System", "TBorder", DefaultThumbBorder);
  fields.tBorderH = SettingsIni->ReadInteger("System", "TBorderH", DefaultThumbHover);
  fields.border = SettingsIni->ReadBool("System", "Border", false);
  fields.square = SettingsIni->ReadBool("System", "Square", false);
  fields.hover = SettingsIni->ReadBool("System", "Hover", false);
}

void ScanBoth(TSlideFields& fields, const std::string& folder) {
  // The scan works on a copy and assigns it only at the end, so a stop part-way leaves fields as
  // they were.
  TSlideFields found = fields;
  const std::string thumbsName = SlidePageName(fields.thumbFN);
  const std::string thumbsPath = thumbsName.empty() ? "" : ResolveNoCase(folder + thumbsName);
  if (!thumbsPath.empty()) {
    const std::string page = FileText(thumbsPath);
    size_t block = 0;
    // The first spelling that is found is kept.
    for (const char* start : {"<Div Id=Thumbnails", "<Div Id=\"Thumbnails\""}) {
      if (block == 0) block = PosNoCase(start, page);
    }
    if (block == 0) {
      StopWithHelp("<Div Id=Thumbnails... not found in\r" + thumbsPath, DamagedSlidePageHelp);
    }
    if (const size_t src = PosNoCase("SRC=", page, block); src > 0) {
      const std::string source = ValueAt(page, src - 1 + 4);
      // SRC="thumbs/a.jpg" gives outDir "thumbs"; a source without "/" gives the whole value.
      found.outDir = source.substr(0, source.find('/'));
      const size_t tagEnd = page.find('>', src - 1);
      const std::string tag =
          page.substr(src - 1, tagEnd == std::string::npos ? tagEnd : tagEnd - src + 1);
      int width = 0, height = 0;
      if (const size_t w = PosNoCase("WIDTH=", tag); w > 0) {
        ParseInteger(ValueAt(tag, w - 1 + 6), 1, 65535, width);
      }
      if (const size_t h = PosNoCase("HEIGHT=", tag); h > 0) {
        ParseInteger(ValueAt(tag, h - 1 + 7), 1, 65535, height);
      }
      // WIDTH=100 HEIGHT=75 gives "100". If either size is missing or fails to parse, the value is
      // "72".
      found.pixels = std::to_string(width > 0 && height > 0 ? std::max(width, height) : 72);
    }
    // Headings are read only when no section names are given. Two or more <H2> headings turn
    // sections on; a single heading turns them off.
    if (fields.sectionNames.empty()) {
      std::vector<std::string> headings;
      for (size_t at = PosNoCase("<H2>", page); at > 0; at = PosNoCase("<H2>", page, at + 1)) {
        const size_t end = PosNoCase("</H2>", page, at);
        if (end == 0) break;
        // end is the 1-based position of "</H2>", so end - at - 4 is the length of the text
        // between the two tags.
        headings.push_back(page.substr(at - 1 + 4, end - at - 4));
      }
      found.thumbSect = headings.size() >= 2;
      if (found.thumbSect) found.sectionNames = headings;
    }
    const size_t href = PosNoCase("HREF=", page, block);
    if (href > 0) {
      size_t start = href - 1 + 5;
      if (start < page.size() && page[start] == '"') ++start;
      const size_t question = page.find('?', start);
      if (question == std::string::npos) {
        StopWithHelp(thumbsPath + " has been corrupted.", DamagedSlidePageHelp);
      }
      // HREF="show.htm?3" gives "show.htm". A part before "?" longer than 30 characters is taken
      // up to the closing quote instead.
      if (question - start <= kPageNameLimit) {
        found.imageFN = page.substr(start, question - start);
      } else {
        const size_t quote = page.find('"', start);
        found.imageFN = page.substr(start, quote == std::string::npos ? quote : quote - start);
      }
    }
    // This uses the images page name just found, which may differ from the one passed in; its
    // first Show( argument is the photo folder.
    const std::string imagePath = ResolveNoCase(folder + SlidePageName(found.imageFN));
    if (!imagePath.empty()) {
      std::string photoFolder;
      if (ShowCallFolder(FileText(imagePath), photoFolder)) {
        found.inDir = photoFolder;
      } else if (!fields.scratch) {
        ShowErrorAndAbort("Images file is invalid.  Please use \"From scratch\" option.");
      }
    }
  } else if (const std::string imagePath = ResolveNoCase(folder + SlidePageName(fields.imageFN));
             !fields.imageFN.empty() && !imagePath.empty()) {
    const std::string page = FileText(imagePath);
    constexpr char kFolderVariable[] = "var ImgFolder = \"";
    if (const size_t at = PosCase(kFolderVariable, page); at > 0) {
      // sizeof includes the terminating null, so at - 1 + sizeof - 2 is the 0-based index of the
      // variable's opening quote, and ValueAt reads the quoted folder.
      found.inDir = ValueAt(page, at - 1 + sizeof kFolderVariable - 2);
    } else {
      ShowCallFolder(page, found.inDir);
    }
  }
  fields = found;
}

TSlideArrays ReadSlideArrays(const std::string& page) {
  TSlideArrays arrays;
  arrays.photos = ArrayEntries(page, "var ImgA = new Array(");
  for (const std::string& title : ArrayEntries(page, "var Title = new Array(")) {
    arrays.titles.push_back(DecodeEntry(title, true));
  }
  for (const std::string& description : ArrayEntries(page, "var Descr = new Array(")) {
    arrays.descriptions.push_back(DecodeEntry(description, false));
  }
  // Titles and descriptions are cut or padded with "" to match the photo count, so MergePhotos can
  // index all three arrays by the same i.
  arrays.titles.resize(arrays.photos.size());
  arrays.descriptions.resize(arrays.photos.size());
  return arrays;
}

std::string MergePhotos(TSlideFields& fields, const TSlideArrays& page,
                        const std::vector<std::string>& disk) {
  struct TPhoto {
    std::string name, title, description;
  };
  std::vector<TPhoto> listed;
  for (size_t i = 0; i < page.photos.size(); ++i) {
    listed.push_back({page.photos[i], page.titles[i], page.descriptions[i]});
  }
  // Both lists are sorted by upper-cased name and walked together. For example, page {B.jpg,
  // a.jpg} and disk {A.JPG, c.jpg}: a.jpg matches A.JPG and keeps its texts, B.jpg is reported
  // missing and dropped, and c.jpg is reported new and added with empty texts.
  std::stable_sort(listed.begin(), listed.end(),
                   [](const TPhoto& a, const TPhoto& b) { return LessNoCase(a.name, b.name); });
  std::vector<std::string> onDisk = disk;
  std::stable_sort(onDisk.begin(), onDisk.end(), LessNoCase);
  std::string report;
  std::vector<TPhoto> merged;
  size_t i = 0, j = 0;
  while (i < listed.size() || j < onDisk.size()) {
    const bool both = i < listed.size() && j < onDisk.size();
    const std::string listedKey = i < listed.size() ? UpperCaseAnsi(listed[i].name) : "";
    const std::string diskKey = j < onDisk.size() ? UpperCaseAnsi(onDisk[j]) : "";
    if (both && listedKey == diskKey) {
      // The name as it is on disk, with the page's texts.
      merged.push_back({onDisk[j], listed[i].title, listed[i].description});
      ++i, ++j;
    } else if (j >= onDisk.size() || (i < listed.size() && listedKey < diskKey)) {
      report += "Missing fron disk: " + listed[i].name + "\r\n";
      ++i;
    } else {
      report += "New on disk: " + onDisk[j] + "\r\n";
      merged.push_back({onDisk[j], "", ""});
      ++j;
    }
  }
  // The three lists are replaced as a whole, in sorted-name order.
  fields.photos.clear();
  fields.titles.clear();
  fields.descriptions.clear();
  for (const TPhoto& photo : merged) {
    fields.photos.push_back(photo.name);
    fields.titles.push_back(photo.title);
    fields.descriptions.push_back(photo.description);
  }
  return report;
}

std::string ChangeSet(TSlideFields& fields, const std::string& folder) {
  // Settings must come first so the scan sees thumbFN, and the scan must come before the path
  // below because it can change imageFN and inDir.
  LoadSlideSettings(fields);
  ScanBoth(fields, folder);
  TSlideArrays arrays;
  const std::string imagePath =
      fields.imageFN.empty() ? "" : ResolveNoCase(folder + SlidePageName(fields.imageFN));
  if (!imagePath.empty()) arrays = ReadSlideArrays(FileText(imagePath));
  std::vector<std::string> disk;
  // With no photo folder known, the disk list is empty, so every listed photo is reported missing.
  if (!fields.inDir.empty()) disk = PhotoFiles(folder + fields.inDir + "/");
  const std::string report = MergePhotos(fields, arrays, disk);
  // A show not written yet takes the photos of its folder without a word.
  return imagePath.empty() ? "" : report;
}

std::string SlideBrowseName(const std::string& folder, const std::string& chosen, bool isFolder) {
  std::string path = chosen;
  if (isFolder && !path.empty() && path.back() != '/') path += '/';
  // With folder "C:/site/", choosing folder "C:/site/photos" gives "photos", and choosing file
  // "C:/site/show.htm" gives "show.htm". The test is case-sensitive.
  if (!path.starts_with(folder)) {
    if (isFolder) ShowErrorAndAbort(chosen + "\ris not within site\r" + folder);
    ShowErrorAndAbort("Not within site");
  }
  std::string relative = path.substr(folder.size());
  if (isFolder && !relative.empty()) relative.pop_back();
  return relative;
}

std::string StyleSelection(const std::string& text, size_t start, size_t length,
                           const std::string& tag) {
  // Stops when the selection is empty or runs past the end of the text.
  if (length == 0 || start + length > text.size()) ShowErrorAndAbort("Please select text first");
  std::string selected = text.substr(start, length);
  if (tag.empty()) {
    // An empty tag removes bold and italic tags from the selection, in any case.
    for (const char* t : {"<b>", "</b>", "<i>", "</i>"}) selected = ReplaceNoCase(selected, t, "");
  } else {
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    // With tag "b", "<b>Hi</b>" becomes "Hi" and "Hi" becomes "<b>Hi</b>". The size test keeps the
    // opening and closing tags from overlapping.
    if (StartsWithNoCase(selected, open) && EndsWithNoCase(selected, close) &&
        selected.size() >= open.size() + close.size()) {
      selected = selected.substr(open.size(), selected.size() - open.size() - close.size());
    } else {
      selected = open + selected + close;
    }
  }
  return text.substr(0, start) + selected + text.substr(start + length);
}

void CheckSlidePage(const std::string& path) {
  // The extension is upper-cased before the test, so ".Htm", ".HTML" and ".js" are all accepted.
  const std::string ext = UpperCaseAnsi(ExtractFileExt(path));
  if (ext != ".HTM" && ext != ".HTML" && ext != ".JS") ShowErrorAndAbort(path + " is not HTML!");
}

}  // namespace quorrel
