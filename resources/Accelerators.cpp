/*
 * Holds the fixed table of keys and the command ids they send, built on the first call and shared
 * by reference from then on.
 */
#include "resources/Accelerators.h"

namespace tervan {

const std::vector<TAccelerator>& AcceleratorTable() {
    // Two keys may send one command, as Delete and Ctrl+Delete do with 24323. KeypadModifier
    // limits 401 and 402 to the keypad's minus and plus.
    static const std::vector<TAccelerator> table = {
        {Qt::CTRL | Qt::Key_Insert, 24321},
        {Qt::KeypadModifier | Qt::Key_Minus, 401},
        {Qt::KeypadModifier | Qt::Key_Plus, 402},
        {Qt::CTRL | Qt::Key_X, 24340},
        {QKeyCombination(Qt::Key_F3), 24332},
        {Qt::SHIFT | Qt::Key_Insert, 24322},
        {Qt::SHIFT | Qt::Key_Delete, 24320},
        {QKeyCombination(Qt::Key_Delete), 24323},
        {Qt::CTRL | Qt::Key_Delete, 24323},
        {QKeyCombination(Qt::Key_F2), 24333},
        {Qt::CTRL | Qt::Key_S, 301},
        {Qt::CTRL | Qt::Key_A, 302},
        {Qt::CTRL | Qt::Key_D, 303},
        {Qt::CTRL | Qt::Key_T, 304},
        {Qt::ALT | Qt::Key_Backspace, 24325},
        {Qt::CTRL | Qt::Key_Y, 24329},
        {Qt::SHIFT | Qt::ALT | Qt::Key_Backspace, 24329},
    };
    return table;
}

} // namespace tervan
