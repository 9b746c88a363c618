/*
 * Runs the main window around an MDI area: menus, keys and window-list items all end in Command,
 * which does the frame's own work and passes the rest to the active child. AddChild wraps each
 * child in a sub-window and wires its signals, so that activation moves the focus calls along and
 * the last child's end resets menu and bars. Modeless dialogs are tracked by one bit each in
 * openDialogs_, set when they open and cleared by DlgClosed. Menu and mouse movements feed the
 * hint bar along the way.
 */
#include "shell/gui/DivuzFrame.h"

#include "library/ComponentLibrary.h"
#include "platform/Beep.h"
#include "platform/Environment.h"
#include "platform/FreedMemory.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "platform/RegularFile.h"
#include "resources/Accelerators.h"
#include "resources/CommandIds.h"
#include "resources/Pictures.h"
#include "shell/FileUtils.h"
#include "shell/Settings.h"
#include "shell/TextUtils.h"
#include "shell/gui/DivuzApplication.h"
#include "shell/gui/FileDialog.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/HintDialog.h"
#include "shell/gui/HintTable.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuHints.h"
#include "shell/gui/PrinterSetup.h"
#include "shell/gui/SingleInstance.h"
#include "shell/gui/TopBar.h"
#include "shell/gui/WindowMakers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <utility>

namespace tervan {

namespace {

// The frame's client area: it lays out the bars and the MDI client on every
// size change.
class TFrameClientArea : public QWidget {
public:
    // The callback places the bars and the client, so it may run only once the frame's constructor
    // has made them. Qt holds resize events back while a widget is hidden, which gives the
    // constructor that time.
    TFrameClientArea(QWidget* parent, std::function<void(int, int)> layout)
        : QWidget(parent), layout_(std::move(layout)) {}

protected:
    void resizeEvent(QResizeEvent*) override { layout_(width(), height()); }

private:
    std::function<void(int, int)> layout_;
};

// The order follows TMenuKind less one, because SetUpMenus fills menus_ from this list and Menu()
// indexes it by kind: mkGraph is 3, so index 2, "GRAPHMENU".
constexpr const char* MenuNames[] = {"DOSMENU", "EDITORMENU", "GRAPHMENU", "TEXTMENU"};

// The classic system command numbers of the items of a sub-window's system
// menu, by their texts.
std::uint32_t SystemCommandNumber(const QAction* action) {
    // Reduces the text to the bare lower-case word: "&Close\tCtrl+F4", as AddChild leaves it,
    // becomes "close" and gives 61536. A text not listed below gives 0.
    std::string text = action->text().toLower().toStdString();
    StripAmpersands(text);
    const auto tab = text.find('\t');
    if (tab != std::string::npos)
        text.resize(tab);
    if (text == "restore")
        return 61728;
    if (text == "move")
        return 61456;
    if (text == "size")
        return 61440;
    if (text == "minimize")
        return 61472;
    if (text == "maximize")
        return 61488;
    if (text == "close")
        return 61536;
    return 0;
}

} // namespace

std::uint8_t SubWindowHitTest(QMdiSubWindow* window, QPoint pos) {
    // The content goes first, so everything after this concerns only the title bar and the frame
    // around the child.
    if (QWidget* content = window->widget(); content && content->geometry().contains(pos))
        return htClient;
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = static_cast<int>(window->windowState());
    option.subControls = QStyle::SC_All;
    option.text = window->windowTitle();
    QStyle* style = window->style();
    const int titleHeight = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    // At least one pixel, so that a style that reports no frame width still leaves an edge to hit.
    const int border =
        std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    // The title-bar hit test below works within this rectangle, so it has to be set before that
    // call.
    option.rect = QRect(0, 0, window->width(), titleHeight);
    const bool resizable = !window->isMaximized() && !window->isMinimized();
    const int w = window->width(), h = window->height();
    // Corners reach further along the edges than the border is thick. With border 4 and title
    // height 24 the corner is 12: (2, 10) is the top left corner, (2, 40) the left edge.
    const int corner = std::max(border * 2, titleHeight / 2);
    if (resizable) {
        const bool left = pos.x() < border, right = pos.x() >= w - border;
        const bool top = pos.y() < border, bottom = pos.y() >= h - border;
        const bool nearLeft = pos.x() < corner, nearRight = pos.x() >= w - corner;
        const bool nearTop = pos.y() < corner, nearBottom = pos.y() >= h - corner;
        // Corners come before edges, because a point in a corner also meets the test of an edge
        // and would be reported as that.
        if ((top && nearLeft) || (left && nearTop))
            return htTopLeft;
        if ((top && nearRight) || (right && nearTop))
            return htTopRight;
        if ((bottom && nearLeft) || (left && nearBottom))
            return htBottomLeft;
        if ((bottom && nearRight) || (right && nearBottom))
            return htBottomRight;
        if (left)
            return htLeft;
        if (right)
            return htRight;
        if (top)
            return htTop;
        if (bottom)
            return htBottom;
    }
    // Reached only by points off the resize edges, so the topmost border pixels of a resizable
    // window count as its top edge and not as caption or button.
    if (pos.y() < titleHeight) {
        switch (style->hitTestComplexControl(QStyle::CC_TitleBar, &option, pos, window)) {
        case QStyle::SC_TitleBarSysMenu:
            return htSysMenu;
        case QStyle::SC_TitleBarMinButton:
            return htMinButton;
        case QStyle::SC_TitleBarMaxButton:
        case QStyle::SC_TitleBarNormalButton:
            return htMaxButton;
        case QStyle::SC_TitleBarLabel:
            return htCaption;
        case QStyle::SC_TitleBarCloseButton:
            return htNowhere;
        default:
            return htCaption;
        }
    }
    // What is left lies below the title bar and outside the content.
    return resizable ? htBorder : htNowhere;
}

TFrameLayout TDivuzFrame::LayoutFor(int w, int h) {
    // Each bar is given up when the client would become lower than 81 pixels: 131 - 50 and 109 -
    // 28 are both 81. With h = 200 the client covers rows 29 to 178 and the hint bar starts at
    // 179. A height of 0 tells LayoutChildren to hide the bar.
    if (h >= 131)
        return {QRect(0, 0, w, 29), QRect(0, h - 21, w, 22), QRect(0, 29, w, h - 50)};
    if (h >= 109)
        return {QRect(0, 0, w, 29), QRect(0, h - 21, w, 0), QRect(0, 29, w, h - 28)};
    return {QRect(0, 0, w, 0), QRect(0, h - 21, w, 0), QRect(0, 0, w, h)};
}

TDivuzFrame::TDivuzFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName("DodAdudoWindow");
    setWindowTitle(Caption);
    setWindowIcon(LoadIconResource("AppDivuz"));

    auto* area = new TFrameClientArea(this, [this](int w, int h) { LayoutChildren(w, h); });
    setCentralWidget(area);
    client_ = new TLogoClient(area);
    topBar_ = new TTopBar(area);
    hintBar_ = new THintBar(area);
    SetFrameBars(hintBar_, topBar_);
    connect(client_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) { SubWindowActivated(w); });

    // Lets eventFilter see the mouse over the menu bar and show its hint.
    menuBar()->installEventFilter(this);
    SetUpMenus();
    InstallAccelerators();
    InstallWindowKeys();
    // Needs the Window pop-up that SetUpMenus has put in the bar, so it cannot come earlier.
    SelectMenu(mkNoChild);
    // Without a simulator the first item of the editor's fourth pop-up is grayed. Accelerator
    // looks at the same item, so its key is dead too while the editor menu is in the bar.
    if (!Settings.SimulatorPath) {
        if (QMenu* simulation = Menu(mkEditor).Popup(3))
            if (QAction* start = simulation->actions().value(0)) {
                start->setEnabled(false);
                start->setText("&Start simulation");
            }
    }
}

TDivuzFrame::~TDivuzFrame() {
    // Set before any child goes: the destroyed handler of AddChild checks it and then leaves menu
    // and bars alone. Disconnecting the client likewise stops activation signals while the windows
    // are deleted one by one.
    destroying_ = true;
    client_->disconnect(this);
    // The children go while the frame is still whole: what they report on
    // the way out (their bars, their destroyed signal) reaches a frame, not
    // a QWidget half torn down.
    // Closed windows still waiting for their deferred delete are children too.
    for (QMdiSubWindow* window : client_->findChildren<QMdiSubWindow*>())
        delete window;
    // The registered handlers hold a pointer to this frame, and the server belongs to the
    // application, which outlives it. They are replaced by ones that answer "unknown" without
    // touching the frame.
    if (requests_)
        for (const char* request : {"TervanClient?", "MakeNewWin"})
            requests_->SetHandler(request, [](const QByteArray&) { return QByteArray("unknown"); });
    // Takes the titles out of the bar while the menus that own them still exist.
    SelectMenu(mkNone);
    SetFrameBars(nullptr, nullptr);
}

void TDivuzFrame::RegisterRequests(TSingleInstance& server) {
    requests_ = &server;
    server.SetHandler("TervanClient?", [this](const QByteArray&) {
        // Answers the active child's position counted from 1, so the second window gives "2". With
        // no child indexOf finds nothing and the answer is "0".
        const qsizetype index = client_->subWindowList().indexOf(ActiveSubWindow());
        return QByteArray::number(index < 0 ? 0 : index + 1);
    });
    server.SetHandler("MakeNewWin", [this](const QByteArray&) {
        MakeNewWin();
        return QByteArray("ok");
    });
}

std::unique_ptr<QMainWindow> CreateDivuzFrame() {
    auto frame = std::make_unique<TDivuzFrame>();
    // Current() is set by Run before it calls the factory. A frame made without a running
    // application simply registers no requests.
    if (TDivuzApplication* application = TDivuzApplication::Current())
        frame->RegisterRequests(application->InstanceServer());
    return frame;
}

void TDivuzFrame::SetUpMenus() {
    for (std::size_t i = 0; i < menus_.size(); ++i)
        menus_[i] = std::make_unique<TMenuResource>(MenuNames[i], this);
    windowMenu_ = std::make_unique<TMenuResource>("WINDOWMENU", this);
    windowPopup_ = windowMenu_->Popup(0);
    // The Window pop-up stays in the bar for good; SelectMenu puts the changing titles in front of
    // it.
    menuBar()->addMenu(windowPopup_);
    connect(windowPopup_, &QMenu::aboutToShow, this, [this] { RebuildWindowList(); });
    AppendComponentMenu();

    // Connected once for the pop-ups of all kinds, in the bar or not. The signals belong to the
    // pop-up, so items added later, such as the window list, are covered too.
    for (const auto& menu : menus_)
        for (QMenu* popup : menu->Popups())
            ConnectMenuHints(popup);
    ConnectMenuHints(windowPopup_);
}

void TDivuzFrame::AppendComponentMenu() {
    QMenu* components = Menu(mkEditor).Popup(2);
    if (!components)
        return;
    // Reads the library as it is now, so it must be loaded before the frame is made. Ids run from
    // 201 to 299, the range Command hands to PlaceKomp, so at most 99 components get an item. The
    // separator stands before the fifth, id 205.
    for (std::size_t i = 0; i < ComponentLibrary.Count() && 201 + i <= 299; ++i) {
        if (i == 4)
            components->addSeparator();
        AppendMenuItem(components, static_cast<std::uint16_t>(201 + i),
                       QString::fromStdString(ComponentLibrary.At(i).Name));
    }
}

void TDivuzFrame::ConnectMenuHints(QMenu* popup) {
    connect(popup, &QMenu::triggered, this, [this](QAction* action) {
        // An id of 0 stands for an item without a command and is dropped.
        if (std::uint16_t id = CommandId(action))
            Command(id);
    });
    connect(popup, &QMenu::hovered, this, [this](QAction* action) {
        if (action->isSeparator())
            MenuClosed();
        else
            MenuSelectItem(CommandId(action), action->text());
    });
    connect(popup, &QMenu::aboutToShow, this, [this, popup] {
        // The position is -1 for a pop-up that is not a title of the bar at the moment; such a one
        // shows no title hint.
        const int position = static_cast<int>(menuBar()->actions().indexOf(popup->menuAction()));
        if (position >= 0)
            MenuSelectPopup(position);
    });
    connect(popup, &QMenu::aboutToHide, this, [this] { MenuClosed(); });
}

void TDivuzFrame::InstallAccelerators() {
    for (const TAccelerator& accel : AcceleratorTable()) {
        auto* shortcut = new QShortcut(QKeySequence(accel.Key), this);
        shortcut->setContext(Qt::WindowShortcut);
        const std::uint16_t id = accel.Id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { Accelerator(id); });
    }
}

void TDivuzFrame::InstallWindowKeys() {
    // The child-window keys of a multiple-document frame: Ctrl+F4 closes the
    // active child as its system menu's Close does (it is asked first),
    // Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous child.
    const auto add = [this](QKeyCombination key, auto action) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(Qt::CTRL | Qt::Key_F4, [this] {
        if (QMdiSubWindow* window = ActiveSubWindow())
            window->close();
    });
    add(Qt::CTRL | Qt::Key_F6, [this] { client_->activateNextSubWindow(); });
    add(Qt::CTRL | Qt::SHIFT | Qt::Key_F6, [this] { client_->activatePreviousSubWindow(); });
}

void TDivuzFrame::Accelerator(std::uint16_t id) {
    // As with menus, a key whose item is grayed in the menu bar sends nothing.
    for (QAction* title : menuBar()->actions())
        if (QMenu* popup = title->menu())
            for (QAction* item : popup->actions())
                if (!item->isSeparator() && CommandId(item) == id && !item->isEnabled())
                    return;
    // Only the pop-ups now in the bar were searched, so an id that is in none of them is still
    // sent.
    Command(id);
}

TMenuResource& TDivuzFrame::Menu(TMenuKind kind) {
    // Clamping keeps the index within 0 to 3 for every kind; mkNone (5) would give the text menu,
    // which is why SelectMenu tests the range itself before it asks.
    const int index = std::clamp(static_cast<int>(kind), 1, 4) - 1;
    return *menus_[static_cast<std::size_t>(index)];
}

void TDivuzFrame::SelectMenu(int kind) {
    QMenuBar* bar = menuBar();
    QAction* windowTitle = windowPopup_->menuAction();
    // Only takes the titles out of the bar; the pop-ups live on in menus_ and can be put back.
    // actions() returns a copy of the list, so removing inside the loop is fine.
    for (QAction* action : bar->actions())
        if (action != windowTitle)
            bar->removeAction(action);
    // Each title goes in directly before Window, which keeps the pop-ups in their own order. Any
    // other kind, such as mkNone, leaves Window alone in the bar.
    if (kind >= mkNoChild && kind <= mkText)
        for (QMenu* popup : Menu(static_cast<TMenuKind>(kind)).Popups())
            bar->insertAction(windowTitle, popup->menuAction());
    selectedMenu_ = kind;
    bar->update();
}

QPrinter& TDivuzFrame::Printer() {
    // Made on first use and then kept, so what PrinterSetup chooses holds for later printing
    // through the same object.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

QMdiSubWindow* TDivuzFrame::ActiveSubWindow() const {
    // currentSubWindow still names the child while another top-level window, such as a modeless
    // dialog, has the focus; activeSubWindow would be null then.
    return client_->currentSubWindow();
}

TChildWindow* TDivuzFrame::ChildOf(QMdiSubWindow* window) {
    // Null for no window, for a window without content and for content that is not a TChildWindow,
    // so callers need only one test.
    return window ? dynamic_cast<TChildWindow*>(window->widget()) : nullptr;
}

TChildWindow* TDivuzFrame::ActiveChild() const {
    return ChildOf(ActiveSubWindow());
}

QMdiSubWindow* TDivuzFrame::AddChild(QWidget* child) {
    QMdiSubWindow* window = client_->addSubWindow(child);
    // Closing must delete the window, because the destroyed signal below is what notices that the
    // last child has gone.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, mouse moves would arrive only while a button is held, and eventFilter
    // could show no hints for the frame and title bar.
    window->setMouseTracking(true);
    window->installEventFilter(this);
    if (!windowIcon().isNull() && child->windowIcon().isNull())
        window->setWindowIcon(windowIcon());
    if (QMenu* system = window->systemMenu()) {
        // Each child's system menu carries Ctrl+F4 on its Close item; with two
        // children the key would be ambiguous and do nothing. The frame's own
        // key closes the active child; the item keeps showing the key.
        for (QAction* action : system->actions())
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4)) {
                action->setShortcut({});
                action->setText(action->text() + "\tCtrl+F4");
            }
        connect(system, &QMenu::aboutToShow, this, [this] {
            // Tells MenuSelectSystem to take the child's hint instead of the frame's; put back at
            // once, as the call is finished by then.
            fromChild_ = true;
            MenuSelectSystem();
            fromChild_ = false;
        });
        connect(system, &QMenu::hovered, this, [this](QAction* action) {
            if (action->isSeparator())
                MenuClosed();
            else
                MenuSelectItem(SystemCommandNumber(action), action->text());
        });
        connect(system, &QMenu::aboutToHide, this, [this] { MenuClosed(); });
    }
    connect(window, &QObject::destroyed, this, [this] {
        if (!destroying_ && client_->subWindowList().isEmpty())
            ShowNoChild();
        // Once the windows closing together are gone, what they freed goes
        // back to the system.
        if (!std::exchange(memoryReturnScheduled_, true))
            QTimer::singleShot(0, this, [this] {
                // Cleared before the memory is returned, so that a later close can schedule again.
                // Three windows that close together send three destroyed signals but start one
                // timer.
                memoryReturnScheduled_ = false;
                ReturnFreedMemory();
            });
    });
    // A child that was given a size keeps it. Otherwise it takes two thirds of the area, but no
    // less than 200 by 150: an area of 1200 by 900 gives 800 by 600, one of 240 by 180 gives the
    // minimum.
    const QSize area = client_->viewport()->size();
    if (!child->testAttribute(Qt::WA_Resized))
        window->resize(std::max(200, area.width() * 2 / 3), std::max(150, area.height() * 2 / 3));
    // Follows the resize, because CascadePosition works with the window's final size.
    window->move(CascadePosition(window));
    window->show();
    // Activation leads to SubWindowActivated and so to the child's GainFocus.
    client_->setActiveSubWindow(window);
    return window;
}

QPoint TDivuzFrame::CascadePosition(QMdiSubWindow* window) const {
    // Each new window one title bar lower and further right than the one
    // before, back at the corner when it would leave the client area.
    QStyleOptionTitleBar option;
    option.initFrom(window);
    const int step =
        std::max(8, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    const QSize area = client_->viewport()->size();
    // The new window is already in the list, so it is taken off the count.
    const auto others = static_cast<int>(client_->subWindowList().size()) - 1;
    // The number of steps that keep the window inside. An area of 1200 by 900, a window of 800 by
    // 600 and a step of 30 give 300 / 30 + 1 = 11 places, so with 11 others open the next starts
    // at the corner again. A window larger than the area gets the corner.
    const int fit =
        std::min(area.width() - window->width(), area.height() - window->height()) / step + 1;
    const int n = fit > 0 ? std::max(0, others) % fit : 0;
    return QPoint(n * step, n * step);
}

void TDivuzFrame::SubWindowActivated(QMdiSubWindow* window) {
    // The old child loses the focus before the new one gains it, so the two never both hold it. A
    // null window means that no child is active: the old one is still told, and nobody gains.
    if (lastActive_ && lastActive_ != window)
        if (TChildWindow* previous = ChildOf(lastActive_))
            previous->LoseFocus();
    lastActive_ = window;
    if (TChildWindow* child = ChildOf(window))
        child->GainFocus();
}

void TDivuzFrame::ShowNoChild() {
    // Wipes what the last child wrote into the shared bars, since it is no longer there to do so.
    SelectMenu(mkNoChild);
    topBar_->SetPosition(0, 0);
    topBar_->SetZoom(0);
    topBar_->SetObjectCount(0);
    topBar_->SetMessage(std::nullopt, std::nullopt);
    hintBar_->ShowModified(false);
    hintBar_->ShowPainting(false);
}

void TDivuzFrame::LayoutChildren(int w, int h) {
    const TFrameLayout layout = LayoutFor(w, h);
    topBar_->setGeometry(layout.TopBar);
    hintBar_->setGeometry(layout.HintBar);
    client_->setGeometry(layout.Client);
    // The geometry is set even for a bar of height 0; hiding it is a separate step, undone when
    // the area grows again.
    topBar_->setVisible(layout.TopBar.height() > 0);
    hintBar_->setVisible(layout.HintBar.height() > 0);
}

void TDivuzFrame::Command(std::uint16_t id) {
    // Ids are tried in turn: the frame's own commands, the component range, the window list, and
    // last the active child. Each of the first three returns, so a component id without an active
    // child is dropped and never reaches Command of a child.
    switch (id) {
    case cmNew:
        NewFile();
        return;
    case cmOpen:
        OpenFile();
        return;
    case cmSettings:
        if (FocusOpenDialog(dlgSettings, "Settings"))
            return;
        if (WindowMakers().SettingsDialog)
            if (QWidget* dialog = WindowMakers().SettingsDialog(*this)) {
                // Set only for a dialog that was really made: a bit without a dialog would never
                // be cleared, and the command would then show an error box each time. It is set
                // before show(), so that an early DlgClosed finds it.
                openDialogs_ |= dlgSettings;
                dialog->show();
            }
        return;
    case cmPostprocessorSettings:
        if (FocusOpenDialog(dlgPostprocessor, "Postprocessor Settings"))
            return;
        if (WindowMakers().PostprocessorDialog) {
            // Read from the settings file each time the dialog opens; a missing entry gives an
            // empty string.
            const std::string header =
                ProfileFile::Load(Settings.IniPath).Find("POSTPROCESSOR", "Headers").value_or("");
            if (QWidget* dialog = WindowMakers().PostprocessorDialog(*this, header)) {
                openDialogs_ |= dlgPostprocessor;
                dialog->show();
            }
        }
        return;
    case cmPrinterSetup:
        PrinterSetup(Printer(), this);
        return;
    case cmTile:
        client_->tileSubWindows();
        return;
    case cmCascade:
        client_->cascadeSubWindows();
        return;
    case cmArrangeIcons:
        ArrangeIcons();
        return;
    case cmCloseAll:
        CloseAllChildren();
        return;
    case cmExit:
        // Goes through closeEvent, so the children are asked there and may keep the program open.
        close();
        return;
    default:
        break;
    }
    if (id >= 201 && id <= 299) {
        if (TChildWindow* child = ActiveChild())
            child->PlaceKomp(id);
        return;
    }
    if (id >= FirstWindowListId && id <= LastWindowListId) {
        // The same list order that RebuildWindowList numbered, so FirstWindowListId + 1 is the
        // second window. An id beyond the present list does nothing.
        const QList<QMdiSubWindow*> windows = client_->subWindowList();
        const qsizetype index = id - FirstWindowListId;
        if (index < windows.size()) {
            // Restored first, as activating alone would leave it minimized.
            if (windows[index]->isMinimized())
                windows[index]->showNormal();
            client_->setActiveSubWindow(windows[index]);
        }
        return;
    }
    if (TChildWindow* child = ActiveChild())
        child->Command(id);
}

void TDivuzFrame::NewFile() {
    hintBar_->SetText("Building new file ...");
    if (WindowMakers().NewEditor)
        if (QWidget* window = WindowMakers().NewEditor(*this, newCount_))
            AddChild(window);
    hintBar_->SetText("");
    // Counts even when no editor came up, so each call hands the maker a new number.
    ++newCount_;
}

void TDivuzFrame::OpenFile() {
    if (FocusOpenDialog(dlgFile, "File Open"))
        return;
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    // The settings may hold any case; the patterns use lower case, so "CIR" becomes "*.cir".
    const std::string input = lower(Settings.InputExt);
    const std::string output = lower(Settings.OutputExt);
    std::vector<TFileType> types = {
        {"Editor files(*.gef)", "*.gef"},
        {"Input files(*." + input + ")", "*." + input},
        {"Output files(*." + output + ")", "*." + output},
        {"All files (*.*)", "*.*"},
    };
    // The dialog is modeless, so this method returns before a file is chosen; the name arrives
    // later in DlgClosed.
    auto* dialog = new TFileDialog(this, this, std::move(types),
                                   TFileDialog::fdOpen | TFileDialog::fdMustExist, std::nullopt);
    openDialogs_ |= dlgFile;
    dialog->show();
    hintBar_->SetText("");
}

void TDivuzFrame::OpenFileByName(const std::string& name) {
    // The extension picks the window: "gef" an editor, "gpf" only a beep, the output extension of
    // the settings a graph, and all else a text window. The two fixed ones are tested first and
    // win over an equal setting.
    const std::string extension = Extension(name);
    if (EqualsNoCase(extension, "gef")) {
        if (!WindowMakers().OpenEditor)
            return;
        // Read as a regular file: a FIFO or a device under a design's name
        // must not stop the program (CheckFileExists looked a moment before).
        // A missing file was reported by whoever named it.
        std::string bytes;
        if (const int err = ReadRegularFile(name, bytes); err != 0) {
            if (err != ENOENT)
                ShowIoError(IoErrorFromErrno(err, IoDirection::Reading));
            return;
        }
        // The stream lives only until the end of this block, so the maker has to read it during
        // the call and must not keep the reference.
        std::istringstream stream(std::move(bytes));
        if (QWidget* window = WindowMakers().OpenEditor(*this, stream, name))
            AddChild(window);
        return;
    }
    if (EqualsNoCase(extension, "gpf")) {
        Beep();
        return;
    }
    // The test for an empty extension matters when OutputExt is empty too: a name without
    // extension would match it and open as a graph instead of as text.
    const auto& maker = !extension.empty() && EqualsNoCase(extension, Settings.OutputExt)
                            ? WindowMakers().OpenGraph
                            : WindowMakers().OpenText;
    if (maker)
        if (QWidget* window = maker(*this, name))
            AddChild(window);
}

void TDivuzFrame::OpenNamedFile(const std::string& path) {
    if (CheckFileExists(path))
        OpenFileByName(path);
}

void TDivuzFrame::DlgClosed(std::uint16_t code, const std::any& result) {
    // Cleared before the file is opened, so that the dialog can be called up again even if opening
    // shows a box of its own.
    openDialogs_ &= static_cast<std::uint16_t>(~code);
    if (code == dlgFile)
        if (const auto* name = std::any_cast<std::string>(&result))
            OpenFileByName(*name);
}

bool TDivuzFrame::FocusOpenDialog(std::uint16_t bit, const QString& caption) {
    if (!(openDialogs_ & bit))
        return false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<THintDialog*>(window);
        // Found by type and title, so the caption passed in must equal the dialog's window title
        // exactly.
        if (dialog && dialog->windowTitle() == caption) {
            dialog->show();
            dialog->raise();
            dialog->activateWindow();
            return true;
        }
    }
    ShowMessage("Error", "Requested window not found.\rPlease report this error to the programmer",
                MsgIcon::Exclamation, MsgButtons::Ok);
    // True although no window was found: the bit still says that the dialog is open, and the
    // caller must not make a second one.
    return true;
}

void TDivuzFrame::MenuSelectPopup(int position) {
    // value() returns null for a position outside the bar, which then gives an empty text instead
    // of a bad index.
    MenuSelectItem(static_cast<std::uint32_t>(position),
                   menuBar()->actions().value(position) ? menuBar()->actions()[position]->text()
                                                        : QString());
}

void TDivuzFrame::MenuSelectSystem() {
    MenuSelectItem(fromChild_ ? ChildSystemMenuHint : FrameSystemMenuHint, QString());
}

void TDivuzFrame::MenuSelectItem(std::uint32_t number, const QString& itemText) {
    // The number may be a command id, a position in the menu bar or a system command, so the
    // item's text goes along with it.
    hintBar_->SetText(MenuHintText(number, itemText.toStdString()));
}

void TDivuzFrame::MenuClosed() {
    hintBar_->SetText("");
}

void TDivuzFrame::RebuildWindowList() {
    // The property marks items of an earlier list; the fixed items of the menu lack it and stay.
    // An item leaves the menu at once, while its object is deleted later from the event loop.
    for (QAction* action : windowPopup_->actions())
        if (action->property("windowList").toBool())
            windowPopup_->removeAction(action), action->deleteLater();
    const QList<QMdiSubWindow*> windows = client_->subWindowList();
    if (windows.isEmpty())
        return;
    QAction* separator = windowPopup_->addSeparator();
    separator->setProperty("windowList", true);
    for (qsizetype i = 0; i < windows.size() && i < LastWindowListId - FirstWindowListId + 1; ++i) {
        // The second window, titled "a.gef", gives "&2 a.gef", so the digit is its key in the open
        // menu.
        QAction* item =
            AppendMenuItem(windowPopup_, static_cast<std::uint16_t>(FirstWindowListId + i),
                           QString("&%1 %2").arg(i + 1).arg(windows[i]->windowTitle()));
        item->setProperty("windowList", true);
        CheckMenuItem(item, windows[i] == ActiveSubWindow());
    }
}

bool TDivuzFrame::CanCloseChildren() {
    // Stops at the first child that refuses; the ones after it are not asked.
    for (QMdiSubWindow* window : client_->subWindowList())
        if (TChildWindow* child = ChildOf(window); child && !child->CanClose())
            return false;
    return true;
}

bool TDivuzFrame::CloseAllChildren() {
    // All children are asked before any window closes, so one refusal leaves every window open.
    // With no children the answer is true.
    if (!CanCloseChildren())
        return false;
    for (QMdiSubWindow* window : client_->subWindowList()) {
        // Has to come before close(): QueryClose then answers true without asking the user a
        // second time.
        if (TChildWindow* child = ChildOf(window))
            child->SetCloseConfirmed(true);
        window->close();
    }
    return true;
}

void TDivuzFrame::ArrangeIcons() {
    int x = 0;
    const int bottom = client_->viewport()->height();
    for (QMdiSubWindow* window : client_->subWindowList()) {
        // Only minimized windows move. They stand side by side on the bottom edge: two of width
        // 160 go to x = 0 and x = 160.
        if (!window->isMinimized())
            continue;
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

void TDivuzFrame::closeEvent(QCloseEvent* event) {
    if (!CloseAllChildren()) {
        // An ignored close event keeps the frame open after a child has refused.
        event->ignore();
        return;
    }
    event->accept();
}

bool TDivuzFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // While a menu is open its items own the hint text, so moves over the bar must not
        // overwrite it.
        if (watched == menuBar()) {
            if (!QApplication::activePopupWidget())
                hintBar_->SetHint(HitTestHint(htMenu, FrameClientHint, FrameCaptionHint));
        } else if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const auto code =
                static_cast<THitTestCode>(SubWindowHitTest(window, move->position().toPoint()));
            // Over the content the hint is left as it is; only the sub-window's frame and title
            // bar set one here.
            if (code != htClient)
                hintBar_->SetHint(HitTestHint(code, ChildClientHint, ChildCaptionHint));
        }
    }
    // The filter only watches: the event is passed on, so menus and sub-windows still react to the
    // mouse.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tervan
