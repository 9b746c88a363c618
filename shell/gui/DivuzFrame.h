#pragma once

#include "shell/gui/ChildWindow.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/FileOpener.h"
#include "shell/gui/MenuResources.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QMdiSubWindow;
class QPrinter;

namespace tervan {

class THintBar;
class TLogoClient;
class TSingleInstance;
class TTopBar;

// Where the frame puts its bars and its MDI client for a client area of w × h.
struct TFrameLayout {
    QRect TopBar;
    QRect HintBar;
    QRect Client;
};

// The program's main window: the MDI frame with the caption "Tervan". It owns
// the menu bar and swaps its pop-ups to those of the active child's kind, lays
// out the information bar above and the hint bar below the MDI client, opens
// new and existing files in the right kind of child window, opens the
// settings dialogs and the printer set-up, forwards the component menu to the
// active editor and every other command it does not handle to the active
// child, and shows a help text for every menu item and window part under the
// mouse. Children come from the window makers (WindowMakers.h).
class TDivuzFrame : public QMainWindow, public TDialogOwner, public TFileOpener {
    Q_OBJECT
public:
    // Bits of OpenDialogs.
    static constexpr std::uint16_t dlgSettings = 1;
    static constexpr std::uint16_t dlgFile = 4;
    static constexpr std::uint16_t dlgPostprocessor = 8;
    // The frame's own caption. Qt adds the maximized child's caption to the
    // window title, so children build theirs from this, never from that.
    static constexpr const char* Caption = "Tervan";

    explicit TDivuzFrame(QWidget* parent = nullptr);
    ~TDivuzFrame() override;

    static TFrameLayout LayoutFor(int w, int h);

    // Puts the pop-ups of the kind's menu in front of the Window menu.
    void SelectMenu(int kind);
    int SelectedMenu() const { return selectedMenu_; }
    // The menu of a kind (mkNoChild ... mkText) and the Window menu.
    TMenuResource& Menu(TMenuKind kind);
    QMenu* WindowPopup() const { return windowPopup_; }

    THintBar* HintBar() const { return hintBar_; }
    TTopBar* TopBar() const { return topBar_; }
    TLogoClient* Client() const { return client_; }
    QPrinter& Printer();

    // The current MDI child (also while a dialog or menu has the focus).
    QMdiSubWindow* ActiveSubWindow() const;
    TChildWindow* ActiveChild() const;
    static TChildWindow* ChildOf(QMdiSubWindow* window);

    // Puts a child window into a sub-window of the client and shows it.
    QMdiSubWindow* AddChild(QWidget* child);

    // A menu or accelerator command.
    void Command(std::uint16_t id);
    void NewFile();
    void OpenFile();
    // Opens a chosen file in the window its extension asks for.
    void OpenFileByName(const std::string& name);
    // A file named on the command line or over the socket: File Open's box
    // when it is missing, else OpenFileByName.
    void OpenNamedFile(const std::string& path) override;
    // The two requests other programs may send.
    QMdiSubWindow* TervanClient() const { return ActiveSubWindow(); }
    void MakeNewWin() { NewFile(); }
    // Answers "TervanClient?" (the active child's number in the window list,
    // 0 when none) and "MakeNewWin" on the program's local socket.
    void RegisterRequests(TSingleInstance& server);

    void DlgClosed(std::uint16_t code, const std::any& result) override;
    std::uint16_t OpenDialogs() const { return openDialogs_; }
    int NewCount() const { return newCount_; }

    // The state shown while no child is active: the no-child menu, empty bars.
    void ShowNoChild();

    // Menu help: a pop-up of the menu bar (by position from the left), a
    // system menu, a command item, or the menu closing.
    void MenuSelectPopup(int position);
    void MenuSelectSystem();
    void MenuSelectItem(std::uint32_t number, const QString& itemText);
    void MenuClosed();
    void SetFromChild(bool flag) { fromChild_ = flag; }

    // Asks every child in order whether it may close; false at the first
    // refusal.
    bool CanCloseChildren();
    // Close all: closes every child when all agree.
    bool CloseAllChildren();
    // Arrange icons: the minimized children in a row along the bottom.
    void ArrangeIcons();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpMenus();
    void AppendComponentMenu();
    void ConnectMenuHints(QMenu* popup);
    void InstallAccelerators();
    void InstallWindowKeys();
    void Accelerator(std::uint16_t id);
    void RebuildWindowList();
    void SubWindowActivated(QMdiSubWindow* window);
    bool FocusOpenDialog(std::uint16_t bit, const QString& caption);
    void LayoutChildren(int w, int h);
    QPoint CascadePosition(QMdiSubWindow* window) const;

    TLogoClient* client_ = nullptr;
    THintBar* hintBar_ = nullptr;
    TTopBar* topBar_ = nullptr;
    std::array<std::unique_ptr<TMenuResource>, 4> menus_;
    std::unique_ptr<TMenuResource> windowMenu_;
    QMenu* windowPopup_ = nullptr;
    int selectedMenu_ = mkNone;
    std::uint16_t openDialogs_ = 0;
    int newCount_ = 1;
    bool fromChild_ = false;
    bool destroying_ = false;
    bool memoryReturnScheduled_ = false;
    std::unique_ptr<QPrinter> printer_;
    QPointer<QMdiSubWindow> lastActive_;
    QPointer<TSingleInstance> requests_;
};

// The program's main window maker: a frame, answering the socket requests of
// the running application.
std::unique_ptr<QMainWindow> CreateDivuzFrame();

// The hit-test code of a point of an MDI sub-window (its title bar, buttons
// and borders as Qt draws them; the child's own area is htClient).
std::uint8_t SubWindowHitTest(QMdiSubWindow* window, QPoint pos);

} // namespace tervan
