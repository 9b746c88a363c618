/*
 * Checks the binary design format from both sides: DecodeDesign and EncodeDesign for whole
 * designs, and the element list, which reads the same bytes through a window of limited size for a
 * netlist. Expected bytes are laid out by hand with TBytes and TSmallFile, so an error shared by
 * reader and writer cannot hide. Both readers must agree on each file: the same status when it is
 * refused, the same elements when it is accepted. A refused file leaves the target empty, and a
 * failed write leaves the old file alone. Definitions are looked up by name, so the shipped
 * library is loaded once for the suite.
 */
#include "model/DesignFile.h"
#include "library/ComponentDef.h"
#include "model/Component.h"
#include "model/DesignCheck.h"
#include "model/DrawDevice.h"
#include "model/ElementList.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "simulation/DesignDocument.h"
#include "simulation/examples/DesignBuilder.h"
#include "simulation/examples/ExampleDesigns.h"
#include "tests/simulation/SimulationTestSupport.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>

namespace tervan {
namespace {

// Little-endian bytes laid out by hand, independent of the writer.
class TBytes {
public:
    TBytes& Byte(int v) {
        s += static_cast<char>(v);
        return *this;
    }
    // Low byte first, two bytes whatever the value: 100 gives 64 00, and -1 gives FF FF, the same
    // bytes as 65535. The damaged cases use both.
    TBytes& Word(int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
        return *this;
    }
    // Low word first, so the four bytes run from lowest to highest: 1 gives 01 00 00 00.
    TBytes& Long(std::int32_t v) {
        Word(v & 0xFFFF);
        return Word((v >> 16) & 0xFFFF);
    }
    // A length word and then the bytes, with no terminator. An empty text is therefore just 00 00,
    // the same as Word(0).
    TBytes& Text(const std::string& t) {
        Word(static_cast<int>(t.size()));
        s += t;
        return *this;
    }
    std::string s;
};

// A small design: R1 (1K) from node 1 to ground, wired to a ground symbol.
// Nodes: N0 top pin of R1, N1 bottom pin of R1 and the wire's first end, N2
// the ground pin and the wire's second end. Objects: R1, the ground, the wire.
// Each field that a damaged-file case changes is a member.
struct TSmallFile {
    std::string header = std::string("ZET DIVUZ\x02", 10);
    // Bytes writes three node records whatever this says. Changing it makes the count disagree
    // with the data that follows, which is what the cases on too many nodes need.
    int nodeCount = 3;
    int nodeKind = 4;
    int groundNodeNumber = 0;
    // Both ends of a reference must agree: a node lists the objects attached to it, and those
    // objects name the node. Changing this side alone, or wireNode2 alone, breaks the pair.
    int groundNodeSecond = 2; // N2's second attached object: the wire
    int objectCount = 3;
    int resistorKind = 1;
    std::string resistorName = "R1";
    std::vector<std::string> resistorValues = {"1K"};
    std::string resistorDef = "&Resistor";
    // A value above 2 makes Bytes write that many pins, so the record stays well formed and just
    // disagrees with the definition.
    int resistorPins = 2;
    int wireState = 1;
    int wireNode2 = 2;
    // An index into the objects, with -1 for no source; 0 names the resistor.
    int dcSource = -1;
    int extraKind = -1; // an extra object of this kind, with only its first word
    int extraWord = 0;

    // Lays the file out in the order the reader takes it: header, title, file name and view, then
    // the AC, DC and Tran records, then the counted nodes and the counted objects. Nothing marks
    // where a record begins, so one field more or less shifts the meaning of whatever follows.
    std::string Bytes() const {
        TBytes b;
        b.Text(header).Text("Small").Text("small.gef").Word(100);
        b.Long(1).Long(2).Long(3).Long(4);
        b.Byte(1).Word(3).Text("100").Text("1").Text("1000");
        b.Byte(0).Word(dcSource).Text("1").Text("0").Text("10");
        b.Byte(0).Text("10").Text("1000").Text("").Text("");
        b.Word(nodeCount);
        // A node is kind, state, angle, x, y, number, the count of attached objects and their
        // indices. N0 lies at 0,30 with number 1 and has one object attached, the resistor at
        // index 0.
        b.Byte(nodeKind).Byte(1).Word(0).Word(0).Word(30).Word(1).Word(1).Word(0);
        b.Byte(4).Byte(1).Word(0).Word(0).Word(-30).Word(0).Word(2).Word(0).Word(2);
        b.Byte(4)
            .Byte(1)
            .Word(0)
            .Word(0)
            .Word(-60)
            .Word(groundNodeNumber)
            .Word(2)
            .Word(1)
            .Word(groundNodeSecond);
        b.Word(objectCount);
        // A component is kind, state, angle, name, definition, counted values, counted pins,
        // mirrored flag and position.
        b.Byte(resistorKind).Byte(1).Word(0).Text(resistorName).Text(resistorDef);
        b.Word(static_cast<int>(resistorValues.size()));
        for (const std::string& value : resistorValues)
            b.Text(value);
        // Each pin is a pair of node number and node index. The first pin has number 1 on N0, the
        // second number 0 on N1, matching the numbers in the node records.
        b.Word(resistorPins).Word(1).Word(0).Word(0).Word(1);
        for (int i = 2; i < resistorPins; ++i)
            b.Word(0).Word(1);
        b.Byte(0).Word(0).Word(0);
        b.Byte(2).Byte(1).Word(0).Text("").Text("&Ground").Word(0).Word(1).Word(0).Word(2);
        b.Byte(0).Word(0).Word(-70);
        // A wire has no name or definition: after kind, state and angle come its number, the two
        // end points and the indices of the two nodes. It runs from 0,-30 to 0,-60, the positions
        // of N1 and N2.
        b.Byte(0).Byte(wireState).Word(90).Word(0).Word(0).Word(-30).Word(0).Word(-60);
        b.Word(1).Word(wireNode2);
        // The extra object stops after its first word, which for a subcircuit is the pin count, so
        // the file ends in the middle of a record.
        if (extraKind >= 0)
            b.Byte(extraKind).Word(extraWord);
        return b.s;
    }
};

// Everything an element list holds, one line an element.
std::string DumpElements(const TElementList& list) {
    // An absent title must not look like an empty one, or a difference between the two readers
    // would go unseen in the comparison.
    std::string out = list.Title.value_or("(no title)") + " objects " +
                      std::to_string(list.ObjectCount) + " source " + std::to_string(list.Source) +
                      "\n";
    for (const TElement& e : list.Elements) {
        out += std::to_string(e.Kind) + " " + std::to_string(e.State) + " " +
               std::to_string(e.Angle) + " " + std::to_string(e.MeterMode) +
               (e.Mirrored ? " mirrored " : " ") + std::to_string(e.Position.X) + "," +
               std::to_string(e.Position.Y) + " #" + std::to_string(e.ObjectIndex) + " [" +
               std::string(e.Name) + "] " + (e.Definition ? e.Definition->Name : "(none)");
        // For the same reason an absent value prints as a dash and an empty one as a pair of
        // quotes.
        for (const std::optional<std::string_view>& value : list.Values(e))
            out += value ? " '" + std::string(*value) + "'" : std::string(" -");
        for (std::uint16_t pin : list.Pins(e))
            out += " n" + std::to_string(pin);
        out += "\n";
    }
    return out;
}

class DesignFileTest : public ::testing::Test {
protected:
    // Decoding finds definitions such as "&Resistor" by name, so without the library a good file
    // would be refused as holding an unknown component.
    static void SetUpTestSuite() { test::UseShippedLibrary(); }

    static int Decode(const std::string& bytes, TDesignDocument& doc) {
        return DecodeDesign(doc.Design, doc.View, doc.Analyses, bytes);
    }
    // Reports an encoding failure without stopping the test, as a function that returns a value
    // cannot use a fatal assertion; the caller then compares whatever bytes there are.
    static std::string Encode(const TDesignDocument& doc) {
        std::string bytes;
        EXPECT_EQ(EncodeDesign(doc.Design, doc.View, doc.Analyses, bytes), dfOk);
        return bytes;
    }
    // Decoding must fail with the status and leave the document as new,
    // also when the file is read for a netlist only (as its element list).
    static void ExpectRefused(const std::string& bytes, int status, const std::string& what) {
        TDesignDocument doc;
        // The dump of an untouched document is the yardstick: a failed decode may not leave even a
        // title or a changed setting behind.
        const std::string fresh = test::DumpDocument(doc);
        EXPECT_EQ(Decode(bytes, doc), status) << what;
        EXPECT_EQ(test::DumpDocument(doc), fresh) << what;

        test::TempDir dir;
        TElementList elements;
        // The second reader starts from empty settings, not from the defaults of a new design, so
        // a value from a half-read file would show.
        TAnalysisSettings analyses = EmptyAnalysisSettings();
        EXPECT_EQ(ReadElementList(elements, analyses, dir.Write("d.gef", bytes)), status)
            << what << " (for a netlist)";
        EXPECT_TRUE(elements.Elements.empty() && !elements.Title && elements.ObjectCount == 0)
            << what << " (for a netlist)";
        EXPECT_EQ(analyses.AC.Points, EmptyAnalysisSettings().AC.Points) << what;
    }
};

TEST_F(DesignFileTest, EmptyDesignIsWrittenByteForByte) {
    TDesignDocument doc;
    doc.Design.FileName = "a.gef";
    TBytes expected;
    // The design has no title, which is written as a bare length of 0, while the file name and the
    // default analysis texts are written in full.
    expected.Text(std::string("ZET DIVUZ\x02", 10)).Word(0).Text("a.gef").Word(100);
    expected.Long(0).Long(0).Long(0).Long(0);
    expected.Byte(1).Word(3).Text("100").Text("1").Text("1000");
    expected.Byte(0).Word(-1).Text("1").Text("0").Text("10");
    expected.Byte(0).Text("10").Text("1000").Word(0).Word(0);
    // No nodes and no objects: both counts are written even when nothing follows them.
    expected.Word(0).Word(0);
    EXPECT_EQ(Encode(doc), expected.s);

    test::TempDir dir;
    test::RecordingMessageSink boxes;
    ASSERT_TRUE(doc.Write(dir.File("a.gef")));
    EXPECT_EQ(test::TempDir::Read(dir.File("a.gef")), expected.s);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DesignFileTest, ReadsAFileLaidOutByHandAndWritesItBackTheSame) {
    const std::string bytes = TSmallFile().Bytes();
    TDesignDocument doc;
    std::string stored;
    // The file name found in the bytes is handed back through the last argument. The design's own
    // FileName is set separately further down, before the bytes are compared, because encoding
    // writes that field.
    ASSERT_EQ(DecodeDesign(doc.Design, doc.View, doc.Analyses, bytes, &stored), dfOk);
    EXPECT_EQ(stored, "small.gef");
    EXPECT_EQ(doc.Design.Title, "Small");
    EXPECT_EQ(doc.View, (TDesignView{100, 1, 2, 3, 4}));
    ASSERT_EQ(doc.Design.Nodes.size(), 3u);
    ASSERT_EQ(doc.Design.Objects.size(), 3u);
    // The highest node number in the file is 1, so the next free one is 2.
    EXPECT_EQ(doc.Design.NextNode, 2);
    const auto* r1 = AsComponent(doc.Design.Objects[0]);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->Name, "R1");
    EXPECT_EQ(r1->Values[0], "1K");
    EXPECT_EQ(r1->Pins[1].Node, doc.Design.Nodes[1]);
    EXPECT_EQ(doc.Design.Objects[1]->Kind(), okGround);
    EXPECT_FALSE(AsComponent(doc.Design.Objects[1])->Name.has_value());
    const auto* wire = static_cast<const TWire*>(doc.Design.Objects[2]);
    EXPECT_EQ(wire->Node2, doc.Design.Nodes[2]);
    // The attached objects keep the order of the file, ground before wire; a sorted or reversed
    // list would not be written back to the same bytes.
    EXPECT_EQ(doc.Design.Nodes[2]->Attached,
              (std::vector<TSchematicObject*>{doc.Design.Objects[1], doc.Design.Objects[2]}));
    EXPECT_TRUE(CheckDesign(doc.Design).empty());

    doc.Design.FileName = "small.gef";
    EXPECT_EQ(Encode(doc), bytes);
}

TEST_F(DesignFileTest, DamagedFilesGiveTheirStatus) {
    // The lambdas capture nothing, so they convert to plain function pointers. Each one alters a
    // fresh TSmallFile, so a case shows one kind of damage at a time.
    struct Case {
        const char* what;
        void (*damage)(TSmallFile&);
        int status;
    };
    // The status tells where reading stopped. A count of 16381 nodes is refused for its size
    // alone, as a bad reference, while 16380 is still allowed and fails later, when the file runs
    // out of nodes. Likewise -1 is a valid DC source, meaning none, but -3 is not.
    const Case cases[] = {
        {"older version", [](TSmallFile& f) { f.header = std::string("ZET DIVUZ\x01", 10); },
         dfOtherVersion},
        {"longer header", [](TSmallFile& f) { f.header += "x"; }, dfOtherVersion},
        {"other text", [](TSmallFile& f) { f.header = "Hello, world"; }, dfNotADesignFile},
        {"absent header", [](TSmallFile& f) { f.header.clear(); }, dfNotADesignFile},
        {"node kind", [](TSmallFile& f) { f.nodeKind = 1; }, dfInvalidKind},
        {"object kind", [](TSmallFile& f) { f.resistorKind = 6; }, dfInvalidKind},
        {"node kind among objects", [](TSmallFile& f) { f.resistorKind = 4; }, dfInvalidKind},
        {"unknown definition", [](TSmallFile& f) { f.resistorDef = "&Nothing"; },
         dfUnknownComponent},
        {"definition name in other case", [](TSmallFile& f) { f.resistorDef = "&resistor"; },
         dfUnknownComponent},
        {"pin count changed", [](TSmallFile& f) { f.resistorPins = 3; }, dfPinCountChanged},
        {"node index past the list", [](TSmallFile& f) { f.wireNode2 = 3; }, dfBadReference},
        {"negative node index", [](TSmallFile& f) { f.wireNode2 = -2; }, dfBadReference},
        {"wire end on a node that does not list it", [](TSmallFile& f) { f.wireNode2 = 0; },
         dfBadReference},
        {"attached index past the list", [](TSmallFile& f) { f.groundNodeSecond = 7; },
         dfBadReference},
        {"attached object that does not use the node",
         [](TSmallFile& f) { f.groundNodeSecond = 0; }, dfBadReference},
        {"attached twice", [](TSmallFile& f) { f.groundNodeSecond = 1; }, dfBadReference},
        {"object missing", [](TSmallFile& f) { f.objectCount = 2; }, dfBadReference},
        {"DC source past the list", [](TSmallFile& f) { f.dcSource = 5; }, dfBadReference},
        {"DC source is a wire", [](TSmallFile& f) { f.dcSource = 2; }, dfBadReference},
        {"DC source below -1", [](TSmallFile& f) { f.dcSource = -3; }, dfBadReference},
        {"node numbered 65535", [](TSmallFile& f) { f.groundNodeNumber = 65535; }, dfBadReference},
        {"too many nodes", [](TSmallFile& f) { f.nodeCount = 16381; }, dfBadReference},
        {"more nodes than the file holds", [](TSmallFile& f) { f.nodeCount = 16380; }, dfTruncated},
        {"too many objects", [](TSmallFile& f) { f.objectCount = 16381; }, dfBadReference},
        {"object state", [](TSmallFile& f) { f.wireState = 9; }, dfBadReference},
        {"subcircuit of no pins",
         [](TSmallFile& f) {
             // The count has to go up to 4 as well, or the reader would stop after the wire and
             // never come to the extra object.
             f.objectCount = 4;
             f.extraKind = 5;
             f.extraWord = 0;
         },
         dfBadReference},
        {"subcircuit of too many pins",
         [](TSmallFile& f) {
             f.objectCount = 4;
             f.extraKind = 5;
             f.extraWord = 6501;
         },
         dfBadReference},
        {"subcircuit cut after its pin count",
         [](TSmallFile& f) {
             f.objectCount = 4;
             f.extraKind = 5;
             // Two pins are an acceptable count, so reading goes on and meets the end of the file;
             // 0 and 6501 are refused before that.
             f.extraWord = 2;
         },
         dfTruncated},
    };
    for (const Case& c : cases) {
        TSmallFile file;
        c.damage(file);
        ExpectRefused(file.Bytes(), c.status, c.what);
    }
    ExpectRefused("", dfNotADesignFile, "empty file");

    // A valid source index names the object.
    TSmallFile file;
    file.dcSource = 0;
    TDesignDocument doc;
    ASSERT_EQ(Decode(file.Bytes(), doc), dfOk);
    EXPECT_EQ(doc.Analyses.DC.Source, doc.Design.Objects[0]);
}

TEST_F(DesignFileTest, EveryCutOfTheFileIsRefused) {
    const std::string bytes = TSmallFile().Bytes();
    // The length word and the ten header bytes take 12 bytes. A shorter piece has no complete
    // header and does not count as a design file; from 12 bytes on it does, and is merely too
    // short.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        ExpectRefused(bytes.substr(0, size), size < 12 ? dfNotADesignFile : dfTruncated,
                      "cut at " + std::to_string(size));

    // A design whose components repeat their definitions, so the element
    // list reads most records in place: a cut inside any of them too.
    TDesignDocument doc;
    ASSERT_TRUE(ExampleDesigns()[3].Build(doc));
    const std::string example = Encode(doc);
    // A window of 17 bytes has to move on many times within the file, so cuts meet its edges in
    // many places; the usual window is tried beside it.
    for (std::size_t window : {std::size_t{17}, ElementListWindow}) {
        for (std::size_t size = 12; size < example.size(); ++size) {
            TElementList elements;
            TAnalysisSettings analyses;
            EXPECT_EQ(DecodeElementList(elements, analyses, example.substr(0, size), window),
                      dfTruncated)
                << "cut at " << size << ", window " << window;
        }
    }
}

TEST_F(DesignFileTest, RandomDamageNeverGivesAPartlyReadDesign) {
    std::string good;
    {
        TDesignDocument doc;
        ASSERT_TRUE(ExampleDesigns()[3].Build(doc)); // the opamp: every kind but none missing
        good = Encode(doc);
    }
    // The fixed seed gives the same damage on each run, so a failure can be repeated from the
    // round number in its message.
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        // Every third round also cuts the file at a random place, which mixes truncation with
        // changed bytes.
        if (round % 3 == 0)
            bytes.resize(random() % bytes.size());
        TDesignDocument doc;
        const int status = Decode(bytes, doc);
        // Through the usual window and through small ones whose edges fall
        // anywhere in a record or text (a window of 1 holds no length word).
        for (std::size_t window : {ElementListWindow, std::size_t{1} + round % 97}) {
            // The second window runs from 1 to 97 bytes with the round. Whatever its size, the
            // element list must give the very status of the whole read, so a netlist never comes
            // from a file the editor would refuse.
            TElementList elements;
            TAnalysisSettings analyses;
            ASSERT_EQ(DecodeElementList(elements, analyses, bytes, window), status)
                << round << ", window " << window;
            // Some damage yields another valid file, for instance a changed coordinate. Then the
            // two readers must agree on the contents, not just on the status.
            if (status == dfOk) {
                EXPECT_EQ(DumpElements(elements), DumpElements(TElementList::FromDesign(
                                                      doc.Design, doc.Analyses.DC.Source)))
                    << round << ", window " << window;
            }
        }
        if (status == dfOk) {
            // What is accepted is whole: every reference resolves again.
            std::string again;
            EXPECT_EQ(EncodeDesign(doc.Design, doc.View, doc.Analyses, again), dfOk) << round;
        } else {
            EXPECT_TRUE(doc.Design.Objects.empty() && doc.Design.Nodes.empty()) << round;
            // A refusal must carry one of the known statuses; the text compared with here is the
            // one for a number without a text of its own.
            EXPECT_NE(DesignReadErrorText(status), "Unknown file read error.") << status;
        }
    }
}

TEST_F(DesignFileTest, EveryKindSurvivesARoundTrip) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("&DC voltage source", {-100, 0}, {"5"});
    TComponent* d1 = b.Place("Diod&e", {0, 0}, {"1N4148"});
    TComponent* vac = b.Place("AC v&oltage source", {-200, 0}, {"1"});
    TComponent* g1 = b.PlaceGround({-100, -80});
    TMeter* m1 = b.PlaceMeter(3, {100, 0});
    TMeter* a1 = b.PlaceMeter(10, {200, 0});
    TComponent* x1 = b.PlaceSubcircuit("OPAMP", {0, 200});
    b.Wire(v1, 0, d1, 0);
    b.Wire(v1, 1, g1, 0);
    b.Wire(m1, 1, d1, 0);
    b.Wire(m1, 0, d1, 1);
    ASSERT_TRUE(b.Finish());
    ASSERT_NE(x1, nullptr);
    EXPECT_EQ(x1->Kind(), okSubcircuit);
    EXPECT_EQ(x1->Pins.size(), 5u);
    // Odd but valid field values.
    vac->Values[1] = std::nullopt;
    // Mirroring, an angle of 270 and the states below are set directly on the objects, so the trip
    // covers values that the builder does not set here.
    vac->Mirrored = true;
    vac->Angle = 270;
    d1->State = osSelected;
    // Setting State directly bypasses the design's count of selected objects, so the count is
    // raised by hand to match d1.
    doc.Design.CountSelected(1);
    a1->State = osMarked;
    doc.Design.Title = "Round trip \xC3\xA9";
    doc.View = {250, -5, 4000, 7, 6000};
    doc.Analyses.DC = {true, "0.1", "-1", "1", v1};
    // At most one analysis stays enabled when a file is read, and AC goes before DC. Left on, AC
    // would switch DC off and the copy would differ.
    doc.Analyses.AC.Enabled = false;
    doc.Analyses.AC.SweepType = 2;
    doc.Analyses.Tran = {false, "1U", "1M", "", "10N"};

    test::TempDir dir;
    const std::string path = dir.File("round.gef");
    // The file name is part of the bytes, so it has to equal the path for the status text and the
    // comparisons below.
    doc.Design.FileName = path;
    ASSERT_TRUE(doc.Write(path));
    TDesignDocument back;
    std::string status;
    ASSERT_EQ(back.Read(path, &status), dfOk);
    EXPECT_EQ(status, "Reading file\"" + path + "\". Original filename :" + path);
    EXPECT_EQ(test::DumpDocument(back), test::DumpDocument(doc));
    // The source is stored as an index and must come back as a pointer to the new design's own
    // object, not to the one in doc.
    EXPECT_EQ(back.Analyses.DC.Source, back.Design.Objects[0]);
    back.Design.FileName = path;
    EXPECT_EQ(Encode(back), Encode(doc));

    // The same for every shipped example.
    for (const TExampleDesign& example : ExampleDesigns()) {
        TDesignDocument original;
        ASSERT_TRUE(example.Build(original)) << example.FileName;
        TDesignDocument copy;
        ASSERT_EQ(Decode(Encode(original), copy), dfOk) << example.FileName;
        EXPECT_EQ(test::DumpDocument(copy), test::DumpDocument(original)) << example.FileName;
        EXPECT_TRUE(CheckDesign(copy.Design).empty()) << example.FileName;
    }
}

// The element list read from a file holds what the design read whole holds:
// every kind, the source, values a definition lacks or has too many of, and
// texts that had to be decoded.
TEST_F(DesignFileTest, TheElementListHoldsWhatTheWholeReadHolds) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("&DC voltage source", {-100, 0}, {"5"});
    TComponent* d1 = b.Place("Diod&e", {0, 0}, {"1N4148"});
    TComponent* g1 = b.PlaceGround({-100, -80});
    TMeter* m1 = b.PlaceMeter(3, {100, 0});
    b.PlaceMeter(10, {200, 0});
    b.PlaceSubcircuit("OPAMP", {0, 200});
    b.Wire(v1, 0, d1, 0);
    b.Wire(v1, 1, g1, 0);
    b.Wire(m1, 1, d1, 0);
    ASSERT_TRUE(b.Finish());
    d1->Mirrored = true;
    d1->Angle = 90;
    // The diode is the DC source here, not the first object, so a reader that fell back on index 0
    // would be caught.
    doc.Analyses.DC = {true, "0.1", "-1", "1", d1};

    // Each kind again, so the element list reads them as a definition named
    // before: with a name that is UTF-8 but not ASCII, a value too many, none.
    TDesignDocument again;
    {
        TDesignBuilder a(again);
        TComponent* r1 = a.Place("&Resistor", {0, 0}, {"1K"});
        // The first resistor introduces the definition; r2, r3 and r4 then meet it as one already
        // named, each with its own oddity.
        TComponent* r2 = a.Place("&Resistor", {100, 0}, {"2K"});
        TComponent* r3 = a.Place("&Resistor", {200, 0}, {"3K"});
        TComponent* r4 = a.Place("&Resistor", {300, 0}, {"4K"});
        a.PlaceMeter(3, {0, 200});
        TMeter* m2 = a.PlaceMeter(5, {100, 200});
        a.PlaceGround({0, -80});
        TComponent* g2 = a.PlaceGround({100, -80});
        a.PlaceSubcircuit("OPAMP", {0, 400});
        a.PlaceSubcircuit("OPAMP", {200, 400});
        a.Wire(r1, 1, r2, 0);
        a.Wire(r2, 1, m2, 0);
        a.Wire(r4, 0, g2, 0);
        ASSERT_TRUE(a.Finish());
        r2->Name = "R\xC3\xA9"; // é
        r3->Values.push_back(std::string("extra"));
        // r3 has one value more than the definition asks for, r4 none at all; the list must pad or
        // trim as the whole read does.
        r4->Values.clear();
        m2->Mirrored = true;
        m2->State = osSelected;
        again.Analyses.DC = {true, "0.1", "-1", "1", r4};
    }

    TSmallFile latin;
    // A lone E9 byte is not valid UTF-8, so the text has to be converted and cannot be used as it
    // lies in the file.
    latin.resistorName = "R\xE9";          // Latin-1, decoded when read
    latin.resistorValues = {"\xB5", "2K"}; // one more than the resistor has
    TSmallFile fewer;
    fewer.resistorValues = {};

    test::TempDir dir;
    const std::vector<std::string> files = {
        dir.Write("kinds.gef", Encode(doc)), dir.Write("latin.gef", latin.Bytes()),
        dir.Write("fewer.gef", fewer.Bytes()), dir.Write("again.gef", Encode(again))};
    for (const std::string& file : files) {
        TDesignDocument whole;
        ASSERT_EQ(whole.Read(file), dfOk) << file;
        TElementList elements;
        TAnalysisSettings analyses;
        ASSERT_EQ(ReadElementList(elements, analyses, file), dfOk) << file;
        EXPECT_EQ(DumpElements(elements),
                  DumpElements(TElementList::FromDesign(whole.Design, whole.Analyses.DC.Source)))
            << file;
        // There are no objects a pointer could refer to, so the settings keep a null source; the
        // list holds the source itself, through Source and SourceElement.
        EXPECT_EQ(analyses.DC.Source, nullptr) << file;
        EXPECT_EQ(analyses.DC.Step, whole.Analyses.DC.Step) << file;
    }
    TElementList elements;
    TAnalysisSettings analyses;
    ASSERT_EQ(ReadElementList(elements, analyses, files[0]), dfOk);
    ASSERT_NE(elements.SourceElement(), nullptr);
    EXPECT_EQ(elements.SourceElement()->Name, "D1");
    // Wires are counted as objects but get no element, which is why the two numbers differ by the
    // three wires of the first file.
    EXPECT_EQ(elements.Elements.size() + 3, elements.ObjectCount); // three wires
}

// A text longer than the window (the longest a file holds) makes the window
// grow to hold it, from a file as from bytes; a file cut inside it or just
// after it is refused as truncated.
TEST_F(DesignFileTest, TheElementListReadsTextsLongerThanItsWindow) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* r1 = b.Place("&Resistor", {0, 0}, {"1K"});
    // 65535 is the highest value the length word can hold, so no text in a file can be longer.
    TComponent* r2 = b.Place("&Resistor", {100, 0}, {std::string(65535, 'k')});
    TComponent* r3 = b.Place("&Resistor", {200, 0}, {"3K"});
    b.Wire(r1, 1, r2, 0);
    b.Wire(r2, 1, r3, 0);
    ASSERT_TRUE(b.Finish());
    // A second long text, a name this time, comes after a long value, so the window has to cope
    // with two in one file.
    r3->Name = std::string(40000, 'R');
    const std::string bytes = Encode(doc);
    const std::string expected =
        DumpElements(TElementList::FromDesign(doc.Design, doc.Analyses.DC.Source));
    // Finds where the long value begins. The other values have a capital K, so a run of small k
    // can be nothing else.
    const std::size_t longValue = bytes.find(std::string(100, 'k'));
    ASSERT_NE(longValue, std::string::npos);

    test::TempDir dir;
    const std::string file = dir.Write("long.gef", bytes);
    // Both long texts exceed the windows of 64 and 1000 bytes, so those must grow; the result may
    // not depend on where they started.
    for (std::size_t window : {std::size_t{64}, std::size_t{1000}, ElementListWindow}) {
        TElementList fromFile;
        TAnalysisSettings analyses;
        ASSERT_EQ(ReadElementList(fromFile, analyses, file, window), dfOk) << window;
        EXPECT_EQ(DumpElements(fromFile), expected) << window;
        TElementList fromBytes;
        ASSERT_EQ(DecodeElementList(fromBytes, analyses, bytes, window), dfOk) << window;
        EXPECT_EQ(DumpElements(fromBytes), expected) << window;

        // The cuts fall inside the length word (longValue - 1 keeps just its first byte), after
        // one character, well inside the text, right after its end, and before the last byte of
        // the file.
        for (std::size_t cut : {longValue - 1, longValue + 1, longValue + 40000, longValue + 65535,
                                bytes.size() - 1}) {
            TElementList cutList;
            EXPECT_EQ(ReadElementList(cutList, analyses, dir.Write("cut.gef", bytes.substr(0, cut)),
                                      window),
                      dfTruncated)
                << "cut at " << cut << ", window " << window;
        }
    }
}

TEST_F(DesignFileTest, LoadingFormsAndLeftOpenPoints) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* r1 = b.Place("&Resistor", {0, 0});
    b.Finish();
    r1->Values[0] = "";               // an empty text comes back absent
    doc.Design.Nodes[1]->Number = 17; // numbering goes on after the highest number
    // The pin repeats its node's number, so both are changed together.
    r1->Pins[1].Number = 17;
    // Of these 25 digits 19 survive the reading.
    doc.Analyses.AC.Points = std::string(25, '7'); // a longer text than the dialogs allow
    // Ten characters of two bytes each make 20 bytes. With room for 19, the tenth would be split,
    // so it is dropped whole and 18 remain.
    doc.Analyses.Tran.NoPrintTime = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                    "\xC3\xA9\xC3\xA9\xC3\xA9";
    doc.View.Zoom = 0;
    TDesignDocument back;
    ASSERT_EQ(Decode(Encode(doc), back), dfOk);
    EXPECT_FALSE(AsComponent(back.Design.Objects[0])->Values[0].has_value());
    EXPECT_EQ(back.Design.NextNode, 18);
    EXPECT_EQ(back.Analyses.AC.Points, std::string(19, '7'));
    EXPECT_EQ(back.Analyses.Tran.NoPrintTime.size(), 18u); // never half a character
    EXPECT_EQ(back.View.Zoom, 100);                        // a zoom of 0 is the default
    // Reading names from a file does not move the counters for new names: they stand as in a new
    // document.
    EXPECT_EQ(back.Design.NameCounters, TDesignDocument().Design.NameCounters);

    // A text read as absent leaves an opened design's field empty.
    TDesignDocument empty;
    // The default step is "1", so an empty result shows that the absent text replaced it.
    doc.Analyses.DC.Step.clear();
    ASSERT_EQ(Decode(Encode(doc), empty), dfOk);
    EXPECT_EQ(empty.Analyses.DC.Step, "");

    // Two enabled records in a file from elsewhere: the first one stays.
    doc.Analyses.AC.Enabled = true;
    // DC is off here, so AC and Tran compete and AC, which comes first in the file, is kept.
    doc.Analyses.Tran.Enabled = true;
    TDesignDocument two;
    ASSERT_EQ(Decode(Encode(doc), two), dfOk);
    EXPECT_TRUE(two.Analyses.AC.Enabled);
    EXPECT_FALSE(two.Analyses.Tran.Enabled);

    // Values follow the definition's parameters.
    r1->Values.push_back("extra");
    TDesignDocument fewer;
    ASSERT_EQ(Decode(Encode(doc), fewer), dfOk);
    EXPECT_EQ(AsComponent(fewer.Design.Objects[0])->Values.size(), 1u);
}

TEST_F(DesignFileTest, DeletingTheSourceForgetsIt) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("&DC voltage source", {0, 0});
    TComponent* v2 = b.Place("&DC voltage source", {100, 0});
    b.Finish();
    doc.Analyses.DC.Source = v1;
    // The copy keeps a pointer to v1, as an open dialog would, and still holds it after v1 is
    // destroyed below.
    TDCAnalysis dialogCopy = doc.Analyses.DC; // a DC dialog open meanwhile
    dialogCopy.Enabled = true;
    // Destroying some other component must leave the source alone; v2 is even of the same kind.
    doc.Design.DestroyObject(v2);
    EXPECT_EQ(doc.Analyses.DC.Source, v1);
    doc.Design.DestroyObject(v1);
    EXPECT_EQ(doc.Analyses.DC.Source, nullptr);
    // The dialog's result names the deleted source: it is not taken over.
    doc.Apply(dialogCopy);
    // The rest of the dialog's result counts: DC becomes enabled and AC, on by default, is
    // switched off.
    EXPECT_TRUE(doc.Analyses.DC.Enabled);
    EXPECT_FALSE(doc.Analyses.AC.Enabled);
    EXPECT_EQ(doc.Analyses.DC.Source, nullptr);
    std::string bytes;
    // With no reference to a destroyed object left, the design can be encoded again.
    EXPECT_EQ(EncodeDesign(doc.Design, doc.View, doc.Analyses, bytes), dfOk);

    // Delete (and Cut) of a selection holding the source.
    TComponent* v3 = b.Place("&DC voltage source", {200, 0});
    doc.Analyses.DC.Source = v3;
    // DeleteSelection works on what is selected, so this checks first that placing left v3
    // selected.
    ASSERT_EQ(v3->State, osSelected);
    doc.Design.DeleteSelection(NullDevice(), TRect{-5000, 5000, 5000, -5000});
    EXPECT_EQ(doc.Design.Objects.size(), 0u);
    EXPECT_EQ(doc.Analyses.DC.Source, nullptr);
}

TEST_F(DesignFileTest, ReadFailuresAndTheirBoxes) {
    struct Case {
        int status;
        const char* text;
    };
    // The last status, -4, has no text of its own and stands for any unknown number.
    const Case cases[] = {
        {dfReadError, "File acces error"},
        {dfCannotOpen, "Unable to open file. File does not exsist or out of memory"},
        {dfTruncated, "This is not a Tervan file, or the file is corupted."},
        {dfBadReference, "File is corupted"},
        {dfUnknownComponent, "File contains a component that does not exsist"},
        {dfPinCountChanged, "File contains a component where the number of nodes has changed."},
        {dfInvalidKind, "File contains an invalid symbool type."},
        {dfOtherVersion, "Invalid file version."},
        {dfNotADesignFile, "This is not a Tervan grafic editor file."},
        {-4, "Unknown file read error."},
    };
    for (const Case& c : cases) {
        test::RecordingMessageSink boxes;
        ShowDesignReadError(c.status);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "File open error");
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Exclamation);
    }

    test::TempDir dir;
    TDesignDocument doc;
    std::string status;
    EXPECT_EQ(doc.Read(dir.File("missing.gef"), &status), dfCannotOpen);
    // The part about the stored file name appears once a design was read; a missing file or one
    // that is no design has none to show.
    EXPECT_EQ(status, "Reading file\"" + dir.File("missing.gef") + "\".");
    // A directory counts as a file that cannot be opened, not as a read error.
    EXPECT_EQ(doc.Read(dir.Path()), dfCannotOpen); // a directory
    const std::string other = dir.Write("other.gef", "plain text");
    EXPECT_EQ(doc.Read(other, &status), dfNotADesignFile);
    EXPECT_EQ(status, "Reading file\"" + other + "\".");
    const std::string longName = dir.File(std::string(250, 'n') + ".gef");
    // The long name alone exceeds the limit, so the status text is cut to 200 characters.
    EXPECT_EQ(ReadingStatusText(longName, &other).size(), 200u);
}

TEST_F(DesignFileTest, AFailedWriteKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.Write("keep.gef", "old contents");
    TDesignDocument doc;
    TDesignBuilder b(doc);
    // Forty resistors make the file far longer than the 200 bytes allowed below: the definition
    // name alone, with its length word, takes 11 bytes in each record.
    for (int i = 0; i < 40; ++i)
        b.Place("&Resistor", {static_cast<std::int16_t>(i * 40), 0});
    b.Finish();

    // Files may not grow past 200 bytes: every write beyond fails.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Just the soft limit is lowered. The hard one stays, because an ordinary process could not
    // raise it again afterwards.
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = true;
    test::RecordingMessageSink boxes;
    written = doc.Write(path);
    // The limit holds for the whole process, so it is lifted before the expectations, whose own
    // output might go to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Disk Write Error");
    EXPECT_EQ(boxes.boxes[0].text, "Unable to write to file. Disk might be full or write "
                                   "protected. Fix the problem and retry.");
    EXPECT_EQ(test::TempDir::Read(path), "old contents");
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path().filename(), "keep.gef");

    // Emptied so that the next check on the number of boxes counts just the box of the following
    // write.
    boxes.Clear();
    EXPECT_FALSE(doc.Write(dir.File("no/such/dir/x.gef")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "IO Error");
    EXPECT_EQ(boxes.boxes[0].text, "Path not found.");

    // A reference outside the design is never written over a good file.
    boxes.Clear();
    TDesignDocument other;
    TDesignBuilder ob(other);
    // This component belongs to the other design, so it has no index among doc's objects. Encoding
    // cannot express it and the write ends with an error box, leaving the file as it was.
    doc.Analyses.DC.Source = ob.Place("&DC voltage source", {0, 0});
    EXPECT_FALSE(doc.Write(path));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Application Error");
    EXPECT_EQ(test::TempDir::Read(path), "old contents");
}

} // namespace
} // namespace tervan
