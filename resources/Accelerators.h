#pragma once

#include <QKeyCombination>

#include <cstdint>
#include <vector>

namespace tervan {

// One entry of the accelerator table "ACCEL": a key and the command it sends.
struct TAccelerator {
    QKeyCombination Key;
    std::uint16_t Id;
};

const std::vector<TAccelerator>& AcceleratorTable();

} // namespace tervan
