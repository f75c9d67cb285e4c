#pragma once
// A slide show of a folder of photos: a thumbnails page of small linked pictures
// and a one-photo page that shows each photo large with its title and
// description. Names are relative to the site folder the show lives in; texts
// are Windows-1252 bytes.
#include <string>
#include <vector>

namespace quorrel {

// Help topics of the slide-show form, of a one-photo page of the old kind, and of
// a damaged thumbnails page.
constexpr int SlideShowHelp = 31500;
constexpr int OldSlidePageHelp = 31501;
constexpr int DamagedSlidePageHelp = 31502;

// The settings' defaults: thumbnail border colours (0x00BBGGRR).
constexpr int DefaultThumbBorder = 14540253;
constexpr int DefaultThumbHover = 16735067;

// What the slide-show form holds.
struct TSlideFields {
  std::string pixels = "72";  // the thumbnails' long side
  std::string inDir;          // the photos' folder
  std::string outDir;         // the thumbnails' folder
  std::string imageFN;        // the one-photo page
  std::string thumbFN;        // the thumbnails page ("" for none)
  bool thumbSect = false;
  bool border = false;
  bool hover = false;
  bool square = false;
  bool scratch = false;
  int tBorder = DefaultThumbBorder;
  int tBorderH = DefaultThumbHover;
  // The photos in show order with their titles and descriptions (CR LF line ends
  // inside); the section names of the thumbnails page.
  std::vector<std::string> photos;
  std::vector<std::string> titles;
  std::vector<std::string> descriptions;
  std::vector<std::string> sectionNames;
};

// A page name as the form keeps it: ".htm" added when it has no extension.
std::string SlidePageName(const std::string& name);

// The ".jpg" files of a folder (any case), sorted without regard to case.
std::vector<std::string> PhotoFiles(const std::string& folder);

// A text as an entry of a script array: double quotes as "&quot;", CR LF as
// "<br />", two blanks as "&nbsp; ", a backslash doubled and "</" as "<\/", so
// that no text can end the string or the script.
std::string SlideArrayEntry(const std::string& text);

// "#" and the RGB digits of a 0x00BBGGRR colour.
std::string CssColour(int bgr);

// The style rules the show writes for its options.
std::string ThumbnailRules(const TSlideFields& fields, int size);
// A page's style block with the show's earlier rules taken out and rules put in
// their place (or right after "<Style>" when it had none). Other rules stay.
std::string ReplaceThumbnailRules(const std::string& page, const std::string& rules);

// WriteSlideArrays: the Title and Descr arrays of the one-photo page's text
// replaced (or put before "Show(").
std::string WriteSlideArrays(const std::string& page, const std::vector<std::string>& titles,
                             const std::vector<std::string>& descriptions);

// TSlideForm.GoBtnClick: writes "edecrypt.js" when the folder's is missing or
// old, checks the fields, keeps the settings, makes the pages that are to be made,
// the thumbnails, the thumbnails block and style, and the arrays. folder is the
// site folder (CurrentFolder, ending "/"). Returns the pages written (for the
// editor to show again). Every check stops the command with its message.
std::vector<std::string> MakeSlideShow(TSlideFields& fields, const std::string& folder);

}  // namespace quorrel
