#pragma once

#include "model/DesignFile.h"
#include "model/ElementList.h"
#include "model/Node.h"
#include "platform/TextCodec.h"
#include "shell/FileUtils.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tervan {

struct TComponentDef;

// Cuts a text to at most limit bytes without splitting a UTF-8 character.
std::string CutText(std::string text, std::size_t limit);

// Reads a design file into a design, or into the list of its components
// (then no node, wire or component object is made). The file is checked as
// fully either way, with the same statuses.
//
// Every record has a careful reading that checks each field and sets the
// status of the first fault. The element list reads the records laid out as
// nearly every file has them (ASCII texts, definitions named before, every
// index in range) by a quick path that checks bounds once per group of
// fields and keeps nothing unless the whole record is sound; anything else
// goes back to the record's start and takes the careful reading, so both
// give the same result for every input.
//
// The connection graph is checked as it is read: each node lists the objects
// it joins, and each reference of an object to a node (a wire end, a pin)
// takes one entry of that node naming the object. The graph is whole when no
// reference found its entry missing and every entry was taken.
class TDesignDecoder {
public:
    TDesignDecoder(TDesign& design, TBinaryReader&& in) : design_(&design), in_(std::move(in)) {}
    TDesignDecoder(TElementList& elements, TBinaryReader&& in)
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
    // A counted text as the element list keeps it: none when it is empty,
    // else the list's copy of it as UTF-8.
    std::optional<std::string_view> ListText() {
        std::string_view raw;
        if (!in_.ReadCountedBytes(raw) || raw.empty())
            return std::nullopt;
        if (IsAscii(raw) || IsValidUtf8(raw))
            return elements_.Keep(raw);
        return elements_.Keep(DecodeText(raw));
    }
    // The status once the rest of the file has been read: a read error
    // anywhere in it decides, as when the file is read whole first.
    int Finished(int status) {
        const int ioCode = in_.Finish();
        if (ioCode != 0)
            return ioCode == 100 ? dfReadError : dfCannotOpen;
        return status;
    }
    std::size_t Count(std::size_t entrySize, std::size_t limit);
    void AnalysisField(std::string& field);

    template <class T> void Common(T& object) {
        const std::uint8_t state = Byte();
        if (state > osErasing)
            Fail(dfBadReference);
        object.State = static_cast<TObjectState>(state);
        object.Angle = Int16();
    }
    std::size_t NodeCount() const { return attachedEnds_.size() - 1; }
    bool IsNodeIndex(std::int16_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < NodeCount();
    }
    // Checks a node index; the node itself when the nodes are built.
    TNode* NodeAtIndex(std::int16_t index) {
        if (!IsNodeIndex(index)) {
            Fail(dfBadReference);
            return nullptr;
        }
        return design_ ? nodes_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // A reference of the object being read to a node of index in range:
    // takes the node's first entry naming the object, marking it as ~object.
    void Reference(std::int16_t node) {
        ++references_;
        const auto object = static_cast<std::int16_t>(objectsLoaded_);
        const std::uint32_t end = attachedEnds_[static_cast<std::size_t>(node) + 1];
        for (std::uint32_t a = attachedEnds_[static_cast<std::size_t>(node)]; a < end; ++a) {
            if (attachedIndexes_[a] == object) {
                attachedIndexes_[a] = static_cast<std::int16_t>(~object);
                return;
            }
        }
        unmatched_ = true;
    }
    // Counts the object read; element is its entry in the element list (-1
    // for a wire), object the design's object.
    void Loaded(std::unique_ptr<TSchematicObject> object, int element) {
        if (design_)
            objects_.push_back(std::move(object));
        else if (element >= 0 && objectsLoaded_ == sourceIndex_)
            source_ = element;
        ++objectsLoaded_;
    }
    bool IsComponentAt(std::size_t index) const;

    // Keeps the node read; its entries are the last ones of attachedIndexes_.
    void AddNode(TObjectState state, std::int16_t angle, TPoint position, std::uint16_t number) {
        if (number >= nextNode_)
            nextNode_ = static_cast<std::uint16_t>(number + 1);
        if (design_)
            MakeNode(state, angle, position, number);
        attachedEnds_.push_back(static_cast<std::uint32_t>(attachedIndexes_.size()));
    }
    void MakeNode(TObjectState state, std::int16_t angle, TPoint position, std::uint16_t number);
    void LoadNode();
    void LoadObject(std::uint8_t kind);
    void LoadWire();
    template <class T> void LoadComponentBody(T& c);
    // Loads a component of that kind: an object of class T for a design,
    // else an element.
    template <class T> void LoadComponent(TObjectKind kind);
    // The definition of that name among those named so far, or null.
    const TComponentDef* KnownDefinition(std::string_view name) const {
        for (const auto& [known, def] : definitions_) {
            if (known == name)
                return def;
        }
        return nullptr;
    }
    const TComponentDef* FindDefinition(std::string_view name);
    void Resolve(TAnalysisSettings& analyses, std::int16_t sourceIndex);

    // The quick paths: true when they read the whole record, false with
    // nothing read or kept.
    bool QuickNode();
    bool QuickElementRecord();
    bool QuickWire(std::string_view record);
    bool QuickComponent(std::string_view record);

    TDesign* design_ = nullptr;           // the design read into, or
    TElementList* elementsOut_ = nullptr; // the element list read into
    TElementList elements_;               // filled while the list is read
    TBinaryReader in_;
    int status_ = dfOk;

    std::vector<std::unique_ptr<TNode>> nodes_; // a design's nodes
    // Node n's entries are attachedIndexes_[attachedEnds_[n], attachedEnds_[n + 1]):
    // the object indexes as read, ~index once a reference took them.
    std::vector<std::uint32_t> attachedEnds_{0};
    std::vector<std::int16_t> attachedIndexes_;
    std::vector<std::unique_ptr<TSchematicObject>> objects_; // a design's objects
    std::size_t objectsLoaded_ = 0;
    std::size_t references_ = 0; // taken or not
    bool unmatched_ = false;     // a reference found no entry
    std::uint16_t nextNode_ = 1;
    int selected_ = 0;
    std::size_t sourceIndex_ = std::numeric_limits<std::size_t>::max(); // as stored, if >= 0
    int source_ = -1;                                                   // its element
    // The definitions named so far: a design uses a handful of them.
    std::vector<std::pair<std::string_view, const TComponentDef*>> definitions_;
};

} // namespace tervan
