#include "music/ScoreOutput.h"

#include <vector>

#include "music/Abc2abcRun.h"
#include "music/AbcOptions.h"
#include "music/AbcTools.h"
#include "music/AbcWorkFiles.h"
#include "music/Abcm2psMessages.h"
#include "music/PlayTunes.h"
#include "music/ReportView.h"
#include "music/SaveAsName.h"
#include "music/ScoreParts.h"
#include "music/ScoreText.h"
#include "music/ToolMessages.h"
#include "music/ToolRuns.h"
#include "music/TunePrep.h"
#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/ResetRegistry.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RunPrograms.h"
#include "shell/Saving.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "shell/TextLines.h"

namespace quorrel {

std::string PreparedScoreText;

namespace {

const TResetEntry resetScore([] { PreparedScoreText.clear(); });

// Longest a typesetting or conversion may take before it is stopped.
constexpr int kAbcm2psSeconds = 60;
constexpr int kGhostscriptSeconds = 120;

// What Ghostscript makes for each Create command; anything else is a PDF shown in
// the viewer.
struct TScoreDevice {
  const char* sender;
  const char* device;
  const char* extension;
  const char* filter;
  const char* kind;  // for the status line
};
constexpr TScoreDevice kPdf = {"CreatePDF", "pdfwrite", ".pdf",
                               "Portable Document Format|*.PDF;*.pdf|All files|*.*", "PDF"};
constexpr TScoreDevice kDevices[] = {
    kPdf,
    {"CreateBMP", "bmp256", ".bmp", "Bitmap|*.BMP;*.bmp|All files|*.*", "BMP"},
    {"CreatePNG", "pngmono", ".png", "Portable Network Graphics|*.PNG;*.png|All files|*.*", "PNG"},
    {"CreateJPG", "jpeg", ".jpg", "JPEG|*.JPG;*.JPEG;*.jpg;*.jpeg|All files|*.*", "JPG"},
};

const TScoreDevice* CreateDevice(const std::string& sender) {
  for (const TScoreDevice& device : kDevices) {
    if (sender == device.sender) return &device;
  }
  return nullptr;
}

bool IsImage(const TScoreDevice* device) {
  return device && std::string(device->device) != kPdf.device;
}

// Commands that always set the tune at the caret, and those that set every tune;
// the others ask.
bool ForThisTune(const std::string& sender) {
  for (const char* name : {PrintCommand, "ShowScore", CreateAbcCommand, "PlayScore", "CreatePNG"}) {
    if (sender == name) return true;
  }
  return false;
}

bool ChooseAllTunes(const std::string& sender) {
  if (sender.empty() || sender == "ShowScoreAll") return true;
  if (ForThisTune(sender)) return false;
  const int answer =
      AskCustom("What do you want to process?", "&This tune", "&All tunes", 0, "Cancel");
  if (answer == mrYes) return false;
  if (answer == mrNo) return true;
  Abort();
}

// The viewer and the converters of an earlier score, if we started them: nothing
// else is ever ended.
void EndEarlierScorePrograms() {
  KillWindowsByTitle(GhostscriptTitle);
  if (!PdfViewerPath.empty() && FindProgram(NativePath(PdfViewerPath)).empty()) {
    ShowErrorAndAbort(PdfViewerPath + "\rPDF Viewer not found.");
  }
  KillWindowsByTitle(PdfViewerTitle);
}

std::string ScoreText(bool allTunes) {
  std::string text;
  if (allTunes) {
    text = BuildTuneHeader() + CurrentText;
    // A score of the whole file is saved under its first title.
    TuneTitle = TitleOfTune(CurrentText);
  } else {
    text = PrepareCurrentTune();
  }
  if (AbcOption("NoChords")) RemoveChords(text);
  return text;
}

// abcm2ps's messages: for the tune at the caret (or with "Show all") with their
// lines as document lines; the errors and warnings only, unless "Show all".
void ScoreErrors(bool allTunes, const std::string& sender, const std::string& abcFile) {
  const std::string errorFile = AbcPsErrorFile();
  std::string bytes;
  if (!ReadFileBytes(errorFile, bytes)) {
    ShowErrorAndAbort("Cannot open error messages file\r" + errorFile + "\rPlease try again.");
  }
  ReadList = LinesWithoutEnds(Utf8ToAnsi(bytes));
  const bool showAll = AbcOption("ShowAll");
  if (allTunes && !showAll) {
    ReadList.clear();
  } else {
    MapToolMessages(!allTunes);
    ReadList = CutTuneFileName(ReadList, {NativePath(abcFile), abcFile});
    if (!showAll) ReadList = FilterAbcm2psMessages(ReadList);
  }
  CloseReportViewer();
  if (ReadList.empty()) return;
  bool internalError = false;
  for (const std::string& line : ReadList) {
    internalError = internalError || line.find("Internal error") != std::string::npos;
  }
  ReadList.insert(ReadList.begin(), "Messages from ABCM2PS");
  if (sender == "PlayScore") {
    ScoreMessages = ReadList;
  } else {
    ShowToolErrors();
  }
  if (internalError) Abort();
}

void Typeset(const std::string& abcFile, bool allTunes, const std::string& sender) {
  const std::string psFile = AbcPsFile();
  const std::string errorFile = AbcPsErrorFile();
  DeleteFileOrAbort(psFile);
  DeleteFileOrAbort(errorFile);
  TRunOptions options;
  options.stderrFile = NativePath(errorFile);
  const std::string program = Abcm2psPath.empty() ? "abcm2ps" : Abcm2psPath;
  // abcm2ps ends with 1 after an error in the tune, and has set the rest.
  RunToEnd(NativePath(program), {NativePath(abcFile), "-O", NativePath(psFile)}, AbcProgramsHelp,
           options, kAbcm2psSeconds);
  if (AbcOption("ShowErrors")) ScoreErrors(allTunes, sender, abcFile);
  WaitForOutputFile(NativePath(psFile));
}

void Convert(const TScoreDevice& device, const std::string& output) {
  DeleteFileOrAbort(output);
  TRunOptions options;
  options.title = GhostscriptTitle;
  const std::string paper = PageSizeA4() ? "-sPAPERSIZE=a4" : "-sPAPERSIZE=letter";
  const std::string program = GhostscriptPath.empty() ? "gs" : GhostscriptPath;
  // abcm2ps asks for its own page size in the PostScript: the paper chosen holds
  // only when fixed, and the page is fitted to it.
  RunToEnd(NativePath(program),
           {paper, "-dFIXEDMEDIA", "-dPSFitPage", std::string("-sDEVICE=") + device.device, "-o",
            NativePath(output), NativePath(AbcPsFile())},
           AbcProgramsHelp, options, kGhostscriptSeconds);
  WaitForOutputFile(NativePath(output));
}

void Show(const TScoreDevice& device, const std::string& output) {
  if (std::string(device.device) == kPdf.device && !PdfViewerPath.empty()) {
    TRunOptions options;
    options.title = PdfViewerTitle;
    RunHidden(NativePath(PdfViewerPath), {NativePath(output)}, 0, options);
  } else {
    ShellOpen(output);
  }
}

// The parts for other instruments after the tune (or in its place), bigger print
// and chords below, as the layout options ask.
void ApplyLayout(std::string& text) {
  std::string parts;
  int index = 0;
  for (const TScorePart& part : ScoreParts) {
    if (AbcOption(part.option)) {
      std::string partText = PartText(text, part, index);
      // An untransposed part under a transposing title would be a wrong score.
      if (part.semitones != 0 && !RunAbc2Abc(partText, {"-t", std::to_string(part.semitones)})) {
        Abort();
      }
      parts += partText + "\r\n";
    }
    ++index;
  }
  if (AbcOption("NoOrig") && !parts.empty()) text.clear();
  text += parts;
  if (AbcOption("Bigger")) MakeBigger(text);
  if (AbcOption("Below")) ScoreLinesAdded = ChordsBelow(text);
}

void MakeScore(const std::string& sender) {
  if (!IsAbc) ShowErrorAndAbort("Command applies only to ABC files.");
  EndEarlierScorePrograms();
  ABCClick();
  if (CurrentCommand != CreateAbcCommand && CurrentCommand != ExtractPartsCommand) {
    CurrentCommand = PlayCommand;
  }
  if (CurrentEditor && CurrentEditor->Modified()) SaveClick();
  const std::string documentFile = CurrentFileName;
  SplitMarkerExpanded = false;
  ScoreLinesAdded = 0;
  DeleteFileOrAbort(TempAbcFile());

  const bool allTunes = ChooseAllTunes(sender);
  const TScoreDevice* created = CreateDevice(sender);
  std::string text = ScoreText(allTunes);
  ApplyLayout(text);
  if (IsImage(created)) text = ImageMargins + text;
  if (ExpandSplitMarkers(text)) SplitMarkerExpanded = true;
  if (allTunes) SpaceTunesApart(text);

  ShowStatus("Converting ABC to Postscript");
  if (!WriteTuneFile(TempAbcFile(), text, TAbcReader::Abcm2ps)) {
    ShowErrorAndAbort("Unable to create\r" + TempAbcFile());
  }
  std::string abcFile = TempAbcFile();
  if (AbcOption("Debug")) {
    if (documentFile != TempAbcFile() && AskYesNo("Show generated ABC?")) {
      OpenThisHook(TempAbcFile());
    }
    if (AskYesNo("Use straight input ABC - no tricks?")) abcFile = documentFile;
  }
  Typeset(abcFile, allTunes, sender);
  if (CurrentCommand != CreateAbcCommand) DeleteWorkFile(TempAbcFile());

  const TScoreDevice& device = created ? *created : kPdf;
  ShowStatus(std::string("Converting Postscript to ") + device.kind);
  std::string output = AbcPdfFile();
  if (created) {
    output = AskSaveAsName(device.filter, device.extension);
    if (output.empty()) Abort();
  }
  Convert(device, output);
  Show(device, output);
  PreparedScoreText = text;
  ShowStatus("");
}

}  // namespace

bool PageSizeA4() {
  const TMenuItem* item = MainMenu().Find("PageSize");
  return !item || item->caption.find("A4") != std::string::npos;
}

void PSClick(const std::string& sender) {
  // The busy state ends however the run ends.
  struct BusyEnd {
    ~BusyEnd() { StdCursor(); }
  } busyEnd;
  MakeScore(sender);
}

}  // namespace quorrel
