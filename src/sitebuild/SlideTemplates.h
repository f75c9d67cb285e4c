#pragma once
// What a slide show starts from: the script file "edecrypt.js" its pages load,
// the one-photo page and the thumbnails page as first written. Texts are
// Windows-1252 bytes with LF line ends.
#include <string>

namespace quorrel {

inline constexpr char SlideScriptName[] = "edecrypt.js";
// The word that marks a script file that has the slide-show functions.
inline constexpr char SlideScriptMark[] = "SetOpac";
// The photos fade in steps of this many milliseconds, over this many.
constexpr int SlideFadeStepMs = 60;
constexpr int SlideFadeTimeMs = 6000;

// "edecrypt.js": the e-mail decoder (EDecrypt, Email) and the slide show's
// functions (Show, Step, PlayPause, the fade and SetOpac).
std::string SlideScriptText();

// The one-photo page: arrows (an "Up" arrow back to the thumbnails page when there
// is one), the photo with its title, description and counter, the script file,
// the three empty arrays and the Show call with the two folders.
std::string OnePhotoPageTemplate(const std::string& thumbsPage, const std::string& photoFolder,
                                 const std::string& thumbFolder);

// The thumbnails page as first written: an empty thumbnails block.
std::string ThumbnailsPageTemplate();

}  // namespace quorrel
