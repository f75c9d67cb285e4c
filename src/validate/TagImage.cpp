// The IMG step of the tag checker: the image file the tag shows, its size read from
// the file, and the Alt and Title every image needs.
#include "validate/TagImage.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

bool LinkAttribute(std::string_view upper) {
  return upper == "SRC" || upper == "HREF" || upper == "ACTION" || upper == "BACKGROUND";
}

// The tag's last link attribute's value (normally its Src); absent when it has none.
std::string_view Source(const TTagRecord& tag) {
  std::string_view source(&kNoAttribute, 1);
  for (size_t i = 0; i < tag.count; ++i) {
    if (LinkAttribute(tag.attributes[i].name)) source = tag.attributes[i].value;
  }
  return source;
}

// Whether the image is a local file of the site this check looks at.
bool LocalImage(const TTagRun& run, std::string_view source) {
  if (source == "#" || !run.inSite || HasBaseTag || run.serverCheck || !run.checkRefs ||
      run.noRefs) {
    return false;
  }
  if (StartsWithNoCase(source, "http") || StartsWithNoCase(source, "cid:") ||
      source.starts_with('/')) {
    return false;
  }
  for (std::string_view part : {std::string_view(run.serverStart), std::string_view("@"),
                                std::string_view("WebResource.axd"), std::string_view("<?=")}) {
    if (!part.empty() && source.find(part) != std::string_view::npos) return false;
  }
  return true;
}

// The image optimiser, started on the image's local path as its one argument (no
// shell, no wait); false when there is none or it could not be started.
bool StartOptimiser(const std::string& localPath) {
  if (OptimiserPath.empty()) return false;
  return StartProgram(OptimiserPath, {localPath}).outcome == TStartOutcome::Started;
}

// A box the user must see before the run ends; where nobody is there the page
// passes as it stands.
bool AskAndStop(TTagRun& run, const std::string& message, int help) {
  if (PassInSilence(run)) return false;
  AskOkHelpCancel(message, help);
  TagError(run, 0);
  return false;
}

// The type and size of the image; false when the run ends.
bool ReadImage(TTagRun& run, TImageCheck& image) {
  static TImageBuffer buffer;  // one for the program: only each image's own bytes are read
  const std::string failure = buffer.Read(image.path);
  if (!failure.empty()) {
    TagError(run, 0, failure);
    return false;
  }
  const bool exifAsIs = MainMenu().Ticked("CheckEXIF") && !run.serverCheck;
  TImageHeader& header = image.header;
  header = ReadImageHeader(buffer.Bytes(), image.path, !exifAsIs);
  switch (header.kind) {
    case TImageKind::Gif:
    case TImageKind::Png:
    case TImageKind::WebP:
      return true;
    case TImageKind::Exif:
      if (exifAsIs) {
        // An Exif photo is not measured: it is handed to the optimiser to be made
        // fit for the web.
        header.width = header.height = 1;
        if (!StartOptimiser(ToLocalPath(image.path)) && IdleReady) {
          AskOkHelpCancel(image.path + "\ris in EXIF format.  Click [Help] for more explanation.",
                          ImageFormatHelp);
        }
        return true;
      }
      [[fallthrough]];
    case TImageKind::Jpeg:
      if (header.frames > 0) return true;
      return AskAndStop(run, "Could not find width or height of " + image.path, ImageFormatHelp);
    case TImageKind::NoSize:
      image.cssWidth = image.cssHeight = true;  // the sizes are the browser's
      return true;
    case TImageKind::Unknown:
      break;
  }
  TagError(run, 0, "Unknown graphic type " + image.path);
  return false;
}

// Every image needs an Alt text, which a Title repeats.
bool CheckAlt(TTagRun& run, const TImageCheck& image) {
  const std::string_view alt = AttributeValue(run, "ALT");
  if (Absent(alt)) {
    if (image.header.height != 1) {
      if (!AskYesNo("Missing Alt attribute in Img Tag " + image.path + "\r\rSet value to blank?")) {
        TagError(run, 0);
        return false;
      }
    }
    InsertIntoTag(run, " alt=\"\"");
    MarkDocumentChanged();
  } else if (alt.size() >= 2 && Absent(AttributeValue(run, "TITLE"))) {
    InsertIntoTag(run, " title=\"" + std::string(alt) + "\"");
    MarkDocumentChanged();
  }
  return true;
}

}  // namespace

bool CheckImageTag(TTagRun& run) {
  std::string_view source = Source(run.tag);
  if (Absent(source) || source.empty()) {
    TagError(run, 0, "Missing or blank Src attribute in Img tag - use Src=\"#\"");
    return false;
  }
  // A "file:///" link names a file by its full path, which it keeps.
  const bool fullPath = StartsWithNoCase(source, "file:///");
  if (fullPath) source.remove_prefix(7);
  if (!fullPath && !LocalImage(run, source)) return true;
  if (fullPath && !LocalImage(run, source.substr(1))) return true;

  TImageCheck image;
  std::string path(source);
  if (!fullPath && path.find(":/") == std::string::npos) {
    const std::string& folder = ValidationBaseFolder.empty() ? CurrentFolder : ValidationBaseFolder;
    path = ToServerPath(folder + ReplaceAll(path, "%20", " ", true));
  }
  image.path = ResolveNoCase(path);
  if (image.path.empty()) {
    TagError(run, 0);
    run.fatal = "Image file " + path + " not found.";
    return false;
  }
  if (!ReadImage(run, image) || !CheckAlt(run, image) || !CheckImageSizes(run, image)) return false;
  ImageServerCopyHook(image.path);
  return true;
}

}  // namespace quorrel
