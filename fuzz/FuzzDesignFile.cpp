// Feeds arbitrary bytes to the design file reader. Whatever it accepts must
// be whole (every reference resolvable, so it writes back), and whatever it
// refuses must leave the design empty. The element list, read from the same
// bytes for a netlist through windows of any size, must give the same status.

#include "library/LibraryLoader.h"
#include "model/DesignFile.h"
#include "model/ElementList.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/SettingsReader.h"
#include "simulation/DesignDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class QuietSink : public tervan::MessageSink {
public:
    tervan::MsgResult Show(const std::string&, const std::string&, tervan::MsgIcon,
                           tervan::MsgButtons buttons) override {
        return tervan::FirstButton(buttons);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QuietSink quiet;
    tervan::SetMessageSink(&quiet);
    const std::optional<std::string> dir = tervan::GetEnv("TERVAN_PROGRAM_DIR");
    tervan::InitialiseSettings(dir ? *dir : tervan::ExecutableDirectory());
    tervan::LoadComponentLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tervan::TDesignDocument doc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int status = tervan::DecodeDesign(doc.Design, doc.View, doc.Analyses, bytes);
    // Also through a small window, its edges anywhere in the records.
    for (std::size_t window : {tervan::ElementListWindow, std::size_t{1} + size % 61}) {
        tervan::TElementList elements;
        tervan::TAnalysisSettings analyses;
        if (tervan::DecodeElementList(elements, analyses, bytes, window) != status)
            std::abort();
    }
    if (status == tervan::dfOk) {
        std::string again;
        if (tervan::EncodeDesign(doc.Design, doc.View, doc.Analyses, again) != tervan::dfOk)
            std::abort();
    } else if (!doc.Design.Objects.empty() || !doc.Design.Nodes.empty()) {
        std::abort();
    }
    return 0;
}
