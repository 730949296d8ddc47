// Files and folders marked with the process that made them, so that a later run can remove what a killed
// run left behind, and the forcing of a written file to the disk. The first part is provided by the
// platform layer.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace sondel {

// This process's mark for the names of what it owns: its process id and start time, "PID-START", made of
// digits and one "-".
std::string ownerMark();

// An exclusive hold on a file or folder, kept as long as the object lives; while it is held the owner
// counts as running.
class OwnerHold {
public:
    virtual ~OwnerHold() = default;
};

// Holds path, which this process has just made; null when it cannot be held.
std::unique_ptr<OwnerHold> holdOwned(const std::string& path);

// True when path is held, or the process that mark names still runs (the same id and start time, so a
// reused id does not count). A mark that is not one of ownerMark's counts as running: nothing unknown is
// taken for a leftover.
bool ownerRunning(const std::string& path, const std::string& mark);

// Writes the file's buffers and has the system put its contents on the disk; false when either fails.
bool syncFile(std::FILE* file);

// The core's part, on the services above.

// prefix, this process's mark and a "."; the caller appends a part of its own and its suffix.
std::string markedName(const std::string& prefix);

// Removes each file or folder (with its contents) of folder that is named prefix, a mark, ".", anything
// and suffix, and whose owner no longer runs. A folder goes with the files its notes name (below).
void removeLeftovers(const std::string& folder, const std::string& prefix, const std::string& suffix);

// A note, kept in a marked folder of this process, that names a marked file this process made elsewhere
// (a save's temporary beside its target); the note is removed with the object.
class OwnedNote {
public:
    explicit OwnedNote(std::string note) : note_(std::move(note)) {}
    OwnedNote(const OwnedNote&) = delete;
    OwnedNote& operator=(const OwnedNote&) = delete;
    ~OwnedNote();

private:
    std::string note_;
};

// Notes path in folder, so that when a later run removes folder as a leftover it removes path too, if
// path still bears the gone owner's mark and is a file. Null when the note cannot be written.
std::unique_ptr<OwnedNote> noteOwnedFile(const std::string& folder, const std::string& path);

}  // namespace sondel
