/*
 * Shows the manual in a window with a topic list, a search field and a history. A request enters
 * through ShowHelp, which reuses the open viewer or loads a new one, and goes through ShowContext
 * to ShowTopic, where links and list choices also arrive. ShowTopic updates the history and leaves
 * the drawing to Display, which Back and Forward call directly after moving entries between the
 * two stacks. A file must be loaded before any topic can be shown.
 */
#include "shell/gui/HelpViewer.h"

#include "platform/MessageService.h"
#include "shell/gui/WindowMakers.h"

#include <QAction>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace tervan {

namespace {

// Becomes null by itself when the viewer is deleted, so a closed window leaves no dangling
// pointer.
QPointer<THelpViewer> theViewer;

// A browser that takes its pictures from the help file.
class THelpBrowser : public QTextBrowser {
public:
    explicit THelpBrowser(const THelpFile& file) : file_(file) {}
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource) {
            QString key = name.toString();
            const auto& images = file_.Images();
            auto it = images.find(key);
            // The full name is tried first, then its last part: "img/a.png" also finds a picture
            // stored as "a.png".
            if (it == images.end())
                it = images.find(key.section(u'/', -1));
            if (it != images.end())
                return QImage::fromData(it->second);
            // A missing picture ends here with an empty value, so the base class doesn't look for
            // it elsewhere.
            return QVariant();
        }
        return QTextBrowser::loadResource(type, name);
    }

private:
    // Refers to the viewer's own file_, which Load assigns in place, so the browser sees the new
    // pictures without being told.
    const THelpFile& file_;
};

// A link's topic id: "settings.md#x" and "settings" both name "settings".
QString LinkTopic(const QUrl& url) {
    QString path = url.path();
    path = path.section(u'/', -1);
    if (path.endsWith(QStringLiteral(".md")))
        path.chop(3);
    // Drops a leading order number: "manual/03-settings.md" becomes "03-settings.md",
    // "03-settings" and then "settings".
    static const QRegularExpression order(QStringLiteral("^\\d+-"));
    return path.remove(order);
}

} // namespace

THelpViewer::THelpViewer() {
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own, but no reason to keep the program running: Exit
    // ends Tervan even while the manual is open, so no frameless copy stays
    // behind holding the single-instance socket.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Tervan Help"));
    browser_ = new THelpBrowser(file_);
    // The browser must not follow links itself, since they name topics in the help file;
    // FollowLink resolves them.
    browser_->setOpenLinks(false);
    setCentralWidget(browser_);
    connect(browser_, &QTextBrowser::anchorClicked, this, &THelpViewer::FollowLink);

    QToolBar* bar = addToolBar(QStringLiteral("Help"));
    bar->setMovable(false);
    QAction* contents =
        bar->addAction(QStringLiteral("&Contents"), this, &THelpViewer::ShowContents);
    contents->setShortcut(Qt::ALT | Qt::Key_Home);
    backAction_ = bar->addAction(QStringLiteral("&Back"), this, &THelpViewer::Back);
    backAction_->setShortcut(QKeySequence::Back);
    forwardAction_ = bar->addAction(QStringLiteral("&Forward"), this, &THelpViewer::Forward);
    forwardAction_->setShortcut(QKeySequence::Forward);
    bar->addSeparator();
    search_ = new QLineEdit;
    search_->setPlaceholderText(QStringLiteral("Search the manual"));
    search_->setClearButtonEnabled(true);
    search_->setMaximumWidth(260);
    bar->addWidget(search_);
    // Enter on an empty field brings back the full topic list in place of the search results.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (search_->text().trimmed().isEmpty())
            ShowContents();
        else
            Search(search_->text());
    });
    QAction* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    // The action has no button or menu entry, so its shortcut works only once it is added to the
    // window.
    addAction(find);
    auto* dock = new QDockWidget(QStringLiteral("Topics"), this);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    list_ = new QListWidget;
    dock->setWidget(list_);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        ShowTopic(item->data(Qt::UserRole).toString());
        // ShowTopic comes first so that the search runs in the newly shown page and marks the word
        // there.
        if (!lastSearch_.isEmpty())
            browser_->find(lastSearch_);
    });
    // Passes a single click on as an activation, so both take the same path.
    connect(list_, &QListWidget::itemClicked, list_, &QListWidget::itemActivated);
    resize(900, 650);
    UpdateActions();
}

void THelpViewer::keyPressEvent(QKeyEvent* event) {
    // Escape closes the help window, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool THelpViewer::Load(const std::string& path) {
    QFile f(QString::fromStdString(path));
    QString error;
    std::optional<THelpFile> parsed;
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The help file cannot be opened: ") + f.errorString() + u'.';
    } else {
        parsed = THelpFile::Parse(f.readAll(), &error);
    }
    // Returning before any member changes keeps an already loaded manual intact when the new file
    // fails.
    if (!parsed) {
        ShowMessage("Help",
                    "Cannot show the help file " + path + ".\r" + error.toStdString() +
                        "\rReinstall Tervan, or copy zethelp.hlp into its program "
                        "directory.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    file_ = std::move(*parsed);
    path_ = path;
    back_.clear();
    forward_.clear();
    // With no current topic, the next ShowTopic displays its page even if the new file uses the
    // same id as the old one, and adds nothing to the history.
    current_.clear();
    lastSearch_.clear();
    FillContents();
    return true;
}

void THelpViewer::FillContents() {
    // Forgets the search word, so choosing from the full list doesn't mark a word from an earlier
    // search.
    lastSearch_.clear();
    list_->clear();
    for (const THelpTopic& topic : file_.Topics()) {
        auto* item = new QListWidgetItem(topic.Title, list_);
        item->setData(Qt::UserRole, topic.Id);
        // ShowTopic returns early for the topic already shown, so the rebuilt list has to select
        // its row here.
        if (topic.Id == current_)
            list_->setCurrentItem(item);
    }
}

void THelpViewer::ShowContents() {
    FillContents();
    if (!file_.Topics().empty())
        ShowTopic(file_.Topics().front().Id);
}

void THelpViewer::ShowContext(int context) {
    // TopicForContext needs at least one topic to fall back on.
    if (file_.Topics().empty())
        return;
    ShowTopic(file_.TopicForContext(context).Id);
}

// Shows a topic as a new step in the history; false means the id is unknown and nothing changed.
// From A through B to C, the back stack holds A, B. Back then shows B and puts C on the forward
// stack, and opening D from there leaves A, B behind it and drops C.
bool THelpViewer::ShowTopic(const QString& id) {
    if (!file_.Find(id))
        return false;
    // Opening the current topic again must not add a step to the history or clear the forward
    // stack.
    if (id == current_)
        return true;
    if (!current_.isEmpty())
        back_.push_back(current_);
    forward_.clear();
    Display(id);
    return true;
}

void THelpViewer::Back() {
    if (back_.empty())
        return;
    forward_.push_back(current_);
    // Copied, because pop_back destroys the stack's own string before Display uses it.
    const QString id = back_.back();
    back_.pop_back();
    Display(id);
}

void THelpViewer::Forward() {
    if (forward_.empty())
        return;
    back_.push_back(current_);
    const QString id = forward_.back();
    forward_.pop_back();
    Display(id);
}

// Lists the topics whose title or text contains every word, in any order and ignoring case, and
// returns their number. Words match inside longer ones, so "set" finds "Settings". Blank text
// matches no topic.
int THelpViewer::Search(const QString& text) {
    const QStringList words =
        text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    list_->clear();
    // Only the first word is kept for marking in the page, because the words need not stand next
    // to each other there.
    lastSearch_ = words.isEmpty() ? QString() : words.front();
    int found = 0;
    for (const THelpTopic& topic : file_.Topics()) {
        const QString haystack = topic.Title + u'\n' + topic.Markdown;
        bool all = !words.isEmpty();
        for (const QString& w : words)
            all = all && haystack.contains(w, Qt::CaseInsensitive);
        if (!all)
            continue;
        auto* item = new QListWidgetItem(topic.Title, list_);
        item->setData(Qt::UserRole, topic.Id);
        ++found;
    }
    if (found == 0) {
        auto* item =
            new QListWidgetItem(QStringLiteral("Nothing found for \"%1\"").arg(text), list_);
        // Without flags the notice can't be selected like a topic; it carries no id.
        item->setFlags(Qt::NoItemFlags);
    }
    return found;
}

// Draws the page and brings title, list and buttons in line with it. It leaves the history alone,
// so callers must update both stacks first, or UpdateActions would set the buttons from old
// contents.
void THelpViewer::Display(const QString& id) {
    const THelpTopic* topic = file_.Find(id);
    if (!topic)
        return;
    current_ = id;
    browser_->setMarkdown(topic->Markdown);
    setWindowTitle(topic->Title + QStringLiteral(" - Tervan Help"));
    for (int i = 0; i < list_->count(); ++i) {
        // Selecting a row is not an activation, so this doesn't lead back into ShowTopic. A topic
        // missing from the search results leaves the selection as it was.
        if (list_->item(i)->data(Qt::UserRole).toString() == id)
            list_->setCurrentRow(i);
    }
    UpdateActions();
}

void THelpViewer::FollowLink(const QUrl& url) {
    const QString scheme = url.scheme();
    // Web and mail links go to the desktop's own programs; other links are looked up in the
    // manual.
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
        QDesktopServices::openUrl(url);
        return;
    }
    const QString id = LinkTopic(url);
    // A link such as "#x" has no path and so names a place in the current page.
    if (id.isEmpty() && url.hasFragment()) {
        browser_->scrollToAnchor(url.fragment());
        return;
    }
    if (!ShowTopic(id))
        ShowMessage("Help", "The manual has no topic " + id.toStdString() + ".",
                    MsgIcon::Information, MsgButtons::Ok);
}

void THelpViewer::UpdateActions() {
    backAction_->setEnabled(!back_.empty());
    forwardAction_->setEnabled(!forward_.empty());
}

// Reuses the viewer while it holds the same file, keeping its history; another path gets a new
// viewer.
void ShowHelp(QWidget* /*window*/, const std::string& helpFile, int context) {
    if (!theViewer || theViewer->LoadedPath() != helpFile) {
        auto viewer = std::make_unique<THelpViewer>();
        // The old viewer is closed only after the new file has loaded, so a failure leaves it
        // open. The unique_ptr deletes the new one on that early return.
        if (!viewer->Load(helpFile))
            return;
        if (theViewer)
            theViewer->close();
        theViewer = viewer.release(); // deletes itself when closed
    }
    theViewer->ShowContext(context);
    theViewer->show();
    theViewer->raise();
    theViewer->activateWindow();
}

// Null when no viewer has been opened or the last one has been deleted.
THelpViewer* OpenHelpViewer() {
    return theViewer.data();
}

// Until this has run, ShowHelpContext records requests but opens nothing, so it belongs in the
// start-up before help is asked for.
void RegisterHelpViewer() {
    WindowMakers().ShowHelp = &ShowHelp;
}

} // namespace tervan
