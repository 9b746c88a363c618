#pragma once

#include "shell/gui/HelpFile.h"

#include <QMainWindow>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QAction;

namespace tervan {

// The program's help window: one help file at a time, a topic list on the
// left (the contents, or the topics a search found), the topic on the right,
// with Back and Forward through the topics seen. Links between topics name
// the other topic's source file ("settings.md") or its id.
class THelpViewer : public QMainWindow {
    Q_OBJECT
public:
    THelpViewer();

    // Loads a help file; false (after a box) when it cannot be read.
    bool Load(const std::string& path);
    const std::string& LoadedPath() const { return path_; }

    void ShowContext(int context);
    // Shows a topic by id and records it in the history; false for an unknown id.
    bool ShowTopic(const QString& id);
    // Lists the topics whose text holds the words; the number listed.
    int Search(const QString& text);
    void ShowContents();
    void Back();
    void Forward();

    QString CurrentTopic() const { return current_; }
    QTextBrowser* Browser() const { return browser_; }
    QListWidget* TopicList() const { return list_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillContents();
    void Display(const QString& id);
    void FollowLink(const QUrl& url);
    void UpdateActions();

    std::string path_;
    THelpFile file_;
    QString current_;
    std::vector<QString> back_;
    std::vector<QString> forward_;
    QString lastSearch_;
    QTextBrowser* browser_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* search_ = nullptr;
    QAction* backAction_ = nullptr;
    QAction* forwardAction_ = nullptr;
};

// Opens the help file at a context (the program's one help window, made on
// first use and brought forward afterwards). The window argument is the
// window asking; the help window stays a window of its own.
void ShowHelp(QWidget* window, const std::string& helpFile, int context);

// The help window, if one is open.
THelpViewer* OpenHelpViewer();

// Registers ShowHelp as the program's help maker.
void RegisterHelpViewer();

} // namespace tervan
