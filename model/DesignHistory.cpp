/*
 * Stores a design as the encoder's output and rebuilds it with the decoder, then keeps those
 * snapshots in a deque with an index to the current one. Undo and Redo only move that index and
 * hand out the state; the caller restores it and must call CancelUndo or CancelRedo if the restore
 * fails. The byte total and the saved index change together with the deque, so whatever adds,
 * replaces or drops a state must update them too.
 */
#include "model/DesignHistory.h"

#include "model/Design.h"
#include "model/DesignFile.h"

#include <utility>

namespace tervan {

TDesignSnapshot TakeSnapshot(const TDesign& design, const TAnalysisSettings& analyses) {
    TDesignSnapshot snapshot;
    // The view is left at its defaults: it is no part of an edit.
    EncodeDesign(design, TDesignView{}, analyses, snapshot.Bytes);
    snapshot.NextNode = design.NextNode;
    snapshot.NameCounters = design.NameCounters;
    return snapshot;
}

int RestoreSnapshot(TDesign& design, TAnalysisSettings& analyses, const TDesignSnapshot& snapshot) {
    TDesignView view;
    {
        // The trial design is gone before the real one is touched, and a failure here returns
        // before anything has been discarded.
        TDesign trial;
        TAnalysisSettings trialAnalyses;
        const int status = DecodeDesign(trial, view, trialAnalyses, snapshot.Bytes);
        if (status != dfOk)
            return status;
    }
    const std::string fileName = design.FileName;
    design.DiscardContents();
    TAnalysisSettings restored;
    const int status = DecodeDesign(design, view, restored, snapshot.Bytes);
    design.FileName = fileName;
    // Set after the decode, so that the snapshot's counters replace whatever values decoding left
    // in the design.
    design.NextNode = snapshot.NextNode;
    design.NameCounters = snapshot.NameCounters;
    if (status == dfOk)
        analyses = std::move(restored);
    return status;
}

TDesignHistory::TDesignHistory(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(maxSteps), maxBytes_(maxBytes) {
    // One empty state, of size 0, gives index 0 something to refer to before the first Reset.
    states_.emplace_back();
}

void TDesignHistory::Reset(TDesignSnapshot current, bool saved) {
    states_.clear();
    // The size has to be read before the move empties the snapshot.
    bytes_ = current.Size();
    states_.push_back(std::move(current));
    current_ = 0;
    hasSaved_ = saved;
    saved_ = 0;
}

bool TDesignHistory::Record(TDesignSnapshot after) {
    if (after == states_[current_])
        return false;
    // Drops the redo states: with 5 states and current_ at 1, three go.
    while (states_.size() > current_ + 1) {
        bytes_ -= states_.back().Size();
        states_.pop_back();
    }
    if (hasSaved_ && saved_ > current_)
        hasSaved_ = false; // the saved state could only have been redone
    bytes_ += after.Size();
    states_.push_back(std::move(after));
    ++current_;
    Trim();
    return true;
}

void TDesignHistory::Refresh(TDesignSnapshot current) {
    bytes_ -= states_[current_].Size();
    bytes_ += current.Size();
    states_[current_] = std::move(current);
    Trim();
}

const TDesignSnapshot* TDesignHistory::Undo() {
    if (!CanUndo())
        return nullptr;
    return &states_[--current_];
}

const TDesignSnapshot* TDesignHistory::Redo() {
    if (!CanRedo())
        return nullptr;
    return &states_[++current_];
}

void TDesignHistory::MarkSaved() {
    hasSaved_ = true;
    saved_ = current_;
}

// The oldest states go while there are too many steps or bytes; the current
// state and what can be redone from it stay.
void TDesignHistory::Trim() {
    // With maxSteps_ at 100, the 101st edit drops the front state and every index moves down by
    // one. The loop stops at index 0, so a single snapshot larger than maxBytes_ stays.
    while (current_ > 0 && (current_ > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= states_.front().Size();
        states_.pop_front();
        --current_;
        if (hasSaved_) {
            if (saved_ == 0)
                hasSaved_ = false;
            else
                --saved_;
        }
    }
}

} // namespace tervan
