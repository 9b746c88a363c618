#pragma once

#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/ModelessDialog.h"
#include "tests/support/RecordingMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tervan::test {

// A dialog owner that records the code and the result of every dialog that
// reports to it.
class RecordingOwner : public TDialogOwner {
public:
    void DlgClosed(std::uint16_t code, const std::any& result) override {
        codes.push_back(code);
        results.push_back(result);
    }
    // The last result as a T; null when there is none or it is no T.
    template <class T> const T* Last() const {
        return results.empty() ? nullptr : std::any_cast<T>(&results.back());
    }
    std::vector<std::uint16_t> codes;
    std::vector<std::any> results;
};

// The fixture of the modeless dialogs' tests: dialogs open shown, without an
// owner window, reporting to owner; message boxes are recorded. A dialog still
// open at the end is abandoned and deleted, so none outlives its test.
class DialogFixture : public ::testing::Test {
protected:
    void TearDown() override { AbandonDialogs(); }

    template <class D, class... A> D& Open(A&&... args) {
        return OpenFor<D>(owner, std::forward<A>(args)...);
    }
    // A dialog that reports to another owner.
    template <class D, class... A> D& OpenFor(TDialogOwner& reportsTo, A&&... args) {
        auto* d = new D(nullptr, &reportsTo, std::forward<A>(args)...);
        dialogs_.emplace_back(d);
        d->show();
        return *d;
    }
    void AbandonDialogs() {
        for (QPointer<TModelessDialog>& d : dialogs_)
            if (d && !d->Finished())
                d->Abandon();
        dialogs_.clear();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A field check's refusal: one "Error" box with the message, no result, the
    // dialog still open, the focus on the field and its whole text selected.
    void ExpectFieldError(TModelessDialog& d, const std::string& message, int focus) {
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{message});
        EXPECT_EQ(boxes.boxes[0].title, "Error");
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(owner.results.empty());
        EXPECT_FALSE(d.Finished());
        ASSERT_TRUE(d.focusWidget()) << message;
        EXPECT_EQ(ControlId(d.focusWidget()), focus) << message;
        auto* edit = Edit(d, focus);
        ASSERT_TRUE(edit) << focus;
        EXPECT_EQ(edit->selectedText(), edit->text());
    }

    static QLineEdit* Edit(QWidget& d, int id) { return FindControl<QLineEdit>(&d, id); }
    static void Click(QWidget& d, int id) { FindControl<QAbstractButton>(&d, id)->click(); }

    RecordingOwner owner;
    RecordingMessageSink boxes;

private:
    std::vector<QPointer<TModelessDialog>> dialogs_;
};

} // namespace tervan::test
