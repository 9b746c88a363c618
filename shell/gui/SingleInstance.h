#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalSocket;

namespace tervan {

// Makes sure only one copy of the program runs per user, and lets other
// programs talk to the running one. The running copy holds a lock file and
// listens on a local socket (user-only access) in the user's runtime
// directory ($XDG_RUNTIME_DIR, else a private directory of ours in the
// temporary directory), both named after "DodAdudoWindow" and the user name. Requests
// are one line each, "NAME" or "NAME ARGUMENT", and get one line back:
// "raise" brings the running copy forward (answer "ok"); the application and
// the frame add their own requests ("open PATH", "TervanClient?",
// "MakeNewWin") with SetHandler. An unknown request is answered "unknown".
// The PATH of "open" is an absolute path, percent-encoded (RFC 3986, "/"
// kept as it is), so that any name fits on one line; a plain path without
// "%" reads as itself.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QByteArray(const QByteArray& argument)>;
    enum class Outcome {
        First,           // this copy runs; the server listens
        OtherRaised,     // a running copy came forward: end this one
        OtherUnreachable // a copy runs but did not answer: end this one too
    };

    // The name is a path, or a name in the user's runtime directory.
    explicit TSingleInstance(const QString& name = DefaultName(), QObject* parent = nullptr);
    ~TSingleInstance() override;

    // "DodAdudoWindow-" followed by the user name.
    static QString DefaultName();
    // Where the socket of a name lives.
    static QString SocketPath(const QString& name);

    // Becomes the running copy, or hands the files (absolute paths) to the
    // running one and asks it to come forward. A file the running copy does
    // not take is named on stderr.
    Outcome Start(const std::vector<std::string>& files = {}, int timeoutMs = 3000);

    // The request that asks the running copy to open a file, and the path
    // such a request carries.
    static QByteArray OpenRequest(const std::string& path);
    static std::string OpenPath(const QByteArray& argument);

    // Sends one request to the running copy: its answer, or none when it
    // cannot be reached within the time.
    static std::optional<QByteArray> Request(const QString& name, const QByteArray& request,
                                             int timeoutMs = 3000);

    void SetHandler(const QByteArray& request, Handler handler);

signals:
    // Another copy was started: the main window should come forward.
    void RaiseRequested();

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    QByteArray Answer(const QByteArray& line);

    QString path_;
    QLockFile lock_;
    QLocalServer server_;
    std::map<QByteArray, Handler> handlers_;
};

} // namespace tervan
