#pragma once
// Web > "Slide-show": the slide-show form opened on the current site, its pages
// recovered and merged with the photos on disk, and "&Go" with the pages shown
// again in the editor. Texts are Windows-1252 bytes.
#include <functional>
#include <string>

#include "sitebuild/Slides.h"

namespace quorrel {

inline constexpr char SlideShowCommand[] = "SlideShow";

// The form, shown modally on the fields it opens with; the ui installs it, and
// with it the menu item's command.
void SetSlideForm(std::function<void(TSlideFields& fields)> show);

// TWebForm.SlidesClick: the thumbnails page is the current document when it
// holds the thumbnails block, else the one the settings name; the form opens.
void SlidesClick();

// TSlideForm.ChangeSet with its question: false when the merge changed the list
// and the user chose to abort (the form then closes).
bool SlideChangeSet(TSlideFields& fields);

// "&Go": the show written, then its pages brought into the editor afresh.
void SlideGoClick(TSlideFields& fields);

// LoadSlidePage: an open tab of the page activated, else the page opened. Only
// web pages and scripts.
void LoadSlidePage(const std::string& path);

}  // namespace quorrel
