// Loading a CD track file (Track05.cda): the track it names is extracted digitally from the CD drive into
// the import's temporary WAV file.
#pragma once

#include <string>

#include "shell/progress.h"

namespace sondel {

// The track index (0 = the disc's first track) a CD track file's name gives: the decimal number that
// starts at its sixth character, counted from 1, where 0 also means the first track. -1 when no digit
// stands there.
int cdTrackIndexOf(const std::string& fileName);

// The drive a CD track file is read from. A path here carries no drive letter, so it is the drive last
// chosen in the Load CD dialog (its "Drive" setting) while that drive is still listed, else the first
// listed drive; -1 when no CD drive is listed.
int cdTrackFileDrive();

// Extracts the track the file names into a 44100 Hz stereo 16-bit WAV file at temp, after reading the
// disc's table of contents afresh. kJobFailed for a name without a number, no drive, a track beyond
// the disc or a failed read or write (temp is then removed); kJobCancelled when the user cancelled.
JobResult loadCdTrackFile(Progress& progress, const std::string& path, const std::string& temp);

}  // namespace sondel
