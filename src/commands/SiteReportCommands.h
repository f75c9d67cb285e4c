#pragma once
// The Validate site sub-menu's reports: "Validate fragments", "Unused images",
// "Meta descr etc." and "Count lines of code".
namespace quorrel {

// TWebForm.FragmentsClick: the fragment links of the site's pages, reported in a
// new document.
void FragmentsClick();
// TWebForm.ImagesClick: the images of a chosen folder that no page of the site
// names, shown in the browser.
void ImagesClick();
// TWebForm.MetaClick: the pages in and below the current folder without a meta
// description, reported in a new document.
void MetaClick();
// TWebForm.CountWClick: the lines of code in and below the current folder, reported
// in a new document.
void CountWClick();

// Gives the four items their command.
void InstallSiteReportCommands();

}  // namespace quorrel
