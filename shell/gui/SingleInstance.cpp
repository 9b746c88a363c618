#include "shell/gui/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tervan {

namespace {

QString UserName() {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_name != nullptr)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

void Warn(const QByteArray& directory, const char* why) {
    std::fprintf(stderr,
                 "tervan: %s %s; every copy of Tervan runs on its own. Make it a directory of "
                 "your own with mode 0700 to have files opened in the running copy.\n",
                 directory.constData(), why);
}

// Whether a directory is the user's own and closed to everybody else. A
// symbolic link is not followed: it could point anywhere later.
bool IsPrivateDirectory(const QByteArray& dir, bool warn) {
    struct stat st {};
    const char* why = nullptr;
    if (lstat(dir.constData(), &st) != 0)
        why = "cannot be used";
    else if (!S_ISDIR(st.st_mode))
        why = "is not a directory";
    else if (st.st_uid != getuid())
        why = "belongs to another user";
    else if ((st.st_mode & 077) != 0)
        why = "can be entered by other users";
    if (why != nullptr && warn)
        Warn(dir, why);
    return why == nullptr;
}

// The user's cache directory: $XDG_CACHE_HOME, else ~/.cache.
QByteArray CacheDirectory() {
    if (QByteArray dir = qgetenv("XDG_CACHE_HOME"); dir.startsWith('/'))
        return dir;
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/'))
        if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
            home = pw->pw_dir;
    return home.isEmpty() ? QByteArray() : home + "/.cache";
}

// The directory of the default socket: the runtime directory when it is
// private, else tervan/ in the cache directory, made private when it is new.
// Empty when neither can be had.
QByteArray PrivateDirectory() {
    if (QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
        dir.startsWith('/') && IsPrivateDirectory(dir, false))
        return dir;
    QByteArray cache = CacheDirectory();
    if (cache.isEmpty()) {
        std::fprintf(stderr, "tervan: no home directory for the single-instance socket; every "
                             "copy of Tervan runs on its own.\n");
        return {};
    }
    mkdir(cache.constData(), 0700); // the cache directory's usual mode
    QByteArray own = cache + "/tervan";
    mkdir(own.constData(), 0700);
    return IsPrivateDirectory(own, true) ? own : QByteArray();
}

// Whether the process at the other end of a connected socket runs as this
// user.
bool PeerIsThisUser(int descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
}

// Whether the client at the other end has closed its socket altogether. It
// gave up waiting (and may have asked again): what it asked for must not be
// done, or done twice. A client that only ended its writing still reads.
bool ClientHasGone(QLocalSocket* socket) {
    pollfd poll{static_cast<int>(socket->socketDescriptor()), POLLOUT, 0};
    return ::poll(&poll, 1, 0) == 1 && (poll.revents & POLLHUP) != 0;
}

constexpr int kPauseMs = 100;

} // namespace

QString TSingleInstance::DefaultName() {
    return QStringLiteral("DodAdudoWindow-") + UserName();
}

QString TSingleInstance::SocketPath(const QString& name) {
    QByteArray path;
    if (name.contains(QLatin1Char('/'))) {
        path = name.toLocal8Bit();
        const qsizetype slash = path.lastIndexOf('/');
        if (!IsPrivateDirectory(slash == 0 ? QByteArray("/") : path.left(slash), true))
            return {};
    } else {
        QByteArray dir = PrivateDirectory();
        if (dir.isEmpty())
            return {};
        path = dir + '/' + name.toLocal8Bit();
    }
    if (static_cast<std::size_t>(path.size()) >= sizeof(sockaddr_un{}.sun_path)) {
        Warn(path, "is too long a name for a socket");
        return {};
    }
    return QString::fromLocal8Bit(path);
}

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : QObject(parent), path_(SocketPath(name)) {
    if (!path_.isEmpty()) {
        lock_ = std::make_unique<QLockFile>(path_ + QStringLiteral(".lock"));
        lock_->setStaleLockTime(0); // stale only when its process has gone
    }
    SetHandler("raise", [this](const QByteArray&) {
        emit RaiseRequested();
        return QByteArray("ok");
    });
}

TSingleInstance::~TSingleInstance() {
    // The connections end before the members they count on.
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
        socket->disconnect(this);
        delete socket;
    }
    StopListening();
    if (lock_)
        lock_->unlock();
}

TSingleInstance::Outcome TSingleInstance::Start(const std::vector<std::string>& files,
                                                int timeoutMs) {
    if (!lock_)
        return Outcome::First; // no private directory: this copy runs on its own
    if (lock_->tryLock(0)) {
        if (!Listen())
            std::fprintf(stderr, "tervan: cannot listen on %s: %s\n",
                         path_.toLocal8Bit().constData(), std::strerror(errno));
        return Outcome::First;
    }
    for (const std::string& file : files) {
        auto answer = Request(path_, OpenRequest(file), timeoutMs);
        if (!answer)
            return Outcome::OtherUnreachable;
        if (*answer != "ok")
            std::fprintf(stderr, "tervan: the running copy did not open %s\n", file.c_str());
    }
    auto answer = Request(path_, "raise", timeoutMs);
    return answer && *answer == "ok" ? Outcome::OtherRaised : Outcome::OtherUnreachable;
}

bool TSingleInstance::Listen() {
    const QByteArray path = path_.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        return false;
    // A socket left by a copy that crashed is ours to replace: we hold the lock.
    unlink(path.constData());
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.constData(), 0600) != 0 || listen(listener_, SOMAXCONN) != 0) {
        const int err = errno;
        StopListening();
        errno = err;
        return false;
    }
    spare_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
    notifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TSingleInstance::OnAcceptable);
    return true;
}

void TSingleInstance::StopListening() {
    notifier_.reset();
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
        unlink(path_.toLocal8Bit().constData());
    }
    if (spare_ >= 0) {
        close(spare_);
        spare_ = -1;
    }
}

void TSingleInstance::OnAcceptable() {
    for (;;) {
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client >= 0) {
            if (clients_ >= MaxClients || !PeerIsThisUser(client))
                close(client);
            else
                Serve(client);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if ((errno == EMFILE || errno == ENFILE) && DropNewestConnection())
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            PauseAccepting();
        return;
    }
}

bool TSingleInstance::DropNewestConnection() {
    if (spare_ < 0)
        return false;
    close(spare_);
    int dropped = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (dropped >= 0)
        close(dropped);
    spare_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return dropped >= 0;
}

void TSingleInstance::PauseAccepting() {
    // Without a descriptor to drop a connection with, the waiting ones would
    // wake the loop at once again: try again a little later.
    notifier_->setEnabled(false);
    QTimer::singleShot(kPauseMs, this, [this] {
        if (spare_ < 0)
            spare_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (notifier_)
            notifier_->setEnabled(true);
    });
}

void TSingleInstance::Serve(int descriptor) {
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        close(descriptor);
        delete socket;
        return;
    }
    ++clients_;
    // Unread requests stay in the system's buffer, so a client that sends
    // faster than it reads is slowed down there.
    socket->setReadBufferSize(MaxLine);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        --clients_;
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] { OnReadyRead(socket); });
    if (socket->bytesAvailable() > 0)
        OnReadyRead(socket);
}

std::optional<QByteArray> TSingleInstance::Request(const QString& name, const QByteArray& request,
                                                   int timeoutMs) {
    const QString path = SocketPath(name);
    if (path.isEmpty())
        return std::nullopt;
    // Only a socket of this user is asked: another user's could have been
    // put in place to receive the request.
    struct stat st {};
    if (lstat(path.toLocal8Bit().constData(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != getuid())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs) ||
        !PeerIsThisUser(static_cast<int>(socket.socketDescriptor())))
        return std::nullopt;
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return std::nullopt;
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
        reply += socket.readAll();
    }
    return reply.left(reply.indexOf('\n'));
}

void TSingleInstance::SetHandler(const QByteArray& request, Handler handler) {
    handlers_[request] = std::move(handler);
}

void TSingleInstance::OnReadyRead(QLocalSocket* socket) {
    if (ClientHasGone(socket)) {
        socket->disconnectFromServer();
        return;
    }
    while (socket->bytesToWrite() < MaxUnreadAnswers && socket->canReadLine()) {
        socket->write(Answer(socket->readLine()) + '\n');
        // Out before anything the request set going runs, so that the client
        // never waits for a file to load.
        socket->flush();
    }
    // A request is one line, at most a long encoded path; anything longer is
    // not ours.
    if (!socket->canReadLine() && socket->bytesAvailable() >= MaxLine)
        socket->disconnectFromServer();
}

QByteArray TSingleInstance::Answer(const QByteArray& line) {
    const TRequestLine request = ParseRequestLine(line);
    auto handler = handlers_.find(request.Name);
    if (handler == handlers_.end())
        return "unknown";
    return handler->second(request.Argument);
}

} // namespace tervan
