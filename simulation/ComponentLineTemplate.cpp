#include "simulation/ComponentLineTemplate.h"

#include "simulation/NetlistLines.h"

#include <algorithm>
#include <cctype>

namespace tervan {

namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Length of the keyword of a reference, by its first letter; 0 for none.
std::size_t KeywordLength(char first) {
    switch (first) {
    case 'N': // NODES
    case 'V': // VALUE
    case 'M': // MODEL
        return 5;
    case 'S': // STRING
        return 6;
    case 'C': // CIRCUIT
        return 7;
    default:
        return 0;
    }
}

// A value's prefix or suffix as its line holds it: followed by a space.
void AppendAffix(std::string& out, const std::optional<std::string>& affix) {
    if (!affix)
        return;
    AppendNetlistText(out, *affix);
    out += ' ';
}

} // namespace

TComponentLineTemplate::TComponentLineTemplate(std::string_view defText,
                                               const std::vector<TParamDef>& params) {
    // The definition text from its second character on, read upper-cased.
    std::string text;
    if (defText.size() > 1)
        AppendNetlistText(text, defText.substr(1));
    std::transform(text.begin(), text.end(), text.begin(), Upper);
    const auto end = [this] { return static_cast<std::uint32_t>(texts_.size()); };
    std::size_t values = 0; // value references seen
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t slash = text.find('\\', i);
        const std::size_t stop = slash == std::string::npos ? text.size() : slash;
        texts_.append(text, i, stop - i);
        if (slash == std::string::npos)
            break;
        std::size_t k = slash + 1;
        if (k < text.size() && text[k] == '#')
            ++k;
        const std::size_t length = k < text.size() ? KeywordLength(text[k]) : 0;
        if (length == 0) {
            // Not a reference (the library refuses such texts): keep it as text.
            texts_ += '\\';
            i = slash + 1;
            continue;
        }
        const bool nodesRef = text[k] == 'N';
        k = std::min(text.size(), k + length);
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
            ++k;
        i = k;
        TPart part;
        part.TextEnd = end();
        const TParamDef* def = nullptr;
        if (nodesRef) {
            part.Reference = kNodes;
            ++nodeReferences_;
        } else {
            if (values < params.size())
                def = &params[values];
            part.Reference = static_cast<int>(values++);
        }
        valueReferences_ = values;
        if (def)
            AppendAffix(texts_, def->Prefix);
        part.PrefixEnd = end();
        if (def)
            AppendAffix(texts_, def->Suffix);
        part.SuffixEnd = end();
        parts_.push_back(part);
    }
    // The text after the last reference.
    if (end() > (parts_.empty() ? 0 : parts_.back().SuffixEnd)) {
        TPart part;
        part.TextEnd = part.PrefixEnd = part.SuffixEnd = end();
        parts_.push_back(part);
    }
}

void TComponentLineTemplate::Append(TTextAppender& out, std::string_view name,
                                    std::span<const std::optional<std::string_view>> values,
                                    std::span<const std::uint16_t> nodes) const {
    char* at = out.Room(name.size() + Room(values, nodes));
    out.Commit(Put(PutNetlistText(at, name), values, nodes));
}

} // namespace tervan
