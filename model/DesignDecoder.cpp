/*
 * Reads a saved design in one forward pass and, depending on whether design_ is set, builds real
 * objects for it or fills a plain element list. Run drives the reading in file order: header,
 * texts, view, analyses, nodes, then objects. Nodes come first and list what is attached to them
 * as object indexes, so wires and pins can be matched against those entries as they are read, and
 * Resolve turns the entries into pointers at the end. Results gather in the decoder's own members
 * and are handed over after the last check, so a failed reading leaves the design's lists as they
 * were.
 */
#include "model/DesignDecoder.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Subcircuit.h"
#include "model/Wire.h"

#include <algorithm>
#include <type_traits>

namespace tervan {

namespace {

constexpr std::string_view kHeaderName = "ZET DIVUZ";

// The bytes as UTF-8 without a copy where they already are; scratch holds
// the decoded text otherwise.
std::string_view AsUtf8(std::string_view raw, std::string& scratch) {
    if (IsAscii(raw) || IsValidUtf8(raw))
        return raw;
    // The returned view then points into scratch, so the caller must keep scratch alive as long as
    // it uses the view.
    scratch = DecodeText(raw);
    return scratch;
}

} // namespace

// Cuts to at most limit bytes without splitting a UTF-8 character. text[end] is the first byte
// dropped; while it is a continuation byte the cut moves back. With limit 4, "abc" followed by a
// two-byte character has 5 bytes: byte 4 is a continuation, byte 3 is not, so "abc" remains.
std::string CutText(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// A count of entries of at least entrySize bytes each; a count the rest of
// the file cannot hold ends the reading as a truncated file.
std::size_t TDesignDecoder::Count(std::size_t entrySize, std::size_t limit) {
    const std::size_t n = Word();
    if (!Ok())
        return 0;
    if (n > limit) {
        Fail(dfBadReference);
        return 0;
    }
    // Tested before the caller reserves anything, so a damaged count cannot ask for a large block:
    // 100 entries of 12 bytes need 1200 and fail when 1000 are left. The 0 returned on failure
    // also keeps the caller's loop from running.
    if (n * entrySize > in_.Remaining()) {
        Fail(dfTruncated);
        return 0;
    }
    return n;
}

// An absent text leaves the field as it was, and one that is too long is shortened instead of
// failing the whole reading.
void TDesignDecoder::AnalysisField(std::string& field) {
    std::optional<std::string> text = Text();
    if (text)
        field = CutText(std::move(*text), TAnalysisSettings::MaxFieldLength);
}

// Returns dfOk or the reason for failure. view and analyses are assigned only on success, whereas
// storedFileName is filled as soon as its text has been read, even if a later part fails.
int TDesignDecoder::Run(TDesignView& view, TAnalysisSettings& analyses,
                        std::string* storedFileName) {
    const std::optional<std::string> header = Text();
    // A header that begins with the known name but differs from the expected text is told apart
    // from a file of another kind, so the caller can report the two differently.
    if (!header || *header != DesignFileHeader)
        return Finished(header && header->starts_with(kHeaderName) ? dfOtherVersion
                                                                   : dfNotADesignFile);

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
    // The DC source is an index into objects that have not been read yet. It is kept here and
    // judged in Resolve, where -1 means no source and other negative values fail.
    const std::int16_t sourceIndex = Int16();
    if (sourceIndex >= 0)
        sourceIndex_ = static_cast<std::size_t>(sourceIndex);
    AnalysisField(a.DC.Step);
    AnalysisField(a.DC.StartVoltage);
    AnalysisField(a.DC.StopVoltage);
    a.Tran.Enabled = Byte() != 0;
    AnalysisField(a.Tran.PrintStep);
    AnalysisField(a.Tran.StopTime);
    AnalysisField(a.Tran.NoPrintTime);
    AnalysisField(a.Tran.StepCeiling);

    // Starts from the design's own counter, or from 1 without a design, and is written back only
    // when the reading has succeeded.
    nextNode_ = design_ ? design_->NextNode : 1;
    if (Ok()) {
        // Every node takes at least its kind, common part, position, number
        // and count: 12 bytes.
        const std::size_t count = Count(12, MaxCollectionItems);
        if (design_)
            nodes_.reserve(count);
        // Resolve takes the entries of node n from attachedEnds_[n] up to attachedEnds_[n + 1], so
        // count nodes need count + 1 bounds. Nodes with 2 and 3 entries give the bounds 0, 2 and
        // 5.
        attachedEnds_.reserve(count + 1);
        attachedIndexes_.reserve(count * 4); // untouched room costs no memory
        for (std::size_t i = 0; i < count && Ok(); ++i) {
            // When the quick path declines, the kind byte is read next, so the record must still
            // be untouched for the general path below.
            if (QuickNode())
                continue;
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
        if (!design_)
            elements_.Reserve(count, count, count * 2, in_.Remaining());
        for (std::size_t i = 0; i < count && Ok(); ++i) {
            if (!design_ && QuickElementRecord())
                continue;
            const std::uint8_t kind = Byte();
            if (!Ok())
                break;
            LoadObject(kind);
        }
    }
    // Must follow both loops: it needs every node entry and every object to be present.
    if (Ok())
        Resolve(a, sourceIndex);
    // The outcome of Finished decides, not Ok() alone. Past the return below nothing can fail, so
    // the design is not left with half of the contents.
    const int status = Finished(Ok() ? dfOk : status_);
    if (status != dfOk)
        return status; // what was loaded is discarded with the decoder

    KeepOneEnabled(a);
    view = v;
    if (design_) {
        design_->Title = title;
        // Handing over the owning pointers leaves the nodes and objects at their addresses, so the
        // pointers between them set while reading remain valid.
        design_->Nodes.AppendAll(std::move(nodes_));
        design_->Objects.AppendAll(std::move(objects_));
        design_->NextNode = nextNode_;
        design_->CountSelected(selected_);
    } else {
        elements_.Title = title;
        elements_.ObjectCount = objectsLoaded_;
        elements_.Source = source_;
        a.DC.Source = nullptr; // no object: the list names its source
        *elementsOut_ = std::move(elements_);
    }
    analyses = std::move(a);
    return dfOk;
}

// Attached stays empty here, since the objects it will point to come later in the file; Resolve
// fills it.
void TDesignDecoder::MakeNode(TObjectState state, std::int16_t angle, TPoint position,
                              std::uint16_t number) {
    auto node = std::make_unique<TNode>(*design_);
    node->State = state;
    node->Angle = angle;
    node->Position = position;
    node->Number = number;
    nodes_.push_back(std::move(node));
}

void TDesignDecoder::LoadNode() {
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
    // The entries of all nodes go into one flat array, still as object indexes, because no object
    // exists yet to point to.
    for (std::size_t i = 0; i < count; ++i)
        attachedIndexes_.push_back(Int16());
    if (!Ok())
        return;
    AddNode(common.State, common.Angle, position, number);
}

template <class T> void TDesignDecoder::LoadComponent(TObjectKind kind) {
    if (design_) {
        auto c = std::make_unique<T>(*design_);
        LoadComponentBody(*c);
        // A meter has one byte more after the common body. Both modes must read it, or the next
        // record would start one byte early.
        if constexpr (std::is_same_v<T, TMeter>)
            c->MeterMode = Byte();
        if (Ok())
            Loaded(std::move(c), -1);
        return;
    }
    TElement e;
    e.Kind = kind;
    e.ObjectIndex = static_cast<std::uint32_t>(objectsLoaded_);
    LoadComponentBody(e);
    if (kind == okMeter)
        e.MeterMode = Byte();
    if (!Ok())
        return;
    // The size before push_back is the index the new element is about to take, so Loaded has to be
    // called first.
    Loaded(nullptr, static_cast<int>(elements_.Elements.size()));
    elements_.Elements.push_back(e);
}

void TDesignDecoder::LoadObject(std::uint8_t kind) {
    switch (kind) {
    case okWire:
        LoadWire();
        return;
    case okComponent:
        LoadComponent<TComponent>(okComponent);
        return;
    case okGround:
        LoadComponent<TGround>(okGround);
        return;
    case okMeter:
        LoadComponent<TMeter>(okMeter);
        return;
    case okSubcircuit: {
        // A subcircuit record states its pin count ahead of the common body.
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
        // Remembers where the new element will land, so that its definition can be looked up after
        // loading.
        const std::size_t elements = elements_.Elements.size();
        LoadComponent<TSubcircuit>(okSubcircuit);
        const TComponentDef* def = nullptr;
        if (status_ == dfOk)
            def = design_ ? static_cast<const TComponent&>(*objects_.back()).Definition
                          : elements_.Elements[elements].Definition;
        // The definition named in the body must be the one made for the stated pin count. A record
        // that states 4 pins but names the definition for 6 is refused, though each half would
        // pass alone.
        if (status_ == dfOk && def != &ComponentLibrary.At(static_cast<std::size_t>(index)))
            Fail(dfBadReference);
        return;
    }
    default:
        Fail(dfInvalidKind);
        return;
    }
}

void TDesignDecoder::LoadWire() {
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
    // Each end claims one attached entry of its node, so a wire with both ends on one node needs
    // two entries there, just as CheckDesign expects.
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
    // Without a design the pointer is empty, but the wire is reported all the same: it has a place
    // in the object numbering that node entries and the DC source refer to.
    Loaded(std::move(wire), -1);
}

const TComponentDef* TDesignDecoder::FindDefinition(std::string_view name) {
    if (const TComponentDef* def = KnownDefinition(name))
        return def;
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i) {
        const TComponentDef& def = ComponentLibrary.At(i);
        if (def.Name == name) {
            // A definition found is remembered, so the library is searched once for it however
            // many components use it.
            definitions_.emplace_back(def.Name, &def);
            return &def;
        }
    }
    return nullptr;
}

template <class T> void TDesignDecoder::LoadComponentBody(T& c) {
    constexpr bool kElement = std::is_same_v<T, TElement>;
    // Both kinds of T read the same fields in the same order; the constexpr branches decide only
    // where a value is stored. A read added to one branch must be added to the other, or the two
    // modes would drift apart in the file.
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
        // defName may view scratch, which ends with this block; only the pointer into the library
        // leaves it. An empty name is not looked up and ends as an unknown component.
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
            // Surplus values are read too, because the pins follow them in the file. With 3
            // parameters, a file with 5 values has all 5 read and 3 kept, and one with 2 values
            // gets one absent value added.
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
        // Does for the real component what the two loops do for the element: drops surplus values
        // or pads with absent ones.
        c.Values.resize(params);
    }

    const std::size_t pins = Word();
    if (!Ok())
        return;
    // Pins are matched to the symbol's node points by position, so a file written for a different
    // number of pins cannot be used. Past this test the number of pins is bounded by the library,
    // not by the file.
    if (pins != def->Symbol.NodePoints.size()) {
        Fail(dfPinCountChanged);
        return;
    }
    // A pin takes 4 bytes: a 16-bit net number and a 16-bit node index.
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
        if (!Ok())
            return;
        // Called for every pin, so a component with two pins on one node claims two of that node's
        // entries.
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

bool TDesignDecoder::IsComponentAt(std::size_t index) const {
    // Without a design there is no object to ask. The answer then rests on source_, which is
    // negative while no source has been noted, and holds only for sourceIndex_.
    return design_ ? AsComponent(objects_[index].get()) != nullptr
                   : source_ >= 0 && index == sourceIndex_;
}

// Fills the nodes' Attached lists from the entries and checks that the
// connection graph is whole: no reference went unmatched and every entry was
// taken, so no object is reached through a node it does not use; and that
// the DC source names a component.
void TDesignDecoder::Resolve(TAnalysisSettings& analyses, std::int16_t sourceIndex) {
    // Equal totals mean that no entry is left over: nodes listing 5 entries in all, claimed by
    // only 4 wire ends and pins, fail here.
    if (unmatched_ || references_ != attachedIndexes_.size()) {
        Fail(dfBadReference);
        return;
    }
    if (design_) {
        // Every entry was taken, so each holds ~index.
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            TNode& node = *nodes_[n];
            node.Attached.reserve(attachedEnds_[n + 1] - attachedEnds_[n]);
            for (std::uint32_t a = attachedEnds_[n]; a < attachedEnds_[n + 1]; ++a) {
                // The complement is undone to get the index back: object 3 is held as -4, and
                // ~(-4) is 3. Entries are appended in file order, and an object listed twice stays
                // listed twice.
                const auto index = static_cast<std::size_t>(~attachedIndexes_[a]);
                node.Attached.push_back(objects_[index].get());
            }
        }
    }
    if (sourceIndex == -1) {
        analyses.DC.Source = nullptr;
    } else if (sourceIndex >= 0 && static_cast<std::size_t>(sourceIndex) < objectsLoaded_ &&
               IsComponentAt(static_cast<std::size_t>(sourceIndex))) {
        // Only a real design gets a pointer here; in list mode Run clears Source and the element
        // list names the source instead.
        if (design_)
            analyses.DC.Source = AsComponent(objects_[static_cast<std::size_t>(sourceIndex)].get());
    } else {
        Fail(dfBadReference);
    }
}

} // namespace tervan
