/*
 * Makes sound files from the tune at the caret, and ABC from a MIDI document. PlayClick first
 * writes the tune as TempMidiFile; TiMidity renders that to WAV, and LAME encodes the WAV to MP3,
 * so MP3 always goes through the WAV step. The program and configuration paths live in the System
 * section of MainIni, filled from the search path or by asking the user. Most failures and cancels
 * end the command through Abort or ShowErrorAndAbort; CreateMIDIClick returns with a message
 * instead.
 */
#include "music/SoundFiles.h"

#include <vector>

#include "music/AbcTools.h"
#include "music/AbcWorkFiles.h"
#include "music/MyPlayer.h"
#include "music/PlayTunes.h"
#include "music/ReportView.h"
#include "music/SaveAsName.h"
#include "music/ScoreOutput.h"
#include "music/ToolMessages.h"
#include "music/ToolRuns.h"
#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/RunPrograms.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "shell/TextLines.h"

namespace quorrel {

namespace {

constexpr char System[] = "System";
constexpr char TimidityConfigFolder[] = "/etc/timidity/";
constexpr char DefaultTimidityConfig[] = "timidity.cfg";
// A long tune takes TiMidity a while; nothing should take this long.
constexpr int kRenderSeconds = 600;
constexpr int Midi2abcHelp = 55400;
constexpr char TimidityNote[] =
    "This is a list of all messages produced by Timidity, not necesssarily errors.\r\r";

// Without MainIni every setting reads as empty and writes are dropped, so programs are looked for
// or asked for on each call.
std::string ReadMain(const std::string& key) {
  return MainIni ? MainIni->ReadString(System, key, "") : "";
}
void WriteMain(const std::string& key, const std::string& value) {
  if (MainIni) MainIni->WriteString(System, key, value);
}

// A program the settings name; one found on the search path fills an empty
// setting, and only without one is the user asked.
std::string ProgramSetting(const std::string& key, const std::string& name,
                           const std::string& prompt) {
  std::string path = ReadMain(key);
  if (path.empty()) {
    const std::string found = FindProgram(name);
    if (!found.empty()) {
      path = PathFromNative(found);
      // A program found on the search path is stored, so the next call reads it from the settings.
      WriteMain(key, path);
    }
  }
  // Asks until an existing file is named; Cancel ends the command through Abort. The answer is
  // stored as typed.
  while (path.empty()) {
    std::string answer;
    if (!UserDialogs().InputQuery(key, prompt, answer, false)) Abort();
    if (FileExists(answer)) {
      path = answer;
      WriteMain(key, path);
    } else {
      ShowMsg(answer + "\rdoes not exist.");
    }
  }
  return path;
}

// The configuration file a setting names: a full path, or a name in TiMidity's
// configuration folder or beside the program.
std::string ConfigPath(const std::string& name, const std::string& program) {
  if (name.empty()) return "";
  if (name.starts_with("/")) return FileExists(name) ? name : "";
  // The fixed TiMidity folder is tried first, then the program's own folder. Example: "my.cfg" is
  // tried first as "/etc/timidity/my.cfg".
  for (const std::string& folder : {std::string(TimidityConfigFolder), ExtractFilePath(program)}) {
    if (FileExists(folder + name)) return folder + name;
  }
  return "";
}

// Deletes an earlier file of the output's name; one that stays ends the command.
void DeleteOldCopy(const std::string& path) {
  DeleteWorkFile(path);
  // A directory of that name also counts as staying, since the output could not be written there.
  if (FileExists(path) || DirectoryExists(path)) {
    ShowErrorAndAbort("Error: Could not delete old copy of " + path);
  }
}

// The tune at the caret as TempMidiFile; false when abc2midi made none (its
// messages have been shown).
bool ConvertTune() {
  PlayClick("CreateMIDI");
  // The MIDI file's existence after PlayClick is the only success test.
  return FileExists(TempMidiFile());
}

// Runs a converter of ours into the output (an older copy deleted first) with its
// standard output going to the error file; returns what it wrote there. Cancel in
// the progress box ends the converter and removes what it had written.
std::string Render(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& output, const std::string& status) {
  DeleteOldCopy(output);
  const std::string errorFile = AbcErrorFile();
  DeleteWorkFile(errorFile);
  ShowStatus(status);
  TRunOptions options;
  // The converter's standard output is where its messages are taken from, and its working folder
  // is its own.
  options.stdoutFile = NativePath(errorFile);
  options.workingFolder = NativePath(ExtractFilePath(program));
  if (!RunToEndOrCancel(NativePath(program), arguments, AbcProgramsHelp, options, kRenderSeconds,
                        status, output)) {
    // A false result is treated as a cancel: the partial output and the messages go, and the
    // command ends.
    DeleteWorkFile(output);
    DeleteWorkFile(errorFile);
    ShowStatus("");
    ShowMsg("Creation of " + output + " was cancelled.");
    Abort();
  }
  std::string messages;
  // An unreadable error file gives no messages.
  ReadFileBytes(errorFile, messages);
  DeleteWorkFile(errorFile);
  ShowStatus("");
  return messages;
}

void OfferToHear(const std::string& path) {
  if (AskYesNo(path + " created.\rWould you like to hear it?")) ShellOpen(path);
}

}  // namespace

std::string TimidityProgram() {
  return ProgramSetting("Timidity", "timidity", "Enter path and name of Timidity program");
}

std::string TimidityConfig(const std::string& program) {
  std::string name = ReadMain("Cfg");
  std::string path = ConfigPath(name, program);
  // A stored Cfg that no longer resolves gives an empty path and goes straight to asking. Only an
  // empty setting tries the default timidity.cfg, whose full path is then stored.
  if (name.empty()) {
    path = ConfigPath(DefaultTimidityConfig, program);
    if (!path.empty()) WriteMain("Cfg", path);
  }
  while (path.empty()) {
    std::string answer;
    if (!UserDialogs().InputQuery(
            "Timidity", "Timidity configuration file (must be in same folder)", answer, false)) {
      Abort();
    }
    path = ConfigPath(answer, program);
    if (path.empty()) {
      ShowMsg((answer.starts_with("/") ? "" : ExtractFilePath(program)) + answer +
              "\rdoes not exist.");
    } else {
      // The answer is stored as typed, not as the resolved path; ConfigPath resolves it again on
      // each call.
      WriteMain("Cfg", answer);
    }
  }
  return path;
}

std::string LameProgram() {
  const std::string stored = ReadMain("Lame");
  // A stored path that has gone is reported and cleared, so ProgramSetting searches the path or
  // asks again.
  if (!stored.empty() && !FileExists(stored)) {
    ShowMsg(stored + "\rdoes not exist.");
    WriteMain("Lame", "");
  }
  return ProgramSetting("Lame", "lame", "Enter path and name of Lame program");
}

void CreateMIDIClick() {
  // Not an ABC document, or abc2midi made no file: nothing more happens.
  if (!IsAbc || !ConvertTune()) return;
  const std::string path = AskSaveAsName("MIDI|*.mid;*.MID;*.midi|All files|*.*", ".mid");
  if (path.empty()) return;
  std::string bytes;
  // The bytes are copied; the temporary MIDI file stays where it is.
  if (!ReadFileBytes(TempMidiFile(), bytes) || !WriteFileBytes(path, bytes)) {
    ShowMsg("Copy to " + path + " failed.");
    return;
  }
  ShowStatus(path + " created.");
}

void CreateWAVClick(const std::string& sender) {
  if (!IsAbc || !ConvertTune()) return;
  const std::string program = TimidityProgram();
  const std::string config = TimidityConfig(program);
  std::string output = TempWavFile();
  // An empty sender is the call from CreateMP3Click: the WAV goes to TempWavFile, with no dialog
  // and no offer to play it. From the menu, sender is the item's name.
  if (!sender.empty()) {
    output = AskSaveAsName("WAV|*.wav;*.WAV|All files|*.*", ".wav");
    if (output.empty()) Abort();
  }
  // TiMidity options: -A 110 sets the amplification, -Ow writes WAV, -o names the output and -c
  // the configuration.
  const std::string messages = Render(program,
                                      {NativePath(TempMidiFile()), "-A", "110", "-Ow", "-o",
                                       NativePath(output), "-c", NativePath(config)},
                                      output, "Converting MIDI to Wav");
  // Any TiMidity output is shown as a report, headed by a note that it need not be errors.
  if (!messages.empty()) {
    ReadList = LinesWithoutEnds(TimidityNote + Utf8ToAnsi(messages));
    ShowReportViewer();
  }
  if (!FileExists(output)) {
    ShowMsg("Creation of " + output + " failed.");
    Abort();
  }
  if (!sender.empty()) OfferToHear(output);
}

void CreateMP3Click() {
  if (!IsAbc) return;
  // Lame's path is settled before the WAV is made, so cancelling its prompt ends the command
  // before anything is rendered.
  const std::string program = LameProgram();
  CreateWAVClick("");
  const std::string output = AskSaveAsName("MP3|*.mp3;*.MP3|All files|*.*", ".mp3");
  if (output.empty()) Abort();
  const std::string messages =
      Render(program, {NativePath(TempWavFile()), "--scale", "2.5", "-V2", NativePath(output)},
             output, "Converting Wav to MP3");
  CloseReportViewer();
  // LAME output of 20 bytes or fewer is not shown.
  if (messages.size() > 20) {
    ReadList = LinesWithoutEnds(Utf8ToAnsi(messages));
    ShowToolErrors();
  }
  if (!FileExists(output)) {
    ShowMsg("Creation of " + output + " failed.");
    Abort();
  }
  OfferToHear(output);
}

void ABCBtnClick() {
  // Only the extension's start is compared, case ignored, so ".midi" passes too.
  if (!StartsWithNoCase(CurrentExt, ".MID")) {
    ShowErrorAndAbort("Command applies only to MIDI files.");
  }
  Player.StopPlay();
  const std::string document = CurrentFileName;
  // Example: "/x/song.mid" is written as "song.abc" in TempFolder().
  const std::string output = TempFolder() + ChangeFileExt(ExtractFileName(document), ".abc");
  DeleteFileOrAbort(output);
  ABCClick();
  const std::string program = Midi2AbcPath.empty() ? "midi2abc" : Midi2AbcPath;
  const TStartResult started = StartProgram(
      NativePath(program), {"-xa", "-o", NativePath(output), "-f", NativePath(document)});
  // A midi2abc that cannot be found opens its help page; any other start failure gets a message.
  if (started.outcome == TStartOutcome::NotFound) {
    ShowHelpContext(Midi2abcHelp);
    Abort();
  }
  if (started.outcome != TStartOutcome::Started) {
    ShowMsg("Could not run Midi2ABC.exe");
    Abort();
  }
  const int exitCode = WaitForLastProgram();
  // The tab keeps its MIDI document unless the ABC file is really there.
  std::string converted;
  if (exitCode != 0 || !ReadFileBytes(output, converted) || converted.empty()) {
    DeleteWorkFile(output);
    ShowErrorAndAbort("Creation of " + output + " failed.");
  }
  // The tab is switched to the ABC file, with CurrentExt to match, only after that check.
  CurrentFileName = output;
  CurrentExt = ".ABC";
  OpenBySenderHook("Reload");
}

void InstallSoundFileCommands() {
  TMenuModel& menu = MainMenu();
  const std::pair<const char*, void (*)()> commands[] = {
      {"CreateMIDI", CreateMIDIClick},
      {"CreateMP3", CreateMP3Click},
      {"MidiToAbc", ABCBtnClick},
  };
  for (const auto& [name, command] : commands) {
    if (menu.Find(name)) menu.SetHandler(name, [command](const TMenuItem&) { command(); });
  }
  // CreateWAV is bound apart from the others because its handler passes the item's name: a
  // non-empty sender makes it ask for a file name and offer playback.
  if (menu.Find("CreateWAV")) {
    menu.SetHandler("CreateWAV", [](const TMenuItem& item) { CreateWAVClick(item.name); });
  }
}

}  // namespace quorrel
