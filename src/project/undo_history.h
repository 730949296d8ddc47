// Undo and redo over whole copies of the project's clips and tracks, kept in a ring of 29 numbered
// snapshots. Copies share their audio with the project through the clip store's references.
#pragma once

#include <vector>

#include "project/project.h"

namespace sondel {

class UndoHistory {
public:
    // Snapshot indices run from 1 to kCapacity - 1.
    static constexpr int kCapacity = 30;

    explicit UndoHistory(Project& project) : project_(project) {}

    // Copies the project's clips and tracks into the next index of the ring, replacing what it held.
    void takeSnapshot();
    // Replaces every clip of the project with copies of snapshot index's clips and adds tracks until the
    // project has as many as the snapshot. Before the ring has wrapped, an index outside 1..newest is ignored.
    void restore(int index);
    void undo();
    void redo();
    // Forgets every snapshot: the history of a new document starts.
    void clear();
    // True when there is more than one snapshot to step between.
    bool canUndoRedo() const { return snapshots_.size() > 1; }

    // The index taken or restored last; 0 before the first snapshot.
    int current() const { return current_; }
    // The newest index until the ring wraps; kCapacity + 1 from then on.
    int newest() const { return newest_; }
    bool wrapped() const { return wrapped_; }

private:
    struct Snapshot {
        int index;
        Project copy;  // clips and tracks only; no path, no listener
    };

    Project& project_;
    int current_ = 0;
    int newest_ = 0;
    bool wrapped_ = false;
    std::vector<Snapshot> snapshots_;
};

}  // namespace sondel
