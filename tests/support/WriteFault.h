#pragma once

#include "platform/AtomicFile.h"

#include <optional>

namespace tervan::test {

// Makes one step of every atomic write fail with an errno while it lives:
// the index-th write of each writer, or its create, sync, rename or
// directory sync. Counts how often the step was reached, so that a test can
// walk every write of a save.
class WriteFault {
public:
    using Step = AtomicFileWriter::Step;

    WriteFault(Step step, std::optional<int> index, int err) {
        previous_ = AtomicFileWriter::SetFaultHook([this, step, index, err](Step s, int i) {
            if (s != step)
                return 0;
            ++reached_;
            return !index || *index == i ? err : 0;
        });
    }
    ~WriteFault() { AtomicFileWriter::SetFaultHook(std::move(previous_)); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

    int Reached() const { return reached_; }

private:
    AtomicFileWriter::FaultHook previous_;
    int reached_ = 0;
};

// Counts the writes of the atomic writers that run while it lives, failing
// none.
inline int CountWrites(const std::function<void()>& save) {
    WriteFault count(AtomicFileWriter::Step::Write, -1, 0);
    save();
    return count.Reached();
}

} // namespace tervan::test
