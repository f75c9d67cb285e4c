#pragma once
// The note keyboard, TNotesForm: thirteen keys from middle C to the C above, each
// sounding its note for half a second on MIDI output device 0, which the form
// holds while it is open.
#include <QDialog>

class QPushButton;

namespace quorrel {

class TNotesForm : public QDialog {
  Q_OBJECT

 public:
  explicit TNotesForm(QWidget* parent = nullptr);
  ~TNotesForm() override;

  // The key of a note number (N60 to N72).
  QPushButton* Key(int note) const;
  // The device handle the keys play on; 0 when the device could not open.
  uint32_t Handle() const { return handle_; }

 private:
  // TNotesForm.NoteClick
  void NoteClick(int note);

  uint32_t handle_ = 0;
};

// Start-up: "Notes" of the ABC menu shows the keyboard.
void InstallNotesForm();

}  // namespace quorrel
