/*
 * Handles the Options menu: fonts, colours, margins, tab width, content id, zoom, browser choice,
 * and toggles that switch each other. Most handlers read the current value from CurrentSettings,
 * ask through UserDialogs, and write the key back under [Text] or [System]. They then update a
 * menu caption, the current editor or the window. InstallOptionsCommands binds handlers by item
 * name, and several items share one handler that uses the item's name as the ini key or its tag as
 * the value. ColourScheme holds the live editor font, which FontMClick and the editor both follow.
 */
#include "commands/OptionsMenu.h"

#include "commands/OpenDocs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/UserDialogs.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/Hooks.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/Recolour.h"
#include "shell/Settings.h"
#include "shell/ShellRoutines.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "validate/ColourScheme.h"

namespace quorrel {

// The same feature key at two registry paths; SetBrowserEmulation writes the value under each one
// it can open.
const char* const BrowserEmulationKeys[2] = {
    "\\Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\Feature_Browser_Emulation\\",
    "\\Software\\Wow6432Node\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
    "Feature_Browser_Emulation\\",
};

// Opens the main ini on first need. If SettingsIni is still unset afterwards, MainIni is used and
// must then be set.
TIniFile& CurrentSettings() {
  if (!SettingsIni) OpenMainIni();
  return SettingsIni ? *SettingsIni : *MainIni;
}

namespace {

// Fonts and colours live in [Text]; margins, tab width, content id, zoom and the other browser
// live in [System].
const char kText[] = "Text";
const char kSystem[] = "System";

// The colour elements of the scheme, each an item named after its key in [Text].
const char* const kColourItems[] = {"Default",    "Background", "H",        "U",
                                    "JavaScript", "VBScript",   "Comments", "ActiveTab",
                                    "Names",      "Functions",  "TuneName", "BarLine"};
const char* const kMarginItems[] = {"TopMargin", "RightMargin", "BottomMargin", "LeftMargin"};
// Each item's tag is its percent: ZoomClick stores the tag, and ApplyStoredZoom finds the item
// again as "Z" plus the stored number.
const char* const kZoomItems[] = {"Z100", "Z110", "Z120", "Z130", "Z140", "Z150"};

// One overload wraps a command that ignores the item; the other binds a handler that takes the
// clicked item directly.
void Handle(const char* name, void (*command)()) {
  MainMenu().SetHandler(name, [command](const TMenuItem&) { command(); });
}

void Handle(const char* name, void (*command)(const TMenuItem&)) {
  MainMenu().SetHandler(name, command);
}

// The editor font of the scheme on the current document, coloured again.
void RefontEditor() {
  // A recolour is requested even with no editor open.
  if (CurrentEditor) {
    CurrentEditor->SetEditorFont(ColourScheme.fontName, ColourScheme.fontSize,
                                 ColourScheme.fontBold);
  }
  RequestRecolour(RecolourText);
}

// The font dialog on a font; the italic style is warned about and kept.
bool AskFont(TFontChoice& font) {
  // A cancelled dialog returns false and the caller writes nothing. An italic choice is only
  // warned about, never refused.
  if (!UserDialogs().FontDialog(font)) return false;
  if (font.italic) ShowMsg("I don't believe you want the entire text in italic!");
  return true;
}

}  // namespace

// ---- fonts ------------------------------------------------------------------------

std::string EditorFontCaption(const std::string& name, int size, bool bold) {
  // For example, ("Arial", 10, true) gives "&Font:  Arial 10 pt bold...".
  return "&Font:  " + name + " " + std::to_string(size) + " pt" + (bold ? " bold" : "") + "...";
}

std::string PrintFontCaption(const std::string& name, int size) {
  return "&Print:  " + name + " " + std::to_string(size) + " pt ...";
}

std::string RtfFontCaption(const std::string& name) {
  return "&RTF:  " + name;
}

void ShowFontCaptions() {
  TIniFile& ini = CurrentSettings();
  // A default-constructed scheme supplies the built-in font for keys missing from the ini, not the
  // live ColourScheme.
  const TColourScheme builtIn;
  TMenuModel& menu = MainMenu();
  menu.SetCaption("FontM", EditorFontCaption(ini.ReadString(kText, "Font", builtIn.fontName),
                                             ini.ReadInteger(kText, "FontSize", builtIn.fontSize),
                                             ini.ReadBool(kText, "FontBold", builtIn.fontBold)));
  menu.SetCaption("PrFontM",
                  PrintFontCaption(ini.ReadString(kText, "PrFont", DefaultPrintFont),
                                   ini.ReadInteger(kText, "PrFontSize", DefaultPrintFontSize)));
  menu.SetCaption("RTFFont", RtfFontCaption(ini.ReadString(kText, "RTFFont", DefaultRtfFont)));
}

void FontMClick() {
  // Starts from the live scheme, not the ini. On OK the ini, the scheme and the caption are
  // updated before the editor is refonted.
  TFontChoice font;
  font.name = ColourScheme.fontName;
  font.size = ColourScheme.fontSize;
  font.bold = ColourScheme.fontBold;
  if (!AskFont(font)) return;
  TIniFile& ini = CurrentSettings();
  ini.WriteString(kText, "Font", font.name);
  ini.WriteInteger(kText, "FontSize", font.size);
  ini.WriteBool(kText, "FontBold", font.bold);
  ColourScheme.fontName = font.name;
  ColourScheme.fontSize = font.size;
  ColourScheme.fontBold = font.bold;
  MainMenu().SetCaption("FontM", EditorFontCaption(font.name, font.size, font.bold));
  RefontEditor();
}

// The print font is only stored and captioned; the editor's font is not touched.
void PrFontMClick() {
  TIniFile& ini = CurrentSettings();
  TFontChoice font;
  font.name = ini.ReadString(kText, "PrFont", DefaultPrintFont);
  font.size = ini.ReadInteger(kText, "PrFontSize", DefaultPrintFontSize);
  if (!AskFont(font)) return;
  ini.WriteString(kText, "PrFont", font.name);
  ini.WriteInteger(kText, "PrFontSize", font.size);
  MainMenu().SetCaption("PrFontM", PrintFontCaption(font.name, font.size));
}

void RTFFontClick() {
  TIniFile& ini = CurrentSettings();
  std::string font = ini.ReadString(kText, "RTFFont", DefaultRtfFont);
  if (!UserDialogs().InputQuery("Quorrel", "Enter font for new RTF file", font, false)) return;
  // A cancelled or emptied entry keeps the old font.
  if (font.empty()) return;
  ini.WriteString(kText, "RTFFont", font);
  ShowMsg("Saved.");
  MainMenu().SetCaption("RTFFont", RtfFontCaption(font));
}

// ---- colours ----------------------------------------------------------------------

void ColourClick(const TMenuItem& item) {
  // The item's name is its key in [Text]; a missing key starts the dialog at 0. LoadColours then
  // rereads the colours from the settings.
  int colour = CurrentSettings().ReadInteger(kText, item.name, 0);
  if (!UserDialogs().ColourDialog(colour)) return;
  CurrentSettings().WriteInteger(kText, item.name, colour);
  LoadColours();
  if (TMainWindow* w = MainWindow()) w->RedrawActiveTab();
}

void NightClick(bool restoreAll) {
  TIniFile& ini = CurrentSettings();
  // RestoreAll erases the whole [Text] section, the fonts with it; Night deletes only the colour
  // keys. The captions are then refreshed and the editor refonted from whatever remains.
  if (restoreAll) {
    ini.EraseSection(kText);
  } else {
    // The night scheme is the built-in one: the colours go, the fonts stay.
    for (const TColourKey& k : ColourKeys) ini.DeleteKey(kText, k.key);
  }
  LoadColours();
  ShowFontCaptions();
  RefontEditor();
  // An ABC document has its tunes coloured afresh.
  RequestRecolour(IsAbc ? RecolourFull : RecolourText);
  if (TMainWindow* w = MainWindow()) w->RedrawActiveTab();
}

namespace {

void DayClick() {
  // Day changes colours only, so the editor is not refonted; only the captions are refreshed and
  // the tab redrawn.
  DayColours();
  ShowFontCaptions();
  if (TMainWindow* w = MainWindow()) w->RedrawActiveTab();
}

}  // namespace

void DebugClick(const TMenuItem& item) {
  // The item's checked state after the click picks the debug or the normal background.
  if (CurrentEditor)
    CurrentEditor->SetEditorColour(item.checked ? DebugBackground : NormalBackground);
  RequestRecolour(RecolourText);
  AnyCheck(item);
}

// ---- margins, tabs, content ----------------------------------------------------------

void MarginClick(const TMenuItem& item) {
  // The item's name is the key in [System], e.g. "LeftMargin"; a missing key starts at 0 and a
  // cancel keeps the old value.
  int millimetres = CurrentSettings().ReadInteger(kSystem, item.name, 0);
  if (!AskNumber("Enter value for " + item.name + " in millimetres", millimetres)) return;
  CurrentSettings().WriteInteger(kSystem, item.name, millimetres);
  ShowMsg("Margin value saved");
}

void TabWidthClick() {
  int width = TabWidth;
  if (!AskNumber("Enter maximum tab width (characters before the dot)", width)) return;
  // TabWidth is set before the loop because TabCaptionFor is given it for every caption.
  TabWidth = width;
  CurrentSettings().WriteInteger(kSystem, "TabWidth", width);
  TMainWindow* w = MainWindow();
  if (!w) return;
  // Every tab's caption follows the new width.
  for (int tab = 0; tab < w->TabCount(); ++tab) {
    TMyRich* editor = w->TabEditor(tab);
    // A tab is skipped when DocumentAt finds no document for its editor's Tag, or -1 when there is
    // no editor.
    const TDocument* document = DocumentAt(editor ? editor->Tag() : -1);
    if (!document) continue;
    std::string hint;
    const std::string caption = TabCaptionFor(document->FileName, TabWidth, &hint);
    w->SetTabCaption(tab, caption, hint);
  }
}

void ContentIdClick() {
  TIniFile& ini = CurrentSettings();
  std::string id = ini.ReadString(kSystem, "ContentId", DefaultContentId);
  if (!UserDialogs().InputQuery("Quorrel", "Enter identifier for \"Web | Update content\"", id,
                                false)) {
    return;
  }
  // An empty id deletes the key, so the default applies again. Any-case "<BODY>" is stored as
  // "body", e.g. "<Body>" becomes "body".
  if (id.empty()) {
    ini.DeleteKey(kSystem, "ContentId");
  } else {
    ini.WriteString(kSystem, "ContentId", UpperCaseLatin1(id) == "<BODY>" ? "body" : id);
  }
  ShowStatus("ContentId saved.");
}

// ---- options that switch each other -------------------------------------------------

void DelBlanksClick(const TMenuItem& item) {
  // Turning Delete blank lines off also turns Condense off. CondenseClick turns Delete blank lines
  // on with Condense, so these two handlers never leave Condense on alone.
  if (!item.checked && MainMenu().Checked("Condense")) {
    MainMenu().SetChecked("Condense", false);
    AskOkHelpCancel("I have also switched off Options | Condense on upload.", DeleteBlankLinesHelp);
  }
  AnyCheck(item);
}

void CondenseClick(const TMenuItem& item) {
  if (item.checked && !MainMenu().Checked("DelBlanks")) {
    MainMenu().SetChecked("DelBlanks", true);
    AskOkHelpCancel("I have also switched on Validation | Delete blank lines.", CondenseHelp);
  }
  AnyCheck(item);
}

namespace {

void SmartphoneClick(const TMenuItem& item) {
  // Smartphone ends up checked exactly when Portrait or Landscape is checked, whichever was
  // clicked.
  MainMenu().SetChecked("Smartphone",
                        MainMenu().Checked("Portrait") || MainMenu().Checked("Landscape"));
  AnyCheck(item);
}

void NoBorderClick(const TMenuItem& item) {
  if (TMainWindow* w = MainWindow()) {
    w->SetNoBorder(item.checked);
    w->RedrawActiveTab();
  }
  AnyCheck(item);
}

void MultiRowClick(const TMenuItem& item) {
  if (TMainWindow* w = MainWindow()) w->SetMultiRowTabs(item.checked);
  AnyCheck(item);
}

}  // namespace

// ---- zoom -------------------------------------------------------------------------

namespace {

// Only the caption and the current editor change here.
void SetZoom(int percent) {
  MainMenu().SetCaption("Zoom", "Zoom:   " + std::to_string(percent) + "%");
  if (CurrentEditor) CurrentEditor->SetZoom(percent);
}

}  // namespace

void ZoomClick(const TMenuItem& item) {
  // The item is checked explicitly, even when it was already checked. For Z120 with tag 120, the
  // ini gets 120 and the caption reads "Zoom:   120%".
  MainMenu().SetChecked(item.name, true);
  CurrentSettings().WriteInteger(kSystem, "Zoom", item.tag);
  SetZoom(item.tag);
}

void ApplyStoredZoom() {
  // Read as text with "100" as the default, so a fresh ini looks for "Z100". A stored value with
  // no matching item leaves the zoom as it is.
  const std::string name = "Z" + CurrentSettings().ReadString(kSystem, "Zoom", "100");
  if (TMenuItem* item = MainMenu().Find(name)) {
    MainMenu().SetChecked(name, true);
    SetZoom(item->tag);
  }
}

void ZoomPopupClick() {
  if (!CurrentEditor) return;
  const int stored = CurrentSettings().ReadInteger(kSystem, "Zoom", 100);
  // Toggles between PopupZoom and the stored zoom. With 110 stored, an editor at PopupZoom goes
  // back to 110; an editor at any other zoom goes to PopupZoom.
  CurrentEditor->SetZoom(CurrentEditor->Zoom() == PopupZoom ? stored : PopupZoom);
}

// ---- browser --------------------------------------------------------------------

void BrowserOClick() {
  // The dialog starts in the folder of the stored browser, or of xdg-open when none is stored. A
  // cancel checks BrowserI again and stores nothing.
  std::string path = OtherBrowserPath.empty() ? FindProgram("xdg-open") : OtherBrowserPath;
  FileDialogCall call;
  call.title = "Specify the other browser you want to use";
  call.filter = "Programs|*";
  call.folder = ExtractFilePath(path);
  if (!UserDialogs().FileDialog(call, path)) {
    MainMenu().SetChecked("BrowserI", true);
    return;
  }
  OtherBrowserPath = path;
  CurrentSettings().WriteString(kSystem, "OBrowser", path);
}

void SetBrowserEmulation() {
  TRegistry registry(TRootKey::LocalMachine);
  for (const char* key : BrowserEmulationKeys) {
    // Each key is opened with creation allowed; a key that cannot be opened is skipped.
    if (!registry.OpenKey(key, true)) continue;
    // The value is written only when it is missing or differs. A registry write error is
    // swallowed, and the key is closed in every case.
    if (!registry.ValueExists(BrowserEmulationValueName) ||
        registry.ReadString(BrowserEmulationValueName) != BrowserEmulationValue) {
      try {
        registry.WriteString(BrowserEmulationValueName, BrowserEmulationValue);
      } catch (const ERegistryError&) {
        // Only the preview browser of another platform reads it: nothing is lost.
      }
    }
    registry.CloseKey();
  }
}

// ---- the menu ---------------------------------------------------------------------

void InstallOptionsCommands() {
  for (const char* name : kColourItems) Handle(name, ColourClick);
  MainMenu().SetHandler("Day", [](const TMenuItem&) { DayClick(); });
  MainMenu().SetHandler("Night", [](const TMenuItem&) { NightClick(false); });
  MainMenu().SetHandler("RestoreAll", [](const TMenuItem&) { NightClick(true); });
  Handle("FontM", FontMClick);
  Handle("PrFontM", PrFontMClick);
  Handle("RTFFont", RTFFontClick);
  for (const char* name : kMarginItems) Handle(name, MarginClick);
  Handle("TabWidthM", TabWidthClick);
  Handle("ContentId", ContentIdClick);
  // Opens the settings file itself in a tab through OpenThis.
  MainMenu().SetHandler("EditIni",
                        [](const TMenuItem&) { OpenThis(CurrentSettings().FileName()); });
  // "Show unwanted" shows the unwanted-file list, which sets the option from its own
  // check box: the click's toggle is undone for the form to decide.
  MainMenu().SetHandler("Unwanted", [](const TMenuItem& item) {
    MainMenu().SetChecked(item.name, !MainMenu().Checked(item.name));
    UwFormHook();
  });
  Handle("DelBlanks", DelBlanksClick);
  Handle("Condense", CondenseClick);
  Handle("Debug", DebugClick);
  Handle("NoBorder", NoBorderClick);
  Handle("MultiRow", MultiRowClick);
  Handle("Portrait", SmartphoneClick);
  Handle("Landscape", SmartphoneClick);
  // Every zoom item shares ZoomClick, which takes the percent from the item's tag.
  for (const char* name : kZoomItems) Handle(name, ZoomClick);
  Handle("BrowserO", BrowserOClick);
}

}  // namespace quorrel
