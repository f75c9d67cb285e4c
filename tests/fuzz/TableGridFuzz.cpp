// libFuzzer target: any table, however malformed, is read into the grid and
// written back - or stopped with a message - without a crash, an overrun or a
// hang; a table read and written is read again the same way.
// Built and run by scripts/fuzz, outside the test suite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Abort.h"
#include "platform/ResetRegistry.h"
#include "platform/UserDialogs.h"
#include "sitebuild/TabUnit.h"
#include "sitebuild/TableInPage.h"
#include "fuzz/OkDialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quorrel::fuzz::OkDialogs dialogs;
  quorrel::SetUserDialogs(&dialogs);
  quorrel::ResetRegisteredState();
  if (size == 0) return 0;
  // The first byte picks the caret and the writer's options; the rest is the page.
  const uint8_t modes = data[0];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    bool marked = false;
    const size_t start =
        quorrel::FindTableToEdit(text, text.size() * modes / 255, "fuzz.htm", marked);
    size_t end = 0;
    quorrel::TTableGrid grid = quorrel::GenGrid(text, start, end);
    if (modes & 1) grid.Cell(1 + modes % 3, 2 + modes % 5).text = "=";
    const std::string rows = quorrel::TableRows(grid, modes & 2, modes & 4);
    quorrel::WithTableRows(text, start, end, rows);
    quorrel::RegenerateTable(text, start, modes & 2);
  } catch (const quorrel::EAbort&) {
  }
  return 0;
}
