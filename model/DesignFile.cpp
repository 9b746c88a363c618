#include "model/DesignFile.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/ElementList.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Subcircuit.h"
#include "model/Wire.h"
#include "platform/MessageService.h"
#include "platform/TextCodec.h"
#include "shell/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace tervan {

namespace {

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

// One loaded object's references to nodes (wire ends, pins), by node index,
// and how many of them a node's Attached entry has accounted for.
struct TNodeRefs {
    std::uint32_t First = 0; // into TDecoder::refs_
    std::uint32_t Count = 0;
};

// Reads a design file into a design, or into the list of its components
// (then no node, wire or component object is made). The file is checked as
// fully either way, with the same statuses.
class TDecoder {
public:
    TDecoder(TDesign& design, TBinaryReader&& in) : design_(&design), in_(std::move(in)) {}
    TDecoder(TElementList& elements, TBinaryReader&& in)
        : elementsOut_(&elements), in_(std::move(in)) {}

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
    // The bytes as UTF-8 without a copy where they already are; scratch
    // holds the decoded text otherwise.
    static std::string_view AsUtf8(std::string_view raw, std::string& scratch) {
        if (IsAscii(raw) || IsValidUtf8(raw))
            return raw;
        scratch = DecodeText(raw);
        return scratch;
    }
    // A counted text as the element list keeps it: none when it is empty, a
    // view of the file's bytes, or of the decoded text the list keeps.
    std::optional<std::string_view> ListText() {
        std::string_view raw;
        if (!in_.ReadCountedBytes(raw) || raw.empty())
            return std::nullopt;
        if (IsAscii(raw) || IsValidUtf8(raw))
            return raw;
        return elements_.Keep(DecodeText(raw));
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

    template <class T> void Common(T& object) {
        const std::uint8_t state = Byte();
        if (state > osErasing)
            Fail(dfBadReference);
        object.State = static_cast<TObjectState>(state);
        object.Angle = Int16();
    }
    // Checks a node index; the node itself when the nodes are built.
    TNode* NodeAtIndex(std::int16_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= attached_.size()) {
            Fail(dfBadReference);
            return nullptr;
        }
        return design_ ? nodes_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    void Reference(std::int16_t nodeIndex) { refs_.push_back({nodeIndex, false}); }
    // Records the loaded object's node references; element is its entry in
    // the element list (-1 for a wire).
    void Loaded(std::unique_ptr<TSchematicObject> object, std::size_t firstRef, int element) {
        if (design_)
            objects_.push_back(std::move(object));
        else
            objElements_.push_back(element);
        objRefs_.push_back({static_cast<std::uint32_t>(firstRef),
                            static_cast<std::uint32_t>(refs_.size() - firstRef)});
    }
    bool IsComponentAt(std::size_t index) const {
        return design_ ? AsComponent(objects_[index].get()) != nullptr : objElements_[index] >= 0;
    }

    void LoadNode();
    void LoadObject(std::uint8_t kind);
    void LoadWire();
    template <class T> void LoadComponentBody(T& c);
    // Loads a component of that kind: an object of class T for a design,
    // else an element.
    template <class T> void LoadComponent(TObjectKind kind, std::size_t firstRef);
    // The definition of that name among those named so far, or null.
    const TComponentDef* KnownDefinition(std::string_view name) const;
    const TComponentDef* FindDefinition(std::string_view name);
    void Resolve(TAnalysisSettings& analyses, std::int16_t sourceIndex);

    TDesign* design_ = nullptr;           // the design read into, or
    TElementList* elementsOut_ = nullptr; // the element list read into
    TElementList elements_;               // filled while the list is read
    TBinaryReader in_;
    int status_ = dfOk;

    std::vector<std::unique_ptr<TNode>> nodes_; // a design's nodes
    // Per node, its object indexes as read: a slice of attachedIndexes_.
    std::vector<TNodeRefs> attached_;
    std::vector<std::int16_t> attachedIndexes_;
    std::vector<std::unique_ptr<TSchematicObject>> objects_; // a design's objects
    std::vector<int> objElements_; // a list's objects: the element, -1 for a wire
    struct TRef {
        std::int16_t Node;
        bool Matched;
    };
    std::vector<TRef> refs_;         // node references of all objects, in order
    std::vector<TNodeRefs> objRefs_; // per object, its slice of refs_
    std::uint16_t nextNode_ = 1;
    int selected_ = 0;
    int source_ = -1; // the element of the DC source
    // The definitions named so far: a design uses a handful of them.
    std::vector<std::pair<std::string_view, const TComponentDef*>> definitions_;
};

int TDecoder::Run(TDesignView& view, TAnalysisSettings& analyses, std::string* storedFileName) {
    const std::optional<std::string> header = Text();
    if (!header || *header != DesignFileHeader)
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

    nextNode_ = design_ ? design_->NextNode : 1;
    if (Ok()) {
        // Every node takes at least its kind, common part, position, number
        // and count: 12 bytes.
        const std::size_t count = Count(12, MaxCollectionItems);
        if (design_)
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
        if (design_)
            objects_.reserve(count);
        else
            objElements_.reserve(count);
        elements_.Reserve(design_ ? 0 : count, design_ ? 0 : count, design_ ? 0 : count * 2);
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
        return status_; // what was loaded is discarded with the decoder

    KeepOneEnabled(a);
    view = v;
    if (design_) {
        design_->Title = title;
        design_->Nodes.AppendAll(std::move(nodes_));
        design_->Objects.AppendAll(std::move(objects_));
        design_->NextNode = nextNode_;
        design_->CountSelected(selected_);
    } else {
        elements_.Title = title;
        elements_.ObjectCount = objRefs_.size();
        elements_.Source = source_;
        a.DC.Source = nullptr; // no object: the list names its source
        elements_.KeepFile(std::move(in_));
        *elementsOut_ = std::move(elements_);
    }
    analyses = std::move(a);
    return dfOk;
}

void TDecoder::LoadNode() {
    struct {
        TObjectState State;
        std::int16_t Angle;
    } common;
    Common(common);
    const TPoint position = Point();
    const std::uint16_t number = Word();
    if (number == NoNumber)
        Fail(dfBadReference);
    const std::size_t count = Count(2, MaxCollectionItems);
    const std::size_t first = attachedIndexes_.size();
    for (std::size_t i = 0; i < count; ++i)
        attachedIndexes_.push_back(Int16());
    if (!Ok())
        return;
    if (number >= nextNode_)
        nextNode_ = static_cast<std::uint16_t>(number + 1);
    if (design_) {
        auto node = std::make_unique<TNode>(*design_);
        node->State = common.State;
        node->Angle = common.Angle;
        node->Position = position;
        node->Number = number;
        nodes_.push_back(std::move(node));
    }
    attached_.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
}

template <class T> void TDecoder::LoadComponent(TObjectKind kind, std::size_t firstRef) {
    if (design_) {
        auto c = std::make_unique<T>(*design_);
        LoadComponentBody(*c);
        if constexpr (std::is_same_v<T, TMeter>)
            c->MeterMode = Byte();
        if (Ok())
            Loaded(std::move(c), firstRef, -1);
        return;
    }
    TElement e;
    e.Kind = kind;
    e.ObjectIndex = static_cast<std::uint32_t>(objRefs_.size());
    LoadComponentBody(e);
    if (kind == okMeter)
        e.MeterMode = Byte();
    if (!Ok())
        return;
    Loaded(nullptr, firstRef, static_cast<int>(elements_.Elements.size()));
    elements_.Elements.push_back(e);
}

void TDecoder::LoadObject(std::uint8_t kind) {
    const std::size_t firstRef = refs_.size();
    switch (kind) {
    case okWire:
        LoadWire();
        return;
    case okComponent:
        LoadComponent<TComponent>(okComponent, firstRef);
        return;
    case okGround:
        LoadComponent<TGround>(okGround, firstRef);
        return;
    case okMeter:
        LoadComponent<TMeter>(okMeter, firstRef);
        return;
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
        const std::size_t elements = elements_.Elements.size();
        LoadComponent<TSubcircuit>(okSubcircuit, firstRef);
        const TComponentDef* def = nullptr;
        if (status_ == dfOk)
            def = design_ ? static_cast<const TComponent&>(*objects_.back()).Definition
                          : elements_.Elements[elements].Definition;
        if (status_ == dfOk && def != &ComponentLibrary.At(static_cast<std::size_t>(index)))
            Fail(dfBadReference);
        return;
    }
    default:
        Fail(dfInvalidKind);
        return;
    }
}

void TDecoder::LoadWire() {
    const std::size_t firstRef = refs_.size();
    std::unique_ptr<TWire> wire;
    struct {
        TObjectState State;
        std::int16_t Angle;
    } common;
    Common(common);
    const std::uint16_t number = Word();
    const TPoint end1 = Point();
    const TPoint end2 = Point();
    const std::int16_t first = Int16();
    const std::int16_t second = Int16();
    if (!Ok())
        return;
    TNode* node1 = NodeAtIndex(first);
    TNode* node2 = NodeAtIndex(second);
    if (!Ok())
        return;
    Reference(first);
    Reference(second);
    if (common.State == osSelected)
        ++selected_;
    if (design_) {
        wire = std::make_unique<TWire>(*design_);
        wire->State = common.State;
        wire->Angle = common.Angle;
        wire->Number = number;
        wire->End1 = end1;
        wire->End2 = end2;
        wire->Node1 = node1;
        wire->Node2 = node2;
    }
    Loaded(std::move(wire), firstRef, -1);
}

const TComponentDef* TDecoder::KnownDefinition(std::string_view name) const {
    for (const auto& [known, def] : definitions_) {
        if (known == name)
            return def;
    }
    return nullptr;
}

const TComponentDef* TDecoder::FindDefinition(std::string_view name) {
    if (const TComponentDef* def = KnownDefinition(name))
        return def;
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i) {
        const TComponentDef& def = ComponentLibrary.At(i);
        if (def.Name == name) {
            definitions_.emplace_back(def.Name, &def);
            return &def;
        }
    }
    return nullptr;
}

template <class T> void TDecoder::LoadComponentBody(T& c) {
    constexpr bool kElement = std::is_same_v<T, TElement>;
    Common(c);
    if constexpr (kElement)
        c.Name = ListText().value_or(std::string_view());
    else
        in_.ReadCounted(c.Name);
    std::string_view rawName;
    in_.ReadCountedBytes(rawName);
    if (!Ok())
        return;
    // A name met before is found by its bytes, unchecked: it was valid
    // UTF-8 then, so the bytes are the name.
    const TComponentDef* def = KnownDefinition(rawName);
    if (!def) {
        std::string scratch;
        const std::string_view defName = AsUtf8(rawName, scratch);
        def = !defName.empty() ? FindDefinition(defName) : nullptr;
    }
    if (!def) {
        Fail(dfUnknownComponent);
        return;
    }
    const std::size_t values = Count(2, std::numeric_limits<std::uint16_t>::max());
    // One value per parameter of the definition, as every user of Values
    // expects: a definition that gained parameters gets absent values.
    const std::size_t params = def->Parameters.Params.size();
    if constexpr (kElement) {
        c.Definition = def;
        c.FirstValue = elements_.ValueEnd();
        for (std::size_t i = 0; i < values; ++i) {
            std::optional<std::string_view> value = ListText();
            if (i < params)
                elements_.AddValue(value);
        }
        for (std::size_t i = values; i < params; ++i)
            elements_.AddValue(std::nullopt);
        c.ValueCount = static_cast<std::uint32_t>(params);
    } else {
        c.Definition = const_cast<TComponentDef*>(def);
        c.Values.reserve(std::max(values, params));
        for (std::size_t i = 0; i < values; ++i)
            in_.ReadCounted(c.Values.emplace_back());
        c.Values.resize(params);
    }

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
    if constexpr (kElement) {
        c.FirstPin = elements_.PinEnd();
        c.PinCount = static_cast<std::uint32_t>(pins);
    } else {
        c.Pins.resize(pins);
    }
    for (std::size_t i = 0; i < pins; ++i) {
        const std::uint16_t number = Word();
        const std::int16_t index = Int16();
        if (!Ok())
            return;
        [[maybe_unused]] TNode* node = NodeAtIndex(index);
        Reference(index);
        if constexpr (kElement) {
            elements_.AddPin(number);
        } else {
            c.Pins[i].Number = number;
            c.Pins[i].Node = node;
        }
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
    const std::size_t objects = objRefs_.size();
    for (std::size_t n = 0; n < attached_.size() && Ok(); ++n) {
        TNode* node = design_ ? nodes_[n].get() : nullptr;
        const TNodeRefs& attached = attached_[n];
        if (node)
            node->Attached.reserve(attached.Count);
        for (std::size_t a = attached.First; a < attached.First + attached.Count; ++a) {
            const std::int16_t index = attachedIndexes_[a];
            if (index < 0 || static_cast<std::size_t>(index) >= objects) {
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
    } else if (sourceIndex >= 0 && static_cast<std::size_t>(sourceIndex) < objects &&
               IsComponentAt(static_cast<std::size_t>(sourceIndex))) {
        const auto at = static_cast<std::size_t>(sourceIndex);
        if (design_)
            analyses.DC.Source = AsComponent(objects_[at].get());
        else
            source_ = objElements_[at];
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
               const std::string& path, std::string* statusText) {
    if (statusText)
        *statusText = ReadingStatusText(path, nullptr);
    TBinaryReader file = TBinaryReader::Open(path, IoReport::Silent);
    if (!file.IsOpen())
        return file.IoCode() == 100 ? dfReadError : dfCannotOpen;
    // The decoder reads the file's bytes where the reader holds them.
    std::string stored;
    TDecoder decoder(design, std::move(file));
    const int status = decoder.Run(view, analyses, &stored);
    if (statusText && status != dfOtherVersion && status != dfNotADesignFile)
        *statusText = ReadingStatusText(path, &stored);
    return status;
}

int ReadElementList(TElementList& elements, TAnalysisSettings& analyses, const std::string& path) {
    TBinaryReader file = TBinaryReader::Open(path, IoReport::Silent);
    if (!file.IsOpen())
        return file.IoCode() == 100 ? dfReadError : dfCannotOpen;
    TDesignView view;
    TDecoder decoder(elements, std::move(file));
    return decoder.Run(view, analyses, nullptr);
}

} // namespace tervan
