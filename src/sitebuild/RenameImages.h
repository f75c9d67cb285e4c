#pragma once
// "Rename images": the photos of a folder tree given numbered names. Paths are
// Windows-1252 bytes with "/" separators.
#include <string>
#include <vector>

namespace quorrel {

constexpr int RenameImagesHelp = 31450;

// The photos ("*.JPG" and "*.JPEG", any case) in and below a folder (ending
// "/"): a folder's own files in name order before those of its sub-folders, the
// sub-folders in name order; folders whose names begin with "." are not entered,
// nor symbolic links to folders.
std::vector<std::string> PhotosBelow(const std::string& folder);

// The name the n-th photo (from 0) gets: prefix, the number (increment × (n + 1))
// as five digits with leading zeros, ".jpg".
std::string NumberedPhotoName(const std::string& prefix, int increment, size_t n);

// How a renaming went: the files renamed (old path, new path) and, when it
// stopped, why, and which files were left under other names than before.
struct TPhotoRenames {
  std::vector<std::pair<std::string, std::string>> renamed;
  std::string failure;  // "" when every photo has its new name
};

// Renames the photos in order, each in its own folder, to their numbered names.
// No file is ever overwritten: the photos first take unique work names, so that a
// new name may be one a photo had before, and only then their new names. When a
// step fails, the photos not yet renamed get their old names back.
TPhotoRenames RenamePhotos(const std::vector<std::string>& photos, const std::string& prefix,
                           int increment);

}  // namespace quorrel
