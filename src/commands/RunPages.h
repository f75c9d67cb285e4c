#pragma once
// The pages Run makes to show a document that is no page itself, and the address
// it hands the browser. Texts and paths are Windows-1252 bytes.
#include <string>

namespace quorrel {

// The help topic of Run and its refusal.
inline constexpr int RunHelp = 60200;
inline constexpr char CannotRunMessage[] = "Cannot run this file type.";
inline constexpr char SgmlQuestion[] = "Convert SGML entities to HTML equivalent?";
inline constexpr char PageNameMissing[] = "Page name missing - you may need to restart Quorrel";

// The work page in TempFolder that Run shows for a CSV file, an ".ASPX" page or an
// SGML copy; the ABC page beside it.
inline constexpr char RunPageName[] = "Quorrel.htm";
inline constexpr char AbcRunPageName[] = "ABC.htm";

// A CSV text as an HTML table: the first line's fields as header cells, every
// further line's as data cells, each field shown as text.
std::string CsvPage(const std::string& text);

// The online ABC service the ABC page submits a tune to: [System] "AbcService"
// (the form's address) and "AbcField" (the name of its text field).
struct TAbcService {
  std::string address;
  std::string field;
};
TAbcService AbcService();

// A page that posts the tune, in a hidden text area, to the service as it loads.
std::string AbcRunPage(const std::string& tune, const TAbcService& service);

// SGML's character entities that HTML lacks, written as numeric references.
std::string SgmlEntitiesToHtml(const std::string& text);

// The address of a local file as the browser is given it: a file URL, with
// "?" + parameter after it when there is one.
std::string RunAddress(const std::string& path, const std::string& parameter);

// The address in a page's "<base " element; "" when it has none.
std::string BaseElementAddress(const std::string& text);

}  // namespace quorrel
