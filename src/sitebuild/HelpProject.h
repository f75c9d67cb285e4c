#pragma once
// A compiled-help project kept beside its pages: the project file (".HHP") in a
// folder, its pages in the "html" folder under it, and the contents (".HHC") and
// index (".HHK") made from the pages' titles and keywords. Texts are
// Windows-1252 bytes; paths use "/".
#include <string>
#include <vector>

namespace quorrel {

// Help topic of the help compiler's questions and of "Add to index".
constexpr int HelpProjectHelp = 32400;
// The settings key of the help compiler, and the program used when none is set.
inline constexpr char HelpCompilerKey[] = "HelpCompiler";
inline constexpr char DefaultHelpCompiler[] = "chmcmd";
// How the project names a page: the pages folder, then the page's name.
inline constexpr char HelpPagesPrefix[] = "html\\";

// One page of the project: its name in the pages folder and its text.
struct THelpPage {
  std::string name;
  std::string text;
};

// The project file made again: its text up to "[Files]" (any case; a project
// without one ends the command with the file named), an empty line, "[Files]" with
// one line per page, "[Alias]" and "[Map]" with an entry per page, then every
// section of the old text after "[Files]" other than those three, as it stood.
// Lines end CR LF.
std::string RegeneratedProject(const std::string& projectPath, const std::string& projectText,
                               const std::vector<THelpPage>& pages);

// The contents file: a "text/sitemap" object per page in the project's order,
// named by the page's title (double quotes removed).
std::string HelpContents(const std::vector<THelpPage>& pages);

// The index file: the keywords of every page's Keywords meta tag, sorted, each
// naming the pages that give it. A Content value without its quotes ends the
// command with the page named (pagesFolder + name).
std::string HelpIndex(const std::vector<THelpPage>& pages, const std::string& pagesFolder);

// TWebForm.RegenHelpClick without the compiler: from a page in a project's "html"
// folder, the project file of the folder above is rewritten (its previous version
// kept as ".Bak"), and the contents and index files written beside it. Returns the
// project file's path.
std::string RegenerateHelpProject(const std::string& pagePath);

// The help compiler run on the project file and waited for, the screen staying
// live; its output goes to the report viewer. A compiler that cannot be found is
// named with "not found." and the command ends.
void CompileHelpProject(const std::string& projectPath);

// "Add to index": where the Keywords meta line of the entries given goes, and
// its text: after the page's "</title>", on a line of its own when the title ends
// its line. A page without "</title>" ends the command with the search's message.
struct TIndexInsertion {
  size_t offset = 0;  // 0-based, in the page's text
  std::string text;
};
TIndexInsertion PlanIndexEntries(const std::string& pageText, const std::string& entries);

}  // namespace quorrel
