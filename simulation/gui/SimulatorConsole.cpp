/*
 * Runs the program named by a PIF in a child process and shows its output line by line in a
 * window. StartPif checks the PIF, builds the console and starts the process; the process signals
 * then feed ReadChannel, FlushLines and AppendLine. ProcessFinished settles the state, reports it
 * and either closes the window or leaves it with an explanation. Stop and closeEvent only ask for
 * the end, which always goes through ProcessFinished while the console lives.
 */
#include "simulation/gui/SimulatorConsole.h"

#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "shell/gui/ControlId.h"
#include "simulation/PifFile.h"
#include "simulation/SimulationFiles.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

namespace tervan {

namespace {

// How long a stopped program may take to end before it is killed.
constexpr int StopGraceMs = 3000;

// A PIF is a few hundred bytes; anything far larger is no PIF.
constexpr std::uint64_t kPifLimit = 64 * 1024;

// Gives nothing both when the file can't be read within the limit and when ReadPif finds no valid
// fields; StartPif answers InvalidExecutable to either.
std::optional<TPifFields> ReadPifFile(const std::string& path) {
    std::string bytes;
    if (ReadRegularFile(path, bytes, kPifLimit) != 0)
        return std::nullopt;
    return ReadPif(bytes);
}

bool IsErrorLine(const QString& line) {
    return line.contains(QStringLiteral("error"), Qt::CaseInsensitive);
}

} // namespace

int TSimulatorConsole::StartPif(const std::string& pifPath, const std::string& inputFile,
                                const std::string& outputFile, QWidget* parent, QObject* run,
                                QWidget* owner, TSimulatorConsole** made) {
    if (made)
        *made = nullptr;
    if (!IsRegularFile(pifPath))
        return startresult::FileNotFound;
    const std::optional<TPifFields> fields = ReadPifFile(pifPath);
    if (!fields)
        return startresult::InvalidExecutable;
    const std::string directory =
        fields->StartDirectory.empty() ? std::string("/") : fields->StartDirectory;
    if (const int check = CheckStartable(fields->Program, directory); check != startresult::Started)
        return check;

    // The checks above fail without leaving a window behind; from here on a failure has to delete
    // the console.
    auto* console = new TSimulatorConsole(parent, run, owner);
    console->inputFile_ = inputFile;
    console->setWindowTitle(QString::fromStdString(fields->Title));
    QProcess& process = console->process_;
    process.setProgram(QString::fromStdString(fields->Program));
    process.setArguments({QString::fromStdString(inputFile), QString::fromStdString(outputFile)});
    process.setWorkingDirectory(QString::fromStdString(directory));
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so Stop reaches whatever the simulator starts; and
    // ended when this program dies without ending it (killed, crashed), so
    // no simulator goes on running for nobody. SIGTERM lets the adapter pass
    // it on and remove its temporary files.
    const pid_t self = ::getpid();
    // The modifier runs in the child before the program is executed. setpgid(0, 0) makes the group
    // number equal to the child's process number, which KillGroup relies on.
    process.setChildProcessModifier([self] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != self)
            ::_exit(127); // the program died before the line above
    });
    console->AppendLine(
        QString::fromStdString(fields->Program + " " + inputFile + " " + outputFile), false);
    process.start();
    if (!process.waitForStarted(30000)) {
        delete console;
        return startresult::InvalidExecutable;
    }
    // Kept apart from QProcess, whose processId() is 0 once the process has ended, while
    // ProcessFinished still has to signal the group.
    console->pid_ = process.processId();
    console->setAttribute(Qt::WA_ShowWithoutActivating);
    console->show();
    if (made)
        *made = console;
    return startresult::Started;
}

TSimulatorConsole::TSimulatorConsole(QWidget* parent, QObject* run, QWidget* owner)
    : QWidget(parent, Qt::Window), run_(run), owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setMinimumSize(720, 260);
    SetControlId(text_, idText);
    stop_ = new QPushButton(QStringLiteral("&Stop"), this);
    SetControlId(stop_, idStop);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setEnabled(false);
    SetControlId(close_, idClose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stop_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);

    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    connect(&process_, &QProcess::readyReadStandardOutput, this,
            [this] { ReadChannel(QProcess::StandardOutput); });
    connect(&process_, &QProcess::readyReadStandardError, this,
            [this] { ReadChannel(QProcess::StandardError); });
    connect(&process_, &QProcess::finished, this, &TSimulatorConsole::ProcessFinished);
    killTimer_.setSingleShot(true);
    connect(&killTimer_, &QTimer::timeout, this, [this] { KillGroup(SIGKILL); });
}

// A run still going is killed without the grace period. The signals are disconnected first, or the
// wait would call ProcessFinished on a console being destroyed.
TSimulatorConsole::~TSimulatorConsole() {
    if (process_.state() != QProcess::NotRunning) {
        disconnect(&process_, nullptr, this, nullptr);
        KillGroup(SIGKILL);
        process_.waitForFinished(2000);
    }
}

QString TSimulatorConsole::Text() const {
    return text_->toPlainText();
}

// readAll drains only the selected channel. Each stream has its own buffer, so an unfinished line
// of one never mixes with text of the other.
void TSimulatorConsole::ReadChannel(QProcess::ProcessChannel channel) {
    const bool error = channel == QProcess::StandardError;
    process_.setReadChannel(channel);
    QByteArray& pending = error ? pendingErr_ : pendingOut_;
    pending += process_.readAll();
    FlushLines(pending, error, false);
}

// Shows the complete lines and keeps the rest for the next read: "ab\r\ncd" shows "ab" and leaves
// "cd" pending. With all set, at the end of the run, "cd" is shown too, as no newline will follow.
// Decoding whole lines keeps a character from being split between two reads.
void TSimulatorConsole::FlushLines(QByteArray& pending, bool error, bool all) {
    qsizetype start = 0;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
        QByteArray line = pending.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        AppendLine(QString::fromStdString(DecodeText(line.toStdString())), error);
        start = end + 1;
    }
    pending.remove(0, start);
    if (all && !pending.isEmpty()) {
        AppendLine(QString::fromStdString(DecodeText(pending.toStdString())), error);
        pending.clear();
    }
}

// Error output is red; a line containing "error" in any case is red and bold, whichever stream it
// came from.
void TSimulatorConsole::AppendLine(const QString& line, bool error) {
    QTextCharFormat format;
    if (error || IsErrorLine(line)) {
        format.setForeground(QColor(0xB0, 0, 0));
        if (IsErrorLine(line))
            format.setFontWeight(QFont::Bold);
    }
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so a new block before the first line would leave a
    // blank line on top.
    if (!text_->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line, format);
    text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
}

// The order matters: the last output is read and flushed before the closing messages are added,
// and the state is set before Finished is emitted, so that receivers see the final state.
void TSimulatorConsole::ProcessFinished(int exitCode, QProcess::ExitStatus status) {
    killTimer_.stop();
    ReadChannel(QProcess::StandardOutput);
    ReadChannel(QProcess::StandardError);
    FlushLines(pendingOut_, false, true);
    FlushLines(pendingErr_, true, true);
    // Whatever the simulator left behind in its group ends with it.
    KillGroup(SIGKILL);
    // The system may give the number to another process later; zero turns further KillGroup calls
    // into no-ops.
    pid_ = 0;
    // A stopped run counts as failed even if the program handled SIGTERM and exited with 0.
    const bool succeeded = !stopped_ && status == QProcess::NormalExit && exitCode == 0;
    state_ = succeeded ? TState::Succeeded : TState::Failed;
    stop_->setEnabled(false);
    close_->setEnabled(true);
    emit Finished(succeeded);
    // close() works here only because state_ has left Running; otherwise closeEvent would ask the
    // user and refuse.
    if (succeeded || closeWhenDone_) {
        close();
        return;
    }
    if (stopped_)
        AppendLine(QStringLiteral("The simulation was stopped."), true);
    else if (status == QProcess::CrashExit)
        AppendLine(QStringLiteral("The simulator crashed."), true);
    else
        AppendLine(QStringLiteral("The simulator ended with status %1: the simulation failed.")
                       .arg(exitCode),
                   true);
    AppendLine(QStringLiteral("Read its messages above, then close this window."), false);
    close_->setDefault(true);
    raise();
}

// A negative number addresses the whole process group. The test also keeps out 0, which would
// signal this program's own group.
void TSimulatorConsole::KillGroup(int signal) {
    if (pid_ > 0)
        ::kill(-static_cast<pid_t>(pid_), signal);
}

void TSimulatorConsole::Stop() {
    if (!IsRunning() || stopped_)
        return;
    stopped_ = true;
    stop_->setEnabled(false);
    KillGroup(SIGTERM);
    // ProcessFinished stops the timer if the program ends in time; otherwise its timeout sends
    // SIGKILL to the group.
    killTimer_.start(StopGraceMs);
}

// waitForFinished blocks without running the event loop, so killTimer_ can't fire meanwhile and
// SIGKILL is sent here instead. ProcessFinished runs inside the wait. The call can block for about
// five seconds, 3000 ms and then 2000 ms.
void TSimulatorConsole::StopAndWait() {
    if (!IsRunning())
        return;
    Stop();
    if (!process_.waitForFinished(StopGraceMs)) {
        KillGroup(SIGKILL);
        process_.waitForFinished(2000);
    }
}

// While the program runs, the close is refused whatever the answer. Yes sets closeWhenDone_ and
// stops the run, and ProcessFinished then closes the window.
void TSimulatorConsole::closeEvent(QCloseEvent* event) {
    if (IsRunning()) {
        if (ShowMessage("Tervan", "The simulator is still running.\rStop it and close this window?",
                        MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
            closeWhenDone_ = true;
            Stop();
        }
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace tervan
