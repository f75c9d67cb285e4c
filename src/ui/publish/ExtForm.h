#pragma once
// "Select file types": the types whose rows Optimise works on.
#include <QDialog>

#include "publish/Optimise.h"

class QCheckBox;
class QPushButton;

namespace quorrel {

class TExtForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExtForm(QWidget* parent = nullptr);

  TExtChoice Choice() const;

  QCheckBox* GIF;
  QCheckBox* JPEG;
  QCheckBox* PNG;
  QCheckBox* MP3;
  QCheckBox* All;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// Optimise asks through this form.
void InstallExtForm();

}  // namespace quorrel
