#pragma once
// sitemap.xml for search engines, made from a page that links every page of the
// site (the site's own site-map page, or the one its server makes). Source texts
// are Windows-1252 bytes; the XML is UTF-8.
#include <string>

namespace quorrel {

// The help topic of the sitemap.xml command and its questions.
constexpr int SiteMapXmlHelp = 31900;
// Below this many lines a site map the server made is taken to be broken.
constexpr int SiteMapMinimumLines = 10;

// The address a link of the site-map page stands for, or "" when it is not one of
// the site's own pages: a link without a scheme is a path of the site (a leading
// "/" dropped); a full address counts only when it starts with the site's address
// (siteAddress ends with "/"). "mailto:" and other schemes, other hosts, and links
// to a place in the same page ("#...") give "". The path comes back percent-encoded
// as UTF-8, so that accented names make valid addresses.
std::string SiteMapAddress(const std::string& link, const std::string& siteAddress);

// The whole sitemap.xml: from the first line holding "<Body" on, each line with a
// link ("<A Href=") and without "noindex" gives one url entry for its first link,
// when that link is the site's. Every address is XML-escaped.
std::string SiteMapXml(const std::string& sourceText, const std::string& siteAddress);

}  // namespace quorrel
