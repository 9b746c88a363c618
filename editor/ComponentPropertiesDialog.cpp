/*
 * Shows a modeless dialog that edits a component's name and parameter values. LayoutFor measures
 * the dialog's font, TPropertiesLayout turns the measures and the row count into pixel rectangles,
 * and Build fills them with a name row and a row for each parameter it can show. Ok checks the
 * input through CanClose, gathers it into a TPropertiesResult and passes that to Finish; the
 * component's name and values are not changed here. The entries of fields_ run parallel to the
 * component's Values, and a null entry marks a parameter without a control.
 */
#include "editor/ComponentPropertiesDialog.h"

#include "library/ComponentDef.h"
#include "library/LibraryFile.h"
#include "model/Component.h"
#include "resources/Pictures.h"
#include "shell/DivuzNumber.h"
#include "shell/TextUtils.h"
#include "shell/gui/ControlId.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tervan {

namespace {

// The text on which the dialog units are measured (its width / 62).
constexpr char kUnitText[] = "0123456789abcdefghijklmnopqrtuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Makes a flat button that takes no focus, so the Tab key passes it by. When the bitmap does not
// load, the button keeps its place and id but shows no icon.
QPushButton* Picture(QWidget* parent, int id, int bitmap, const QRect& place) {
    auto* b = new QPushButton(parent);
    SetControlId(b, id);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFlat(true);
    const QPixmap picture = LoadBitmapResource(bitmap, parent->devicePixelRatioF());
    if (!picture.isNull()) {
        b->setIcon(QIcon(picture));
        b->setIconSize(place.size() - QSize(4, 4));
    }
    b->setGeometry(place);
    return b;
}

} // namespace

// Sizes are given in dialog units, a quarter of bx across and an eighth of by down. n counts the
// rows with the name's included, and q is the height each row adds, at least 13 units.
TPropertiesLayout::TPropertiesLayout(int bx_, int by_, int n_)
    : bx(bx_), by(by_), n(n_), q(std::max(13, by_ - 3)) {
    // With bx 8, by 16 and three rows, q is 13 and the client area is 406 by 248 pixels: 203 * 8 /
    // 4 and (39 + 85) * 16 / 8.
    Client = {203 * bx / 4, (q * n + 85) * by / 8};
    InfoFrame = Units(7, 3, 187, 33);
    ParamFrame = Units(7, 40, 187, q * n + 15);
    TypeLabel = QRect(ToPixels(10, 15), QSize(24 * bx / 4, 2 * bx));
    TypeText = QRect(ToPixels(39, 15), QSize(152 * bx / 4, 2 * bx));
    NodesLabel = QRect(ToPixels(10, 25), QSize(28 * bx / 4, 2 * bx));
    NodesText = QRect(ToPixels(39, 25), QSize(152 * bx / 4, 2 * bx));
    // The parameter frame starts at 40 and is q * n + 15 high, so the buttons begin 4 units below
    // it. They are 21 high, which leaves 5 units to the lower edge.
    const int buttons = q * n + 59;
    Ok = Units(47, buttons, 33, 21);
    Cancel = Units(85, buttons, 33, 21);
    Help = Units(123, buttons, 33, 21);
    Picture100 = QRect(ToPixels(131, 3), QSize(1, 1));
    Picture102 = Units(8, buttons, 33, 21);
    Picture103 = Units(162, buttons, 33, 21);
}

QRect TPropertiesLayout::Units(int x, int y, int w, int h) const {
    // Multiplying before dividing keeps the rounding loss under a pixel: 33 units at bx 7 give 231
    // / 4 = 57.
    return {ToPixels(x, y), QSize(w * bx / 4, h * by / 8)};
}

namespace {

TPropertiesLayout LayoutFor(const QWidget& dialog, const TComponent& component) {
    const QFontMetrics metrics(dialog.font());
    const int bx = std::max(1, metrics.horizontalAdvance(kUnitText) / 62);
    const int by = std::max(4, metrics.height());
    // The extra row is the name's; Build puts the parameters in rows 2 and up.
    return {bx, by, static_cast<int>(component.Values.size()) + 1};
}

} // namespace

// Lists the names a model or subcircuit parameter can take from its library file, sorted without
// regard to ASCII case. The sort is stable, so names that differ only in case stay in the order
// they were listed.
std::vector<std::string> TComponentPropertiesDialog::ListEntries(const TParamDef& param) {
    const std::string file = param.LibraryFile.value_or("");
    std::vector<std::string> names = param.Kind == pkModel
                                         ? ListModelNames(file, param.Optional)
                                         : ListSubcircuitNames(file, param.Optional);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return AsciiUpper(a) < AsciiUpper(b);
    });
    return names;
}

// The base widget is complete before the members are initialised, so LayoutFor can already measure
// the dialog's font. It is given the parameter and not component_, and so does not depend on the
// order of the members.
TComponentPropertiesDialog::TComponentPropertiesDialog(QWidget* ownerWindow, TDialogOwner* owner,
                                                       TComponent& component)
    : TModelessDialog(ownerWindow, owner, DialogCode, "PROPERTIES", 30, &component),
      component_(&component), layout_(LayoutFor(*this, component)) {
    component_->Flags |= ofDialogOpen;
    setWindowTitle("Properties");
    Build();
}

TComponentPropertiesDialog::~TComponentPropertiesDialog() = default;

// When abandoned is set the component is not touched, only forgotten. Otherwise the mark set by
// the constructor is cleared first. Either way the null pointer makes a later Ok do nothing.
void TComponentPropertiesDialog::Ending(bool abandoned) {
    if (!abandoned && component_)
        component_->Flags &= static_cast<std::uint16_t>(~ofDialogOpen);
    component_ = nullptr;
}

void TComponentPropertiesDialog::Build() {
    const TPropertiesLayout& l = layout_;
    setFixedSize(l.Client);
    move(l.ToPixels(22, 21));

    auto* info = new QGroupBox("Component information", this);
    info->setGeometry(l.InfoFrame);
    auto* params = new QGroupBox("Parameters", this);
    params->setGeometry(l.ParamFrame);
    Picture(this, 100, 1100, l.Picture100);
    // May be null: the type text is then empty and no parameter rows are made, only the name row.
    const TComponentDef* def = component_->Definition;
    const std::pair<QString, QRect> texts[] = {{"Type :", l.TypeLabel},
                                               {def ? Q(def->Name) : QString(), l.TypeText},
                                               {"Nodes", l.NodesLabel},
                                               {"Hier de nodes", l.NodesText}};
    for (const auto& [text, place] : texts) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(place);
    }

    name_ = MakeEdit(idName, 0, true);
    name_->setText(Q(component_->Name.value_or("")));
    name_->setGeometry(l.RowField(1));
    MakeLabel("&Name", name_)->setGeometry(l.RowLabel(1));

    const std::size_t count = component_->Values.size();
    // One entry for each value, null until its control exists. Skipped parameters keep the null,
    // so the same index serves fields_, Values and the definition's Params.
    fields_.assign(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i) + 2;
        const int id = idFirstParameter + static_cast<int>(i);
        // The component can hold more values than its definition describes; those beyond it get no
        // control, and Ok passes them on unchanged.
        if (!def || i >= def->Parameters.Params.size())
            continue;
        const TParamDef& param = def->Parameters.Params[i];
        const std::string value = component_->Values[i].value_or("");
        QString label;
        QWidget* field = nullptr;
        switch (param.Kind) {
        case pkValue:
        case pkString: {
            QLineEdit* edit = MakeEdit(id, 0, true);
            edit->setText(Q(value));
            field = edit;
            label = Q(param.Label.value_or(""));
            // A label "Size" with the unit "m" reads "Size (m)"; strings show the label alone.
            if (param.Kind == pkValue)
                label += " (" + Q(param.Unit.value_or("")) + ")";
            break;
        }
        case pkModel:
        case pkCircuit: {
            auto* list = new QComboBox(this);
            SetControlId(list, id);
            const std::vector<std::string> names = ListEntries(param);
            for (const std::string& name : names)
                list->addItem(Q(name));
            // The match is exact, although the sorting ignores case. A value that is not listed
            // selects the first entry, and an empty list selects nothing.
            const auto found = std::find(names.begin(), names.end(), value);
            list->setCurrentIndex(names.empty()          ? -1
                                  : found == names.end() ? 0
                                                         : static_cast<int>(found - names.begin()));
            list->setMaxVisibleItems(8);
            field = list;
            label = param.Kind == pkModel ? "&Model" : "&Subcircuit";
            break;
        }
        default:
            continue; // a kind this dialog does not know keeps its row empty
        }
        field->setGeometry(l.RowField(row));
        QLabel* text = MakeLabel(label, field);
        text->setGeometry(l.RowLabel(row));
        fields_[i] = field;
    }

    const TButtons buttons = MakeButtons(this, 0);
    buttons.Ok->setGeometry(l.Ok);
    buttons.Cancel->setGeometry(l.Cancel);
    buttons.Help->setGeometry(l.Help);
    Picture(this, 102, 1102, l.Picture102);
    Picture(this, 103, 1103, l.Picture103);
    name_->setFocus();
}

// Stops at the first field that fails, reports it through FieldError and returns false. Only the
// name and the edit fields are checked; combo boxes are passed over.
bool TComponentPropertiesDialog::CanClose() {
    const std::string name = name_->text().toStdString();
    // The first letter is held fixed. It comes from the current name or, for a component without
    // one, from the definition's DefText. With "R1" as the current name, "r7" is accepted and "C1"
    // refused; with neither text present every name is refused.
    const std::string current = component_->Name.value_or(
        component_->Definition && component_->Definition->Parameters.DefText
            ? *component_->Definition->Parameters.DefText
            : std::string());
    if (name.empty() || current.empty() ||
        AsciiUpper(name.substr(0, 1)) != AsciiUpper(current.substr(0, 1))) {
        FieldError(name_, "Invalid first character of 'Name' field.");
        return false;
    }
    if (name_->text().size() <= 1) {
        FieldError(name_, "The 'Name' field must be longer than one character.");
        return false;
    }
    const TComponentDef* def = component_->Definition;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(fields_[i]);
        // The cast gives null both for a combo box and for a missing control. An edit exists only
        // where Build found a definition with this parameter, so def and the index hold below.
        if (!edit)
            continue;
        const TParamDef& param = def->Parameters.Params[i];
        std::string text = edit->text().toStdString();
        if (param.Kind == pkValue) {
            if (!text.empty() && !IsDivuzNumber(text)) {
                FieldError(edit, "Parameter must be an valid number");
                return false;
            }
            if (text.empty() && !param.Optional) {
                FieldError(edit, "Parameter field is not .");
                return false;
            }
        } else if (text.empty() && !param.Optional) {
            FieldError(edit, "Parameter is verplicht.");
            return false;
        }
    }
    return true;
}

void TComponentPropertiesDialog::Ok() {
    // component_ is null once Ending has run, and CanClose would dereference it, so it is tested
    // first.
    if (!component_ || !CanClose())
        return;
    TPropertiesResult result;
    result.Object = component_;
    // The cut to MaxName comes after the check, so a longer name is shortened without a message.
    result.Name = name_->text().left(static_cast<int>(MaxName)).toStdString();
    // Starting from the current values keeps those that have no control, and gives the vector its
    // full size for the indexed writes below.
    result.Values = component_->Values;
    const TComponentDef* def = component_->Definition;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QWidget* field = fields_[i];
        if (!field)
            continue;
        std::string text;
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            text = edit->text().toStdString();
            if (def->Parameters.Params[i].Kind == pkValue) {
                // CanClose has already refused any non-empty text that is not a number, so the
                // result is not looked at.
                IsDivuzNumber(text);
                text = DivuzNumberStoredForm(text);
            }
        } else if (auto* list = qobject_cast<QComboBox*>(field)) {
            text = list->currentText().toStdString();
            // A chosen list entry is also reported in Defaults, paired with its parameter's index;
            // an empty list adds nothing.
            if (list->currentIndex() >= 0)
                result.Defaults.emplace_back(i, text);
        }
        // Empty input is stored as an absent value, which Build shows as an empty text again.
        result.Values[i] = text.empty() ? std::nullopt : std::optional<std::string>(text);
        // Lists each parameter that has a control, whether or not its text differs from before.
        result.Changed.push_back(i);
    }
    Finish(result);
}

} // namespace tervan
