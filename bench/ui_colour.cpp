// Syntax colouring on the editor control of HTML pages (the plain-text one): a
// full recolour of a 100,000-character HTML page, a 1 MB page coloured to its
// last line, and a character typed into the 1 MB page with the lighter recolour
// that follows it. The peer is Qt's own
// QSyntaxHighlighter applying the same runs; for the 1 MB page, on a
// QPlainTextEdit (which lays out only what it shows).
//
//   bench_ui_colour [page.html]   (default: Node.js's API pages when installed, else
//                                  a generated page)
#include <QApplication>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/CodePage.h"
#include "shell/ClassifyDocument.h"
#include "shell/ShellState.h"
#include "ui/platform/PlainEdit.h"
#include "ui/platform/RichEdit.h"
#include "validate/ColourHtml.h"
#include "validate/ColourScheme.h"
#include "validate/ColourSyntax.h"

using namespace quorrel;

namespace {

// A file that cannot be read gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Real pages when there are some, cut at a line end after `size` characters.
std::string MakePage(const std::string& given, size_t size) {
  std::string text = given;
  for (const char* path :
       {"/usr/share/doc/nodejs/api/all.html", "/usr/share/doc/nodejs/api/fs.html"}) {
    if (text.size() >= size) break;
    text += ReadFile(path);
  }
  for (int i = 0; text.size() < size; ++i) {
    text += "<tr><td class=\"n\">" + std::to_string(i) +
            "</td><td><a href=\"http://www.example.org/p" + std::to_string(i) +
            ".html\">Page</a> <!-- row --></td></tr>\n"
            "<script>var a = '<b>'; // note\n</script>\n<p>Plain text of the page.</p>\n";
  }
  // Carriage returns are dropped, so every line ends in '\n' alone.
  std::string lf;
  for (char c : text) {
    if (c != '\r') lf += c;
  }
  // The cut falls after the first line end at or beyond size: with size 100,000 and a '\n' at
  // index 100,012 the page has 100,013 characters.
  size_t end = lf.find('\n', size);
  return lf.substr(0, end == std::string::npos ? lf.size() : end + 1);
}

// The page as saving leaves it: no blanks before line ends.
std::string Saved(const std::string& page) {
  // Only spaces before a '\n' are removed; tabs stay, and so do spaces at the end of a last line
  // without a line end.
  std::string out;
  for (char c : page) {
    if (c == '\n') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    out += c;
  }
  return out;
}

// QSyntaxHighlighter fed with runs worked out beforehand.
class PeerHighlighter : public QSyntaxHighlighter {
 public:
  // Built without a parent or document; it colours nothing until setDocument gives it one.
  PeerHighlighter(std::vector<TColourRun> runs)
      : QSyntaxHighlighter(static_cast<QObject*>(nullptr)), runs_(std::move(runs)) {}

 protected:
  void highlightBlock(const QString&) override {
    // Block positions are character offsets in the document, and a block's length counts its line
    // separator too.
    const size_t start = currentBlock().position(), end = start + currentBlock().length();
    // The runs must be sorted by start and not overlap: lower_bound then finds the first run that
    // ends after the block's start.
    auto run =
        std::lower_bound(runs_.begin(), runs_.end(), start,
                         [](const TColourRun& r, size_t at) { return r.start + r.length <= at; });
    for (; run != runs_.end() && run->start < end; ++run) {
      // Each run is clipped to the block, so a run over several lines is applied piece by piece,
      // once in each block.
      size_t a = std::max(run->start, start), b = std::min(run->start + run->length, end);
      QTextCharFormat format;
      // The colour is packed with red in the low byte, then green, then blue: 0x0000FF gives red
      // 255.
      format.setForeground(
          QColor(run->colour & 0xFF, (run->colour >> 8) & 0xFF, run->colour >> 16));
      setFormat(static_cast<int>(a - start), static_cast<int>(b - a), format);
    }
  }

 private:
  std::vector<TColourRun> runs_;
};

using Clock = std::chrono::steady_clock;

// Best of five runs of work, each after its set-up.
double Best(const std::function<void()>& setUp, const std::function<void()>& work) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    // The set-up runs before the clock starts, so only the work is timed; each run gets a fresh
    // set-up.
    setUp();
    auto t0 = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return best;
}

void Report(const char* what, double ms) {
  std::printf("  %-58s %8.2f ms\n", what, ms);
}

// File name, text and current editor are all set before ClassifyDocument, so it classifies this
// page.
void OpenPage(TTextControl& editor, const std::string& text) {
  CurrentFileName = "/site/page.htm";
  editor.SetText(text);
  CurrentEditor = &editor;
  DocModified = true;
  ClassifyDocument();
}

// Request 1 is what this program times as the full recolour, 2 as the lighter one after typing.
void Colour(int request) {
  RecolourRequest = request;
  ApplySyntaxColours();
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display the window is drawn offscreen, unless a platform is already chosen.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string given = argc > 1 ? ReadFile(argv[1]) : "";
  const std::string raw = MakePage(given, 100000);
  const std::string page = Saved(raw);
  const std::string big = Saved(MakePage(given, 1000000));

  // Shown at a fixed size, with events processed, so the editor has a laid-out view before
  // anything is timed.
  TPlainEdit editor;
  editor.resize(900, 700);
  editor.show();
  QApplication::processEvents();

  std::printf("Full recolour of a %zu-character HTML page\n", page.size());
  std::vector<TColourRun> runs;
  // The scan alone, with no editor: what the colouring costs before any run is applied.
  Report(
      "core: runs of the page",
      Best([] {},
           [&] {
             runs =
                 HtmlRuns(TScanText(page), THtmlColourOptions(), ColourScheme.defaultColour).runs;
           }));
  std::printf("  (%zu runs)\n", runs.size());
  const double full = Best([&] { OpenPage(editor, page); }, [&] { Colour(1); });
  Report("ApplySyntaxColours on the editor control, page as saved", full);
  Report("... and until the lines away from the view are coloured",
         Best([&] { OpenPage(editor, page); },
              [&] {
                Colour(1);
                while (editor.ColoursWaiting()) QApplication::processEvents();
              }));
  // raw differs from page only when it had blanks before line ends.
  if (raw != page) {
    Report("the same with blanks before line ends to remove first",
           Best([&] { OpenPage(editor, raw); }, [&] { Colour(1); }));
  }
  // The set-up already colours the page, so the timed recolour meets text that has not changed.
  Report("the same again, nothing changed", Best(
                                                [&] {
                                                  OpenPage(editor, page);
                                                  Colour(1);
                                                },
                                                [&] { Colour(1); }));
  // The peer colours an editor of the same size showing the same text.
  TRichEdit peerEditor;
  peerEditor.resize(900, 700);
  peerEditor.show();
  // The runs the editor applied are given to the peer, so both lay on the same colours.
  runs = editor.ColourRuns();
  PeerHighlighter peer(runs);
  Report("peer: QSyntaxHighlighter::rehighlight, same runs",
         Best(
             [&] {
               // The highlighter is detached before the text is loaded, so loading is not coloured
               // inside the set-up.
               peer.setDocument(nullptr);
               peerEditor.SetText(page);
               QApplication::processEvents();
             },
             [&] {
               peer.setDocument(peerEditor.document());
               peer.rehighlight();
             }));
  peer.setDocument(nullptr);

  std::printf("A character typed into a %zu-character HTML page\n", big.size());
  // One past the first '<' in the second half, so each typed character lands inside markup.
  const size_t middle = big.find("<", big.size() / 2) + 1;
  peerEditor.SetText(big);
  QApplication::processEvents();
  QTextCursor plainCursor(peerEditor.document());
  // No highlighter is on peerEditor yet, so this measures insertion alone.
  Report("an editor without colours (Qt's own cost)",
         Best([&] { plainCursor.setPosition(static_cast<int>(middle)); },
              [&] { plainCursor.insertText("x"); }));
  OpenPage(editor, big);
  Report("ApplySyntaxColours, full recolour of this page",
         Best([&] { OpenPage(editor, big); }, [&] { Colour(1); }));
  std::vector<TColourRun> bigRuns;
  Report("core: runs of this page",
         Best([] {},
              [&] {
                bigRuns =
                    HtmlRuns(TScanText(big), THtmlColourOptions(), ColourScheme.defaultColour).runs;
              }));
  const double bigFull = Best([&] { OpenPage(editor, big); },
                              [&] {
                                Colour(1);
                                while (editor.ColoursWaiting()) QApplication::processEvents();
                              });
  Report("... until its last line is coloured (the window live between)", bigFull);
  std::printf("  (%zu runs)\n", editor.ColourRuns().size());
  const std::vector<TColourRun> applied = editor.ColourRuns();
  // The runs from the last full colouring are laid on directly, leaving out the scan so that only
  // the applying is compared with the peer.
  const double givenFull = Best([&] { OpenPage(editor, big); },
                                [&] {
                                  editor.SetColourRuns(applied);
                                  while (editor.ColoursWaiting()) QApplication::processEvents();
                                });
  Report("the same runs laid on the editor control, to the last line", givenFull);
  QPlainTextEdit plainPeerEditor;
  plainPeerEditor.resize(900, 700);
  plainPeerEditor.show();
  PeerHighlighter plainPeer(applied);
  // The conversion happens once, outside every timed part.
  const QString bigText = AnsiToQString(big);
  const double plainFull = Best(
      [&] {
        plainPeer.setDocument(nullptr);
        plainPeerEditor.setPlainText(bigText);
        QApplication::processEvents();
      },
      [&] {
        plainPeer.setDocument(plainPeerEditor.document());
        plainPeer.rehighlight();
        QApplication::processEvents();
      });
  Report("peer: QSyntaxHighlighter on QPlainTextEdit, same runs, every line", plainFull);
  // Both ratios divide by the peer's time, so a figure above 1 means our control took longer.
  std::printf("  ratio ours / peer: %.2f with our scan, %.2f with the runs given to both\n",
              bigFull / plainFull, givenFull / plainFull);
  plainPeer.setDocument(nullptr);
  QTextCursor cursor(editor.document());
  const double typed =
      Best([&] { cursor.setPosition(static_cast<int>(middle)); }, [&] { cursor.insertText("x"); });
  Report("with colours: runs moved, the line formatted again", typed);
  // Each set-up types a character and marks the document modified, so every timed Colour(2) has a
  // change to deal with.
  Report("the lighter recolour after it (whole text rescanned)",
         Best(
             [&] {
               cursor.setPosition(static_cast<int>(middle));
               cursor.insertText("y");
               DocModified = true;
             },
             [&] { Colour(2); }));
  // The peer is fully highlighted before the timing, so the character it types meets a coloured
  // document.
  PeerHighlighter bigPeer(editor.ColourRuns());
  bigPeer.setDocument(peerEditor.document());
  bigPeer.rehighlight();
  QApplication::processEvents();
  Report("peer: with QSyntaxHighlighter",
         Best([&] { plainCursor.setPosition(static_cast<int>(middle)); },
              [&] { plainCursor.insertText("x"); }));
  // The exit code is 1 when either limit is missed, so a script can tell a slow run.
  const bool ok = full < 50 && typed < 20;
  std::printf("%s: full recolour of 100,000 characters %s 50 ms; a keystroke in 1 MB %s 20 ms\n",
              ok ? "OK" : "SLOW", full < 50 ? "under" : "NOT under",
              typed < 20 ? "under" : "NOT under");
  return ok ? 0 : 1;
}
