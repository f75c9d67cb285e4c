#pragma once
// The MIDI directive editor's form, TMidiForm: in mode A the accompaniment
// patterns as panels to click, in mode M the program list with the part chooser
// and volume, in mode P the drum list, in mode S the tempo with tapping; Save,
// Save I:, Play, Help and Exit. While it shows, the player bar sits at its foot.
#include <QDialog>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace quorrel {

class TMidiEditor;

class TMidiForm : public QDialog {
  Q_OBJECT

 public:
  TMidiForm(TMidiEditor& editor, QWidget* parent = nullptr);

  // The accompaniment entries' panels, by section and entry.
  QFrame* EntryPanel(size_t section, size_t entry) const;
  QPlainTextEdit* List() const { return list_; }

  QPushButton* SaveBtn;
  QPushButton* SaveIBtn;
  QPushButton* PlayBtn;
  QPushButton* HelpBtn;
  QPushButton* ExitBtn;
  QLineEdit* Volume = nullptr;
  QLineEdit* NewTempo = nullptr;
  QLabel* Msg;

  // The clock the space bar's taps are timed by, in seconds; tests set their own.
  static void SetTapClock(std::function<double()> clock);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildPatterns(QVBoxLayout* rows);
  void BuildList(QVBoxLayout* rows, const std::string& text);
  void BuildPrograms(QVBoxLayout* rows);
  void BuildSpeed(QVBoxLayout* rows);
  void LineClick(QFrame* panel);
  void ListClick(const QPoint& at);
  void WhichClick(int part);
  void BtnClick(int button);
  void ExitBtnClick();
  // Esc and, in mode S, the space bar; true when the key was taken.
  bool FormShortCut(QKeyEvent* key);
  void ShowState();

  TMidiEditor& editor_;
  QPlainTextEdit* list_ = nullptr;
  std::vector<std::vector<QFrame*>> panels_;
  QFrame* chosen_ = nullptr;
};

// Start-up: the ABC menu's MIDI programs, Accompaniment, Speed, Percussion and
// Notes show their forms, and "Play selected voices" its voice chooser.
void InstallMidiForms();

}  // namespace quorrel
