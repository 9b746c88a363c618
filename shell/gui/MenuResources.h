#pragma once

#include <QAction>
#include <QMenu>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tervan {

struct TMenuTemplate;

// A menu resource made into Qt pop-ups. Each action carries its command id;
// the pop-ups are shared by every window of the kind, so a change a child
// makes to an item shows at once wherever the pop-up is shown.
class TMenuResource {
public:
    // Builds the pop-ups of the menu resource of that name (parent owns them).
    TMenuResource(std::string_view name, QWidget* parent);

    const std::vector<QMenu*>& Popups() const { return popups_; }
    QMenu* Popup(std::size_t position) const {
        return position < popups_.size() ? popups_[position] : nullptr;
    }
    // The first item with the command id in any pop-up, or null.
    QAction* FindItem(std::uint16_t id) const;

private:
    std::vector<QMenu*> popups_;
};

// A menu item's command id (0 for separators and pop-ups).
std::uint16_t CommandId(const QAction* action);
void SetCommandId(QAction* action, std::uint16_t id);

// Adds an item with its id to a pop-up.
QAction* AppendMenuItem(QMenu* popup, std::uint16_t id, const QString& text);

// Sets or clears an item's check mark (unchecked items show no mark at all).
void CheckMenuItem(QAction* action, bool checked);

} // namespace tervan
