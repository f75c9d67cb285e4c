#pragma once
// What the slide-show form recovers from a show's pages and settings before it
// shows: the fields, the photo list with titles and descriptions, merged with the
// photos on disk. Texts are Windows-1252 bytes.
#include <string>
#include <vector>

#include "sitebuild/Slides.h"

namespace quorrel {

// The settings of the form ([System] of the settings file): the thumbnails page
// ("?" + one-photo page when the show has none), the check boxes and colours.
void LoadSlideSettings(TSlideFields& fields);

// TSlideForm.ScanBoth: the fields the pages give. The thumbnails page names the
// thumbnails folder, the size, the sections and the one-photo page; the one-photo
// page names the photo folder. A damaged page stops the command with its message
// (help topic 31502) and leaves the fields as they were.
void ScanBoth(TSlideFields& fields, const std::string& folder);

// The three arrays of a one-photo page, their entries decoded.
struct TSlideArrays {
  std::vector<std::string> photos;
  std::vector<std::string> titles;
  std::vector<std::string> descriptions;
};
TSlideArrays ReadSlideArrays(const std::string& page);

// The merge: the page's photos against those on disk (both sorted, without regard
// to case). A photo gone from disk goes with its title and description, a new one
// comes with empty ones. Returns the report ("" when nothing changed).
std::string MergePhotos(TSlideFields& fields, const TSlideArrays& page,
                        const std::vector<std::string>& disk);

// TSlideForm.ChangeSet: the settings, the fields from the pages, the arrays and
// the merge with the photo folder. Returns the merge's report.
std::string ChangeSet(TSlideFields& fields, const std::string& folder);

// A name chosen with Browse, relative to the site folder; a choice outside it
// stops the command ("Not within site" for a page, the folder + CR + "is not
// within site" + CR + the site folder for a folder).
std::string SlideBrowseName(const std::string& folder, const std::string& chosen, bool isFolder);

// The bold and italic buttons: the selection (start, length, 0-based) wrapped in
// the tag pair, or the pair taken off when the selection already holds it; the
// normal-text button takes "<b>", "</b>", "<i>" and "</i>" out of the selection.
// "Please select text first" without a selection. Returns the new text.
std::string StyleSelection(const std::string& text, size_t start, size_t length,
                           const std::string& tag);

// LoadSlidePage's check: only ".HTM", ".HTML" and ".JS" files; path + " is not
// HTML!" otherwise.
void CheckSlidePage(const std::string& path);

}  // namespace quorrel
