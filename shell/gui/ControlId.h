#pragma once

#include <QWidget>

namespace tervan {

// Every dialog control carries the control id of its dialog as the property
// "controlId", so that the dialogs' rules and the tests address controls by id.
inline void SetControlId(QWidget* control, int id) {
    control->setProperty("controlId", id);
}

inline int ControlId(const QWidget* control) {
    const QVariant v = control->property("controlId");
    return v.isValid() ? v.toInt() : -1;
}

// The first control of the dialog with that id and type, or null.
template <typename T = QWidget> T* FindControl(const QWidget* dialog, int id) {
    for (T* control : dialog->findChildren<T*>())
        if (ControlId(control) == id)
            return control;
    return nullptr;
}

} // namespace tervan
