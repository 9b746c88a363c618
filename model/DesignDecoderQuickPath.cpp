// The quick reading of the records a design file nearly always holds: each
// record is read in place from the unread bytes the reader holds, the bounds
// checked once per group of fields, and kept only when every check the
// careful reading makes has passed. Any other record (also one the reader's
// window does not hold whole) is left unread for the careful reading.

#include "library/ComponentDef.h"
#include "model/DesignDecoder.h"

namespace tervan {

namespace {

// The unread bytes a quick reading asks the window for: more than nearly
// every record takes, so that the window is refilled once for many records.
constexpr std::size_t kRecordLookahead = 4096;

// A record's bytes as read in place: p moves over them; every read is within
// bytes the caller checked with Has.
struct TRecordBytes {
    const unsigned char* p;
    const unsigned char* end;

    explicit TRecordBytes(std::string_view bytes)
        : p(reinterpret_cast<const unsigned char*>(bytes.data())), end(p + bytes.size()) {}

    bool Has(std::size_t count) const { return count <= static_cast<std::size_t>(end - p); }
    std::uint8_t ByteAt(std::size_t at) const { return p[at]; }
    std::uint16_t WordAt(std::size_t at) const {
        return static_cast<std::uint16_t>(p[at] | p[at + 1] << 8);
    }
    std::int16_t Int16At(std::size_t at) const { return static_cast<std::int16_t>(WordAt(at)); }
    TPoint PointAt(std::size_t at) const { return {Int16At(at), Int16At(at + 2)}; }
    std::string_view ViewAt(std::size_t at, std::size_t count) const {
        return {reinterpret_cast<const char*>(p + at), count};
    }
    // A counted text that Has checked for its length word: its bytes, or
    // false when they run past the end.
    bool Counted(std::string_view& text) {
        const std::size_t length = WordAt(0);
        if (!Has(2 + length))
            return false;
        text = ViewAt(2, length);
        p += 2 + length;
        return true;
    }
};

} // namespace

bool TDesignDecoder::QuickNode() {
    // kind, state, angle, position, number, count, then count object indexes
    const std::string_view rest = in_.Rest(kRecordLookahead);
    const TRecordBytes r(rest);
    if (!r.Has(12))
        return false;
    const std::uint8_t state = r.ByteAt(1);
    const std::uint16_t number = r.WordAt(8);
    const std::size_t count = r.WordAt(10);
    if (r.ByteAt(0) != okNode || state > osErasing || number == NoNumber ||
        count > MaxCollectionItems || !r.Has(12 + count * 2))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        attachedIndexes_.push_back(r.Int16At(12 + i * 2));
    AddNode(static_cast<TObjectState>(state), r.Int16At(2), r.PointAt(4), number);
    in_.Skip(12 + count * 2);
    return true;
}

bool TDesignDecoder::QuickElementRecord() {
    const std::string_view rest = in_.Rest(kRecordLookahead);
    if (rest.empty())
        return false;
    switch (static_cast<std::uint8_t>(rest[0])) {
    case okWire:
        return QuickWire(rest);
    case okComponent:
    case okGround:
    case okMeter:
        return QuickComponent(rest);
    default:
        return false;
    }
}

bool TDesignDecoder::QuickWire(std::string_view record) {
    // kind, state, angle, number, two ends, two node indexes
    constexpr std::size_t kSize = 18;
    const TRecordBytes r(record);
    if (!r.Has(kSize))
        return false;
    const std::uint8_t state = r.ByteAt(1);
    const std::int16_t first = r.Int16At(14);
    const std::int16_t second = r.Int16At(16);
    if (state > osErasing || !IsNodeIndex(first) || !IsNodeIndex(second))
        return false;
    Reference(first);
    Reference(second);
    if (state == osSelected)
        ++selected_;
    ++objectsLoaded_;
    in_.Skip(kSize);
    return true;
}

bool TDesignDecoder::QuickComponent(std::string_view record) {
    // kind, state, angle, the name's length
    TRecordBytes r(record);
    if (!r.Has(6))
        return false;
    const std::uint8_t state = r.ByteAt(1);
    r.p += 4;
    std::string_view name;
    std::string_view definitionName;
    if (state > osErasing || !r.Counted(name) || !IsAscii(name) || !r.Has(2) ||
        !r.Counted(definitionName) || !r.Has(2))
        return false;
    const TComponentDef* def = KnownDefinition(definitionName);
    if (!def)
        return false;

    const std::size_t values = r.WordAt(0);
    r.p += 2;
    const unsigned char* const firstValue = r.p;
    for (std::size_t i = 0; i < values; ++i) {
        std::string_view value;
        if (!r.Has(2) || !r.Counted(value) || !IsAscii(value))
            return false;
    }

    // the pin count, the pins (number and node index), mirrored, position and
    // a meter's mode
    const TRecordBytes head(record);
    const auto kind = static_cast<TObjectKind>(head.ByteAt(0));
    const std::size_t tail = kind == okMeter ? 6 : 5;
    if (!r.Has(2))
        return false;
    const std::size_t pins = r.WordAt(0);
    if (pins != def->Symbol.NodePoints.size() || !r.Has(2 + pins * 4 + tail))
        return false;
    r.p += 2;
    const std::size_t nodes = NodeCount();
    for (std::size_t i = 0; i < pins; ++i) {
        if (static_cast<std::uint16_t>(r.Int16At(i * 4 + 2)) >= nodes) // negative ones too
            return false;
    }

    // Sound: keep it.
    const std::size_t params = def->Parameters.Params.size();
    TElement& e = elements_.Elements.emplace_back();
    e.Kind = kind;
    e.State = static_cast<TObjectState>(state);
    e.Angle = head.Int16At(2);
    e.ObjectIndex = static_cast<std::uint32_t>(objectsLoaded_);
    e.Name = elements_.Keep(name);
    e.Definition = def;
    e.FirstValue = elements_.ValueEnd();
    e.ValueCount = static_cast<std::uint32_t>(params);
    // The values again, checked above.
    TRecordBytes v(record.substr(static_cast<std::size_t>(firstValue - head.p)));
    for (std::size_t i = 0; i < values && i < params; ++i) {
        std::string_view value;
        v.Counted(value);
        elements_.AddValue(value.empty() ? std::nullopt
                                         : std::optional<std::string_view>(elements_.Keep(value)));
    }
    for (std::size_t i = values; i < params; ++i)
        elements_.AddValue(std::nullopt);
    e.FirstPin = elements_.PinEnd();
    e.PinCount = static_cast<std::uint32_t>(pins);
    for (std::size_t i = 0; i < pins; ++i) {
        elements_.AddPin(r.WordAt(i * 4));
        Reference(r.Int16At(i * 4 + 2));
    }
    r.p += pins * 4;
    e.Mirrored = r.ByteAt(0) != 0;
    e.Position = r.PointAt(1);
    if (kind == okMeter)
        e.MeterMode = r.ByteAt(5);
    r.p += tail;
    if (state == osSelected)
        ++selected_;
    if (objectsLoaded_ == sourceIndex_)
        source_ = static_cast<int>(elements_.Elements.size() - 1);
    ++objectsLoaded_;
    in_.Skip(static_cast<std::size_t>(r.p - head.p));
    return true;
}

} // namespace tervan
