#pragma once

#include "model/AnalysisSettings.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tervan {

class TDesign;

// The whole state of a design that an edit can change: the design file's
// bytes (objects, nodes, selection states, net numbers, title, analysis
// records) with what the file leaves out, the net counter and the name
// counters. The view is not part of it: undoing never scrolls or zooms.
struct TDesignSnapshot {
    std::string Bytes;
    std::uint16_t NextNode = 1;
    std::vector<int> NameCounters;

    std::size_t Size() const { return Bytes.size() + NameCounters.size() * sizeof(int); }
    friend bool operator==(const TDesignSnapshot&, const TDesignSnapshot&) = default;
};

// The snapshot of the design and its analysis records.
TDesignSnapshot TakeSnapshot(const TDesign& design, const TAnalysisSettings& analyses);

// Replaces the design's contents and the analysis records by the snapshot's;
// the file name stays. Every object that goes is reported to the design's
// destroy listeners first (open dialogs on it end, a DC source reference is
// dropped). The snapshot is decoded once on the side first, so a snapshot
// that no longer decodes (the library lost a definition) leaves everything
// as it was: the status of DecodeDesign.
int RestoreSnapshot(TDesign& design, TAnalysisSettings& analyses, const TDesignSnapshot& snapshot);

// The undo history of one editor window: the state after each completed edit,
// oldest first, and which of them is the current one. Undo steps back to the
// state before the last edit, redo forward again; a new edit after an undo
// drops the states that could have been redone. At most MaxSteps undo steps
// and MaxBytes of snapshots are kept, the oldest going first; the current
// state is always kept. The history also knows which state is on disk, so
// the window's modified mark can follow undo and redo.
class TDesignHistory {
public:
    static constexpr std::size_t DefaultMaxSteps = 100;
    static constexpr std::size_t DefaultMaxBytes = 64u << 20;

    explicit TDesignHistory(std::size_t maxSteps = DefaultMaxSteps,
                            std::size_t maxBytes = DefaultMaxBytes);

    // Forgets everything; the state becomes the only one, on disk or not.
    void Reset(TDesignSnapshot current, bool saved);
    // A completed edit left the design in this state. False (nothing
    // recorded) when it equals the current state.
    bool Record(TDesignSnapshot after);
    // The current state changed in what no edit counts (the selection): it
    // takes the new bytes without becoming a step of its own.
    void Refresh(TDesignSnapshot current);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < states_.size(); }
    // Moves one state back or forward and gives the state to restore; null
    // when there is none.
    const TDesignSnapshot* Undo();
    const TDesignSnapshot* Redo();
    // A restore that failed: the step is taken back.
    void CancelUndo() { ++current_; }
    void CancelRedo() { --current_; }

    const TDesignSnapshot& Current() const { return states_[current_]; }
    // The current state is the one on disk now.
    void MarkSaved();
    bool AtSaved() const { return hasSaved_ && saved_ == current_; }

    std::size_t UndoSteps() const { return current_; }
    std::size_t RedoSteps() const { return states_.size() - current_ - 1; }
    std::size_t Bytes() const { return bytes_; }

private:
    void Trim();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::deque<TDesignSnapshot> states_;
    std::size_t current_ = 0;
    std::size_t bytes_ = 0;
    bool hasSaved_ = false;
    std::size_t saved_ = 0;
};

} // namespace tervan
