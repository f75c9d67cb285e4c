/*
 * Finds the JPEG photos through a folder tree and renames them to numbered names. PhotosBelow
 * walks the tree through the recursive Collect, and the order of its result decides each photo's
 * number. RenamePhotos works in two passes: it first moves every photo to a work name unique to
 * this process, then moves each one to the name NumberedPhotoName gives it. When either pass
 * fails, putBack returns the photos still under work names to their old names, where those names
 * are free.
 */
#include "sitebuild/RenameImages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/FileSwap.h"
#include "platform/Paths.h"
#include "shell/FastStrings.h"

namespace quorrel {

namespace {

namespace fs = std::filesystem;

// Two masks separated by "|", handed to ListFiles together.
constexpr char kPhotoMasks[] = "*.JPG|*.JPEG";
// Deeper folders than this are not entered (a loop of links cannot be followed:
// links to folders are not entered at all).
constexpr int kMaxDepth = 30;

void Collect(const std::string& folder, int depth, std::vector<std::string>& photos) {
  for (const std::string& name : ListFiles(folder, kPhotoMasks)) {
    // "*.JPG" also finds longer extensions (".jpgx"); only photos count.
    const std::string ext = UpperCaseAnsi(ExtractFileExt(name));
    if (ext == ".JPG" || ext == ".JPEG") photos.push_back(folder + name);
  }
  // PhotosBelow starts at depth 1, so a folder at depth 30 still has its files listed, but its
  // sub-folders are not entered.
  if (depth >= kMaxDepth) return;
  std::vector<std::string> folders;
  std::error_code error;
  // The error_code overload means a folder that cannot be read yields no entries instead of
  // throwing; its own files have already been collected.
  for (const fs::directory_entry& entry : fs::directory_iterator(NativePath(folder), error)) {
    std::error_code kind;
    if (entry.is_symlink(kind) || !entry.is_directory(kind)) continue;
    const std::string name = PathFromNative(entry.path().filename().string());
    if (name.empty() || name[0] == '.') continue;
    folders.push_back(name);
  }
  // Both names are compared upper-cased, so the order is case-insensitive and does not depend on
  // the order the directory lists them in.
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    return UpperCaseAnsi(a) < UpperCaseAnsi(b);
  });
  for (const std::string& name : folders) Collect(folder + name + "/", depth + 1, photos);
}

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

std::vector<std::string> PhotosBelow(const std::string& folder) {
  std::vector<std::string> photos;
  Collect(folder, 1, photos);
  return photos;
}

std::string NumberedPhotoName(const std::string& prefix, int increment, size_t n) {
  char number[32];
  // For example, increment 10 and n 2 give 30, written "00030". The product is taken in long long
  // so it cannot overflow int, and %05 is only a minimum width, so numbers above 99999 get more
  // digits.
  std::snprintf(number, sizeof number, "%05lld",
                static_cast<long long>(increment) * static_cast<long long>(n + 1));
  return prefix + number + ".jpg";
}

TPhotoRenames RenamePhotos(const std::vector<std::string>& photos, const std::string& prefix,
                           int increment) {
  TPhotoRenames result;
  // The process id keeps work names apart from those of other runs, and the index i keeps them
  // unique within a folder.
  const std::string stamp = std::to_string(::getpid());
  std::vector<std::string> work(photos.size());
  // Puts the photos from `from` on back under their old names, where those are free.
  auto putBack = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      // The renaming back never replaces a file, so a photo whose old name is now taken stays
      // under its work name and is listed in failure.
      if (RenameNoReplace(NativePath(work[i]), NativePath(photos[i])) != 0) {
        result.failure += "\r" + photos[i] + " is now " + work[i];
      }
    }
  };
  for (size_t i = 0; i < photos.size(); ++i) {
    work[i] = ExtractFilePath(photos[i]) + ".rename-" + stamp + "-" + std::to_string(i) + ".tmp";
    if (const int error = RenameNoReplace(NativePath(photos[i]), NativePath(work[i]))) {
      result.failure = "Could not rename " + photos[i] + ":\r" + Reason(error);
      // Photos 0 to i-1 are under work names, while photo i never left its original name.
      putBack(0, i);
      return result;
    }
  }
  for (size_t i = 0; i < photos.size(); ++i) {
    const std::string target = ExtractFilePath(photos[i]) + NumberedPhotoName(prefix, increment, i);
    if (const int error = RenameNoReplace(NativePath(work[i]), NativePath(target))) {
      result.failure = "Could not rename " + photos[i] + " to " + target + ":\r" + Reason(error);
      // Photos from i on are still under work names; those before i keep their new names and stay
      // listed in renamed.
      putBack(i, photos.size());
      return result;
    }
    result.renamed.emplace_back(photos[i], target);
  }
  return result;
}

}  // namespace quorrel
