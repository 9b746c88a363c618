#pragma once

#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace tervan {

// The window in which one simulator run happens: it starts the program that a
// temporary PIF names, in the PIF's start directory, with the input and
// output files as its two arguments (never through a shell), takes the PIF's
// title as its caption, and shows what the program writes as it comes, its
// error output and every line that reports an error standing out. When the
// program succeeds the window goes away by itself; after a failure, a crash
// or a stop it stays with the messages and the run's end until the user
// closes it. Stop ends the program and everything it started (it runs in a
// process group of its own); a closing window stops a run still going.
class TSimulatorConsole : public QWidget {
    Q_OBJECT
public:
    static constexpr int idText = 200;
    static constexpr int idStop = 503;
    static constexpr int idClose = 2;

    enum class TState { Running, Succeeded, Failed };

    // Starts the PIF's program. The result is that of the classic start call
    // (startresult in SimulationFiles.h): Started with the console made and
    // shown without taking the focus, else a failure code and no console.
    // run is the simulation dialog the console belongs to, owner the window
    // the run was started from; parent owns the console.
    static int StartPif(const std::string& pifPath, const std::string& inputFile,
                        const std::string& outputFile, QWidget* parent, QObject* run,
                        QWidget* owner, TSimulatorConsole** console = nullptr);
    ~TSimulatorConsole() override;

    TState State() const { return state_; }
    bool IsRunning() const { return state_ == TState::Running; }
    QObject* Run() const { return run_; }
    QWidget* Owner() const { return owner_; }
    const std::string& InputFile() const { return inputFile_; }
    QString Text() const;

    // Ends the run: the process group gets SIGTERM, and SIGKILL when it has
    // not ended a few seconds later. The run counts as failed.
    void Stop();
    // Stop, waiting for the end (for a window or the program that closes).
    void StopAndWait();

signals:
    // The program has ended; succeeded is true for exit status 0.
    void Finished(bool succeeded);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TSimulatorConsole(QWidget* parent, QObject* run, QWidget* owner);

    void ReadChannel(QProcess::ProcessChannel channel);
    void FlushLines(QByteArray& pending, bool error, bool all);
    void AppendLine(const QString& line, bool error);
    void ProcessFinished(int exitCode, QProcess::ExitStatus status);
    void KillGroup(int signal);

    QProcess process_;
    QPointer<QObject> run_;
    QPointer<QWidget> owner_;
    std::string inputFile_;
    TState state_ = TState::Running;
    bool stopped_ = false;
    bool closeWhenDone_ = false;
    qint64 pid_ = 0;
    QByteArray pendingOut_;
    QByteArray pendingErr_;
    QTimer killTimer_;
    QPlainTextEdit* text_;
    QPushButton* stop_;
    QPushButton* close_;
};

} // namespace tervan
