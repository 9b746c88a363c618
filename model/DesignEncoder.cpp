/*
 * Turns a design, its view and its analysis settings into the bytes of a design file and puts them
 * on disk. EncodeDesign sends everything in file order through one TEncoder, which appends to the
 * caller's string. Nodes and objects refer to each other by position in the design's lists, so the
 * order of those lists is part of what is stored. A value that cannot be stored is replaced and
 * spoils the status while encoding runs on; WriteDesign opens the target only if the status is
 * still dfOk.
 */
#include "model/DesignFile.h"

#include "library/ComponentDef.h"
#include "model/Component.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "shell/FileUtils.h"

#include <cerrno>
#include <limits>

namespace tervan {

namespace {

// Keeps references to the design and the output string, so both must outlive it. The fields carry
// no tags, so the order of the calls is the format, and changing it means changing the decoder
// too.
class TEncoder {
public:
    TEncoder(const TDesign& design, std::string& bytes) : design_(design), out_(bytes) {}

    int Status() const { return status_; }

    void Byte(std::uint8_t v) { out_ += static_cast<char>(v); }
    // The low byte goes first on every machine: 0x1234 is stored as 34 12.
    void Word(std::uint16_t v) {
        out_ += static_cast<char>(v & 0xFF);
        out_ += static_cast<char>(v >> 8);
    }
    void Int16(std::int16_t v) { Word(static_cast<std::uint16_t>(v)); }
    // The low word goes first, so 0x00012345 is stored as 45 23 01 00. Going through unsigned
    // keeps the bits of a negative value: -1 becomes four FF bytes.
    void Long(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        Word(static_cast<std::uint16_t>(u & 0xFFFF));
        Word(static_cast<std::uint16_t>(u >> 16));
    }
    void Point(TPoint p) {
        Int16(p.X);
        Int16(p.Y);
    }
    // A count above 65535 is written as 0, but the caller still writes its entries, so the bytes
    // are then only fit to be dropped.
    void Count(std::size_t n) {
        if (n > std::numeric_limits<std::uint16_t>::max()) {
            status_ = dfBadReference;
            n = 0;
        }
        Word(static_cast<std::uint16_t>(n));
    }
    // The length word counts bytes, not characters, and no terminator follows.
    void Text(std::string_view text) {
        if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
            status_ = dfBadReference;
            text = {};
        }
        Word(static_cast<std::uint16_t>(text.size()));
        out_.append(text);
    }
    // A missing text and an empty one both become a zero length, so the file does not tell them
    // apart.
    void OptionalText(const std::optional<std::string>& text) {
        Text(text ? std::string_view(*text) : std::string_view());
    }
    // An index as the file stores it; an object missing from its list is
    // written as -1 and spoils the write.
    void Index(int index) {
        // Indexes are signed 16-bit, so 32767 is the last that fits; 32768 would wrap to a
        // negative one.
        if (index < 0 || index > std::numeric_limits<std::int16_t>::max()) {
            status_ = dfBadReference;
            index = -1;
        }
        Int16(static_cast<std::int16_t>(index));
    }
    void ObjectIndex(const TSchematicObject* object) { Index(design_.Objects.IndexOf(object)); }
    void NodeIndex(const TNode* node) { Index(design_.Nodes.IndexOf(node)); }

    void Common(const TSchematicObject& object) {
        Byte(object.State);
        Int16(object.Angle);
    }

    // Takes 12 bytes plus 2 for each attached object, so 18 with three. The decoder uses up one
    // entry for each wire end or pin that names this node.
    void Node(const TNode& node) {
        Byte(okNode);
        Common(node);
        Point(node.Position);
        Word(node.Number);
        Count(node.Attached.size());
        for (const TSchematicObject* object : node.Attached)
            ObjectIndex(object);
    }

    // Comes to 18 bytes with the kind byte that Object writes first, the size the decoder's quick
    // path relies on.
    void Wire(const TWire& wire) {
        Common(wire);
        Word(wire.Number);
        Point(wire.End1);
        Point(wire.End2);
        NodeIndex(wire.Node1);
        NodeIndex(wire.Node2);
    }

    void ComponentBody(const TComponent& c) {
        Common(c);
        OptionalText(c.Name);
        if (!c.Definition)
            status_ = dfBadReference;
        // The definition is stored by name, and the decoder looks it up again by that name.
        Text(c.Definition ? std::string_view(c.Definition->Name) : std::string_view());
        Count(c.Values.size());
        for (const auto& value : c.Values)
            OptionalText(value);
        Count(c.Pins.size());
        for (const TPinRecord& pin : c.Pins) {
            Word(pin.Number);
            NodeIndex(pin.Node);
        }
        Byte(c.Mirrored ? 1 : 0);
        Point(c.Position);
    }

    // The kind byte leads so that a reader can choose the layout. The casts rely on Kind() telling
    // the object's real class.
    void Object(const TSchematicObject& object) {
        const TObjectKind kind = object.Kind();
        Byte(kind);
        switch (kind) {
        case okWire:
            Wire(static_cast<const TWire&>(object));
            break;
        case okComponent:
        case okGround:
            ComponentBody(static_cast<const TComponent&>(object));
            break;
        case okMeter:
            ComponentBody(static_cast<const TComponent&>(object));
            // The mode follows the whole component body, making a meter's record one byte longer.
            Byte(static_cast<const TMeter&>(object).MeterMode);
            break;
        case okSubcircuit: {
            const auto& c = static_cast<const TComponent&>(object);
            // A subcircuit has its definition's pin count ahead of the body, besides the count of
            // its own pins inside it.
            Count(c.Definition ? c.Definition->Symbol.NodePoints.size() : 0);
            ComponentBody(c);
            break;
        }
        default:
            status_ = dfBadReference;
            break;
        }
    }

private:
    const TDesign& design_;
    std::string& out_;
    // Never set back to dfOk, so one fault anywhere decides the result.
    int status_ = dfOk;
};

} // namespace

int EncodeDesign(const TDesign& design, const TDesignView& view, const TAnalysisSettings& analyses,
                 std::string& bytes) {
    bytes.clear();
    // Only an estimate to save reallocations: 10 nodes and 20 objects reserve 64 + 160 + 960 =
    // 1184 bytes.
    bytes.reserve(64 + design.Nodes.size() * 16 + design.Objects.size() * 48);
    TEncoder out(design, bytes);
    out.Text(DesignFileHeader);
    out.OptionalText(design.Title);
    out.Text(design.FileName);
    out.Word(view.Zoom);
    out.Long(view.XPos);
    out.Long(view.XRange);
    out.Long(view.YPos);
    out.Long(view.YRange);

    out.Byte(analyses.AC.Enabled ? 1 : 0);
    out.Int16(analyses.AC.SweepType);
    out.Text(analyses.AC.Points);
    out.Text(analyses.AC.StartFrequency);
    out.Text(analyses.AC.StopFrequency);
    out.Byte(analyses.DC.Enabled ? 1 : 0);
    // Having no source is valid, so -1 is written directly; passing through Index would spoil the
    // write.
    if (analyses.DC.Source)
        out.ObjectIndex(analyses.DC.Source);
    else
        out.Int16(-1);
    out.Text(analyses.DC.Step);
    out.Text(analyses.DC.StartVoltage);
    out.Text(analyses.DC.StopVoltage);
    out.Byte(analyses.Tran.Enabled ? 1 : 0);
    out.Text(analyses.Tran.PrintStep);
    out.Text(analyses.Tran.StopTime);
    out.Text(analyses.Tran.NoPrintTime);
    out.Text(analyses.Tran.StepCeiling);

    // Nodes come before objects because the decoder checks each wire end and pin against node
    // entries it has already read.
    out.Count(design.Nodes.size());
    for (const TNode* node : design.Nodes)
        out.Node(*node);
    out.Count(design.Objects.size());
    for (const TSchematicObject* object : design.Objects)
        out.Object(*object);
    return out.Status();
}

bool WriteDesign(const TDesign& design, const TDesignView& view, const TAnalysisSettings& analyses,
                 const std::string& path) {
    std::string bytes;
    if (EncodeDesign(design, view, analyses, bytes) != dfOk) {
        // A file that cannot be read back must not replace a good one.
        ShowMessage("Application Error",
                    "WriteDesign returned NIL\rPlease report this error to the author.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        // A missing directory is named as such; any other refusal (no
        // access, a read-only or full disk) is the disk write error.
        if (file.Error() == ENOENT || file.Error() == ENOTDIR)
            ShowIoError(3);
        else
            ShowWriteError();
        return false;
    }
    // A failed write skips Commit.
    if (!file.Write(bytes) || !file.Commit()) {
        ShowWriteError();
        return false;
    }
    return true;
}

} // namespace tervan
