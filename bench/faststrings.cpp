// Compares PosNoCase with a naive case-insensitive search and with std::search
// over a multi-megabyte text, counting every occurrence of a few patterns.
#include "shell/FastStrings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RealMaterial.h"

using quorrel::UpperCaseTable;

namespace {

// Joins the three files in order; a file that cannot be opened adds nothing, so on a machine
// without them the text stays short and the fallback below takes over.
std::string LoadText() {
  std::string text;
  for (const char* path : {"/usr/share/dict/words", "/usr/share/common-licenses/GPL-3",
                           "/usr/share/common-licenses/Apache-2.0"}) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    text += ss.str();
  }
  // Under 100,000 bytes counts as having no word list; the 200,000 numbered lines that replace it
  // hold "lorem", "the" never, so some patterns find nothing there.
  if (text.size() < 100000) {  // no word list here: make a text of our own
    for (int i = 0; i < 200000; ++i)
      text += "lorem ipsum dolor sit amet " + std::to_string(i) + "\n";
  }
  // Whole copies of the text are appended until there are at least 8 MiB, so the result can run
  // past 8 MiB: a text of 1,000,000 bytes needs nine copies, 9,000,000 bytes.
  std::string big;
  while (big.size() < 8 * 1024 * 1024) big += text;
  return big;
}

// Compares each position through UpperCaseTable, so letters match across case as far as that table
// folds them. After a match it jumps past it, so matches never overlap ("aa" in "aaaa" counts 2,
// not 3), as in the other two counters, which keeps the three counts comparable.
size_t CountNaive(const std::string& pat, const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i + pat.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < pat.size() &&
           UpperCaseTable[(unsigned char)text[i + k]] == UpperCaseTable[(unsigned char)pat[k]])
      ++k;
    if (k == pat.size()) ++count, i += pat.size() - 1;
  }
  return count;
}

// Uses the same table-based equality as CountNaive and also resumes just after each match, so its
// count must agree with the others.
size_t CountStdSearch(const std::string& pat, const std::string& text) {
  auto eq = [](char a, char b) {
    return UpperCaseTable[(unsigned char)a] == UpperCaseTable[(unsigned char)b];
  };
  size_t count = 0;
  for (auto it = text.begin();;) {
    it = std::search(it, text.end(), pat.begin(), pat.end(), eq);
    if (it == text.end()) break;
    ++count;
    it += pat.size();
  }
  return count;
}

// Positions from PosNoCase count from 1 and 0 means not found, as the start value and the stop
// test show; each search resumes at the first character after the match.
size_t CountPosNoCase(const std::string& pat, const std::string& text) {
  size_t count = 0;
  for (size_t at = 1; (at = quorrel::PosNoCase(pat, text, at)) != 0; at += pat.size()) ++count;
  return count;
}

// Best of five runs, so that a busy machine disturbs the figures less.
template <typename F>
double Time(F f, size_t& result) {
  // result keeps the count of the last run only; every run does the same search, so it equals the
  // others.
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    result = f();
    best = std::min(
        best,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// Every occurrence of each pattern in the text, by each search.
void CompareSearches(const std::string& text, const std::vector<std::string>& patterns) {
  std::printf("%-24s %10s %10s %10s %8s %8s\n", "pattern", "PosNoCase", "naive", "std::search",
              "x naive", "x std");
  for (const std::string& pat : patterns) {
    // The ratio columns divide the other searches' times by PosNoCase's, so a figure above 1 means
    // PosNoCase was faster; a count that disagrees across the three is flagged on its row.
    size_t a, b, c;
    double ta = Time([&] { return CountPosNoCase(pat, text); }, a);
    double tb = Time([&] { return CountNaive(pat, text); }, b);
    double tc = Time([&] { return CountStdSearch(pat, text); }, c);
    std::printf("%-24.24s %8.1fms %8.1fms %8.1fms %8.2f %8.2f%s\n", pat.c_str(), ta, tb, tc,
                tb / ta, tc / ta, (a == b && b == c) ? "" : "  COUNTS DIFFER");
  }
}

}  // namespace

int main() {
  const std::string text = LoadText();
  std::printf("text: %.1f MB\n", text.size() / 1048576.0);
  CompareSearches(text,
                  {"the", "License", "zygote", "WARRANTIES OF MERCHANTABILITY", "</blockquote>"});
  // Markup, where the validator's searches look for tags: git's manual pages.
  const std::string page = bench::GitDocPage(8 * 1024 * 1024);
  std::printf("git's manual pages: %.1f MB\n", page.size() / 1048576.0);
  CompareSearches(page, {"<a", "<!--", "<link", "</head", "<!DOCTYPE", "__VIEWSTATE"});
  size_t n;
  // n is the size in bytes of the replaced text, printed as the output size.
  double tr = Time([&] { return quorrel::ReplaceAll(text, "the", "THE!", false).size(); }, n);
  std::printf("ReplaceAll the -> THE!: %.1f ms (%zu bytes out)\n", tr, n);
  return 0;
}
