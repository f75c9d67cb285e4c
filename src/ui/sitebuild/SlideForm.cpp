/*
 * A modal dialog edits a slide show's settings and the title and description of each photo. It
 * works on a copy, fields_. FillWidgets copies fields_ into the widgets, Fields reads the widgets
 * back over a copy of it, and titles and descriptions are written into it as they are typed.
 * ChangeSet passes the widget values to SlideChangeSet, which may change the photo list, and then
 * refills the form. ShowOne shows one photo with its texts, and the filling_ flag keeps the form's
 * own setText calls from being stored as typing.
 */
#include "ui/sitebuild/SlideForm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/SlideShowCommand.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "platform/Paths.h"
#include "platform/RtfModel.h"
#include "platform/UserDialogs.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"
#include "sitebuild/SlideScan.h"

namespace quorrel {

namespace {

// Q and A convert between the ANSI strings of TSlideFields and Qt's QString.
QString Q(const std::string& text) {
  return AnsiToQString(text);
}
std::string A(const QString& text) {
  return QStringToAnsi(text);
}

// No button is auto-default, so Enter typed in a line edit or in the description does not press
// whichever button last had the focus.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TSlideForm::TSlideForm(TSlideFields fields, QWidget* parent)
    : QDialog(parent), fields_(std::move(fields)) {
  setObjectName("SlideForm");
  setWindowTitle("Slide Show");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // Adds one labelled line edit to the given grid row: the label goes in column 0 and the edit in
  // column 1. A Browse button goes in column 2 only when browse is given. The edit and button
  // members are filled through the reference and the pointer.
  auto field = [&](int row, const char* caption, const char* name, QLineEdit*& edit,
                   QPushButton** browse, const char* browseName) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    edit = new QLineEdit(this);
    edit->setObjectName(name);
    grid->addWidget(edit, row, 1);
    if (browse) {
      *browse = Button("Browse", browseName, this);
      grid->addWidget(*browse, row, 2);
    }
  };
  field(0, "Thumbnail size (pixels)", "Pixels", Pixels, nullptr, nullptr);
  field(1, "Folder containing photos", "InDir", InDir, &InBrowse, "InBrowse");
  field(2, "Folder to contain thumbnails", "OutDir", OutDir, &OutBrowse, "OutBrowse");
  field(3, "HTML file to show one large photo", "ImageFN", ImageFN, &ImageBrowse, "ImageBrowse");
  field(4, "HTML file to show thumbnails", "ThumbFN", ThumbFN, &ThumbBrowse, "ThumbBrowse");

  auto* boxes = new QHBoxLayout;
  layout->addLayout(boxes);
  auto box = [&](const char* caption, const char* name) {
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(name);
    boxes->addWidget(check);
    return check;
  };
  ThumbSect = box("Thumbnail Sections", "ThumbSect");
  Border = box("Thumbnails border", "Border");
  // TBorder and TBorderH are empty, fixed-size buttons used as colour swatches. ShowColour paints
  // them, and a click opens the colour dialog for fields_.tBorder or fields_.tBorderH.
  TBorder = Button("", "TBorder", this);
  TBorder->setToolTip("Thumbnail border colour");
  TBorder->setFixedSize(40, 20);
  boxes->addWidget(TBorder);
  Hover = box("Border hover", "Hover");
  TBorderH = Button("", "TBorderH", this);
  TBorderH->setToolTip("Hover border colour");
  TBorderH->setFixedSize(40, 20);
  boxes->addWidget(TBorderH);
  Square = box("Square container", "Square");
  Scratch = box("From scratch", "Scratch");
  boxes->addStretch();

  auto* photoRow = new QHBoxLayout;
  // Stretch 1 gives the photo row all the spare height, so the photo and the description grow with
  // the form.
  layout->addLayout(photoRow, 1);
  Photo = new QLabel(this);
  Photo->setObjectName("Photo");
  Photo->setMinimumSize(320, 240);
  Photo->setAlignment(Qt::AlignCenter);
  photoRow->addWidget(Photo, 1);
  auto* editing = new QVBoxLayout;
  photoRow->addLayout(editing, 1);
  ImageName = new QLabel(this);
  ImageName->setObjectName("ImageName");
  InfoLab = new QLabel(this);
  InfoLab->setObjectName("InfoLab");
  editing->addWidget(ImageName);
  editing->addWidget(InfoLab);
  editing->addWidget(new QLabel("Title", this));
  TitleEd = new QLineEdit(this);
  TitleEd->setObjectName("TitleEd");
  editing->addWidget(TitleEd);
  editing->addWidget(new QLabel("Description", this));
  DescrMemo = new QPlainTextEdit(this);
  DescrMemo->setObjectName("DescrMemo");
  editing->addWidget(DescrMemo, 1);
  auto* styles = new QHBoxLayout;
  editing->addLayout(styles);
  H1Btn = Button("H1", "H1Btn", this);
  H2Btn = Button("H2", "H2Btn", this);
  NormBtn = Button("Normal", "NormBtn", this);
  BoldBtn = Button("Bold", "BoldBtn", this);
  ItalBtn = Button("Italic", "ItalBtn", this);
  BackBtn = Button("<", "BackBtn", this);
  FwdBtn = Button(">", "FwdBtn", this);
  for (QPushButton* b : {H1Btn, H2Btn, NormBtn, BoldBtn, ItalBtn, BackBtn, FwdBtn}) {
    styles->addWidget(b);
  }
  // A line edit drops its selection when another widget takes the focus: the style
  // buttons work on the selection, so a click must leave the focus where it is.
  for (QPushButton* b : {H1Btn, H2Btn, NormBtn, BoldBtn, ItalBtn}) b->setFocusPolicy(Qt::NoFocus);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  GoBtn = Button("&Go", "GoBtn", this);
  HelpBtn = Button("Help", "HelpBtn", this);
  ExitBtn = Button("E&xit", "ExitBtn", this);
  for (QPushButton* b : {GoBtn, HelpBtn, ExitBtn}) buttons->addWidget(b);

  connect(InBrowse, &QPushButton::clicked, this, [this] { Browse(InDir, true); });
  connect(OutBrowse, &QPushButton::clicked, this, [this] { Browse(OutDir, true); });
  connect(ImageBrowse, &QPushButton::clicked, this, [this] { Browse(ImageFN, false); });
  // ChangeSet runs after Browse whether or not a file was chosen. It reads the page name as the
  // widget now holds it.
  connect(ThumbBrowse, &QPushButton::clicked, this, [this] {
    Browse(ThumbFN, false);
    ChangeSet();
  });
  // The photos on disk are merged in again when their folder changes.
  connect(InDir, &QLineEdit::editingFinished, this, [this] {
    // The comparison is against fields_, which holds the values of the last fill or ChangeSet.
    // Finishing an edit without changing the folder therefore does not merge the photos again.
    if (A(InDir->text()) != fields_.inDir) ChangeSet();
  });
  connect(ThumbFN, &QLineEdit::editingFinished, this, [this] {
    // Both names go through SlidePageName, so two spellings it maps to the same page do not count
    // as a change.
    if (SlidePageName(A(ThumbFN->text())) != SlidePageName(fields_.thumbFN)) ChangeSet();
  });
  connect(Border, &QCheckBox::toggled, this, [this] { ShowBorderPanels(); });
  connect(TBorder, &QPushButton::clicked, this, [this] { PickColour(TBorder, fields_.tBorder); });
  connect(TBorderH, &QPushButton::clicked, this,
          [this] { PickColour(TBorderH, fields_.tBorderH); });
  // filling_ is set while ShowOne or Style write the boxes, so those writes are not stored back.
  // With no photo shown, current_ is -1 and nothing is stored. lastWasTitle_ records which box was
  // typed in last; the style buttons act on that box.
  connect(TitleEd, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (filling_ || current_ < 0) return;
    lastWasTitle_ = true;
    fields_.titles[static_cast<size_t>(current_)] = A(text);
  });
  // The description is stored through QStringToAnsiLines, the same conversion Style uses, so both
  // paths give fields_ the same line ends.
  connect(DescrMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (filling_ || current_ < 0) return;
    lastWasTitle_ = false;
    fields_.descriptions[static_cast<size_t>(current_)] =
        QStringToAnsiLines(DescrMemo->toPlainText());
  });
  connect(H1Btn, &QPushButton::clicked, this, [this] { Style("h1"); });
  connect(H2Btn, &QPushButton::clicked, this, [this] { Style("h2"); });
  connect(NormBtn, &QPushButton::clicked, this, [this] { Style(""); });
  connect(BoldBtn, &QPushButton::clicked, this, [this] { Style("b"); });
  connect(ItalBtn, &QPushButton::clicked, this, [this] { Style("i"); });
  // ShowOne clamps the index, so these steps cannot leave the list. The buttons are also disabled
  // at either end.
  connect(BackBtn, &QPushButton::clicked, this, [this] { ShowOne(current_ - 1); });
  connect(FwdBtn, &QPushButton::clicked, this, [this] { ShowOne(current_ + 1); });
  connect(GoBtn, &QPushButton::clicked, this, [this] { GoBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpContext(SlideShowHelp); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The form is filled after the connections, so checking Border already updates the colour
  // panels. FillWidgets still calls ShowBorderPanels, because toggled fires only when the box
  // actually changes state.
  FillWidgets();
}

// The copy starts from fields_, so the photo list, titles, descriptions and colours come from
// there. Only the values that have widgets are read back, and the two page names are normalised by
// SlidePageName.
TSlideFields TSlideForm::Fields() const {
  TSlideFields fields = fields_;
  fields.pixels = A(Pixels->text());
  fields.inDir = A(InDir->text());
  fields.outDir = A(OutDir->text());
  fields.imageFN = SlidePageName(A(ImageFN->text()));
  fields.thumbFN = SlidePageName(A(ThumbFN->text()));
  fields.thumbSect = ThumbSect->isChecked();
  fields.border = Border->isChecked();
  fields.hover = Hover->isChecked();
  fields.square = Square->isChecked();
  fields.scratch = Scratch->isChecked();
  return fields;
}

void TSlideForm::FillWidgets() {
  Pixels->setText(Q(fields_.pixels));
  InDir->setText(Q(fields_.inDir));
  OutDir->setText(Q(fields_.outDir));
  ImageFN->setText(Q(fields_.imageFN));
  ThumbFN->setText(Q(fields_.thumbFN));
  ThumbSect->setChecked(fields_.thumbSect);
  Border->setChecked(fields_.border);
  Hover->setChecked(fields_.hover);
  Square->setChecked(fields_.square);
  Scratch->setChecked(fields_.scratch);
  ShowColour(TBorder, fields_.tBorder);
  ShowColour(TBorderH, fields_.tBorderH);
  ShowBorderPanels();
  ShowOne(fields_.photos.empty() ? -1 : 0);
}

// When RunGuarded reports that the body did not finish, the form keeps its state and ChangeSet
// returns true, so the form stays usable. Otherwise the changed fields replace fields_ and are
// shown. A false from SlideChangeSet then closes the form through reject, and ChangeSet returns
// false.
bool TSlideForm::ChangeSet() {
  TSlideFields fields = Fields();
  bool keep = true;
  const bool ran = RunGuarded([&] { keep = SlideChangeSet(fields); });
  if (!ran) return true;
  fields_ = fields;
  FillWidgets();
  if (!keep) reject();
  return keep;
}

// The colour panels and Hover matter only with a border, so they are visible only while Border is
// checked.
void TSlideForm::ShowBorderPanels() {
  const bool shown = Border->isChecked();
  TBorder->setVisible(shown);
  TBorderH->setVisible(shown);
  Hover->setVisible(shown);
}

void TSlideForm::ShowColour(QPushButton* panel, int colour) {
  panel->setStyleSheet(
      QString("background-color: %1; border: 1px solid black").arg(Q(CssColour(colour))));
}

// The colour is edited on a copy, so a cancelled dialog leaves both the field and the swatch as
// they were.
void TSlideForm::PickColour(QPushButton* panel, int& colour) {
  int chosen = colour;
  if (!UserDialogs().ColourDialog(chosen)) return;
  colour = chosen;
  ShowColour(panel, colour);
}

// Both dialogs start in CurrentFolder. SlideBrowseName, given that folder, the choice and its
// kind, gives the text put in the field. A cancelled dialog returns early and leaves the field
// unchanged.
void TSlideForm::Browse(QLineEdit* field, bool isFolder) {
  RunGuarded([&] {
    std::string chosen;
    if (isFolder) {
      if (!UserDialogs().SelectFolder("Choose a folder", CurrentFolder, chosen)) return;
    } else {
      FileDialogCall call;
      call.title = "Choose a file";
      call.filter = "All files|*.*|Web pages|*.htm;*.html";
      call.folder = CurrentFolder;
      if (!UserDialogs().FileDialog(call, chosen)) return;
    }
    field->setText(Q(SlideBrowseName(CurrentFolder, chosen, isFolder)));
  });
}

// Applies StyleSelection with the tag to the selection in the box typed in last. The result goes
// into fields_ and back into that box, with filling_ set so the text-change handlers do not store
// it a second time. With no selection in the title, start 0 and length 0 are passed. The Normal
// button passes an empty tag.
void TSlideForm::Style(const std::string& tag) {
  RunGuarded([&] {
    if (current_ < 0) return;
    if (lastWasTitle_) {
      const std::string text = A(TitleEd->text());
      const int start = TitleEd->hasSelectedText() ? TitleEd->selectionStart() : 0;
      const size_t length = static_cast<size_t>(A(TitleEd->selectedText()).size());
      const std::string styled = StyleSelection(text, static_cast<size_t>(start), length, tag);
      filling_ = true;
      TitleEd->setText(Q(styled));
      filling_ = false;
      fields_.titles[static_cast<size_t>(current_)] = styled;
    } else {
      const std::string text = QStringToAnsiLines(DescrMemo->toPlainText());
      QTextCursor cursor = DescrMemo->textCursor();
      // Offsets in the memo count one character per line end; the text has two.
      const std::string before =
          QStringToAnsiLines(DescrMemo->toPlainText().left(cursor.selectionStart()));
      const std::string selected = QStringToAnsiLines(cursor.selectedText());
      const std::string styled = StyleSelection(text, before.size(), selected.size(), tag);
      fields_.descriptions[static_cast<size_t>(current_)] = styled;
      filling_ = true;
      DescrMemo->setPlainText(Q(styled));
      filling_ = false;
    }
  });
}

// Clamps the index into the photo list, or uses -1 when the list is empty. For example, with 3
// photos, 5 shows photo 2 and -1 shows photo 0. filling_ is set for the whole call, so putting a
// photo's title and description into the boxes is not taken as an edit.
void TSlideForm::ShowOne(int index) {
  filling_ = true;
  current_ = fields_.photos.empty() ? -1 : std::clamp(index, 0, int(fields_.photos.size()) - 1);
  if (current_ < 0) {
    ImageName->setText("");
    InfoLab->setText("");
    TitleEd->setText("");
    DescrMemo->setPlainText("");
    Photo->clear();
  } else {
    const size_t n = static_cast<size_t>(current_);
    // The path is built from the folder text as it stands in the widget, not from fields_, so an
    // InDir edit not yet merged is already used here.
    const std::string path = CurrentFolder + A(InDir->text()) + "/" + fields_.photos[n];
    ImageName->setText("Image: " + Q(fields_.photos[n]));
    const QString native = Q(path);
    // QImageReader gives the image's dimensions without loading the picture. The byte count comes
    // from QFileInfo.
    QImageReader reader(native);
    const QSize size = reader.size();
    InfoLab->setText(QString::number(QFileInfo(native).size()) + "  bytes\n" +
                     QString::number(size.width()) + " px wide, " + QString::number(size.height()) +
                     " px high");
    const QPixmap pixmap(native);
    if (pixmap.isNull()) {
      Photo->clear();
    } else {
      // The photo is scaled to the label's current size while keeping its proportions. A file that
      // gives no pixmap leaves the label empty.
      Photo->setPixmap(pixmap.scaled(Photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    TitleEd->setText(Q(fields_.titles[n]));
    DescrMemo->setPlainText(Q(fields_.descriptions[n]));
  }
  // Back is enabled only after the first photo and Forward only before the last. Both are disabled
  // when there are no photos.
  BackBtn->setEnabled(current_ > 0);
  FwdBtn->setEnabled(current_ >= 0 && current_ < int(fields_.photos.size()) - 1);
  filling_ = false;
}

// SlideGoClick works on a copy of the widget values and may change the two page names. Only those
// two names are copied back into fields_ and into their line edits; the rest of the copy is
// dropped.
void TSlideForm::GoBtnClick() {
  TSlideFields fields = Fields();
  RunCommand("GoBtn", [&] { SlideGoClick(fields); });
  fields_.thumbFN = fields.thumbFN;
  fields_.imageFN = fields.imageFN;
  ThumbFN->setText(Q(fields.thumbFN));
  ImageFN->setText(Q(fields.imageFN));
}

// ChangeSet runs before the form is shown, so the photos on disk are merged first. An abort there
// returns before anything is displayed; otherwise the form opens maximised and modal.
void InstallSlideForm() {
  SetSlideForm([](TSlideFields& fields) {
    TSlideForm form(fields, dynamic_cast<QWidget*>(MainWindow()));
    if (!form.ChangeSet()) return;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
  });
}

}  // namespace quorrel
