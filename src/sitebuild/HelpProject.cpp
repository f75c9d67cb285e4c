/*
 * Rebuilds a help project from the .HTM pages in its "html" folder and runs a help compiler on a
 * project. RegenerateHelpProject finds the project file one folder up, reads every page and builds
 * three texts in memory. These are the project with fresh [FILES], [ALIAS] and [MAP] sections, a
 * contents file listing each page by title, and an index built from the pages' Keywords meta tags.
 * CompileHelpProject runs the chosen compiler and shows its output in the report viewer.
 * PlanIndexEntries works out where a Keywords tag goes in a page.
 */
#include "sitebuild/HelpProject.h"

#include <algorithm>

#include "music/ReportView.h"
#include "platform/Abort.h"
#include "platform/Chars.h"
#include "platform/Paths.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/PageTitle.h"
#include "shell/RunPrograms.h"
#include "shell/ShellState.h"
#include "shell/TextFiles.h"

namespace quorrel {

namespace {

// Opening lines shared by the contents and index files; kListEnd closes both the list and the
// page.
constexpr char kObjectLines[] =
    "<Object type=\"text/site properties\"></Object>\n"
    "<UL>\n";
constexpr char kItemStart[] = "  <LI><Object type=\"text/sitemap\">\n";
constexpr char kItemEnd[] = "    </Object>\n";
constexpr char kListEnd[] = "</UL>\n</HTML>\n";

// The sections the project gets afresh; every other one is kept.
bool WrittenSection(const std::string& header) {
  // Case is ignored, so a "[Files]" section in the old project is replaced too.
  const std::string upper = UpperCaseAnsi(header);
  return upper == "[FILES]" || upper == "[ALIAS]" || upper == "[MAP]";
}

std::string HeaderOf(const std::string& line) {
  const std::string_view trimmed = TrimBlanks(line);
  // Returns the trimmed line itself, brackets included, or "" for any other line.
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return {};
  return std::string(trimmed);
}

// The symbol a page has in [Alias] and [Map]: its name without the extension,
// letters and digits kept, anything else "_".
std::string TopicSymbol(const std::string& name) {
  // Example: "my-page.htm" becomes "IDH_MY_PAGE". A name with no '.' keeps all of itself as the
  // stem.
  std::string stem = name.substr(0, name.rfind('.'));
  for (char& c : stem) {
    if (!IsLetter(c) && !IsDigit(c)) c = '_';
  }
  return "IDH_" + UpperCaseAnsi(stem);
}

std::string TitleOf(const THelpPage& page) {
  // Quotes are removed because the title goes inside a value="..." attribute.
  return ReplaceAll(GetPageTitle(page.text), "\"", "", true);
}

std::string NameAndLocal(const std::string& title, const std::string& name) {
  return "    <param name=\"Name\" value=\"" + title + "\">\n" +
         "    <param name=\"Local\" value=\"" + HelpPagesPrefix + name + "\">\n";
}

// The Content value of the page's Keywords meta tag, without its quotes; "" when
// the page has none.
std::string KeywordsContent(const std::string& text, const std::string& path) {
  size_t at = 0;
  // Only these two spellings are found, with case ignored; the first one to match is used.
  for (const char* name : {"Meta Name=Keywords", "Meta Name=\"Keywords\""}) {
    at = PosNoCase(name, text);
    if (at > 0) break;
  }
  if (at == 0) return {};
  const size_t content = PosNoCase("Content=", text, at);
  const size_t close = text.find('>', at - 1);
  // "Content=" must stand before the '>' that closes the tag; otherwise the page counts as having
  // no keywords. Since at is 1-based, the search for '>' starts at the tag's '<'.
  if (content == 0 || close == std::string::npos || content - 1 > close) return {};
  // 8 is the length of "Content=". Example: `Content="help, index" />` leaves `"help, index" /`.
  // The '/' of a self-closing tag is dropped, then the quotes are checked and cut, giving `help,
  // index`.
  std::string value(TrimBlanks(text.substr(content - 1 + 8, close - (content - 1 + 8))));
  if (!value.empty() && value.back() == '/')
    value = std::string(TrimBlanks(value.substr(0, value.size() - 1)));
  if (value.empty() || value.front() != '"') {
    ShowErrorAndAbort(path + "\rNo starting quote for Meta Keywords Content.");
  }
  if (value.size() < 2 || value.back() != '"') {
    ShowErrorAndAbort(path + "\rNo closing quote for Meta Keywords Content.");
  }
  return value.substr(1, value.size() - 2);
}

// A file beside the project with the project's name and this extension, as it is
// spelt on disk when it exists.
std::string BesideProject(const std::string& projectPath, const std::string& ext) {
  const std::string path = projectPath.substr(0, projectPath.rfind('.')) + ext;
  const std::string existing = ResolveNoCase(path);
  return existing.empty() ? path : existing;
}

}  // namespace

std::string RegeneratedProject(const std::string& projectPath, const std::string& projectText,
                               const std::vector<THelpPage>& pages) {
  const std::vector<std::string> lines = SplitTextLines(projectText);
  // files stays at lines.size() until the first [FILES] header is found, with case ignored; the
  // loop stops there.
  size_t files = lines.size();
  for (size_t i = 0; i < lines.size() && files == lines.size(); ++i) {
    if (UpperCaseAnsi(HeaderOf(lines[i])) == "[FILES]") files = i;
  }
  if (files == lines.size()) ShowErrorAndAbort(projectPath + "\r[Files] not found.");
  // The head without its trailing empty lines, so that regenerating again
  // gives the same file.
  size_t headEnd = files;
  while (headEnd > 0 && TrimBlanks(lines[headEnd - 1]).empty()) --headEnd;
  std::string out;
  for (size_t i = 0; i < headEnd; ++i) out += lines[i] + "\r\n";
  out += "\r\n[FILES]\r\n";
  // Pages go out in the order given, and [MAP] numbers them in that same order.
  for (const THelpPage& page : pages) out += HelpPagesPrefix + page.name + "\r\n";
  // One symbol per page, made unique where two names differ only in punctuation.
  std::vector<std::string> symbols;
  for (const THelpPage& page : pages) {
    std::string symbol = TopicSymbol(page.name);
    if (std::find(symbols.begin(), symbols.end(), symbol) != symbols.end()) {
      // The suffix is the page's position. Example: if "a-b.htm" and "a_b.htm" come first and
      // second, both give IDH_A_B, and the second becomes IDH_A_B_2.
      symbol += "_" + std::to_string(symbols.size() + 1);
    }
    symbols.push_back(symbol);
  }
  out += "\r\n[ALIAS]\r\n";
  for (size_t i = 0; i < pages.size(); ++i) {
    out += symbols[i] + "=" + HelpPagesPrefix + pages[i].name + "\r\n";
  }
  // The help compilers read "#define NAME<Tab>number"; a blank in place of the
  // tab is refused by some.
  out += "\r\n[MAP]\r\n";
  for (size_t i = 0; i < pages.size(); ++i) {
    // Numbers run from 1, in page order.
    out += "#define " + symbols[i] + "\t" + std::to_string(i + 1) + "\r\n";
  }
  // The sections after [Files] that are not made here stay, in their order.
  std::vector<std::string> section;
  bool kept = false;
  // Drops a section's trailing empty lines and writes a kept section after one empty line, so kept
  // sections are spaced the same way however the old file spaced them.
  auto flush = [&] {
    while (!section.empty() && TrimBlanks(section.back()).empty()) section.pop_back();
    if (kept && !section.empty()) {
      out += "\r\n";
      for (const std::string& line : section) out += line + "\r\n";
    }
    section.clear();
  };
  // The scan starts at the [FILES] line itself, so kept stays false until another header appears;
  // lines of the sections written above are dropped.
  for (size_t i = files; i < lines.size(); ++i) {
    const std::string header = HeaderOf(lines[i]);
    if (!header.empty()) {
      flush();
      kept = !WrittenSection(header);
    }
    section.push_back(lines[i]);
  }
  // The last section has no header after it, so it is flushed here.
  flush();
  return out;
}

std::string HelpContents(const std::vector<THelpPage>& pages) {
  std::string out = std::string("<HTML>\n<!--Sitemap 1.0-->\n") + kObjectLines;
  for (const THelpPage& page : pages) {
    out += kItemStart + NameAndLocal(TitleOf(page), page.name) + kItemEnd;
  }
  return out + kListEnd;
}

std::string HelpIndex(const std::vector<THelpPage>& pages, const std::string& pagesFolder) {
  struct TEntry {
    std::string key;  // the keyword upper-cased, for the order and the grouping
    std::string keyword;
    std::string title;
    std::string name;
  };
  std::vector<TEntry> entries;
  for (const THelpPage& page : pages) {
    const std::string content = KeywordsContent(page.text, pagesFolder + page.name);
    if (content.empty()) continue;
    const std::string title = TitleOf(page);
    size_t start = 0;
    // The <= lets the text after the last comma be read; a trailing comma gives an empty piece,
    // which is skipped. Example: "Tempo, tempo,Beat" gives "Tempo", "tempo" and "Beat".
    while (start <= content.size()) {
      size_t comma = content.find(',', start);
      if (comma == std::string::npos) comma = content.size();
      const std::string keyword(TrimBlanks(content.substr(start, comma - start)));
      if (!keyword.empty()) entries.push_back({UpperCaseAnsi(keyword), keyword, title, page.name});
      start = comma + 1;
    }
  }
  // The stable sort keeps page order among entries whose keyword and title match, ignoring case.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    if (a.key != b.key) return a.key < b.key;
    return UpperCaseAnsi(a.title) < UpperCaseAnsi(b.title);
  });
  std::string out = std::string("<HTML>\n<!-- Sitemap 1.0 -->\n") + kObjectLines;
  // Entries whose keywords match ignoring case share one item, spelt as the first of them, with
  // one Name/Local pair per entry beneath it.
  for (size_t i = 0; i < entries.size();) {
    out += kItemStart;
    out += "    <param name=\"Keyword\" value=\"" + entries[i].keyword + "\">\n";
    const std::string& key = entries[i].key;
    for (; i < entries.size() && entries[i].key == key; ++i) {
      out += NameAndLocal(entries[i].title, entries[i].name);
    }
    out += kItemEnd;
  }
  return out + kListEnd;
}

std::string RegenerateHelpProject(const std::string& pagePath) {
  const std::string pagesFolder = ExtractFilePath(pagePath);
  // Example: "/docs/help/html/" becomes "/docs/help/html", whose last part is "html", so the
  // project is looked for in "/docs/help/".
  std::string above = pagesFolder.substr(0, pagesFolder.size() - 1);
  const size_t cut = above.rfind('/');
  if (cut == std::string::npos || UpperCaseAnsi(above.substr(cut + 1)) != "HTML") {
    ShowErrorAndAbort(pagePath + "\ris not in the \"html\" folder of a help project.");
  }
  above.resize(cut + 1);
  // When several projects are there, the first one listed is taken.
  const std::vector<std::string> projects = ListFiles(above, "*.HHP");
  if (projects.empty()) ShowErrorAndAbort(above + "*.HHP not found.");
  const std::string projectPath = above + projects.front();
  std::string projectText;
  if (!FileBytes(projectPath, projectText)) ShowErrorAndAbort("Unable to read " + projectPath);

  std::vector<THelpPage> pages;
  for (const std::string& name : ListFiles(pagesFolder, "*.HTM")) {
    // Any name holding ".BAK", with case ignored, is left out.
    if (PosNoCase(".BAK", name) > 0) continue;
    THelpPage page{name, {}};
    if (!FileBytes(pagesFolder + name, page.text)) {
      ShowErrorAndAbort("Unable to read " + pagesFolder + name);
    }
    pages.push_back(std::move(page));
  }
  // Everything is made before anything is written: a page that stops the index
  // leaves the project as it was.
  const std::string project = RegeneratedProject(projectPath, projectText, pages);
  const std::string contents = HelpContents(pages);
  const std::string index = HelpIndex(pages, pagesFolder);
  ReplaceFileOrAbort(projectPath, project, true);
  ReplaceFileOrAbort(BesideProject(projectPath, ".hhc"), contents, false);
  ReplaceFileOrAbort(BesideProject(projectPath, ".hhk"), index, false);
  return projectPath;
}

void CompileHelpProject(const std::string& projectPath) {
  const std::string compiler = ChosenProgram(HelpCompilerKey, {DefaultHelpCompiler});
  // Aborts after a message when no compiler is chosen or the chosen one cannot be found.
  if (compiler.empty() || FindProgram(NativePath(compiler)).empty()) {
    AskOkHelpCancel(
        (compiler.empty() ? std::string(DefaultHelpCompiler) : compiler) + "\rnot found.",
        HelpProjectHelp);
    Abort();
  }
  const std::string output = TempFolder() + "HelpCompiler.txt";
  TRunOptions options;
  // Both streams go to one file, which is read back only after the program has ended.
  options.stdoutFile = NativePath(output);
  options.stderrFile = NativePath(output);
  options.workingFolder = NativePath(ExtractFilePath(projectPath));
  // The compiler runs in the project's folder and is given only the project's file name.
  if (!RunHidden(NativePath(compiler), {NativePath(ExtractFileName(projectPath))}, HelpProjectHelp,
                 options)) {
    Abort();
  }
  const int code = WaitForLastProgram();
  std::string bytes;
  FileBytes(output, bytes);
  // The compiler rewrites its progress line with CR, which ends a line here too.
  ReadList.clear();
  for (std::string& line : SplitTextLines(bytes)) {
    if (!line.empty()) ReadList.push_back(std::move(line));
  }
  // A nonzero exit code is added as the last line, after the compiler's own output.
  if (code != 0) ReadList.push_back(compiler + " ended with code " + std::to_string(code));
  ShowReportViewer();
}

TIndexInsertion PlanIndexEntries(const std::string& pageText, const std::string& entries) {
  TIndexInsertion plan;
  // The 1-based position minus 1, plus 8 (the length of "</title>"), gives the index just after
  // the closing tag.
  plan.offset = PosNoCaseOrAbort("</title>", pageText) - 1 + 8;
  plan.text = "  <Meta Name=\"Keywords\" Content=\"" + entries + "\">\n";
  // A title that ends its line gets the tag on the line after it.
  if (pageText.compare(plan.offset, 2, "\r\n") == 0) {
    plan.offset += 2;
  } else if (pageText.compare(plan.offset, 1, "\n") == 0) {
    plan.offset += 1;
  }
  return plan;
}

}  // namespace quorrel
