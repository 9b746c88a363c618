#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include "shell/gui/InstanceRequest.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalSocket;
class QSocketNotifier;

namespace tervan {

// Makes sure only one copy of the program runs per user, and lets other
// programs talk to the running one. The running copy holds a lock file and
// listens on a local socket, both named after "DodAdudoWindow" and the user
// name, in a directory only the user can enter: $XDG_RUNTIME_DIR, else
// tervan/ in the user's cache directory, made with mode 0700. A directory
// that is not the user's own or that others may enter is never used (every
// copy then runs on its own), a socket that another user owns is never
// connected to, and a connection from another user is dropped.
//
// Requests are one line each, "NAME" or "NAME ARGUMENT", and get one line
// back, sent at once: "raise" brings the running copy forward (answer "ok");
// the application and the frame add their own requests ("open PATH",
// "TervanClient?", "MakeNewWin") with SetHandler. An unknown request is
// answered "unknown". The PATH of "open" is an absolute path,
// percent-encoded (RFC 3986, "/" kept as it is), so that any name fits on one
// line; a plain path without "%" reads as itself.
//
// The server keeps listening whatever its clients do: past MaxClients open
// connections, or when the process has no file descriptor left, the newest
// connection is dropped; a client whose unread answers pass MaxUnreadAnswers
// is not read from until it reads them; a line longer than MaxLine ends its
// connection.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QByteArray(const QByteArray& argument)>;
    enum class Outcome {
        First,           // this copy runs; the server listens
        OtherRaised,     // a running copy came forward: end this one
        OtherUnreachable // a copy runs but did not answer: end this one too
    };

    static constexpr int MaxClients = 64;
    static constexpr qint64 MaxUnreadAnswers = 64 * 1024;
    static constexpr qint64 MaxLine = 64 * 1024;

    // The name is a path, or a name in the user's private directory.
    explicit TSingleInstance(const QString& name = DefaultName(), QObject* parent = nullptr);
    ~TSingleInstance() override;

    // "DodAdudoWindow-" followed by the user name.
    static QString DefaultName();
    // Where the socket of a name lives; empty when there is no private
    // directory for it (the reason is on stderr).
    static QString SocketPath(const QString& name);

    // Becomes the running copy, or hands the files (absolute paths) to the
    // running one and asks it to come forward. A file the running copy does
    // not take is named on stderr.
    Outcome Start(const std::vector<std::string>& files = {}, int timeoutMs = 3000);
    // Whether this copy's server listens.
    bool IsListening() const { return listener_ >= 0; }

    // The request that asks the running copy to open a file, and the path
    // such a request carries (InstanceRequest.h).
    static QByteArray OpenRequest(const std::string& path) { return OpenRequestLine(path); }
    static std::string OpenPath(const QByteArray& argument) { return OpenRequestPath(argument); }

    // Sends one request to the running copy: its answer, or none when it
    // cannot be reached within the time.
    static std::optional<QByteArray> Request(const QString& name, const QByteArray& request,
                                             int timeoutMs = 3000);

    void SetHandler(const QByteArray& request, Handler handler);
    // The answer to one request line, as a client would get it.
    QByteArray Answer(const QByteArray& line);

signals:
    // Another copy was started: the main window should come forward.
    void RaiseRequested();

private:
    bool Listen();
    void StopListening();
    void OnAcceptable();
    // Takes the newest waiting connection with the spare descriptor and drops
    // it; false when that failed too.
    bool DropNewestConnection();
    void PauseAccepting();
    void Serve(int descriptor);
    void OnReadyRead(QLocalSocket* socket);

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    int listener_ = -1;
    // Held back for the moment the process has no descriptor left.
    int spare_ = -1;
    int clients_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<QByteArray, Handler> handlers_;
};

} // namespace tervan
