// "Show curlies" on real jQuery (libjs-jquery) in the real editor control: every
// brace of the RTF copy made bold, red on yellow, all in one edit, against the same
// change made one brace at a time. Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen ./build/bench_ui_show_curlies
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/RtfCompose.h"
#include "ui/platform/RichEdit.h"

using namespace quorrel;

namespace {

constexpr char kJquery[] = "/usr/share/javascript/jquery/jquery.js";

// The editor holding the RTF copy of the text, and the braces' positions in it.
struct TCopy {
  TRichEdit editor;
  std::vector<size_t> braces;
};

void Load(TCopy& copy, const std::string& text) {
  copy.editor.resize(1000, 700);
  copy.editor.show();
  copy.editor.SetPlainText(false);
  copy.editor.SetRtfSource(ComposeRtf(RtfDocumentOfText(text, TRtfCharFormat{})));
  const std::string shown = copy.editor.GetText();
  for (size_t offset = 0; offset < shown.size(); ++offset) {
    if (shown[offset] == '{' || shown[offset] == '}') {
      copy.braces.push_back(copy.editor.OffsetToPos(offset));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  std::ifstream in(kJquery, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s is missing: install libjs-jquery\n", kJquery);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TRtfFormatChange brace;
  brace.bold = true;
  brace.color = 0xFF0000;
  brace.highlight = 0xFFFF00;

  TCopy together;
  Load(together, text);
  QElapsedTimer timer;
  timer.start();
  together.editor.ChangeCharFormatsAt(together.braces, brace);
  QApplication::processEvents();
  const double oneEdit = timer.nsecsElapsed() / 1e6;

  TCopy apart;
  Load(apart, text);
  timer.restart();
  for (size_t pos : apart.braces) apart.editor.ChangeCharFormat(pos, 1, brace);
  QApplication::processEvents();
  const double perBrace = timer.nsecsElapsed() / 1e6;

  std::printf("Show curlies on jquery.js, %zu bytes, %zu braces (budget: 1000 ms)\n", text.size(),
              together.braces.size());
  std::printf("  in one edit        %8.1f ms\n", oneEdit);
  std::printf("  one brace at a time %7.1f ms\n", perBrace);
  return oneEdit < 1000 ? 0 : 1;
}
