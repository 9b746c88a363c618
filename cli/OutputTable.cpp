#include "cli/OutputTable.h"

#include "cli/CliCommand.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "postprocessor/OutputReader.h"
#include "shell/FileUtils.h"

#include <cstdio>
#include <iostream>

namespace tervan::cli {

int PrintOutputTable(const std::string& file, const THeaderInfo& header, TTableFormat format,
                     const std::optional<std::string>& csvPath) {
    TGraphData data;
    data.FileName = file;
    CountingMessageSink boxes;
    if (!TOutputReader(data, header).ReadOutputFile()) {
        if (boxes.Count() == 0)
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
