#pragma once

#include "editor/PropertiesResult.h"
#include "shell/gui/ModelessDialog.h"

#include <QRect>
#include <QSize>

#include <vector>

class QComboBox;
class QLineEdit;

namespace tervan {

class TComponent;

// The places of the properties dialog's controls in pixels, from dialog
// units of a font whose average character is bx by by pixels, for a
// component with n - 1 parameters (n rows with the name row).
struct TPropertiesLayout {
    TPropertiesLayout(int bx, int by, int n);

    QPoint ToPixels(int x, int y) const { return {x * bx / 4, y * by / 8}; }
    QRect Units(int x, int y, int w, int h) const;

    int bx, by, n;
    // The row pitch of the frame, the buttons and the height: by - 3, but never
    // below the rows' own pitch of 13, so that with a font smaller than 16
    // pixels the last rows stay inside the frame and above the buttons.
    int q;
    QSize Client;
    QRect InfoFrame, ParamFrame;
    QRect TypeLabel, TypeText, NodesLabel, NodesText;
    QRect Ok, Cancel, Help, Picture100, Picture102, Picture103;
    // Row r (1 = the name): its label and its field.
    QRect RowLabel(int r) const { return Units(10, 13 * r + 41, 100, 8); }
    QRect RowField(int r) const { return Units(77, 13 * r + 39, 112, 12); }
};

// The properties dialog of a placed component (PROPERTIES), built at run time
// from its definition: one row for the name (200) and one per parameter
// (201 + i), an edit field for values and strings, a sorted list of the
// library file's models or top-level subcircuits for the others. OK checks
// the name and the fields in order and gives a TPropertiesResult; the
// component shows ofDialogOpen while the dialog exists.
class TComponentPropertiesDialog : public TModelessDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 32;
    static constexpr int idName = 200;
    static constexpr int idFirstParameter = 201;
    static constexpr std::size_t MaxName = 199;

    TComponentPropertiesDialog(QWidget* ownerWindow, TDialogOwner* owner, TComponent& component);
    ~TComponentPropertiesDialog() override;

    void Ok() override;
    const TPropertiesLayout& Layout() const { return layout_; }

    // The names a list row offers: "<none>" when optional, then the file's
    // models or top-level subcircuits, sorted.
    static std::vector<std::string> ListEntries(const struct TParamDef& param);

protected:
    void Ending(bool abandoned) override;

private:
    void Build();
    // The checks in order: false after the first failure's box.
    bool CanClose();

    TComponent* component_;
    TPropertiesLayout layout_;
    QLineEdit* name_ = nullptr;
    std::vector<QWidget*> fields_; // per parameter: its edit or list, or none
};

} // namespace tervan
