#pragma once
// "Add piano part" and "Add other part": a tune given a new voice of invisible
// rests (or a copy of its music) with the bars and lengths of the old one, in
// which the user writes the new part. Texts are Windows-1252 bytes with CR LF line
// ends; every refusal ends the command before anything is changed.
#include <functional>
#include <string>

namespace quorrel {

// The rests of a sum of eighths of the unit length, as the tune writes them:
// 12 is "x3/", 8 "x ", 16 "x2 ", 40 "x4x ", 20 "x/x2 ".
std::string RestSpelling(int eighths);

// A music line turned into invisible rests of the same lengths: bar lines, repeat
// endings, quoted texts and inline fields copied, notes and rests summed up to each
// bar line. lineNumber and the line are for the message about a character that
// cannot be read, which ends the command. fermata is set when the line has one.
std::string RestLine(const std::string& line, int lineNumber, bool& fermata);

// The command's Yes/No questions, asked as the building needs them.
using TAskYesNo = std::function<bool(const std::string& question)>;

// TWebForm.PartClick on the selected text (a tune and its line end): the tune with
// its new voice, for a piano (melody, right hand, left hand) or another part.
// Refusals end the command with their message.
std::string AddPartTo(std::string text, bool piano, const TAskYesNo& ask);

}  // namespace quorrel
