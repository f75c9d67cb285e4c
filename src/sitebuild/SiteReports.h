#pragma once
// The site reports of the Validate site sub-menu: fragment links against the ids
// they name, images no page names, pages without a meta description, and the lines
// of the site's code. Each reads the files in and below a folder and returns its
// report; the commands show it. Paths and texts are Windows-1252 bytes.
#include <string>
#include <vector>

namespace quorrel {

// Help contexts of the reports that have one.
inline constexpr int FragmentsHelp = 31760;
inline constexpr int UnusedImagesHelp = 31770;
inline constexpr int CountLinesHelp = 31720;
// The HTML report's work file in TempFolder.
inline constexpr char UnusedImagesFileName[] = "Quorrel.htm";

// ---- fragments ---------------------------------------------------------------------
// A link to a fragment: as written in the page, and where it points.
struct TFragmentLink {
  std::string link;      // "../x.htm#a" (".html#" read as ".htm#"), or "#a" in the page
  std::string page;      // the page part before "#", "" for the page itself
  std::string fragment;  // after "#"; "" for href="#"
  size_t at = 0;         // 0-based offset in the text
};
// The fragment links of a page: every "page.htm#frag" that is not a web address, and
// every href="#frag" (also written href=#frag or href='#frag').
std::vector<TFragmentLink> FragmentLinks(const std::string& text);
// Whether a page holds the id that a link from another page names ("Id=frag" or
// "Id="frag"", any case of "Id"), or, within the page itself, "Id=" + frag followed
// by ">", a blank or a quote.
bool HoldsFragmentId(const std::string& text, const std::string& fragment, bool inPage);

// TWebForm.FragmentsClick's report over every "*.HTM*" page in and below root
// (ending with "/"): its errors, a line per page with the fragments it checked, and
// the count of errors at the end. A link's page is found relative to the linking
// page's folder, ".htm" and ".html" naming the same page.
std::string FragmentsReport(const std::string& root);

// ---- unused images -------------------------------------------------------------------
struct TUnusedImages {
  std::vector<std::string> images;  // names in the image folder no page holds
  std::vector<std::string> pages;   // the pages searched, full paths
};
// The files of imageFolder (names holding "Bak" left out) that no page, style sheet
// or script in and below root names, without regard to case.
TUnusedImages FindUnusedImages(const std::string& imageFolder, const std::string& root);
// The "Unused images" page: its base is the image folder, so that the preview box
// shows an image when the mouse is over its name.
std::string UnusedImagesPage(const std::string& imageFolder, const TUnusedImages& found);

// ---- meta descriptions ----------------------------------------------------------------
// Whether a page has a meta tag named description (any case and quoting).
bool HasMetaDescription(const std::string& text);
// TWebForm.MetaClick's report over "*.HTM*", "*.ASP*" and "*.PHP" in and below folder.
std::string MetaReport(const std::string& folder);

// ---- line count -------------------------------------------------------------------------
// The lines of a text, as an editor shows them (a last line without a line end counts).
size_t CountTextLines(const std::string& bytes);
// TWebForm.CountWClick's report over HTM, ASP, ASCX, CSS, JS and PHP files in and below
// folder.
std::string LineCountReport(const std::string& folder);

}  // namespace quorrel
