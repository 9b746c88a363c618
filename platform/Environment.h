#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tervan {

// The process environment and the file-system questions the rest of the
// program asks, in this platform's terms ("/" paths, PATH split at ":").

std::optional<std::string> GetEnv(const std::string& name);

// The directories of PATH in order; empty entries are left out.
std::vector<std::string> PathDirectories();

std::string CurrentDirectory();

// The directory of the running executable, ending in "/".
std::string ExecutableDirectory();

// The per-user data directory of the program: $XDG_DATA_HOME/tervan/ or
// ~/.local/share/tervan/, ending in "/".
std::string UserDataDirectory();

// Directory for temporary files: TEMP, else TMPDIR, else the fallback.
std::string TempDirectory(const std::string& fallback);

bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);

// The path made absolute against the current directory, with "." and ".."
// components resolved lexically; case and symbolic links are left alone.
std::string AbsolutePath(const std::string& path);

// Joins a directory and a name with exactly one "/" between them.
std::string JoinPath(const std::string& directory, const std::string& name);

// The name's extension: the text after the last "." of its last component,
// or empty when it has none.
std::string Extension(const std::string& path);

// The path with its extension replaced by ext (a name without one gets "."
// plus ext).
std::string ReplaceExtension(const std::string& path, const std::string& ext);

} // namespace tervan
