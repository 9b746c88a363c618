#include "shell/gui/SingleInstance.h"
#include "shell/gui/InstanceRequest.h"
#include "tests/shellgui/QtTestMain.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tervan {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test (unset for none) and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

int Connect(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Processes events until the request from another thread has its answer.
std::optional<QByteArray> Ask(const QString& name, const QByteArray& request) {
    std::optional<QByteArray> answer;
    std::atomic<bool> done = false;
    std::thread client([&] {
        answer = TSingleInstance::Request(name, request, 5000);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    return answer;
}

mode_t Mode(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(SingleInstanceTest, TheSocketLivesInAPrivateDirectoryNeverInTheSharedTemporaryOne) {
    test::TempDir dir;
    const std::string cache = dir.File("cache");
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());
    {
        // Without a runtime directory: tervan/ in the cache, made private.
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(TSingleInstance::SocketPath("x").toStdString(), cache + "/tervan/x");
        EXPECT_EQ(Mode(cache + "/tervan"), 0700u);
    }
    {
        // A runtime directory that others may enter is not used.
        const std::string open = dir.File("open");
        fs::create_directory(open);
        chmod(open.c_str(), 0755);
        ScopedEnv runtime("XDG_RUNTIME_DIR", open.c_str());
        EXPECT_EQ(TSingleInstance::SocketPath("x").toStdString(), cache + "/tervan/x");
        chmod(open.c_str(), 0700);
        EXPECT_EQ(TSingleInstance::SocketPath("x").toStdString(), open + "/x");
    }
    // A directory of ours that others may enter, or a link in its place, is
    // refused: no socket, no lock, every copy on its own.
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    chmod((cache + "/tervan").c_str(), 0755);
    EXPECT_TRUE(TSingleInstance::SocketPath("x").isEmpty());
    fs::remove(cache + "/tervan");
    fs::create_directory(dir.File("elsewhere"));
    chmod(dir.File("elsewhere").c_str(), 0700);
    fs::create_directory_symlink(dir.File("elsewhere"), cache + "/tervan");
    EXPECT_TRUE(TSingleInstance::SocketPath("x").isEmpty());
    TSingleInstance unsafe("x");
    EXPECT_EQ(unsafe.Start(), TSingleInstance::Outcome::First);
    EXPECT_FALSE(unsafe.IsListening());
    EXPECT_TRUE(fs::is_empty(dir.File("elsewhere")));
    // The same holds for a socket named by its path.
    const std::string shared = dir.File("shared");
    fs::create_directory(shared);
    chmod(shared.c_str(), 0777);
    EXPECT_TRUE(TSingleInstance::SocketPath(QString::fromStdString(shared + "/s")).isEmpty());
}

// The superuser can hand a socket to another user: a copy must not talk to
// it, whoever listens there.
TEST(SingleInstanceTest, NeverConnectsToAnotherUsersSocket) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to give a socket to another user";
    test::App();
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.File("s"));
    TSingleInstance server(name);
    ASSERT_EQ(server.Start(), TSingleInstance::Outcome::First);
    ASSERT_EQ(Ask(name, "raise"), QByteArray("ok"));
    ASSERT_EQ(chown(dir.File("s").c_str(), 65534, 65534), 0);
    EXPECT_EQ(Ask(name, "raise"), std::nullopt);
}

TEST(SingleInstanceTest, KeepsListeningPastTheClientLimitAndWithoutFileDescriptors) {
    test::App();
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.File("s"));
    TSingleInstance server(name);
    ASSERT_EQ(server.Start(), TSingleInstance::Outcome::First);

    // Far more connections than the limit, all held open.
    std::vector<int> held;
    for (int i = 0; i < 3 * TSingleInstance::MaxClients; ++i)
        held.push_back(Connect(dir.File("s")));
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    // The process runs out of descriptors while connections wait.
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit few = old;
    few.rlim_cur = std::min<rlim_t>(old.rlim_cur, held.size() + TSingleInstance::MaxClients + 200);
    setrlimit(RLIMIT_NOFILE, &few);
    std::vector<int> filler;
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        filler.push_back(fd);
    EXPECT_EQ(errno, EMFILE);
    // Make room for exactly one waiting connection.
    close(filler.back());
    filler.pop_back();
    held.push_back(Connect(dir.File("s")));
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    for (int fd : filler)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &old);
    for (int fd : held)
        close(fd);
    EXPECT_TRUE(server.IsListening());
    EXPECT_TRUE(QFileInfo::exists(name));
    // Answered again once the server has seen the held connections end.
    std::optional<QByteArray> answer;
    for (int i = 0; i < 100 && !answer; ++i)
        answer = Ask(name, "raise");
    EXPECT_EQ(answer, QByteArray("ok"));
}

// A client that gave up and closed its socket before the server read its
// request (as happens while the running copy is busy starting up) has it
// dropped: it may ask again, and the file must not open twice.
TEST(SingleInstanceTest, ARequestWhoseClientHasGoneIsNotCarriedOut) {
    test::App();
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.File("s"));
    TSingleInstance server(name);
    ASSERT_EQ(server.Start(), TSingleInstance::Outcome::First);
    std::vector<QByteArray> opened;
    server.SetHandler("open", [&](const QByteArray& argument) {
        opened.push_back(argument);
        return QByteArray("ok");
    });
    int gaveUp = Connect(dir.File("s"));
    ASSERT_EQ(write(gaveUp, "open /gone\n", 11), 11);
    close(gaveUp);
    // A client that ended only its writing still reads its answer.
    int halfClosed = Connect(dir.File("s"));
    ASSERT_EQ(write(halfClosed, "open /half\n", 11), 11);
    shutdown(halfClosed, SHUT_WR);
    EXPECT_EQ(Ask(name, "open /waits"), QByteArray("ok"));
    char answer[8] = {};
    fcntl(halfClosed, F_SETFL, O_NONBLOCK);
    for (int i = 0; i < 1000 && read(halfClosed, answer, 3) != 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    close(halfClosed);
    EXPECT_STREQ(answer, "ok\n");
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<QByteArray>{"/half", "/waits"}));
}

// A client that sends requests without reading the answers makes the server
// stop reading from it, not buffer without end; once it reads, the rest is
// answered.
TEST(SingleInstanceTest, UnreadAnswersAreBounded) {
    test::App();
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.File("s"));
    TSingleInstance server(name);
    ASSERT_EQ(server.Start(), TSingleInstance::Outcome::First);
    int answered = 0;
    const QByteArray big(1000, 'a');
    server.SetHandler("big", [&](const QByteArray&) {
        ++answered;
        return big;
    });
    int client = Connect(dir.File("s"));
    ASSERT_GE(client, 0);
    fcntl(client, F_SETFL, O_NONBLOCK);
    const std::string requests = [] {
        std::string r;
        for (int i = 0; i < 100000; ++i)
            r += "big\n";
        return r;
    }();
    std::size_t sent = 0;
    for (int round = 0; round < 200 && sent < requests.size(); ++round) {
        ssize_t n = write(client, requests.data() + sent, requests.size() - sent);
        if (n > 0)
            sent += static_cast<std::size_t>(n);
        QCoreApplication::processEvents();
    }
    // The system's socket buffers and the limit hold a few hundred answers.
    EXPECT_LT(answered, 2000);
    EXPECT_LT(sent, requests.size());

    // Reading on: every request that was sent is answered.
    std::size_t received = 0;
    char buffer[1 << 16];
    QElapsedTimer time;
    time.start();
    while (received < (sent / 4) * (big.size() + 1) && time.elapsed() < 60000) {
        ssize_t n = read(client, buffer, sizeof buffer);
        if (n > 0)
            received += static_cast<std::size_t>(n);
        QCoreApplication::processEvents();
    }
    close(client);
    EXPECT_EQ(received, (sent / 4) * (big.size() + 1));
}

// The answer is out before the work the request set going runs, so a long
// load never makes the other copy give up.
TEST(SingleInstanceTest, TheAnswerIsSentBeforeTheRequestedWorkRuns) {
    test::App();
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.File("s"));
    TSingleInstance server(name);
    ASSERT_EQ(server.Start(), TSingleInstance::Outcome::First);
    std::atomic<bool> answered = false;
    bool answeredBeforeWork = false;
    server.SetHandler("open", [&](const QByteArray&) {
        QMetaObject::invokeMethod(
            &server,
            [&] {
                // The event loop stands still here, as it does while a file loads.
                QElapsedTimer time;
                time.start();
                while (!answered && time.elapsed() < 20000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                answeredBeforeWork = answered;
            },
            Qt::QueuedConnection);
        return QByteArray("ok");
    });
    std::thread client(
        [&] { answered = TSingleInstance::Request(name, "open /x", 30000) == QByteArray("ok"); });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(answeredBeforeWork);
}

TEST(InstanceRequestTest, LinesSplitIntoNameAndArgument) {
    struct Case {
        QByteArray line;
        QByteArray name;
        QByteArray argument;
    };
    const Case cases[] = {
        {"raise\n", "raise", ""},
        {"  open /a b  \r\n", "open", "/a b"},
        {"TervanClient? x y", "TervanClient?", "x y"},
        {"", "", ""},
        {"open ", "open", ""},
    };
    for (const Case& c : cases) {
        TRequestLine r = ParseRequestLine(c.line);
        EXPECT_EQ(r.Name, c.name) << c.line.constData();
        EXPECT_EQ(r.Argument, c.argument) << c.line.constData();
    }
    const std::string odd = "/d/a b%41\n\r.gef";
    const QByteArray line = OpenRequestLine(odd);
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_EQ(OpenRequestPath(ParseRequestLine(line).Argument), odd);
    EXPECT_EQ(OpenRequestPath("/plain/path.gef"), "/plain/path.gef");
}

} // namespace
} // namespace tervan
