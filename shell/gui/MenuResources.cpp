/*
 * Builds Qt pop-ups from a named menu template and stores each item's command id in the action's
 * data, which is where FindItem looks for it later. An unknown name leaves the pop-up list empty,
 * so lookups give null.
 */
#include "shell/gui/MenuResources.h"

#include "resources/MenuTemplates.h"

namespace tervan {

std::uint16_t CommandId(const QAction* action) {
    if (!action)
        return 0;
    const QVariant v = action->data();
    return v.isValid() ? static_cast<std::uint16_t>(v.toUInt()) : 0;
}

void SetCommandId(QAction* action, std::uint16_t id) {
    action->setData(QVariant::fromValue<uint>(id));
}

QAction* AppendMenuItem(QMenu* popup, std::uint16_t id, const QString& text) {
    QAction* action = popup->addAction(text);
    SetCommandId(action, id);
    return action;
}

void CheckMenuItem(QAction* action, bool checked) {
    if (!action)
        return;
    // Qt ignores setChecked(true) on an action that is not checkable, so this comes first;
    // clearing it also stops a click from toggling the item.
    action->setCheckable(checked);
    action->setChecked(checked);
}

TMenuResource::TMenuResource(std::string_view name, QWidget* parent) {
    const TMenuTemplate* menu = FindMenuTemplate(name);
    if (!menu)
        return;
    for (const TPopupTemplate& popupTemplate : menu->Popups) {
        auto* popup = new QMenu(QString::fromUtf8(popupTemplate.Title), parent);
        for (const TMenuItemTemplate& item : popupTemplate.Items) {
            if (item.IsSeparator()) {
                popup->addSeparator();
                continue;
            }
            QAction* action = AppendMenuItem(popup, item.Id, QString::fromUtf8(item.Text));
            action->setEnabled(!item.Grayed);
            CheckMenuItem(action, item.Checked);
        }
        popups_.push_back(popup);
    }
}

QAction* TMenuResource::FindItem(std::uint16_t id) const {
    // Separators carry no id and read as 0, so without the skip a search for 0 could find one.
    for (QMenu* popup : popups_)
        for (QAction* action : popup->actions())
            if (!action->isSeparator() && CommandId(action) == id)
                return action;
    return nullptr;
}

} // namespace tervan
