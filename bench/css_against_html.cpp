// "Validate HTML against CSS" over a copy of nodejs's API pages (65 pages, among
// them all.html of several megabytes, and assets/style.css with its @media blocks):
// the style sheets' scan and the check of every page, timed apart, with what the
// report found. The copy sits beside the program, where a site would be.
//   bench_css_against_html [site folder to copy]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchUser.h"
#include "RealMaterial.h"
#include "platform/UserDialogs.h"
#include "shell/CssClassList.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "sitebuild/CssReport.h"
#include "validate/SiteCss.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  using namespace quorrel;
  QCoreApplication app(argc, argv);
  std::string from = argc > 1 ? argv[1] : "/usr/share/doc/nodejs/api/";
  if (from.back() != '/') from += '/';
  bench::Need(fs::exists(from + "assets/style.css"), "nodejs's API pages (package nodejs)");
  const fs::path home = bench::MakeBenchHome("css");
  const std::string site = (home / "site").string() + "/";
  fs::create_directories(site + "assets");
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.path().extension() == ".html")
      fs::copy_file(entry.path(), site + entry.path().filename().string());
  }
  fs::copy_file(from + "assets/style.css", site + "assets/style.css");
  bench::AnswerAll user(mrOk);
  SetUserDialogs(&user);
  SiteFolder = site;
  CurrentFolder = site;

  QElapsedTimer timer;
  timer.start();
  GetAllCSS(true, site);
  const double scanMs = timer.nsecsElapsed() / 1e6;
  timer.restart();
  const TCssReport report = ValidateCssAgainstHtml(site);
  const double checkMs = timer.nsecsElapsed() / 1e6;
  size_t lines = 0;
  for (char c : report.text) lines += c == '\n';
  std::printf("Style sheets scanned: %.1f ms, %zu names\n", scanMs,
              CssClassList.empty() ? 0 : CssClassList[0].names.size());
  std::printf("Pages checked: %.1f ms (total %.1f ms), report of %zu lines, %zu selectors used\n",
              checkMs, scanMs + checkMs, lines, report.usedIn.size());
  fs::remove_all(home);
  return 0;
}
