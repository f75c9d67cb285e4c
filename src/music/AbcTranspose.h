#pragma once
// The tune text after abc2abc has transposed it or changed its note lengths: the
// key line's "maj" dropped, an " octave=0" abc2abc added taken out, halves written
// as "/" in the music, and the chord names of %%chords sections transposed with
// the notes. Texts are Windows-1252 bytes with CR LF line ends.
#include <string>

namespace quorrel {

// The key line: the first line starting "K:" (case ignored), without its line end.
std::string KeyLine(const std::string& tune);

// A key line ending in "maj" loses it, wherever that line stands in the tune.
void DropMajor(std::string& tune);

// In the music, outside chord names, annotations and inline fields, "/2" becomes
// "/"; field lines, comments and lyrics keep theirs ("T:Waltz in 3/2", "Q:3/2=60").
void ShortenHalves(std::string& tune);

// The chord names of every %%chords section moved by the semitones, spelt from the
// flat or sharp table as the key line asks. A section without "%%endchords" ends
// the command with a message.
inline constexpr char FlatChordTable[] = "|C |Db|D |Eb|E |F |Gb|G |Ab|A |Bb|B |";
inline constexpr char SharpChordTable[] = "|C |C#|D |D#|E |F |F#|G |G#|A |A#|B |";
void TransposeChordSections(std::string& tune, int semitones);

}  // namespace quorrel
