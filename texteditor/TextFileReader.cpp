#include "texteditor/TextFileReader.h"

#include <QMetaObject>

namespace tervan {

namespace {

// How often a running read reports its progress.
constexpr int kProgressMs = 100;

} // namespace

TTextFileReader::TTextFileReader(std::string path) : path_(std::move(path)) {
    progressTimer_.setInterval(kProgressMs);
    connect(&progressTimer_, &QTimer::timeout, this, &TTextFileReader::Progressed);
    progressTimer_.start();
    thread_ = std::thread([this] { Read(); });
}

TTextFileReader::~TTextFileReader() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    // A delivery still queued for this object goes with it.
}

int TTextFileReader::Percent() const {
    const std::uint64_t size = size_;
    if (size == 0)
        return delivered_ ? 100 : 0;
    return static_cast<int>(std::min<std::uint64_t>(read_, size) * 100 / size);
}

void TTextFileReader::Read() {
    TTextFileContent content;
    code_ = ReadTextFile(path_, content, [this](std::uint64_t read, std::uint64_t size) {
        size_ = size;
        read_ = read;
        return !stop_;
    });
    if (code_ == 0 && !stop_) {
        lineEnd_ = content.LineEnd;
        text_ = QString::fromStdString(content.Text);
    }
    QMetaObject::invokeMethod(
        this, [this] { Deliver(); }, Qt::QueuedConnection);
}

void TTextFileReader::Wait() {
    if (thread_.joinable())
        thread_.join();
    Deliver();
}

void TTextFileReader::Deliver() {
    if (delivered_)
        return;
    // The thread has posted this call as its last act; join it before
    // reading what it wrote.
    if (thread_.joinable())
        thread_.join();
    delivered_ = true;
    progressTimer_.stop();
    emit Done();
}

} // namespace tervan
