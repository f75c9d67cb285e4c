#pragma once
// The "Slide Show" form: the fields of a show, the photos with their titles and
// descriptions, "&Go". What the fields mean and what Go writes is core's
// (sitebuild/Slides.h, commands/SlideShowCommand.h); the form shows and gathers.
#include <QDialog>

#include "sitebuild/Slides.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorrel {

class TSlideForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSlideForm(TSlideFields fields, QWidget* parent = nullptr);

  // The fields as the widgets hold them.
  TSlideFields Fields() const;
  // Runs ChangeSet (with its question); false when the user chose to abort.
  bool ChangeSet();
  // Shows photo number index of the list.
  void ShowOne(int index);
  int Current() const { return current_; }

  QLineEdit* Pixels;
  QLineEdit* InDir;
  QLineEdit* OutDir;
  QLineEdit* ImageFN;
  QLineEdit* ThumbFN;
  QPushButton* InBrowse;
  QPushButton* OutBrowse;
  QPushButton* ImageBrowse;
  QPushButton* ThumbBrowse;
  QCheckBox* ThumbSect;
  QCheckBox* Border;
  QCheckBox* Hover;
  QCheckBox* Square;
  QCheckBox* Scratch;
  QPushButton* TBorder;
  QPushButton* TBorderH;
  QLabel* Photo;
  QLabel* InfoLab;
  QLabel* ImageName;
  QLineEdit* TitleEd;
  QPlainTextEdit* DescrMemo;
  QPushButton* H1Btn;
  QPushButton* H2Btn;
  QPushButton* NormBtn;
  QPushButton* BoldBtn;
  QPushButton* ItalBtn;
  QPushButton* BackBtn;
  QPushButton* FwdBtn;
  QPushButton* GoBtn;
  QPushButton* HelpBtn;
  QPushButton* ExitBtn;

 private:
  void FillWidgets();
  void ShowBorderPanels();
  void ShowColour(QPushButton* panel, int colour);
  void PickColour(QPushButton* panel, int& colour);
  void Browse(QLineEdit* field, bool isFolder);
  void Style(const std::string& tag);
  void GoBtnClick();

  TSlideFields fields_;
  int current_ = -1;
  bool lastWasTitle_ = true;
  bool filling_ = false;
};

// Start-up: Web > "Slide-show" opens this form.
void InstallSlideForm();

}  // namespace quorrel
