#pragma once
// The voice chooser, TPartsForm ("Select voices to play"): a box for each voice of
// the tune, ticked when the voice is among those chosen to be heard.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;

namespace quorrel {

struct TVoice;

class TPartsForm : public QDialog {
  Q_OBJECT

 public:
  TPartsForm(const std::vector<TVoice>& voices, const std::vector<bool>& chosen,
             QWidget* parent = nullptr);

  // The ids whose boxes are ticked, in the tune's order.
  std::vector<std::string> Ticked() const;
  const std::vector<QCheckBox*>& Boxes() const { return boxes_; }

 private:
  std::vector<std::string> ids_;
  std::vector<QCheckBox*> boxes_;
};

// Start-up: the voice chooser answers "Play selected voices".
void InstallPartsForm();

}  // namespace quorrel
