#include "cli/CliCommand.h"
#include "cli/SettingsJson.h"
#include "platform/MessageService.h"
#include "shell/HeaderFile.h"

namespace tervan::cli {

namespace {

// Passes boxes on to the installed sink and counts them, so the command knows
// whether reading reported a failure.
class CountingForwarder : public MessageSink {
public:
    CountingForwarder() : previous_(SetMessageSink(this)) {}
    ~CountingForwarder() override { SetMessageSink(previous_); }
    CountingForwarder(const CountingForwarder&) = delete;
    CountingForwarder& operator=(const CountingForwarder&) = delete;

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

// header FILE: reads a header file (a name without "/" is the program
// directory's) and prints whether its signature matched and its fields.
int RunHeader(CliContext& context) {
    if (context.args.size() != 1)
        return kExitUsage;
    THeaderInfo info;
    bool signatureOk = false;
    int boxes = 0;
    {
        CountingForwarder counter;
        signatureOk = ReadHeaderFile(info, context.args[0]);
        boxes = counter.count;
    }
    nlohmann::ordered_json out;
    out["signatureOk"] = signatureOk;
    AddHeaderInfo(out, info);
    PrintJson(out);
    return boxes == 0 ? kExitOk : kExitFailure;
}

const CommandRegistration registration("header", "header FILE", RunHeader);

} // namespace

} // namespace tervan::cli
