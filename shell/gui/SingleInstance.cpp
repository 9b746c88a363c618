#include "shell/gui/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>

#include <cstdio>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervan {

namespace {

QString UserName() {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_name != nullptr)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

// The user's runtime directory; without one a private directory of ours in
// the temporary directory, so nobody else can take the socket's name.
QString RuntimeDirectory() {
    if (QByteArray dir = qgetenv("XDG_RUNTIME_DIR"); !dir.isEmpty())
        return QString::fromLocal8Bit(dir);
    QByteArray own =
        (QDir::tempPath() + QStringLiteral("/tervan-") + QString::number(getuid())).toLocal8Bit();
    mkdir(own.constData(), 0700);
    struct stat st {};
    if (lstat(own.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
        (st.st_mode & 077) == 0)
        return QString::fromLocal8Bit(own);
    return QDir::tempPath();
}

} // namespace

QString TSingleInstance::DefaultName() {
    return QStringLiteral("DodAdudoWindow-") + UserName();
}

QString TSingleInstance::SocketPath(const QString& name) {
    if (name.contains(QLatin1Char('/')))
        return name;
    return RuntimeDirectory() + QLatin1Char('/') + name;
}

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : QObject(parent), path_(SocketPath(name)), lock_(path_ + QStringLiteral(".lock")) {
    lock_.setStaleLockTime(0); // stale only when its process has gone
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
    SetHandler("raise", [this](const QByteArray&) {
        emit RaiseRequested();
        return QByteArray("ok");
    });
}

TSingleInstance::~TSingleInstance() {
    server_.close();
    lock_.unlock();
}

TSingleInstance::Outcome TSingleInstance::Start(const std::vector<std::string>& files,
                                                int timeoutMs) {
    if (lock_.tryLock(0)) {
        // A socket left by a copy that crashed is ours to replace.
        if (!server_.listen(path_)) {
            QLocalServer::removeServer(path_);
            server_.listen(path_);
        }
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

QByteArray TSingleInstance::OpenRequest(const std::string& path) {
    return "open " + QByteArray::fromStdString(path).toPercentEncoding("/");
}

std::string TSingleInstance::OpenPath(const QByteArray& argument) {
    return QByteArray::fromPercentEncoding(argument).toStdString();
}

std::optional<QByteArray> TSingleInstance::Request(const QString& name, const QByteArray& request,
                                                   int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(name));
    if (!socket.waitForConnected(timeoutMs))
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

void TSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void TSingleInstance::OnReadyRead(QLocalSocket* socket) {
    // A request is one line, at most a long encoded path; anything longer is
    // not ours.
    constexpr qsizetype kMaxLine = 64 * 1024;
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine().trimmed();
        socket->write(Answer(line) + '\n');
    }
    if (socket->bytesAvailable() > kMaxLine)
        socket->disconnectFromServer();
}

QByteArray TSingleInstance::Answer(const QByteArray& line) {
    qsizetype space = line.indexOf(' ');
    QByteArray name = space < 0 ? line : line.left(space);
    QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
    auto handler = handlers_.find(name);
    if (handler == handlers_.end())
        return "unknown";
    return handler->second(argument);
}

} // namespace tervan
