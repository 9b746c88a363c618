#pragma once

#include "model/Component.h"

namespace tervan {

// The ground symbol: a component whose pins tie their net to number 0.
class TGround final : public TComponent {
public:
    explicit TGround(TDesign& owner) : TComponent(owner) {}
    static TGround* Place(TDesign& owner, std::size_t libraryIndex, TPoint position,
                          int nameNumber);
    TObjectKind Kind() const override { return okGround; }
};

} // namespace tervan
