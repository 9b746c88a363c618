/*
 * Audits a whole design without changing it, collecting a line of text for each broken rule
 * instead of stopping at the first. The object pass looks from wires and pins to their nodes, and
 * the node pass looks back from each node's Attached list, so a link broken on either side shows
 * up. A last pass gathers the nodes joined by wires into nets and compares their numbers. Its
 * marks live in a local map and not on the nodes, which lets the design be const.
 */
#include "model/DesignCheck.h"

#include "model/Component.h"
#include "model/Design.h"
#include "model/Wire.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace tervan {

namespace {

// Names an entry by its position in the list that owns its kind, counted from 0, while the ends
// and pins added to this text below count from 1.
std::string Where(const TDesign& design, const TSchematicObject* object) {
    if (object->Kind() == okNode)
        return "node " + std::to_string(design.Nodes.IndexOf(object));
    return "object " + std::to_string(design.Objects.IndexOf(object));
}

// Counts instead of testing for presence, because one object may rightly be attached to a node
// several times, and both a missing and a surplus entry must be noticed.
long Occurrences(const TNode* node, const TSchematicObject* object) {
    return std::count(node->Attached.begin(), node->Attached.end(), object);
}

} // namespace

std::vector<std::string> CheckDesign(const TDesign& design, TDesignCheckOptions options) {
    std::vector<std::string> problems;
    auto report = [&](std::string text) { problems.push_back(std::move(text)); };

    if (design.Objects.size() > MaxCollectionItems)
        report("Objects holds more than the list limit");
    if (design.Nodes.size() > MaxCollectionItems)
        report("Nodes holds more than the list limit");

    // Only entries of Objects are counted here; the node pass does not add to it.
    int selected = 0;
    for (const TSchematicObject* object : design.Objects) {
        std::string at = Where(design, object);
        if (object->Owner != &design)
            report(at + " belongs to another design");
        if (object->Kind() == okNode)
            report(at + " is a node in Objects");
        if (object->State == osSelected)
            ++selected;
        if (options.NoFloating && (object->Flags & ofFloating))
            report(at + " is still floating");
        if (object->Kind() == okWire) {
            const auto* wire = static_cast<const TWire*>(object);
            const TNode* ends[2] = {wire->Node1, wire->Node2};
            const TPoint points[2] = {wire->End1, wire->End2};
            for (int e = 0; e < 2; ++e) {
                const TNode* node = ends[e];
                std::string end = at + " end " + std::to_string(e + 1);
                // The checks after this one read through the node, so an end without a node of
                // this design is reported once and then skipped.
                if (!node || !design.Nodes.Contains(node)) {
                    report(end + " has no node of the design");
                    continue;
                }
                if (points[e] != node->Position)
                    report(end + " is off its node");
                // A wire with both ends on one node takes an entry for each end. With Node1 ==
                // Node2 the node must list it twice; between two different nodes each lists it
                // once.
                long expected = wire->Node1 == wire->Node2 ? 2 : 1;
                if (Occurrences(node, wire) != expected)
                    report(end + ": its node lists the wire " +
                           std::to_string(Occurrences(node, wire)) + " times");
                // Tested at both ends, so when neither test complains the two nodes of the wire
                // share one number. The net pass relies on this link from wire to wire.
                if (node->Number != wire->Number)
                    report(at + " is numbered " + std::to_string(wire->Number) + ", its node " +
                           std::to_string(node->Number));
            }
            // Ends and nodes could agree on NoNumber and pass the comparison above, so the missing
            // number needs a test of its own.
            if (wire->Number == NoNumber)
                report(at + " has no net number");
        } else if (const TComponent* component =
                       AsComponent(const_cast<TSchematicObject*>(object))) {
            for (std::size_t i = 0; i < component->Pins.size(); ++i) {
                const TPinRecord& pin = component->Pins[i];
                std::string p = at + " pin " + std::to_string(i + 1);
                if (!pin.Node || !design.Nodes.Contains(pin.Node)) {
                    report(p + " has no node of the design");
                    continue;
                }
                // The node must list the component as often as its pins use it: with pins 1 and 3
                // on the same node, pinsThere is 2 and a single entry is a problem, reported for
                // each of the two pins.
                long pinsThere =
                    std::count_if(component->Pins.begin(), component->Pins.end(),
                                  [&](const TPinRecord& q) { return q.Node == pin.Node; });
                if (Occurrences(pin.Node, component) != pinsThere)
                    report(p + ": its node does not list the component once per pin");
                if (pin.Number != pin.Node->Number)
                    report(p + " is numbered " + std::to_string(pin.Number) + ", its node " +
                           std::to_string(pin.Node->Number));
                if (object->Kind() == okGround && pin.Number != 0)
                    report(p + " of a ground is not numbered 0");
                if (options.PinsOnNodes && component->PinPoint(i) != pin.Node->Position)
                    report(p + " is off its node");
            }
        }
    }
    if (options.SelectedCount && selected != design.SelectedCount)
        report("SelectedCount is " + std::to_string(design.SelectedCount) + " but " +
               std::to_string(selected) + " objects are selected");

    for (const TNode* node : design.Nodes) {
        std::string at = Where(design, node);
        if (node->Owner != &design)
            report(at + " belongs to another design");
        if (node->Attached.empty())
            report(at + " has nothing attached");
        // NoNumber is tested first so that it is not reported a second time as too large.
        // Otherwise a number must be one the counter has already passed: with NextNode at 5, 0 to
        // 4 are accepted and 5 is reported.
        if (node->Number == NoNumber)
            report(at + " has no net number");
        else if (node->Number != 0 && node->Number >= design.NextNode)
            report(at + " is numbered " + std::to_string(node->Number) + ", not below NextNode " +
                   std::to_string(design.NextNode));
        if (options.NoFloating && (node->Flags & ofFloating))
            report(at + " is still floating");
        for (const TSchematicObject* object : node->Attached) {
            // Membership comes first: an entry that is not in Objects is reported and left before
            // its kind is read here.
            if (!design.Objects.Contains(object)) {
                report(at + " lists an object that is not in Objects");
                continue;
            }
            // The other direction of the object pass: it finds entries left behind after a wire or
            // component went to another node. An attached object that is neither a wire nor a
            // component counts as not pointing back.
            bool pointsBack = false;
            if (object->Kind() == okWire) {
                const auto* wire = static_cast<const TWire*>(object);
                pointsBack = wire->Node1 == node || wire->Node2 == node;
            } else if (const TComponent* c = AsComponent(const_cast<TSchematicObject*>(object))) {
                pointsBack = std::any_of(c->Pins.begin(), c->Pins.end(),
                                         [&](const TPinRecord& pin) { return pin.Node == node; });
            }
            if (!pointsBack)
                report(at + " lists " + Where(design, object) + ", which does not use it");
        }
    }

    // Nets: the groups of nodes joined by wires. One number per group (the
    // wire checks above), a different number for every group except 0, and
    // 0 exactly for the groups with a ground.
    std::unordered_map<const TNode*, int> group;
    int groups = 0;
    std::map<int, std::set<int>> groupsOfNumber;
    for (const TNode* start : design.Nodes) {
        if (group.count(start))
            continue;
        int id = groups++;
        bool grounded = false;
        std::set<int> numbers;
        std::vector<const TNode*> stack{start};
        // A node enters the map when it is pushed, not when it is popped, so it is stacked once
        // and loops of wires end.
        group[start] = id;
        while (!stack.empty()) {
            const TNode* node = stack.back();
            stack.pop_back();
            numbers.insert(node->Number);
            for (const TSchematicObject* object : node->Attached) {
                if (object->Kind() == okGround)
                    grounded = true;
                if (object->Kind() != okWire)
                    continue;
                // The walk goes on through wires alone. Components do not join nets, but a ground
                // seen on the way marks the whole group as grounded.
                const TNode* other = static_cast<const TWire*>(object)->OtherNodeOrNull(node);
                if (other && design.Nodes.Contains(other) && !group.count(other)) {
                    group[other] = id;
                    stack.push_back(other);
                }
            }
        }
        std::string at = "the net of " + Where(design, start);
        if (numbers.size() > 1)
            report(at + " carries more than one number");
        // The set holds at least the number of start, and begin() gives the smallest. A grounded
        // net carrying 0 and 3 is therefore reported for its mixed numbers but not also as a
        // ground without 0.
        int number = *numbers.begin();
        if (grounded && number != 0)
            report(at + " has a ground but is numbered " + std::to_string(number));
        if (!grounded && number == 0)
            report(at + " is numbered 0 without a ground");
        groupsOfNumber[number].insert(id);
    }
    // Separate grounded nets all carry 0, so 0 may repeat. If groups 1 and 4 both carry 7, the set
    // for 7 holds two ids and one line is reported.
    for (const auto& [number, ids] : groupsOfNumber) {
        if (number != 0 && ids.size() > 1)
            report("number " + std::to_string(number) + " is shared by " +
                   std::to_string(ids.size()) + " separate nets");
    }
    return problems;
}

} // namespace tervan
