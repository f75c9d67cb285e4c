// The Compact command's conversion on a 200-scene play script, stage and screen:
// compact to full and back, as our writer saves the script. Run by hand:
//   ./build/bench_script_layout
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/RtfCompose.h"
#include "platform/RtfModel.h"
#include "platform/RtfParse.h"
#include "validate/ScriptLayouts.h"

using namespace quorrel;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A compact script of 200 scenes of twenty speeches, two acts and a song a scene.
std::string Script(const char* layout) {
  std::string text = std::string("The Long Play\r\nA ") + layout +
                     " play\r\n\r\nCharacters\r\nJOHN:\tthe keeper\r\nMARY:\this daughter\r\n\r\n";
  for (int scene = 1; scene <= 200; ++scene) {
    if (scene == 1) text += "ACT 1\r\n";
    if (scene == 101) text += "ACT 2\r\n";
    text += "Scene:  Int. Room " + std::to_string(scene) + " - Day.\r\n";
    for (int speech = 0; speech < 20; ++speech) {
      text += speech % 2
                  ? "MARY:\tYes, father (she nods), the lamp is lit / and the sea is calm.\r\n"
                  : "JOHN:\tIs the lamp lit tonight, and the boats all home?\r\n";
    }
    text += "\tAnd the gulls.\r\nSONG:\t\"Night\"\r\nMARY:\tLa\x0Bla.\r\nEnd of song\r\n\r\n";
  }
  text += "END";
  TRtfCharFormat format;
  format.font = CompactScriptFont;
  TRtfDocument document = RtfDocumentOfText(text, format);
  for (TRtfParagraph& paragraph : document.paragraphs) {
    paragraph.format.spaceBefore = paragraph.format.spaceAfter = 60;
  }
  return ComposeRtf(document);
}

}  // namespace

int main() {
  for (const char* layout : {"Stage", "Television"}) {
    const std::string compact = Script(layout);
    auto start = std::chrono::steady_clock::now();
    const TLayoutChange full = ChangeScriptLayout(compact, true);
    const double toFull = Seconds(start);
    start = std::chrono::steady_clock::now();
    const TLayoutChange back = ChangeScriptLayout(full.rtf, false);
    const double toCompact = Seconds(start);
    // The text comes back; its slashes between blanks come back bold.
    if (full.error || back.error ||
        RtfPlainText(ParseRtf(back.rtf)) != RtfPlainText(ParseRtf(compact))) {
      std::printf("%s: the conversion failed or did not give the script back\n", layout);
      return 1;
    }
    std::printf("%-10s %7zu bytes compact, %7zu full: to full %.3f s, back %.3f s\n", layout,
                compact.size(), full.rtf.size(), toFull, toCompact);
  }
  return 0;
}
