/*
 * Checks the small pieces between the shell and Qt: cutting text to a pixel width, translating
 * message box requests and answers, the application error question, the message bus and the
 * handling of waiting events. The real message box blocks its caller, so a timer answers it from
 * within. The error test uses a recording sink instead, which hands out prepared answers.
 */
#include "shell/gui/ApplicationError.h"
#include "shell/gui/FitText.h"
#include "shell/gui/MessageBus.h"
#include "shell/gui/ProcessOneMessage.h"
#include "shell/gui/QtMessageSink.h"
#include "tests/shellgui/QtTestMain.h"
#include "tests/support/RecordingMessageSink.h"

#include <QAbstractButton>
#include <QFont>
#include <QTimer>

#include <gtest/gtest.h>

namespace tervan {
namespace {

class ShellGuiTest : public ::testing::Test {
protected:
    void SetUp() override { test::App(); }
};

TEST_F(ShellGuiTest, FitTextDropsLastCharactersUntilNarrowerThanTheWidth) {
    QFont font(QStringLiteral("Sans Serif"), 10);
    QFontMetrics metrics(font);
    const QString text = QStringLiteral("Hint text for a bar");
    const int full = metrics.horizontalAdvance(text);
    // The widths cover zero, a negative value, a single pixel, a real cut, the exact width of the
    // text, one pixel more and plenty.
    for (int width : {0, -5, 1, full / 2, full, full + 1, full * 2}) {
        QString t = text;
        FitText(metrics, t, width);
        if (width <= 0) {
            EXPECT_TRUE(t.isEmpty());
            continue;
        }
        EXPECT_TRUE(text.startsWith(t)) << width;
        // The checks below fix the cut from both sides: if 5 characters stay, they are narrower
        // than the width and the first 6 are not.
        if (!t.isEmpty()) {
            EXPECT_LT(metrics.horizontalAdvance(t), width) << width;
        }
        if (t.size() < text.size()) { // one character more would not fit
            EXPECT_GE(metrics.horizontalAdvance(text.left(t.size() + 1)), width) << width;
        }
    }
    QString same = text;
    FitText(metrics, same, full + 1);
    EXPECT_EQ(same, text);
    QString cut = text;
    FitText(metrics, cut, full);
    EXPECT_LT(cut.size(), text.size()); // a text as wide as the width does not fit
}

TEST_F(ShellGuiTest, FitTextKeepsCharactersWhole) {
    QFontMetrics metrics(QFont(QStringLiteral("Sans Serif"), 10));
    // The emoji takes two UTF-16 units; dropping one would leave half a character, so both must
    // go.
    QString emoji = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80");
    FitText(metrics, emoji, metrics.horizontalAdvance(QStringLiteral("a")) + 1);
    EXPECT_EQ(emoji, QStringLiteral("a"));
    // The literal is split because F is a hex digit: written together, \xB5F would be one escape.
    // The micro sign is two bytes, and the width leaves room for 10 and the sign, so F alone goes.
    std::string utf8 = "10\xC2\xB5"
                       "F";
    FitText(metrics, utf8, metrics.horizontalAdvance(QString::fromUtf8("10\xC2\xB5")) + 1);
    EXPECT_EQ(utf8, "10\xC2\xB5");
}

TEST_F(ShellGuiTest, MessageBoxMapping) {
    // A lone \r and the pair \r\n each give one line break, so the pair must not turn into two.
    EXPECT_EQ(MessageBoxText("a\rb\r\nc"), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(ToQtIcon(MsgIcon::Exclamation), QMessageBox::Warning);
    EXPECT_EQ(ToQtIcon(MsgIcon::Stop), QMessageBox::Critical);
    EXPECT_EQ(ToQtIcon(MsgIcon::Question), QMessageBox::Question);
    EXPECT_EQ(ToQtIcon(MsgIcon::Information), QMessageBox::Information);
    EXPECT_EQ(ToQtIcon(MsgIcon::None), QMessageBox::NoIcon);
    EXPECT_EQ(ToQtButtons(MsgButtons::Ok), QMessageBox::Ok);
    EXPECT_EQ(ToQtButtons(MsgButtons::YesNo), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(ToQtButtons(MsgButtons::YesNoCancel),
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(FromQtButton(QMessageBox::No, MsgButtons::YesNo), MsgResult::No);
    // NoButton stands for a box that ended without a button: the answer is Cancel where there is
    // one, else No, and Ok when that is the sole choice.
    EXPECT_EQ(FromQtButton(QMessageBox::NoButton, MsgButtons::YesNoCancel), MsgResult::Cancel);
    EXPECT_EQ(FromQtButton(QMessageBox::NoButton, MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(FromQtButton(QMessageBox::NoButton, MsgButtons::Ok), MsgResult::Ok);
}

TEST_F(ShellGuiTest, QtSinkShowsAModalBoxAndReturnsTheButtonPressed) {
    QString seenText;
    QString seenTitle;
    bool modal = false;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QTimer poll;
    poll.setInterval(10);
    // Show does not return until a button is pressed, so this timer fires inside that call. It
    // repeats because the box may not be up at the first tick, and it reads the fields before the
    // click that ends the box.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        modal = box->windowModality() == Qt::ApplicationModal;
        box->button(QMessageBox::No)->click();
    });
    poll.start();
    QtMessageSink sink;
    MsgResult r =
        sink.Show("Error", "First line\rSecond line", MsgIcon::Question, MsgButtons::YesNoCancel);
    poll.stop();
    EXPECT_EQ(r, MsgResult::No);
    EXPECT_EQ(seenTitle, QStringLiteral("Error"));
    EXPECT_EQ(seenText, QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_TRUE(modal);
}

TEST_F(ShellGuiTest, ApplicationErrorTextsAndAnswers) {
    // The code -9 has no text of its own and gets the general one; the number is still printed.
    const std::pair<int, const char*> cases[] = {
        {-1, "Could not create window.\rErrorcode : -1\rContinue anyway ?"},
        {-2, "Out of memory.\rErrorcode : -2\rContinue anyway ?"},
        {-3, "Client window could not be created.\rErrorcode : -3\rContinue anyway ?"},
        {-4, "Child window is invalid.\rErrorcode : -4\rContinue anyway ?"},
        {-5, "Could not create the main window.\rErrorcode : -5\rContinue anyway ?"},
        {-9, "An error ocured.\rErrorcode : -9\rContinue anyway ?"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(ApplicationErrorText(code), text);

    test::RecordingMessageSink boxes;
    // The answers are handed out in order, one per box, so the third call gets Yes and still
    // returns false.
    boxes.answers = {MsgResult::Yes, MsgResult::No, MsgResult::Yes};
    EXPECT_TRUE(ApplicationErrorContinues(-1));
    EXPECT_FALSE(ApplicationErrorContinues(-1));
    EXPECT_FALSE(ApplicationErrorContinues(-5)); // -5 ends the program whatever the answer
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].title, "Divuz Application Error");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Stop);
    EXPECT_EQ(boxes.boxes[0].buttons, MsgButtons::YesNo);
}

TEST_F(ShellGuiTest, BusCarriesBitOwnerAndObject) {
    int owner = 0;
    int object = 0;
    std::vector<std::pair<std::uint16_t, const void*>> focus;
    std::vector<const void*> closed;
    auto& bus = TMessageBus::Instance();
    // The bus outlives this test and the slots write to local variables, so both connections must
    // be cut before the function ends.
    auto c1 = QObject::connect(&bus, &TMessageBus::DlgFocus, [&](std::uint16_t bit, const void* o) {
        focus.emplace_back(bit, o);
    });
    auto c2 = QObject::connect(&bus, &TMessageBus::CloseDivuzDlg,
                               [&](const void* o) { closed.push_back(o); });
    // The two addresses serve as identities and are compared, not followed. Without a receiver
    // object the slots run inside the broadcast, so the results are ready at once.
    bus.BroadcastDlgFocus(8, &owner);
    bus.BroadcastCloseDivuzDlg(&object);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].first, 8);
    EXPECT_EQ(focus[0].second, &owner);
    EXPECT_EQ(closed, std::vector<const void*>{&object});
}

TEST_F(ShellGuiTest, ProcessOneMessageHandlesWaitingEventsAndReturns) {
    bool ran = false;
    // A queued call waits in the event queue, so ran stays false until ProcessOneMessage takes it
    // out; a direct call would prove nothing.
    QMetaObject::invokeMethod(
        &test::App(), [&] { ran = true; }, Qt::QueuedConnection);
    ProcessOneMessage();
    EXPECT_TRUE(ran);
    ProcessOneMessage(); // nothing waiting: returns at once
}

} // namespace
} // namespace tervan
