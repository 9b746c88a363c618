#include "model/DesignFile.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Subcircuit.h"
#include "model/Wire.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "platform/TextCodec.h"
#include "shell/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

namespace tervan {

namespace {

constexpr std::string_view kHeader = "ZET DIVUZ\x02";
constexpr std::string_view kHeaderName = "ZET DIVUZ";
constexpr std::size_t kStatusTextLimit = 200;

// Cuts a text to at most limit bytes without splitting a UTF-8 character.
std::string CutText(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// ---------------------------------------------------------------- writing

class TEncoder {
public:
    TEncoder(const TDesign& design, std::string& bytes) : design_(design), out_(bytes) {}

    int Status() const { return status_; }

    void Byte(std::uint8_t v) { out_ += static_cast<char>(v); }
    void Word(std::uint16_t v) {
        out_ += static_cast<char>(v & 0xFF);
        out_ += static_cast<char>(v >> 8);
    }
    void Int16(std::int16_t v) { Word(static_cast<std::uint16_t>(v)); }
    void Long(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        Word(static_cast<std::uint16_t>(u & 0xFFFF));
        Word(static_cast<std::uint16_t>(u >> 16));
    }
    void Point(TPoint p) {
        Int16(p.X);
        Int16(p.Y);
    }
    void Count(std::size_t n) {
        if (n > std::numeric_limits<std::uint16_t>::max()) {
            status_ = dfBadReference;
            n = 0;
        }
        Word(static_cast<std::uint16_t>(n));
    }
    void Text(std::string_view text) {
        if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
            status_ = dfBadReference;
            text = {};
        }
        Word(static_cast<std::uint16_t>(text.size()));
        out_.append(text);
    }
    void OptionalText(const std::optional<std::string>& text) {
        Text(text ? std::string_view(*text) : std::string_view());
    }
    // An index as the file stores it; an object missing from its list is
    // written as -1 and spoils the write.
    void Index(int index) {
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

    void Node(const TNode& node) {
        Byte(okNode);
        Common(node);
        Point(node.Position);
        Word(node.Number);
        Count(node.Attached.size());
        for (const TSchematicObject* object : node.Attached)
            ObjectIndex(object);
    }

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
            Byte(static_cast<const TMeter&>(object).MeterMode);
            break;
        case okSubcircuit: {
            const auto& c = static_cast<const TComponent&>(object);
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
    int status_ = dfOk;
};

// ---------------------------------------------------------------- reading

// One loaded object's references to nodes (wire ends, pins), by node index,
// and how many of them a node's Attached entry has accounted for.
struct TNodeRefs {
    std::uint32_t First = 0; // into TDecoder::refs_
    std::uint32_t Count = 0;
};

class TDecoder {
public:
    TDecoder(TDesign& design, TBinaryReader&& in, TDesignParts parts = TDesignParts::Whole)
        : design_(design), in_(std::move(in)), whole_(parts == TDesignParts::Whole) {}

    int Run(TDesignView& view, TAnalysisSettings& analyses, std::string* storedFileName);

private:
    // Sets the status unless an earlier failure set it.
    void Fail(int status) {
        if (status_ == dfOk)
            status_ = status;
    }
    bool Ok() {
        if (in_.Failed())
            Fail(dfTruncated);
        return status_ == dfOk;
    }

    // Reads after a failure yield zeros.
    std::uint8_t Byte() {
        std::uint8_t v = 0;
        return in_.ReadByte(v) ? v : 0;
    }
    std::uint16_t Word() {
        std::uint16_t v = 0;
        return in_.ReadWord(v) ? v : 0;
    }
    std::int16_t Int16() {
        std::int16_t v = 0;
        return in_.ReadInt16(v) ? v : 0;
    }
    std::int32_t Long() {
        const std::uint32_t low = Word();
        const std::uint32_t high = Word();
        return static_cast<std::int32_t>(low | high << 16);
    }
    TPoint Point() {
        TPoint p;
        p.X = Int16();
        p.Y = Int16();
        return p;
    }
    std::optional<std::string> Text() {
        std::optional<std::string> text;
        if (!in_.ReadCounted(text))
            return std::nullopt;
        return text;
    }
    // A counted text as UTF-8 without a copy where the bytes already are;
    // scratch holds the decoded text otherwise.
    std::string_view TextView(std::string& scratch) {
        std::string_view raw;
        if (!in_.ReadCountedBytes(raw))
            return {};
        if (IsAscii(raw) || IsValidUtf8(raw))
            return raw;
        scratch = DecodeText(raw);
        return scratch;
    }
    // A count of entries of at least entrySize bytes each; a count the rest of
    // the file cannot hold ends the reading as a truncated file.
    std::size_t Count(std::size_t entrySize, std::size_t limit) {
        const std::size_t n = Word();
        if (!Ok())
            return 0;
        if (n > limit) {
            Fail(dfBadReference);
            return 0;
        }
        if (n * entrySize > in_.Remaining()) {
            Fail(dfTruncated);
            return 0;
        }
        return n;
    }
    void AnalysisField(std::string& field) {
        std::optional<std::string> text = Text();
        if (text)
            field = CutText(std::move(*text), TAnalysisSettings::MaxFieldLength);
    }

    void Common(TSchematicObject& object) {
        const std::uint8_t state = Byte();
        if (state > osErasing)
            Fail(dfBadReference);
        object.State = static_cast<TObjectState>(state);
        object.Angle = Int16();
    }
    TNode* NodeAtIndex(std::int16_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= attached_.size()) {
            Fail(dfBadReference);
            return nullptr;
        }
        return whole_ ? nodes_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    void Reference(std::int16_t nodeIndex) { refs_.push_back({nodeIndex, false}); }

    void LoadNode();
    void LoadObject(std::uint8_t kind);
    void LoadWire();
    void LoadComponentBody(TComponent& c);
    const TComponentDef* FindDefinition(std::string_view name);
    void Resolve(TAnalysisSettings& analyses, std::int16_t sourceIndex);

    TDesign& design_;
    TBinaryReader in_;
    int status_ = dfOk;

    bool whole_;
    std::vector<std::unique_ptr<TNode>> nodes_; // empty when the nodes are not kept
    std::unique_ptr<TNode> scratch_;            // then each node is read into this one
    // Per node, its object indexes as read: a slice of attachedIndexes_.
    std::vector<TNodeRefs> attached_;
    std::vector<std::int16_t> attachedIndexes_;
    std::vector<std::unique_ptr<TSchematicObject>> objects_;
    struct TRef {
        std::int16_t Node;
        bool Matched;
    };
    std::vector<TRef> refs_;         // node references of all objects, in order
    std::vector<TNodeRefs> objRefs_; // per object, its slice of refs_
    std::uint16_t nextNode_ = 1;
    int selected_ = 0;
    // The definitions named so far: a design uses a handful of them.
    std::vector<std::pair<std::string_view, const TComponentDef*>> definitions_;
};

int TDecoder::Run(TDesignView& view, TAnalysisSettings& analyses, std::string* storedFileName) {
    const std::optional<std::string> header = Text();
    if (!header || *header != kHeader)
        return header && header->starts_with(kHeaderName) ? dfOtherVersion : dfNotADesignFile;

    const std::optional<std::string> title = Text();
    const std::optional<std::string> stored = Text();
    if (storedFileName)
        *storedFileName = stored.value_or(std::string());

    TDesignView v;
    v.Zoom = Word();
    if (v.Zoom == 0)
        v.Zoom = 100;
    v.XPos = Long();
    v.XRange = Long();
    v.YPos = Long();
    v.YRange = Long();

    TAnalysisSettings a = EmptyAnalysisSettings();
    a.AC.Enabled = Byte() != 0;
    a.AC.SweepType = Int16();
    AnalysisField(a.AC.Points);
    AnalysisField(a.AC.StartFrequency);
    AnalysisField(a.AC.StopFrequency);
    a.DC.Enabled = Byte() != 0;
    const std::int16_t sourceIndex = Int16();
    AnalysisField(a.DC.Step);
    AnalysisField(a.DC.StartVoltage);
    AnalysisField(a.DC.StopVoltage);
    a.Tran.Enabled = Byte() != 0;
    AnalysisField(a.Tran.PrintStep);
    AnalysisField(a.Tran.StopTime);
    AnalysisField(a.Tran.NoPrintTime);
    AnalysisField(a.Tran.StepCeiling);

    nextNode_ = design_.NextNode;
    if (Ok()) {
        // Every node takes at least its kind, common part, position, number
        // and count: 12 bytes.
        const std::size_t count = Count(12, MaxCollectionItems);
        if (whole_)
            nodes_.reserve(count);
        attached_.reserve(count);
        attachedIndexes_.reserve(count * 4); // untouched room costs no memory
        for (std::size_t i = 0; i < count && Ok(); ++i) {
            const std::uint8_t kind = Byte();
            if (!Ok())
                break;
            if (kind != okNode) {
                Fail(dfInvalidKind);
                break;
            }
            LoadNode();
        }
    }
    if (Ok()) {
        // The smallest object, a component without name, values or pins, takes
        // 17 bytes.
        const std::size_t count = Count(17, MaxCollectionItems);
        objects_.reserve(count);
        objRefs_.reserve(count);
        refs_.reserve(count * 2);
        for (std::size_t i = 0; i < count && Ok(); ++i) {
            const std::uint8_t kind = Byte();
            if (!Ok())
                break;
            LoadObject(kind);
        }
    }
    if (Ok())
        Resolve(a, sourceIndex);
    if (!Ok())
        return status_; // the loaded objects are discarded with the decoder

    design_.Title = title;
    design_.Nodes.AppendAll(std::move(nodes_));
    design_.Objects.AppendAll(std::move(objects_));
    design_.NextNode = nextNode_;
    design_.CountSelected(selected_);
    KeepOneEnabled(a);
    view = v;
    analyses = std::move(a);
    return dfOk;
}

void TDecoder::LoadNode() {
    std::unique_ptr<TNode> node = scratch_ ? std::move(scratch_) : std::make_unique<TNode>(design_);
    Common(*node);
    node->Position = Point();
    node->Number = Word();
    if (node->Number == NoNumber)
        Fail(dfBadReference);
    const std::size_t count = Count(2, MaxCollectionItems);
    const std::size_t first = attachedIndexes_.size();
    for (std::size_t i = 0; i < count; ++i)
        attachedIndexes_.push_back(Int16());
    if (!Ok())
        return;
    if (node->Number >= nextNode_)
        nextNode_ = static_cast<std::uint16_t>(node->Number + 1);
    if (whole_)
        nodes_.push_back(std::move(node));
    else
        scratch_ = std::move(node);
    attached_.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
}

void TDecoder::LoadObject(std::uint8_t kind) {
    const std::size_t firstRef = refs_.size();
    std::unique_ptr<TSchematicObject> object;
    switch (kind) {
    case okWire:
        LoadWire();
        return;
    case okComponent: {
        auto c = std::make_unique<TComponent>(design_);
        LoadComponentBody(*c);
        object = std::move(c);
        break;
    }
    case okGround: {
        auto c = std::make_unique<TGround>(design_);
        LoadComponentBody(*c);
        object = std::move(c);
        break;
    }
    case okMeter: {
        auto c = std::make_unique<TMeter>(design_);
        LoadComponentBody(*c);
        c->MeterMode = Byte();
        object = std::move(c);
        break;
    }
    case okSubcircuit: {
        const int pins = Word();
        if (!Ok())
            return;
        if (pins < 1 || pins > MaxSubcircuitPins) {
            Fail(dfBadReference);
            return;
        }
        // The generated definition must exist before the body names it.
        const int index = SubcircuitDefinitionFor(pins);
        if (index < 0) {
            Fail(dfBadReference);
            return;
        }
        auto c = std::make_unique<TSubcircuit>(design_);
        LoadComponentBody(*c);
        if (status_ == dfOk &&
            c->Definition != &ComponentLibrary.At(static_cast<std::size_t>(index)))
            Fail(dfBadReference);
        object = std::move(c);
        break;
    }
    default:
        Fail(dfInvalidKind);
        return;
    }
    if (!Ok())
        return;
    objects_.push_back(std::move(object));
    objRefs_.push_back({static_cast<std::uint32_t>(firstRef),
                        static_cast<std::uint32_t>(refs_.size() - firstRef)});
}

void TDecoder::LoadWire() {
    const std::size_t firstRef = refs_.size();
    auto wire = std::make_unique<TWire>(design_);
    Common(*wire);
    wire->Number = Word();
    wire->End1 = Point();
    wire->End2 = Point();
    const std::int16_t first = Int16();
    const std::int16_t second = Int16();
    if (!Ok())
        return;
    wire->Node1 = NodeAtIndex(first);
    wire->Node2 = NodeAtIndex(second);
    if (!Ok())
        return;
    Reference(first);
    Reference(second);
    if (wire->State == osSelected)
        ++selected_;
    objects_.push_back(std::move(wire));
    objRefs_.push_back({static_cast<std::uint32_t>(firstRef),
                        static_cast<std::uint32_t>(refs_.size() - firstRef)});
}

const TComponentDef* TDecoder::FindDefinition(std::string_view name) {
    for (const auto& [known, def] : definitions_) {
        if (known == name)
            return def;
    }
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i) {
        const TComponentDef& def = ComponentLibrary.At(i);
        if (def.Name == name) {
            definitions_.emplace_back(def.Name, &def);
            return &def;
        }
    }
    return nullptr;
}

void TDecoder::LoadComponentBody(TComponent& c) {
    Common(c);
    in_.ReadCounted(c.Name);
    std::string scratch;
    const std::string_view defName = TextView(scratch);
    if (!Ok())
        return;
    const TComponentDef* def = !defName.empty() ? FindDefinition(defName) : nullptr;
    if (!def) {
        Fail(dfUnknownComponent);
        return;
    }
    c.Definition = const_cast<TComponentDef*>(def);

    const std::size_t values = Count(2, std::numeric_limits<std::uint16_t>::max());
    c.Values.reserve(std::max(values, def->Parameters.Params.size()));
    for (std::size_t i = 0; i < values; ++i)
        in_.ReadCounted(c.Values.emplace_back());
    // One value per parameter of the definition, as every user of Values
    // expects: a definition that gained parameters gets absent values.
    c.Values.resize(def->Parameters.Params.size());

    const std::size_t pins = Word();
    if (!Ok())
        return;
    if (pins != def->Symbol.NodePoints.size()) {
        Fail(dfPinCountChanged);
        return;
    }
    if (pins * 4 > in_.Remaining()) {
        Fail(dfTruncated);
        return;
    }
    c.Pins.resize(pins);
    for (TPinRecord& pin : c.Pins) {
        pin.Number = Word();
        const std::int16_t index = Int16();
        if (!Ok())
            return;
        pin.Node = NodeAtIndex(index);
        Reference(index);
    }
    c.Mirrored = Byte() != 0;
    c.Position = Point();
    if (c.State == osSelected)
        ++selected_;
}

// Turns the stored indexes into references and checks that the connection
// graph is whole: every Attached entry of a node is matched by a reference
// of that object to that node (a wire end or a pin) and every reference by
// an entry, so no object is reached through a node it does not use.
void TDecoder::Resolve(TAnalysisSettings& analyses, std::int16_t sourceIndex) {
    for (std::size_t n = 0; n < attached_.size() && Ok(); ++n) {
        TNode* node = whole_ ? nodes_[n].get() : nullptr;
        const TNodeRefs& attached = attached_[n];
        if (node)
            node->Attached.reserve(attached.Count);
        for (std::size_t a = attached.First; a < attached.First + attached.Count; ++a) {
            const std::int16_t index = attachedIndexes_[a];
            if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) {
                Fail(dfBadReference);
                return;
            }
            const TNodeRefs& slice = objRefs_[static_cast<std::size_t>(index)];
            bool matched = false;
            for (std::size_t r = slice.First; r < slice.First + slice.Count; ++r) {
                if (!refs_[r].Matched && refs_[r].Node == static_cast<std::int16_t>(n)) {
                    refs_[r].Matched = true;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                Fail(dfBadReference);
                return;
            }
            if (node)
                node->Attached.push_back(objects_[static_cast<std::size_t>(index)].get());
        }
    }
    for (const TRef& ref : refs_) {
        if (!ref.Matched) {
            Fail(dfBadReference);
            return;
        }
    }
    if (sourceIndex == -1) {
        analyses.DC.Source = nullptr;
    } else if (sourceIndex >= 0 && static_cast<std::size_t>(sourceIndex) < objects_.size() &&
               AsComponent(objects_[static_cast<std::size_t>(sourceIndex)].get())) {
        analyses.DC.Source = AsComponent(objects_[static_cast<std::size_t>(sourceIndex)].get());
    } else {
        Fail(dfBadReference);
    }
}

} // namespace

std::string DesignReadErrorText(int status) {
    switch (status) {
    case dfReadError:
        return "File acces error";
    case dfCannotOpen:
        return "Unable to open file. File does not exsist or out of memory";
    case dfTruncated:
        return "This is not a Tervan file, or the file is corupted.";
    case dfBadReference:
        return "File is corupted";
    case dfUnknownComponent:
        return "File contains a component that does not exsist";
    case dfPinCountChanged:
        return "File contains a component where the number of nodes has changed.";
    case dfInvalidKind:
        return "File contains an invalid symbool type.";
    case dfOtherVersion:
        return "Invalid file version.";
    case dfNotADesignFile:
        return "This is not a Tervan grafic editor file.";
    default:
        return "Unknown file read error.";
    }
}

void ShowDesignReadError(int status) {
    if (status != dfOk)
        ShowMessage("File open error", DesignReadErrorText(status), MsgIcon::Exclamation,
                    MsgButtons::Ok);
}

int EncodeDesign(const TDesign& design, const TDesignView& view, const TAnalysisSettings& analyses,
                 std::string& bytes) {
    bytes.clear();
    bytes.reserve(64 + design.Nodes.size() * 16 + design.Objects.size() * 48);
    TEncoder out(design, bytes);
    out.Text(kHeader);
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
    if (!file.Write(bytes) || !file.Commit()) {
        ShowWriteError();
        return false;
    }
    return true;
}

int DecodeDesign(TDesign& design, TDesignView& view, TAnalysisSettings& analyses,
                 std::string_view bytes, std::string* storedFileName) {
    TDecoder decoder(design, TBinaryReader(bytes, IoReport::Silent));
    return decoder.Run(view, analyses, storedFileName);
}

std::string ReadingStatusText(const std::string& fileName, const std::string* storedFileName) {
    std::string text = "Reading file\"" + fileName + "\".";
    if (storedFileName)
        text += " Original filename :" + *storedFileName;
    return CutText(std::move(text), kStatusTextLimit);
}

int ReadDesign(TDesign& design, TDesignView& view, TAnalysisSettings& analyses,
               const std::string& path, std::string* statusText, TDesignParts parts) {
    if (statusText)
        *statusText = ReadingStatusText(path, nullptr);
    TBinaryReader file = TBinaryReader::Open(path, IoReport::Silent);
    if (!file.IsOpen())
        return file.IoCode() == 100 ? dfReadError : dfCannotOpen;
    // The decoder reads the file's bytes where the reader holds them.
    std::string stored;
    TDecoder decoder(design, std::move(file), parts);
    const int status = decoder.Run(view, analyses, &stored);
    if (statusText && status != dfOtherVersion && status != dfNotADesignFile)
        *statusText = ReadingStatusText(path, &stored);
    return status;
}

} // namespace tervan
