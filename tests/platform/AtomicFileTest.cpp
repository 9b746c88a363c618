#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace tervan {
namespace {

namespace fs = std::filesystem;

std::size_t EntryCount(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// Writes in pieces smaller than the writer's buffer, as the savers do.
bool WriteAll(const std::string& path, const std::string& text, int* err = nullptr) {
    AtomicFileWriter writer(path);
    for (std::size_t at = 0; at < text.size(); at += 1000)
        writer.Write(std::string_view(text).substr(at, 1000));
    const bool ok = writer.Commit();
    if (err != nullptr)
        *err = writer.Error();
    return ok;
}

// A FIFO, a socket, a directory and (for the superuser) a device in the
// target's place are refused and left as they are; nothing else appears.
TEST(AtomicFileTest, RefusesToReplaceWhatIsNotARegularFile) {
    test::TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.File("sock");
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    socketPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string directory = dir.File("dir");
    fs::create_directory(directory);
    struct Case {
        std::string path;
        int error;
        fs::file_type type;
    };
    std::vector<Case> cases = {{fifo, kNotRegularFile, fs::file_type::fifo},
                               {socketPath, kNotRegularFile, fs::file_type::socket},
                               {directory, EISDIR, fs::file_type::directory}};
    const std::string device = dir.File("null");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({device, kNotRegularFile, fs::file_type::character});
    const std::size_t entries = EntryCount(dir.Path());
    for (const Case& c : cases) {
        int err = 0;
        EXPECT_FALSE(WriteFileAtomically(c.path, "data", &err)) << c.path;
        EXPECT_EQ(err, c.error) << c.path;
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.type) << c.path;
    }
    EXPECT_EQ(EntryCount(dir.Path()), entries);
    close(sock);
}

TEST(AtomicFileTest, SymbolicLinksAreWrittenThroughAndStay) {
    test::TempDir dir;
    fs::create_directory(dir.File("real"));
    const std::string target = dir.Write("real/file", "old");
    const std::string link = dir.File("link");
    fs::create_symlink("real/file", link); // relative to the link's directory
    ASSERT_TRUE(WriteAll(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::TempDir::Read(target), "new");

    // A dangling link creates the file it names.
    const std::string dangling = dir.File("dangling");
    fs::create_symlink(dir.File("real/created"), dangling);
    ASSERT_TRUE(WriteAll(dangling, "made"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(test::TempDir::Read(dir.File("real/created")), "made");

    // A loop of links is refused.
    fs::create_symlink(dir.File("loop2"), dir.File("loop1"));
    fs::create_symlink(dir.File("loop1"), dir.File("loop2"));
    int err = 0;
    EXPECT_FALSE(WriteFileAtomically(dir.File("loop1"), "x", &err));
    EXPECT_EQ(err, ELOOP);
}

TEST(AtomicFileTest, ReadOnlyFileIsRefusedEvenWhereTheDirectoryIsWritable) {
    test::TempDir dir;
    const std::string path = dir.Write("ro", "old");
    chmod(path.c_str(), 0444);
    int err = 0;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &err));
    EXPECT_EQ(err, EACCES);
    EXPECT_EQ(test::TempDir::Read(path), "old");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

// Past the file-size limit a write fails with EFBIG instead of the signal
// ending the program, and the new file is removed.
TEST(AtomicFileTest, FileSizeLimitFailsTheWriteAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir.Write("f", "old");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int err = 0;
    const bool ok = WriteFileAtomically(path, std::string(200000, 'x'), &err);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(test::TempDir::Read(path), "old");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

// Every step failing leaves the old file and nothing else; a failed sync of
// the directory comes after the rename, so only the result tells of it.
TEST(AtomicFileTest, EveryFailingStepLeavesTheOldFile) {
    using Step = AtomicFileWriter::Step;
    const std::string data(300000, 'y'); // several writes
    test::TempDir dir;
    const std::string path = dir.Write("f", "old");
    const int writes = test::CountWrites([&] { ASSERT_TRUE(WriteAll(path, data)); });
    ASSERT_GE(writes, 2);
    std::vector<std::pair<Step, int>> faults = {
        {Step::Create, 0}, {Step::Sync, 0}, {Step::Rename, 0}};
    for (int i = 0; i < writes; ++i)
        faults.push_back({Step::Write, i});
    for (auto [step, index] : faults) {
        dir.Write("f", "old");
        test::WriteFault fault(step, index, ENOSPC);
        int err = 0;
        EXPECT_FALSE(WriteAll(path, data, &err));
        EXPECT_EQ(err, ENOSPC);
        EXPECT_EQ(test::TempDir::Read(path), "old") << static_cast<int>(step) << " " << index;
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
    }
    test::WriteFault fault(Step::SyncDirectory, 0, EIO);
    int err = 0;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &err));
    EXPECT_EQ(err, EIO);
    EXPECT_EQ(test::TempDir::Read(path), "new");
}

// A regenerable file is replaced whole but flushed neither itself nor its
// directory.
TEST(AtomicFileTest, RegenerableFileIsReplacedWithoutTheFlushes) {
    using Step = AtomicFileWriter::Step;
    test::TempDir dir;
    const std::string path = dir.Write("f", "old");
    test::WriteFault sync(Step::Sync, std::nullopt, EIO);
    {
        AtomicFileWriter writer(path, FileDurability::Regenerable);
        ASSERT_TRUE(writer.Write("new"));
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(sync.Reached(), 0);
    EXPECT_EQ(test::TempDir::Read(path), "new");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    // The synced kind takes the step, and fails with it.
    EXPECT_FALSE(WriteFileAtomically(path, "newer"));
    EXPECT_EQ(sync.Reached(), 1);
    EXPECT_EQ(test::TempDir::Read(path), "new");
    // The new file takes the old one's name by an exchange: through
    // a link, with its permissions, nothing left beside it, and the old one
    // kept when the rename fails.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const std::string link = dir.File("link");
    fs::create_symlink(path, link);
    const auto regenerate = [&](const char* text) {
        AtomicFileWriter writer(link, FileDurability::Regenerable);
        return writer.Write(text) && writer.Commit();
    };
    ASSERT_TRUE(regenerate("again"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::TempDir::Read(path), "again");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
    {
        test::WriteFault rename(Step::Rename, 0, EIO);
        EXPECT_FALSE(regenerate("lost"));
    }
    EXPECT_EQ(test::TempDir::Read(path), "again");
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

// A new file gets what the umask leaves of 0666, a replaced one keeps its
// permissions, whichever the durability; the replace leaves nothing beside.
TEST(AtomicFileTest, PermissionsOfNewAndReplacedFiles) {
    struct Case {
        mode_t mask;
        FileDurability durability;
        fs::perms made;
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        {022, FileDurability::Synced, rw | fs::perms::group_read | fs::perms::others_read},
        {022, FileDurability::Regenerable, rw | fs::perms::group_read | fs::perms::others_read},
        {077, FileDurability::Regenerable, rw},
        {0, FileDurability::Regenerable,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("f");
        const mode_t old = umask(c.mask);
        const auto write = [&](const char* text) {
            AtomicFileWriter writer(path, c.durability);
            return writer.Write(text) && writer.Commit();
        };
        const bool made = write("new");
        EXPECT_EQ(fs::status(path).permissions(), c.made) << c.mask;
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        const bool replaced = write("again");
        umask(old);
        EXPECT_TRUE(made && replaced) << c.mask;
        EXPECT_EQ(test::TempDir::Read(path), "again") << c.mask;
        EXPECT_EQ(fs::status(path).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << c.mask;
        EXPECT_EQ(EntryCount(dir.Path()), 1u) << c.mask;
    }
}

// A piece written through follows what was buffered, and its failure shows
// at once and keeps the old file.
TEST(AtomicFileTest, WriteThroughFollowsTheBufferedBytes) {
    using Step = AtomicFileWriter::Step;
    test::TempDir dir;
    const std::string path = dir.Write("f", "old");
    const std::string piece(5000, 'z');
    const auto write = [&] {
        AtomicFileWriter writer(path, FileDurability::Regenerable);
        return writer.Write("head ") && writer.WriteThrough(piece) && writer.Commit();
    };
    EXPECT_EQ(test::CountWrites([&] { ASSERT_TRUE(write()); }), 2);
    EXPECT_EQ(test::TempDir::Read(path), "head " + piece);
    for (int index : {0, 1}) {
        dir.Write("f", "old");
        test::WriteFault fault(Step::Write, index, ENOSPC);
        EXPECT_FALSE(write()) << index;
        EXPECT_EQ(test::TempDir::Read(path), "old") << index;
        EXPECT_EQ(EntryCount(dir.Path()), 1u) << index;
    }
}

TEST(RegularFileTest, OnlyRegularFilesAreRead) {
    test::TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.File("dir"));
    const std::string file = dir.Write("file", "12345");
    struct Case {
        std::string path;
        std::uint64_t limit;
        int error;
    };
    const Case cases[] = {
        {fifo, UINT64_MAX, kNotRegularFile},        // would block
        {"/dev/zero", UINT64_MAX, kNotRegularFile}, // would never end
        {dir.File("dir"), UINT64_MAX, EISDIR},
        {dir.File("none"), UINT64_MAX, ENOENT},
        {file, 4, EFBIG},
        {file, 5, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = "left over";
        EXPECT_EQ(ReadRegularFile(c.path, bytes, c.limit), c.error) << c.path;
        EXPECT_EQ(bytes, c.error == 0 ? "12345" : "") << c.path;
    }
    EXPECT_EQ(RegularFileErrorText(kNotRegularFile), "Not a regular file");
}

// The read ends without a last empty read when the file gave exactly its size;
// sizes around the one-megabyte piece and a file whose size says nothing.
TEST(RegularFileTest, ReadsWholeFilesOfEverySize) {
    test::TempDir dir;
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece + 3}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>('a' + i % 26);
        const std::string path = dir.Write("f" + std::to_string(size), content);
        std::string bytes;
        ASSERT_EQ(ReadRegularFile(path, bytes), 0) << size;
        EXPECT_TRUE(bytes == content) << size;
    }
    std::string status;
    ASSERT_EQ(ReadRegularFile("/proc/self/status", status), 0); // st_size 0
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
}

} // namespace
} // namespace tervan
