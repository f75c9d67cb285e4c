#include "validate/StyleBlock.h"

#include <algorithm>
#include <vector>

#include "platform/ResetRegistry.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "validate/ValUnit.h"
#include "validate/Validators.h"

namespace quorrel {

std::string StyleBlockText;
size_t StyleBlockOffset = 0;
std::string StyleBlockResult;
bool StyleBlockSettled = false;

namespace {

struct TRememberedBlock {
  std::string asWritten;  // as the next pass reads it
  std::string layout;
  std::string written;  // as written into the page
  bool serverPage = false;
  bool mixedCase = false;
  int pass = 0;
};

std::vector<TRememberedBlock> remembered;

bool MixedCase() {
  return MainMenu().Ticked("MixedCase");
}

bool IsWhite(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The block on lines of its own, each line that holds something `indent` blanks
// deeper than the least indented of the lines after the first (the first line has
// lost its blanks to the trimming).
std::string Reindent(const std::string& block, size_t indent) {
  // The least indentation of the lines after the first that hold something.
  size_t least = std::string::npos;
  for (size_t start = block.find('\n'); start != std::string::npos;
       start = block.find('\n', start)) {
    ++start;
    size_t first = start;
    while (first < block.size() && block[first] == ' ') ++first;
    if (first < block.size() && block[first] != '\n') least = std::min(least, first - start);
  }
  std::string result;
  result.reserve(block.size() + block.size() / 8);
  for (size_t start = 0; start <= block.size();) {
    size_t end = block.find('\n', start);
    if (end == std::string::npos) end = block.size();
    if (start > 0) result += '\n';
    size_t first = start;
    while (first < end && block[first] == ' ') ++first;
    if (first < end) {
      result.append(indent, ' ');
      const size_t from = start == 0 ? first : start + least;
      result.append(block, from, end - from);
    }
    start = end + 1;
  }
  return result;
}

}  // namespace

std::string StyleBlockInPage(std::string block, bool serverPage) {
  // The text between carriage returns moves down a run at a time.
  size_t kept = block.find('\r');
  if (kept != std::string::npos) {
    for (size_t from = kept + 1; from < block.size();) {
      size_t to = block.find('\r', from);
      if (to == std::string::npos) to = block.size();
      std::copy(block.begin() + from, block.begin() + to, block.begin() + kept);
      kept += to - from;
      from = to + 1;
    }
    block.resize(kept);
  }
  while (!block.empty() && IsWhite(block.back())) block.pop_back();
  return serverPage ? block : Reindent(block, 4);
}

void RememberStyleBlock(const std::string& written, const std::string& layout, bool serverPage) {
  // What earlier passes wrote is gone from the page.
  std::erase_if(remembered,
                [](const TRememberedBlock& block) { return block.pass != ValidationPass; });
  // The next pass reads the block between its tags, less the white space there.
  size_t from = 0;
  while (from < written.size() && IsWhite(written[from])) ++from;
  remembered.push_back(
      {written.substr(from), layout, written, serverPage, MixedCase(), ValidationPass});
}

std::string WriteStyleBlock(const std::string& block, bool serverPage, bool settled) {
  if (!settled) return StyleBlockInPage(block, serverPage);
  std::string written;
  bool known = false;
  for (const TRememberedBlock& last : remembered) {
    if (last.pass + 1 == ValidationPass && last.serverPage == serverPage && last.layout == block) {
      written = last.written;
      known = true;
      break;
    }
  }
  if (!known) written = StyleBlockInPage(block, serverPage);
  RememberStyleBlock(written, block, serverPage);
  return written;
}

const std::string* RememberedStyleBlock(const std::string& block) {
  const bool mixedCase = MixedCase();
  for (const TRememberedBlock& known : remembered) {
    if (known.pass + 1 == ValidationPass && known.mixedCase == mixedCase &&
        known.asWritten == block) {
      return &known.layout;
    }
  }
  return nullptr;
}

void ForgetStyleBlocks() {
  remembered.clear();
}

std::string ValidateStyleBlock(const std::string& block, size_t offset) {
  StyleBlockText = block;
  StyleBlockOffset = offset;
  StyleBlockResult = block;
  StyleBlockSettled = false;
  // The block is a page of its own; its error offsets count from the block's start.
  TPage page;
  page.text = block;
  page.path = CurrentFileName;
  page.kind = TDocumentKind::Css;
  page.baseFolder = ValidationBaseFolder;
  page.checkOnly = CheckOnly;
  page.sender = CurrentCommand;
  struct TChecking {
    TChecking() { CheckingStyleBlock = true; }
    ~TChecking() { CheckingStyleBlock = false; }
  } checking;
  const TValidation result = RunValidator(TValidatorKind::Css, page);
  if (result.error) {
    RaiseErrorAt(result.error->message, static_cast<long>(offset - 1 + result.error->offset));
  }
  if (result.text) StyleBlockResult = *result.text;
  return StyleBlockResult;
}

void ResetStyleBlock() {
  StyleBlockText.clear();
  StyleBlockOffset = 0;
  StyleBlockResult.clear();
  StyleBlockSettled = false;
  ForgetStyleBlocks();
}

namespace {
const TResetEntry resetStyleBlock(ResetStyleBlock);
}  // namespace

}  // namespace quorrel
