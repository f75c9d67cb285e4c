// The CSS validator on the style sheets Debian ships with its documentation and on
// every style block of the Vorbis and Git documentation pages, against csstidy
// reading and writing the same sheets and blocks in the same run. Run by hand:
//   ./build/bench_cssvalidate
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RealMaterial.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "validate/ValUnit.h"
#include "validate/ValidateCss.h"

using namespace quorrel;

namespace {

const char* const kSheets[] = {
    "/usr/share/doc/nodejs/api/assets/style.css",
    "/usr/share/doc/python3/_static/basic.css",
    "/usr/share/doc/python3/_static/nature.css",
    "/usr/share/doc/python3/_static/pygments.css",
    "/usr/share/doc/libjack-dev/HTML/doxygen.css",
    "/usr/share/qt6/doc/global/template/style/cookie-confirm.css",
    "/usr/share/qt6/doc/global/template/style/htmltabs.css",
    "/usr/share/doc/libexpat1-dev/expat.html/ok.min.css",
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The <style> blocks of a page, as the HTML validator hands them over.
std::vector<std::string> Blocks(const std::string& page) {
  std::vector<std::string> blocks;
  for (size_t at = PosNoCase("<style", page); at != 0; at = PosNoCase("<style", page, at + 1)) {
    const size_t from = page.find('>', at - 1) + 1;
    const size_t to = PosNoCase("</style", page, from + 1);
    if (to == 0) break;
    blocks.push_back(page.substr(from, to - 1 - from));
  }
  return blocks;
}

}  // namespace

int main() {
  MainMenu().SetChecked("MixedCase", false);
  std::vector<std::string> texts;
  size_t sheetBytes = 0;
  for (const char* path : kSheets) {
    texts.push_back(bench::Slurp(path));
    bench::Need(!texts.back().empty(), path);
    sheetBytes += texts.back().size();
  }
  const size_t sheets = texts.size();
  size_t blockBytes = 0;
  for (const char* folder : {"/usr/share/doc/libvorbis-dev/html", "/usr/share/doc/git-doc"}) {
    for (const std::string& page : bench::FilesEnding(folder, ".html")) {
      for (std::string& block : Blocks(bench::Slurp(page))) {
        blockBytes += block.size();
        texts.push_back(std::move(block));
      }
    }
  }

  // Each text once, as the validator meets it; the sheets that stop are reported.
  double ours = 1e9;
  size_t laidOut = 0;
  std::vector<std::string> stops;
  for (int run = 0; run < 5; ++run) {
    laidOut = 0;
    stops.clear();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < texts.size(); ++i) {
      CheckingStyleBlock = i >= sheets;
      TPage page;
      page.text = texts[i];
      const TValidation verdict = ValidateCss(page);
      if (verdict.error) {
        stops.push_back((i < sheets ? kSheets[i] : "a style block") + std::string(": ") +
                        verdict.error->message);
      } else if (verdict.text) {
        ++laidOut;
      }
    }
    ours = std::min(ours, Seconds(start));
  }
  CheckingStyleBlock = false;

  // csstidy on the same texts, from files of their own.
  char folder[] = "/tmp/cssbenchXXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::string list;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string path = std::string(folder) + "/" + std::to_string(i) + ".css";
    std::ofstream(path, std::ios::binary) << texts[i];
    list += " " + path;
  }
  double tidy = 1e9;
  for (int run = 0; run < 3; ++run) {
    const std::string command =
        "for f in" + list + "; do csstidy \"$f\" > /dev/null || exit 1; done";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "csstidy did not run\n");
      return 1;
    }
    tidy = std::min(tidy, Seconds(start));
  }
  std::system((std::string("rm -r ") + folder).c_str());

  std::printf("%zu style sheets (%zu bytes), %zu style blocks (%zu bytes); %zu laid out\n", sheets,
              sheetBytes, texts.size() - sheets, blockBytes, laidOut);
  for (const std::string& stop : stops) std::printf("  stopped: %s\n", stop.c_str());
  std::printf(
      "ValidateCss  %.4f s (best of 5)\ncsstidy      %.4f s (best of 3, one process a text)\n",
      ours, tidy);
  return 0;
}
