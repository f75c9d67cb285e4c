/*
 * Checks the path helpers: splitting and renaming names, Windows-style mask matching, case-blind
 * lookup of a path against the spellings on disk, renaming to a wanted case, listing, existence
 * checks, relative and canonical paths, and the private temporary folder. Names handed to the
 * helpers are Windows-1252 while names on disk are UTF-8, so several cases create a file in one
 * encoding and ask for it in the other. Fixture tests get a fresh folder under the run's home in
 * SetUp that TearDown removes. TempFolderTest also saves the two environment variables it changes
 * and restores them afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "support/TestEnvironment.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the test run's home; names given in UTF-8 as on disk.
class PathsTest : public ::testing::Test {
 protected:
  // mkdtemp rewrites the trailing XXXXXX in place and returns null on failure, so the pattern must
  // be a writable buffer; the slash added afterwards lets every test append names directly to
  // root_.
  void SetUp() override {
    std::string pattern = test::TestHome() + "paths-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern + "/";
  }
  // Removes the whole tree made by the test, links included, so each test starts from an empty
  // folder.
  void TearDown() override { fs::remove_all(root_); }

  // Missing parent folders are made first, so a nested name such as Site/Images/Logo.PNG takes one
  // call; the file holds a single byte.
  void MakeFile(const std::string& name) {
    fs::create_directories(fs::path(root_ + name).parent_path());
    std::ofstream(root_ + name) << "x";
  }
  void MakeDir(const std::string& name) { fs::create_directories(root_ + name); }

  std::string root_;
};

// Each row traces one path through all four helpers. The folder part keeps its trailing slash. The
// extension starts at the last dot of the name part only, so /site.d/README has none. A name that
// is all extension, such as .bashrc, counts as extension, so changing it leaves /home/u/.txt.
TEST(PathNames, DelphiStyleParts) {
  struct Case {
    const char* path;
    const char* filePath;
    const char* fileName;
    const char* fileExt;
    const char* asTxt;
  } cases[] = {
      {"/site/index.htm", "/site/", "index.htm", ".htm", "/site/index.txt"},
      {"/site/page.tar.gz", "/site/", "page.tar.gz", ".gz", "/site/page.tar.txt"},
      {"/site.d/README", "/site.d/", "README", "", "/site.d/README.txt"},
      {"/site/folder/", "/site/folder/", "", "", "/site/folder/.txt"},
      {"index.htm", "", "index.htm", ".htm", "index.txt"},
      {"/home/u/.bashrc", "/home/u/", ".bashrc", ".bashrc", "/home/u/.txt"},
      {"name.", "", "name.", ".", "name.txt"},
      {"/", "/", "", "", "/.txt"},
      {"", "", "", "", ".txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
    EXPECT_EQ(ExtractFileName(c.path), c.fileName);
    EXPECT_EQ(ExtractFileExt(c.path), c.fileExt);
    EXPECT_EQ(ChangeFileExt(c.path, ".txt"), c.asTxt);
  }
  // An empty new extension strips the old one, dot included.
  EXPECT_EQ(ChangeFileExt("/a/b.htm", ""), "/a/b");
}

// Windows rules: case folds, a three-letter extension also matches longer ones that begin with it,
// '*.*' matches names without a dot, and masks join with '|' or ';' with blanks after the
// separator ignored; empty alternatives and an empty mask match nothing.
TEST(PathNames, MasksMatchAsOnWindows) {
  struct Case {
    const char* name;
    const char* masks;
    bool matches;
  } cases[] = {
      {"index.htm", "*.htm", true},
      {"INDEX.HTM", "*.htm", true},
      {"index.html", "*.htm", true},  // a three-letter extension takes longer ones
      {"index.htmx", "*.HTM", true},
      {"index.html", "index.h?m", true},
      {"index.ht", "*.htm", false},
      {"index.htm", "*.html", false},
      {"index.html.bak", "*.htm", false},
      {"photo.jpeg", "*.jpg", false},
      {"index.htm", "*.ht", false},
      {"README", "*.*", true},  // every file, with or without a dot
      {"a.b.c", "*.*", true},
      {"README", "*", true},
      {"README", "READ*.*", true},
      {"README", "*.txt", false},
      {"style.css", "*.HTM|*.HTML|*.ASP|*.ASPX|*.PHP|*.CS|*.CSS", true},
      {"page.aspx", "*.HTM|*.HTML|*.ASP|*.ASPX|*.PHP|*.CS|*.CSS", true},
      {"notes.txt", "*.HTM|*.HTML|*.ASP|*.ASPX|*.PHP|*.CS|*.CSS", false},
      {"style.css", "*.htm;*.css", true},
      {"style.css", "*.htm; *.css", true},
      {"style.css", "*.htm||", false},
      {"style.css", "", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbc", "a?c", false},
      {"axbxbxc", "a*b*c", true},
      {"axbxbxd", "a*b*c", false},
      {"backtrack", "*a*k", true},
      {"Caf\xE9.htm", "CAF\xC9.*", true},  // Windows-1252 letters fold too
      {"\xFF.txt", "\x9F.TXT", true},
      {"\xF7.txt", "\xD7.txt", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.masks), c.matches) << c.name << " / " << c.masks;
  }
}

// Each component is looked up without regard to case and replaced by the name as stored. Doubled
// slashes collapse and a trailing slash is kept. A '..' passes through while the name after it is
// resolved in the folder it leads to. A Windows-1252 name finds its UTF-8 spelling on disk. A
// missing component, or a file used as a folder, gives an empty string.
TEST_F(PathsTest, ResolveNoCaseFindsTheSpellingOnDisk) {
  MakeFile("Site/Images/Logo.PNG");
  MakeFile("Site/index.htm");
  MakeFile("Site/Caf\xC3\xA9.htm");  // UTF-8 on disk
  struct Case {
    std::string asked;
    std::string found;
  } cases[] = {
      {root_ + "Site/index.htm", root_ + "Site/index.htm"},
      {root_ + "site/images/logo.png", root_ + "Site/Images/Logo.PNG"},
      {root_ + "SITE/INDEX.HTM", root_ + "Site/index.htm"},
      {root_ + "site/images/", root_ + "Site/Images/"},
      {root_ + "site//Images/LOGO.png", root_ + "Site/Images/Logo.PNG"},
      {root_ + "site/images/../INDEX.htm", root_ + "Site/Images/../index.htm"},
      {root_ + "site/CAF\xC9.HTM", root_ + "Site/Caf\xE9.htm"},
      {root_ + "site/missing.htm", ""},
      {root_ + "site/index.htm/x", ""},
      {root_ + "nowhere/index.htm", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveNoCase(c.asked), c.found) << c.asked;
}

// When two names differ only in case, an exact spelling wins; otherwise the choice must be the
// same on every call, and here the upper-case one is expected.
TEST_F(PathsTest, ResolveNoCasePrefersTheExactSpelling) {
  MakeFile("Readme.txt");
  MakeFile("README.TXT");
  EXPECT_EQ(ResolveNoCase(root_ + "Readme.txt"), root_ + "Readme.txt");
  EXPECT_EQ(ResolveNoCase(root_ + "README.TXT"), root_ + "README.TXT");
  // No exact match: the same one of the two every time.
  EXPECT_EQ(ResolveNoCase(root_ + "readme.txt"), root_ + "README.TXT");
}

// A name on disk that Windows-1252 cannot hold is skipped rather than matched through its
// replacement character, so a question mark in the request finds nothing.
TEST_F(PathsTest, ResolveNoCaseIgnoresNamesTheCodePageCannotSpell) {
  MakeFile("\xE4\xB8\xAD.htm");  // a CJK name: "?.htm" in Windows-1252
  EXPECT_EQ(ResolveNoCase(root_ + "?.htm"), "");
  EXPECT_EQ(ResolveNoCase(root_ + "?.HTM"), "");
}

// Relative paths resolve against the current folder and come back relative, with a leading './'
// kept; the current folder is put back as soon as both lookups are done.
TEST_F(PathsTest, ResolveNoCaseOfRelativePaths) {
  MakeFile("Docs/Page.htm");
  const fs::path before = fs::current_path();
  fs::current_path(root_);
  const std::string found = ResolveNoCase("docs/page.HTM");
  const std::string dotted = ResolveNoCase("./DOCS/page.htm");
  fs::current_path(before);
  EXPECT_EQ(found, "Docs/Page.htm");
  EXPECT_EQ(dotted, "./Docs/Page.htm");
}

// A folder's names are kept while it stands unchanged; whatever changes its names
// is seen by the next look, in an old folder as in one changed just now.
TEST_F(PathsTest, ResolveNoCaseSeesEveryChangeOfAFolder) {
  // Run once with the folder's modification time set an hour back and once as just written, so a
  // folder of either age must show each added and renamed name on the next lookup.
  for (const bool old : {true, false}) {
    SCOPED_TRACE(old ? "a folder of long standing" : "a folder changed just now");
    const std::string site = root_ + (old ? "old/" : "new/");
    MakeFile((old ? "old/" : "new/") + std::string("Style.CSS"));
    // Every change to the folder sets its modification time to now, so age() runs after each
    // change to put the old folder back an hour before the next lookup.
    auto age = [&] {
      if (old) fs::last_write_time(site, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    age();
    EXPECT_EQ(ResolveNoCase(site + "style.css"), site + "Style.CSS");
    EXPECT_EQ(ResolveNoCase(site + "extra.txt"), "");
    std::ofstream(site + "Extra.TXT") << "x";  // a name comes
    age();
    EXPECT_EQ(ResolveNoCase(site + "extra.txt"), site + "Extra.TXT");
    fs::rename(site + "Style.CSS", site + "Main.css");  // a name goes
    age();
    EXPECT_EQ(ResolveNoCase(site + "style.css"), "");
    EXPECT_EQ(ResolveNoCase(site + "MAIN.CSS"), site + "Main.css");
  }
  // The same relative name in another current folder is another folder.
  MakeFile("a/docs/One.htm");
  MakeFile("b/docs/Two.htm");
  // Both folders are aged alike, so the two lookups of the same relative name differ only in the
  // current folder.
  for (const char* folder : {"a/docs", "b/docs"}) {
    fs::last_write_time(root_ + folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  const fs::path before = fs::current_path();
  fs::current_path(root_ + "a");
  const std::string inA = ResolveNoCase("docs/one.htm");
  fs::current_path(root_ + "b");
  const std::string inB = ResolveNoCase("docs/one.htm");
  const std::string twoInB = ResolveNoCase("docs/TWO.HTM");
  fs::current_path(before);
  EXPECT_EQ(inA, "docs/One.htm");
  EXPECT_EQ(inB, "");
  EXPECT_EQ(twoInB, "docs/Two.htm");
}

// With exactly one name equal to the wanted one except in case, that file is renamed to the wanted
// spelling and its former name comes back in Windows-1252. With two such names, no such name, or a
// name already right, nothing is renamed and the result is empty.
TEST_F(PathsTest, FixNameCaseRenamesOnlyASingleMatch) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // UTF-8 on disk, each holding its own name
    std::string wanted;              // Windows-1252
    std::string former;
    std::vector<std::string> after;
  } cases[] = {
      {"one match takes the letter cases", {"TESTPROJ.RES"}, "testproj.res", "TESTPROJ.RES",
       {"testproj.res"}},
      {"two that differ in case: neither renamed, neither lost", {"x.RES", "x.res"}, "x.Res", "",
       {"x.RES", "x.res"}},
      {"already right", {"Direct.Inc"}, "Direct.Inc", "", {"Direct.Inc"}},
      {"no match", {"other.pas"}, "prog.cfg", "", {"other.pas"}},
      {"a name the code page spells", {"Caf\xC3\xA9.DOF"}, "caf\xE9.dof", "Caf\xE9.DOF",
       {"caf\xC3\xA9.dof"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own subfolder named after its description, so no case sees another's
    // files.
    const std::string folder = root_ + c.name + "/";
    MakeDir(std::string(c.name));
    for (const std::string& file : c.files) std::ofstream(folder + file) << file;
    EXPECT_EQ(FixNameCase(folder, c.wanted), c.former);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.after);
    // Two files differing only in case are read back by their own names, showing that neither was
    // written over the other.
    if (c.files.size() == 2) {
      // Each kept its own contents.
      for (const std::string& file : c.files) {
        std::ifstream in(folder + file);
        std::string text;
        in >> text;
        EXPECT_EQ(text, file);
      }
    }
  }
}

// Only regular files matching the masks are listed, sorted without regard to case. The folder
// folder.htm and the dangling link are left out, while a link to a file stays. The CJK name is
// dropped, which leaves six names for '*.*'. The folder may be given with or without its trailing
// slash, and a missing folder gives an empty list.
TEST_F(PathsTest, ListFilesSortsMatchingFilesOnly) {
  for (const char* name : {"b.HTML", "a.htm", "c.txt", "Z.Htm", "noext", "\xE4\xB8\xAD.htm"}) {
    MakeFile(name);
  }
  MakeDir("folder.htm");
  fs::create_symlink(root_ + "a.htm", root_ + "link.htm");
  fs::create_symlink(root_ + "gone.htm", root_ + "dangling.htm");
  using Names = std::vector<std::string>;
  EXPECT_EQ(ListFiles(root_, "*.htm"), (Names{"a.htm", "b.HTML", "link.htm", "Z.Htm"}));
  EXPECT_EQ(ListFiles(root_.substr(0, root_.size() - 1), "*.TXT|noext"), (Names{"c.txt", "noext"}));
  EXPECT_EQ(ListFiles(root_, "*.*").size(), 6u);
  EXPECT_TRUE(ListFiles(root_ + "missing", "*.*").empty());
}

// FileExists wants a regular file, following links, and DirectoryExists a folder. A trailing slash
// on a file, a dangling link and a wrong-case name are false for both. A Windows-1252 name finds
// its UTF-8 file.
TEST_F(PathsTest, FileAndDirectoryExist) {
  MakeFile("file.txt");
  MakeDir("folder");
  fs::create_symlink(root_ + "file.txt", root_ + "link");
  fs::create_symlink(root_ + "gone", root_ + "dangling");
  MakeFile("Caf\xC3\xA9.txt");
  struct Case {
    std::string path;
    bool file;
    bool dir;
  } cases[] = {
      {root_ + "file.txt", true, false},   {root_ + "folder", false, true},
      {root_ + "folder/", false, true},    {root_ + "link", true, false},
      {root_ + "dangling", false, false},  {root_ + "missing", false, false},
      {root_ + "file.txt/", false, false}, {root_ + "Caf\xE9.txt", true, false},
      {root_ + "FILE.TXT", false, false},  {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(DirectoryExists(c.path), c.dir) << c.path;
  }
}

// RelativePath climbs with '..' to the deepest shared folder, then descends; folders compare
// whole, so /site/ab/ is no ancestor of /site/abc/. IsWithinFolder needs the folder with its
// trailing slash, and counts the folder itself written without the slash as inside.
TEST(PathNames, RelativePathStepsUpThenDown) {
  struct Case {
    const char* folder;
    const char* path;
    const char* relative;
  } cases[] = {
      {"/site/", "/site/a.png", "a.png"},
      {"/site/", "/site/Images/a.png", "Images/a.png"},
      {"/site/a/b/", "/site/pics/x.png", "../../pics/x.png"},
      {"/site/a/", "/site/a/b/c/x.png", "b/c/x.png"},
      // A folder whose name begins like another's is not that folder.
      {"/site/ab/", "/site/abc/x.png", "../abc/x.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(RelativePath(c.folder, c.path), c.relative) << c.path;
  EXPECT_TRUE(IsWithinFolder("/site/x.png", "/site/"));
  EXPECT_TRUE(IsWithinFolder("/site", "/site/"));
  EXPECT_FALSE(IsWithinFolder("/site2/x.png", "/site/"));
  EXPECT_FALSE(IsWithinFolder("/site/x.png", "/site"));
}

// Links and '.'/'..' steps are resolved against the disk; the expected root is canonicalised too,
// so a link above the test root does not upset the comparison. Where the tail does not exist, the
// '..' is applied to the text.
TEST_F(PathsTest, CanonicalPathFollowsLinksAndSteps) {
  MakeDir("real/sub");
  MakeFile("real/sub/x.png");
  fs::create_directory_symlink(root_ + "real", root_ + "link");
  const std::string real = fs::canonical(root_ + "real").string() + "/";
  struct Case {
    std::string path;
    std::string canonical;
  } cases[] = {
      {root_ + "link/sub/x.png", real + "sub/x.png"},
      {root_ + "real/sub/../sub/./x.png", real + "sub/x.png"},
      {root_ + "link/", real},
      // What does not exist yet is normalised as written.
      {root_ + "link/new/../y.png", real + "y.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(CanonicalPath(c.path), c.canonical) << c.path;
}

// The expected value is Qt's documents location plus a slash; it is deleted first, so the call
// itself has to create it.
TEST(Folders, DocumentsFolderIsMadeWhenMissing) {
  const std::string expected =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString() + "/";
  fs::remove_all(expected);
  EXPECT_EQ(DocumentsFolder(), expected);
  EXPECT_TRUE(DirectoryExists(expected));
}

// The result ends in a slash and holds this test binary, test_platform.
TEST(Folders, ExecutableDirHoldsTheRunningProgram) {
  const std::string dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(FileExists(dir + "test_platform"));
}

// TempFolder reads the environment; each test sets its own and puts it back.
class TempFolderTest : public PathsTest {
 protected:
  // The old values are saved before XDG_RUNTIME_DIR is pointed at a 0700 folder inside the test
  // root, so TempFolder works only below root_.
  void SetUp() override {
    PathsTest::SetUp();
    Save("XDG_RUNTIME_DIR");
    Save("TMPDIR");
    MakeDir("runtime");
    chmod((root_ + "runtime").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (root_ + "runtime").c_str(), 1);
  }
  // Each saved variable is restored, or unset if it was absent, before the base class removes the
  // root.
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    PathsTest::TearDown();
  }
  void Save(const std::string& name) {
    const char* value = getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  // Returns the permission bits, setuid, setgid and sticky included, or -1 when stat fails; stat
  // follows links.
  static int ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The folder is Quorrel inside the runtime folder with mode 0700, and a second call returns the
// same existing folder.
TEST_F(TempFolderTest, PrivateFolderInTheRuntimeFolder) {
  const std::string folder = TempFolder();
  EXPECT_EQ(folder, root_ + "runtime/Quorrel/");
  EXPECT_EQ(ModeOf(folder), 0700);
  EXPECT_EQ(TempFolder(), folder);  // the second call finds it
}

// Without XDG_RUNTIME_DIR the folder goes under TMPDIR with the effective user id in its name; for
// uid 1000 that is Quorrel-1000/.
TEST_F(TempFolderTest, WithoutARuntimeFolderAUserFolderInTheSystemTemp) {
  unsetenv("XDG_RUNTIME_DIR");
  MakeDir("tmp");
  setenv("TMPDIR", (root_ + "tmp").c_str(), 1);
  const std::string folder = TempFolder();
  EXPECT_EQ(folder, root_ + "tmp/Quorrel-" + std::to_string(geteuid()) + "/");
  EXPECT_EQ(ModeOf(folder), 0700);
}

// An existing folder with loose permissions is used and set back to 0700.
TEST_F(TempFolderTest, LooseModeIsTightened) {
  MakeDir("runtime/Quorrel");
  chmod((root_ + "runtime/Quorrel").c_str(), 0777);
  EXPECT_EQ(ModeOf(TempFolder()), 0700);
}

// A link in place of the folder is refused whether or not its target exists, and nothing is
// created at a missing target.
TEST_F(TempFolderTest, SymbolicLinkIsRefused) {
  MakeDir("elsewhere");
  fs::create_symlink(root_ + "elsewhere", root_ + "runtime/Quorrel");
  EXPECT_THROW(TempFolder(), std::runtime_error);
  fs::remove(root_ + "runtime/Quorrel");
  fs::create_symlink(root_ + "missing", root_ + "runtime/Quorrel");  // not even made through it
  EXPECT_THROW(TempFolder(), std::runtime_error);
  EXPECT_FALSE(fs::exists(root_ + "missing"));
}

// Handing the folder to another uid needs root, so the test is skipped otherwise; the error text
// must say "another user".
TEST_F(TempFolderTest, FolderOfAnotherUserIsRefused) {
  MakeDir("runtime/Quorrel");
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  ASSERT_EQ(chown((root_ + "runtime/Quorrel").c_str(), 65534, 65534), 0);
  try {
    TempFolder();
    FAIL() << "a folder of another user was used";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("another user"), std::string::npos) << e.what();
  }
}

// A plain file where the folder belongs throws as well.
TEST_F(TempFolderTest, PlainFileIsRefused) {
  MakeFile("runtime/Quorrel");
  EXPECT_THROW(TempFolder(), std::runtime_error);
}

// The folder is compared with its trailing slash, so a sibling whose name begins the same is
// outside. Once the folder is replaced by a file the answer is false and no exception escapes.
TEST_F(TempFolderTest, WhatLiesInIt) {
  const std::string folder = TempFolder();
  EXPECT_TRUE(InTempFolder(folder + "Quorrel.txt"));
  EXPECT_TRUE(InTempFolder(folder + "sub/page.htm"));
  EXPECT_FALSE(InTempFolder(root_ + "runtime/Quorrel2/page.htm"));  // a neighbour of like name
  EXPECT_FALSE(InTempFolder(root_ + "page.htm"));
  EXPECT_FALSE(InTempFolder(""));
  // A folder that cannot be used holds nothing, and asking is no error.
  fs::remove_all(root_ + "runtime/Quorrel");
  MakeFile("runtime/Quorrel");
  EXPECT_FALSE(InTempFolder(folder + "Quorrel.txt"));
}

}  // namespace
}  // namespace quorrel
