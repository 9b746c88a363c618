#include "cli/OutputTable.h"

#include "cli/CliCommand.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "postprocessor/OutputReader.h"
#include "shell/FileUtils.h"

#include <cstdio>
#include <iostream>

namespace tervan::cli {

namespace {

// Passes boxes on to the installed sink and counts them.
class BoxCounter : public MessageSink {
public:
    BoxCounter() : previous_(SetMessageSink(this)) {}
    ~BoxCounter() override { SetMessageSink(previous_); }
    BoxCounter(const BoxCounter&) = delete;
    BoxCounter& operator=(const BoxCounter&) = delete;

    MsgResult Show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override {
        ++count;
        return previous_ != nullptr ? previous_->Show(title, text, icon, buttons)
                                    : FirstButton(buttons);
    }
    int count = 0;

private:
    MessageSink* previous_;
};

} // namespace

int PrintOutputTable(const std::string& file, const THeaderInfo& header, TTableFormat format,
                     const std::optional<std::string>& csvPath) {
    TGraphData data;
    data.FileName = file;
    BoxCounter boxes;
    if (!TOutputReader(data, header).ReadOutputFile()) {
        if (boxes.count == 0)
            std::fprintf(stderr, "tervan-cli: no table found in %s\n", file.c_str());
        return kExitFailure;
    }
    const std::string text = TableText(data, format);
    if (csvPath) {
        int err = 0;
        if (!WriteFileAtomically(*csvPath, text, &err)) {
            ShowIoError(IoErrorFromErrno(err, IoDirection::Writing));
            return kExitFailure;
        }
        return kExitOk;
    }
    std::cout << text << std::flush;
    return kExitOk;
}

} // namespace tervan::cli
