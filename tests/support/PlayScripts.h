#pragma once
// Small play scripts in the layouts the program reads, written by our RTF writer:
// a stage musical with acts, songs and soft line breaks, and a television play
// without songs.
#include <string>

#include "platform/RtfCompose.h"
#include "platform/RtfModel.h"
#include "validate/ScriptLayouts.h"

namespace quorrel::test {

// A compact script as our writer saves it: every paragraph spaced 60 twips, in
// "MS Sans Serif"; its last "END" centred and underlined.
inline std::string Compact(const std::string& text, const std::string& font = CompactScriptFont) {
  TRtfCharFormat format;
  format.font = font;
  TRtfDocument document = RtfDocumentOfText(text, format);
  for (TRtfParagraph& paragraph : document.paragraphs) {
    paragraph.format.spaceBefore = paragraph.format.spaceAfter = 60;
  }
  TRtfParagraph& end = document.paragraphs.back();
  if (RtfPlainText(TRtfDocument{{end}}) == "END") {
    end.format.align = TRtfAlign::Center;
    end.markFormat.underline = end.runs.front().format.underline = true;
  }
  return ComposeRtf(document);
}

// A stage musical: two acts, songs with a soft line break, stage directions and a
// speech that goes on after the speaker's first.
inline constexpr char kMusical[] =
    "The Harbour Lights\r\nA Stage musical by Ann Author\r\n\r\n"
    "Characters\r\nJOHN:\tthe keeper\r\nMARY:\this daughter\r\nPOSTMAN:\ta visitor\r\n\r\n"
    "ACT 1\r\n"
    "Scene:  The deck at dawn\r\n"
    "JOHN:\tAhoy there (waving his cap).\r\n"
    "\tIs anyone about?\r\n"
    "MARY:\tOnly me, father.\r\n"
    "SONG:\t\"Morning light\"\r\n"
    "MARY:\tThe morning light\x0Bis on the sea.\r\n"
    "End of song\r\n\r\n"
    "Scene:  The quay\r\n"
    "POSTMAN:\tA letter (he hands it over) for you.\r\n"
    "The wind rises.\r\n\r\n"
    "ACT 2\r\n"
    "Scene:  The lamp room\r\n"
    "JOHN:\tLight the lamp.\r\n"
    "ALL:\tGoodnight.\r\n"
    "END";

// A television play without songs.
inline constexpr char kTelevision[] =
    "Night Shift\r\nA Television play\r\n\r\n"
    "Characters\r\nDOC:\tthe doctor\r\nNURSE:\tthe nurse\r\n\r\n"
    "Scene:  Int. Ward - Night.\r\n"
    "DOC:\tHow is he (checking the chart)?\r\n"
    "\tStill asleep?\r\n"
    "NURSE:\tSleeping.\r\n"
    "Scene:  Ext. Car park - Day.\r\n"
    "DOC:\tTime to go.\r\n"
    "END";

}  // namespace quorrel::test
