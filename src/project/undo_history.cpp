#include "project/undo_history.h"

#include <algorithm>

namespace sondel {

namespace {

// A copy of the clip for a snapshot: its segments take references on the same store files.
std::unique_ptr<Clip> copyClip(const Clip& clip) { return std::make_unique<Clip>(clip); }

// The settings a snapshot keeps of a track; the copy gets a recorder of its own.
std::unique_ptr<Track> copyTrack(const Track& track) {
    auto copy = std::make_unique<Track>();
    copy->levelLeft = track.levelLeft;
    copy->levelRight = track.levelRight;
    copy->recordInput = track.recordInput;
    copy->mute = track.mute;
    copy->solo = track.solo;
    copy->recordArmed = track.recordArmed;
    copy->name = track.name;
    copy->effects = track.effects;
    return copy;
}

}  // namespace

void UndoHistory::takeSnapshot() {
    if (++current_ >= kCapacity) {
        current_ = 1;
        wrapped_ = true;
        newest_ = kCapacity + 1;
    }
    if (!wrapped_) newest_ = current_;
    std::erase_if(snapshots_, [&](const Snapshot& s) { return s.index == current_; });
    Snapshot& snapshot = snapshots_.emplace_back(Snapshot{current_, {}});
    for (const auto& clip : project_.clips) snapshot.copy.clips.push_back(copyClip(*clip));
    for (const auto& track : project_.tracks) snapshot.copy.tracks.push_back(copyTrack(*track));
}

void UndoHistory::restore(int index) {
    if (!wrapped_ && (index > newest_ || index < 1)) return;
    current_ = index;
    while (!project_.clips.empty()) project_.removeClip(*project_.clips.back());
    const auto snapshot =
        std::find_if(snapshots_.begin(), snapshots_.end(), [&](const Snapshot& s) { return s.index == index; });
    if (snapshot == snapshots_.end()) return;
    // Tracks first, so that every restored clip finds its track and its effect chain.
    while (project_.trackCount() < snapshot->copy.trackCount()) project_.addTrack();
    for (const auto& clip : snapshot->copy.clips) project_.insertClip(copyClip(*clip), clip->trackNumber);
}

void UndoHistory::clear() {
    snapshots_.clear();
    current_ = 0;
    newest_ = 0;
    wrapped_ = false;
}

void UndoHistory::undo() { restore(current_ - 1 < 1 ? kCapacity - 1 : current_ - 1); }

void UndoHistory::redo() { restore(current_ + 1 >= kCapacity ? 1 : current_ + 1); }

}  // namespace sondel
