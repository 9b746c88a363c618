#include "shell/SearchFile.h"

#include "platform/Environment.h"
#include "shell/Settings.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace tervan {

namespace {

std::optional<std::string> Search(const std::string& name, const std::string& programDir) {
    if (name.find('/') != std::string::npos) {
        if (!IsRegularFile(name))
            return std::nullopt;
        return AbsolutePath(name);
    }
    // The bare name is the current directory's file: asking for it needs no
    // getcwd, which only a file found there needs for its absolute path.
    if (IsRegularFile(name))
        return AbsolutePath(name);
    const auto foundIn = [&name](const std::string& dir) -> std::optional<std::string> {
        std::string candidate = JoinPath(dir, name);
        if (!IsRegularFile(candidate))
            return std::nullopt;
        return AbsolutePath(candidate);
    };
    if (!programDir.empty()) {
        if (auto found = foundIn(programDir))
            return found;
    }
    // The search path is taken apart only when it is needed.
    for (const auto& dir : PathDirectories()) {
        if (auto found = foundIn(dir))
            return found;
    }
    return std::nullopt;
}

struct SearchMemory {
    std::mutex mutex;
    int depth = 0;
    // The answers by name, for one program directory: a search in another
    // one starts them afresh.
    std::string programDir;
    std::map<std::string, std::optional<std::string>, std::less<>> answers;
};

SearchMemory& Memory() {
    static SearchMemory memory;
    return memory;
}

} // namespace

bool SearchFile(std::string& name, const std::string& programDir) {
    if (name.empty())
        return false;
    SearchMemory& memory = Memory();
    std::unique_lock lock(memory.mutex);
    std::optional<std::string> found;
    if (memory.depth == 0) {
        lock.unlock();
        found = Search(name, programDir);
    } else {
        if (programDir != memory.programDir) {
            memory.answers.clear();
            memory.programDir = programDir;
        }
        auto known = memory.answers.find(name);
        if (known == memory.answers.end())
            known = memory.answers.emplace(name, Search(name, programDir)).first;
        found = known->second;
    }
    if (!found)
        return false;
    name = std::move(*found);
    return true;
}

bool SearchFile(std::string& name) {
    return SearchFile(name, Settings.ProgramDir);
}

TSearchFileScope::TSearchFileScope() {
    SearchMemory& memory = Memory();
    std::lock_guard lock(memory.mutex);
    ++memory.depth;
}

TSearchFileScope::~TSearchFileScope() {
    SearchMemory& memory = Memory();
    std::lock_guard lock(memory.mutex);
    if (--memory.depth == 0) {
        memory.answers.clear();
        memory.programDir.clear();
    }
}

} // namespace tervan
