#pragma once
// The current document as it stands, put back however a block ends: for work that
// makes a page without a tab current for a while (a downloaded page laid out, a
// page whose menu is updated) and must leave the user's document as it was.
#include <string>

#include "shell/ClassifyDocument.h"
#include "shell/Document.h"
#include "shell/ShellState.h"

namespace quorrel {

class TCurrentDocumentScope {
 public:
  TCurrentDocumentScope()
      : editor_(CurrentEditor),
        slot_(CurrentSlot()),
        fileName_(CurrentFileName),
        text_(CurrentText),
        folder_(CurrentFolder),
        modified_(DocModified),
        type_(CurrentDocumentType()),
        command_(CurrentCommand) {}
  ~TCurrentDocumentScope() {
    CurrentEditor = editor_;
    SetCurrentDocument(slot_);
    CurrentFileName = fileName_;
    CurrentText = text_;
    CurrentFolder = folder_;
    DocModified = modified_;
    SetCurrentDocumentType(type_);
    CurrentCommand = command_;
  }
  TCurrentDocumentScope(const TCurrentDocumentScope&) = delete;
  TCurrentDocumentScope& operator=(const TCurrentDocumentScope&) = delete;

 private:
  TMyRich* editor_;
  int slot_;
  std::string fileName_, text_, folder_;
  bool modified_;
  TDocumentType type_;
  std::string command_;
};

}  // namespace quorrel
