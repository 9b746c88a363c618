/*
 * Answers questions about environment variables, directories and paths, asking the file system
 * only where strings do not settle the matter. File-system errors come back as fallback values
 * instead of exceptions, so callers get a usable string or false. The directory finders build on
 * GetEnv, CurrentDirectory and JoinPath, and the two extension functions share ExtensionDot.
 */
#include "platform/Environment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tervan {

namespace fs = std::filesystem;

std::optional<std::string> GetEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr)
        return std::nullopt;
    return std::string(v);
}

std::vector<std::string> PathDirectories() {
    std::vector<std::string> dirs;
    std::string path = GetEnv("PATH").value_or("");
    std::size_t start = 0;
    // With <=, a trailing colon gets one last round, whose empty entry is dropped; "/bin::/usr"
    // gives "/bin" and "/usr".
    while (start <= path.size()) {
        std::size_t colon = path.find(':', start);
        std::string dir =
            path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty())
            dirs.push_back(dir);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return dirs;
}

std::string CurrentDirectory() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string("/") : p.string();
}

std::string ExecutableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return CurrentDirectory() + "/";
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string UserDataDirectory() {
    std::string base;
    // A variable that is set but empty counts as unset here.
    if (auto xdg = GetEnv("XDG_DATA_HOME"); xdg && !xdg->empty())
        base = *xdg;
    else
        base = GetEnv("HOME").value_or(CurrentDirectory()) + "/.local/share";
    return JoinPath(base, "tervan") + "/";
}

std::string TempDirectory(const std::string& fallback) {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        if (auto v = GetEnv(name); v && !v->empty())
            return *v;
    }
    return fallback;
}

bool IsRegularFile(const std::string& path) {
    // One stat, without building a path object first.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts; a missing path or any other
    // error gives false.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception.
    return !path.empty() && fs::is_directory(path, ec);
}

namespace {

// An absolute path that lexically_normal gives back as it is: no empty,
// "." or ".." component (a trailing "/" is kept by both).
bool IsNormalAbsolute(std::string_view path) {
    if (path.empty() || path.front() != '/')
        return false;
    // Starts past the leading "/". For "/a/" the last round has at and end both 3, the size, so
    // its empty part is allowed; for "/a//b" the empty part ends at 3, short of 5, and the path is
    // refused.
    for (std::size_t at = 1; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, end - at);
        if (part == "." || part == ".." || (part.empty() && end < path.size()))
            return false;
        at = end + 1;
    }
    return true;
}

} // namespace

std::string AbsolutePath(const std::string& path) {
    // The library's files are found by absolute paths that are normal
    // already; taking them apart into components costs more than the search.
    if (IsNormalAbsolute(path))
        return path;
    fs::path p(path);
    if (p.is_relative())
        p = fs::path(CurrentDirectory()) / p;
    // Works on the text alone: "../b" seen from "/a/c" becomes "/a/b", whether or not it exists.
    return p.lexically_normal().string();
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    // Adding a "/" to an empty directory would turn a relative name into one under the root.
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

namespace {
// Position of the extension's dot in the last component, or npos.
std::size_t ExtensionDot(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: in "/a.d/file" the dot is at 2 and the
    // slash at 4, so there is no extension. A leading dot does count, so ".x" has the extension
    // "x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}
} // namespace

std::string Extension(const std::string& path) {
    std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
    std::size_t dot = ExtensionDot(path);
    // Only the last extension goes: "a.b.c" with "d" gives "a.b.d". An empty ext still leaves the
    // dot.
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + ext;
}

} // namespace tervan
