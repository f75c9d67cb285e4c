#pragma once
// The Web menu's generators: sitemap.xml for search engines, and the compiled-help
// project (its contents and index made again, and a page's index entries).
#include <string>

namespace quorrel {

inline constexpr char SiteMapXmlCommand[] = "SiteMapXml";

// The address of the search engine's page for submitting a site's sitemap.
std::string SitemapToolsAddress(const std::string& siteAddress, const std::string& sitemapAddress);

// TWebForm.GenSiteMapClick: sitemap.xml in the current folder, from the server's
// own site map ("sitemap.asp" in the folder, fetched from the address given) or
// from the current page; shown and validated, then offered for upload and for the
// search engine's sitemap tools.
void GenSiteMapClick();

// TWebForm.RegenHelpClick: the help project of the current page's "html" folder
// made again and compiled.
void RegenHelpClick();

// "Add to index": index entries asked for and put into the current page as its
// Keywords meta tag.
void HelpIndexClick();

// Gives the generators' menu items their commands.
void InstallSiteGeneratorCommands();

}  // namespace quorrel
