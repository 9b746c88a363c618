/*
 * Reads a simulator output file into memory and writes its table either to a CSV file in one step
 * or to standard output in pieces. Boxes raised during reading are counted, so that a failure
 * without a box still gets a reason on stderr.
 */
#include "cli/OutputTable.h"

#include "cli/CliCommand.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "postprocessor/OutputReader.h"
#include "shell/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace tervan::cli {

namespace {

// All of text to standard output; false with errno set when a write failed.
bool WriteToStdout(std::string_view text) {
    // write may take only part of the text, so what was written is cut off and the rest tried
    // again. An interrupted call is repeated; a result of zero counts as failure and ends the
    // loop.
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

int PrintOutputTable(const std::string& file, const THeaderInfo& header, TTableFormat format,
                     const std::optional<std::string>& csvPath) {
    TGraphData data;
    data.FileName = file;
    CountingMessageSink boxes;
    if (!TOutputReader(data, header).ReadOutputFile(TOutputReader::TColumns::Skip)) {
        if (boxes.Count() == 0)
            std::fprintf(stderr, "tervan-cli: no table found in %s\n", file.c_str());
        return kExitFailure;
    }
    if (csvPath) {
        const std::string text = TableText(data, format);
        int err = 0;
        if (!WriteFileAtomically(*csvPath, text, &err)) {
            ShowIoError(IoErrorFromErrno(err, IoDirection::Writing));
            return kExitFailure;
        }
        return kExitOk;
    }
    // The table in pieces as it is made: a large one is never held whole.
    std::fflush(stdout);
    // WriteToStdout goes past stdio's buffer, hence the flush first: text still buffered would
    // otherwise come out after the table.
    if (!WriteTableText(data, format, WriteToStdout)) {
        std::fprintf(stderr, "tervan-cli: cannot write the table to standard output: %s\n",
                     std::strerror(errno));
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace tervan::cli
