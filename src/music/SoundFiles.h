#pragma once
// Sound files of the tune at the caret: its MIDI file kept, rendered as WAV by
// TiMidity, encoded as MP3 by LAME; and a MIDI document turned back into ABC by
// midi2abc.
#include <string>

namespace quorrel {

// TWebForm.CreateMIDIClick: the tune converted and its MIDI file saved where the
// user says.
void CreateMIDIClick();
// TWebForm.CreateWAVClick: with a sender (the menu item), saved where the user
// says and offered for listening; without one, rendered as the work file
// "Temp.wav" for Create MP3.
void CreateWAVClick(const std::string& sender);
// TWebForm.CreateMP3Click
void CreateMP3Click();
// TWebForm.ABCBtnClick: the MIDI document being played, converted to ABC; its tab
// then holds the ABC file.
void ABCBtnClick();

// The programs as the settings name them, asked for when they are not known:
// TiMidity's program and configuration file, LAME's program.
std::string TimidityProgram();
std::string TimidityConfig(const std::string& program);
std::string LameProgram();

// Gives these commands to their menu items.
void InstallSoundFileCommands();

}  // namespace quorrel
