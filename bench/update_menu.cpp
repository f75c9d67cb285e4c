// "Update Menu" over a copy of nodejs's API pages (65 pages, all.html among them)
// whose left menu is the site's menu: the menu edited in one page and copied into
// every other, first with "Validate on Save" ticked (each page validated on its way
// out), then again when nothing has changed, then without validation.
//   bench_update_menu
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchUser.h"
#include "RealMaterial.h"
#include "commands/OpenCommand.h"
#include "commands/UpdateMenu.h"
#include "platform/Abort.h"
#include "platform/IniFile.h"
#include "platform/UserDialogs.h"
#include "shell/CommandNames.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Saving.h"
#include "shell/ShellState.h"
#include "support/MemoryMainWindow.h"
#include "support/SiteFolder.h"
#include "support/TestEnvironment.h"

using namespace quorrel;
namespace fs = std::filesystem;

namespace {

// The run from the menu item, the dialog closed with OK; seconds, or -1 when it stopped.
double Run(const bench::AnswerAll& dialogs, int& updated) {
  // Run zeroes the count, then installs a menu form handler that counts each "  Updated" (two
  // leading spaces) in the form's memo and returns true, which stands for the dialog closed with
  // OK, so the count holds only this run's updated pages.
  updated = 0;
  SetMenuForm([&updated](const TMenuFormView& view) {
    for (size_t at = view.memo.find("  Updated"); at != std::string::npos;
         at = view.memo.find("  Updated", at + 1)) {
      ++updated;
    }
    return true;
  });
  // The time covers the whole menu click, the form and all page writes included.
  const auto start = std::chrono::steady_clock::now();
  // A false Click means the run stopped; the last dialog text recorded by the answering dialogs
  // says why.
  if (!MainMenu().Click(UpdateMenuCommand)) {
    std::fprintf(stderr, "the run stopped: %s\n", dialogs.last.c_str());
    return -1;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  // The order matters: the test environment comes before the application, and every question is
  // answered Yes. The in-memory main window, the running phase, the installed command and the
  // settings file must all be in place before any click.
  test::PrepareTestEnvironment();
  QCoreApplication app(argc, argv);
  bench::AnswerAll dialogs(mrYes);
  SetUserDialogs(&dialogs);
  test::MemoryMainWindow window;
  SetMainWindow(&window);
  AppPhase = PhaseRunning;
  InstallUpdateMenuCommand();
  SettingsIni = std::make_unique<TIniFile>(test::TestHome() + "settings.ini");

  const std::string from = "/usr/share/doc/nodejs/api/";
  // The bench needs nodejs's API pages; fs.html is the page checked for and later opened.
  bench::Need(fs::exists(from + "fs.html"), "nodejs's API pages (package nodejs)");
  const std::string site = test::TestHome() + "api/";
  fs::create_directories(site + "assets");
  test::WriteNoServerDetails(site);
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.path().extension() != ".html") continue;
    // Only .html pages are copied, each with its navigation column's opening tag turned into the
    // menu div, so every page carries the same left menu; pages counts them.
    const std::string text = ReplaceAll(
        bench::Slurp(entry.path().string()),
        "<div role=\"navigation\" id=\"column2\" class=\"interior\">", "<div id=\"menu\">", true);
    std::ofstream(site + entry.path().filename().string(), std::ios::binary) << text;
    ++pages;
  }
  // The copied stylesheet gains a bold .ThisMenu rule.
  std::ofstream(site + "assets/style.css", std::ios::binary)
      << bench::Slurp(from + "assets/style.css") << "\n.ThisMenu {\n  font-weight: bold;\n}\n";

  CurrentFileName = site + "fs.html";
  // An EAbort from opening fs.html ends the bench with the last dialog message.
  try {
    OpenClick("");
    PCChange();
  } catch (const EAbort&) {
    std::fprintf(stderr, "the page did not open: %s\n", dialogs.last.c_str());
    return 1;
  }
  // Renaming one menu link in fs.html and marking it modified gives the menu a change that Update
  // Menu then copies into every other page.
  CurrentEditor->SetText(ReplaceAll(CurrentEditor->GetText(), ">Buffer</a>", ">Buffers</a>", true));
  CurrentEditor->SetModified(true);

  // With ValSave ticked, the edited page is saved first and validated on its way out.
  MainMenu().SetChecked("ValSave", true);
  {
    const auto start = std::chrono::steady_clock::now();
    SaveClick();
    std::printf("saving the edited page first: %.3f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  int updated = 0;
  // Each run is read at once, since Run resets updated: the second run copies a menu the pages
  // already hold.
  const double validated = Run(dialogs, updated);
  const int firstUpdated = updated;
  const double unchanged = Run(dialogs, updated);
  const int secondUpdated = updated;
  MainMenu().SetChecked("ValSave", false);
  // Restoring the link text gives the unvalidated third run a change to copy again.
  CurrentEditor->SetText(ReplaceAll(CurrentEditor->GetText(), ">Buffers</a>", ">Buffer</a>", true));
  CurrentEditor->SetModified(true);
  const double plain = Run(dialogs, updated);
  std::printf("site: %d pages of nodejs's API\n", pages);
  std::printf("Update Menu, validated, pages rewritten: %.3f s (%d updated)\n", validated,
              firstUpdated);
  std::printf("Update Menu, validated, nothing changed: %.3f s (%d updated)\n", unchanged,
              secondUpdated);
  std::printf("Update Menu, not validated, rewritten:   %.3f s (%d updated)\n", plain, updated);
  SetMainWindow(nullptr);
  // Exit code 1 if any of the three runs stopped.
  return validated < 0 || unchanged < 0 || plain < 0 ? 1 : 0;
}
