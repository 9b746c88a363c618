#pragma once

#include "editor/MouseModes.h"
#include "model/DesignCheck.h"
#include "tests/editor/EditorFixture.h"

#include <QTest>

namespace tervan::test {

inline constexpr std::size_t kSource = 5; // a DC source: pins (0,-20) and (0,20)

// An editor window driven with real mouse and key events, in logical
// coordinates (at 100 % a new window shows logical (x, y) at pixel (x, -y)).
class MouseTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        TParamDef value;
        value.Kind = pkValue;
        ComponentLibrary.At(kResistor).Parameters.Params.push_back(value);
        auto source = std::make_unique<TComponentDef>(ComponentLibrary.At(kResistor));
        source->Name = "&DC Source";
        source->Parameters.DefText = "V\\nodes DC \\value1";
        ComponentLibrary.Append(std::move(source));
        Window().Design().NameCounters.assign(ComponentLibrary.Count(), 1);
    }

    TEditorWindow& W() { return Window(); }
    TDesign& D() { return Window().Design(); }
    QWidget* View() { return Window().viewport(); }
    QPoint At(TPoint p) { return W().SetupMapping().ToDevice(p); }

    void Press(TPoint p, Qt::KeyboardModifiers keys = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(View(), b, keys, At(p));
    }
    void Release(TPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(View(), b, {}, At(p));
    }
    void MoveTo(TPoint p) { QTest::mouseMove(View(), At(p)); }
    void Drag(TPoint from, TPoint to, Qt::KeyboardModifiers keys = {}) {
        Press(from, keys);
        MoveTo(to);
        Release(to);
    }
    // The right-button wire from a to b.
    void WireDrag(TPoint a, TPoint b) {
        Press(a, {}, Qt::RightButton);
        MoveTo(b);
        Release(b, Qt::RightButton);
    }
    void Key(Qt::Key key) { QTest::keyClick(View(), key); }

    // Places library entry index at the centre of the client area (200, -150)
    // and drags it to the point.
    TComponent* PlaceAt(std::size_t index, TPoint to) {
        W().PlaceKomp(static_cast<std::uint16_t>(201 + index));
        auto* placed = static_cast<TComponent*>(D().Objects[D().Objects.size() - 1]);
        const TPoint from = placed->Position;
        Drag(from, to);
        D().Objects.size();
        return placed;
    }

    void ExpectValid(TDesignCheckOptions options = {}) {
        const auto problems = CheckDesign(D(), options);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }

    CountingBeepSink beeps;
};

} // namespace tervan::test
