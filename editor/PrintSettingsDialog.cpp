/*
 * Builds the print settings dialog, fills it from the settings it is given and hands back the
 * changed ones. The constructor lays out the controls and connects them; after that, the radio
 * buttons and the scale field hold the choice until Ok reads them into settings_ and finishes the
 * dialog with them. Input that is not a valid scale keeps the dialog open. The printer set-up runs
 * through a callback, apart from the settings.
 */
#include "editor/PrintSettingsDialog.h"

#include "platform/MessageService.h"
#include "resources/Pictures.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogUnits.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <charconv>

namespace tervan {

namespace {

// Four characters keep the scale at 9999 or less, which is what lets ReadScale narrow it to 16
// bits without loss.
constexpr int ScaleFieldLength = 4;

// The scale typed into the field: a whole number of at least 1.
std::optional<std::uint16_t> ReadScale(const QString& text) {
    const std::string s = text.toStdString();
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole text: "50x" stops before the end and is refused, as are an
    // empty field, "0" and "-5". from_chars skips no blanks and takes no plus sign, so " 50" and
    // "+50" fail too.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || value < 1)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

QPushButton* PictureButton(QWidget* parent, int bitmap, qreal ratio) {
    auto* button = new QPushButton(parent);
    // The picture is loaded for the screen's pixel ratio, while the icon size stays that of the
    // resource, so it is sharper on a dense screen but no larger.
    const QPixmap picture = LoadBitmapResource(bitmap, ratio);
    button->setIcon(QIcon(picture));
    button->setIconSize(BitmapResourceSize(bitmap));
    return button;
}

} // namespace

TPrintSettingsDialog::TPrintSettingsDialog(QWidget* ownerWindow, TDialogOwner* owner,
                                           TPrintSettings settings,
                                           std::function<void()> printerSetup)
    : TModelessDialog(ownerWindow, owner, Code, "PRINTERSETTINGS", 45), settings_(settings),
      printerSetup_(std::move(printerSetup)) {
    setWindowTitle("Printer");
    // Positions and sizes below are in dialog units, converted with the metrics of the dialog's
    // font, so the layout grows and shrinks with it.
    const TDialogUnits du(fontMetrics());
    const qreal ratio = devicePixelRatioF();

    // Frames first, so the controls placed on them stay in front.
    auto* setup = new QGroupBox("Setup", this);
    setup->setGeometry(du.Rect(8, 5, 187, 74));
    auto* range = new QGroupBox("Range :", this);
    range->setGeometry(du.Rect(12, 35, 85, 37));
    auto* resolution = new QGroupBox("Resolution :", this);
    resolution->setGeometry(du.Rect(105, 35, 84, 37));

    QPushButton* picture = PictureButton(this, 1000 + idPicture, ratio);
    // Flat, without focus and with no click connected here, this button serves as a plain picture.
    picture->setFlat(true);
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setGeometry(QRect(QPoint(du.X(134), du.Y(5)), BitmapResourceSize(1000 + idPicture)));
    SetControlId(picture, idPicture);

    auto* printerLabel = new QLabel("&Printer", this);
    auto* printers = new QComboBox(this);
    printerLabel->setBuddy(printers);
    printers->setGeometry(du.X(38), du.Y(18), du.X(150), printers->sizeHint().height());
    printerLabel->move(du.X(11), du.Y(20));
    SetControlId(printers, idPrinters);

    const auto radio = [&](const char* text, int id, int x, int y, int w) {
        auto* button = new QRadioButton(text, this);
        button->setGeometry(du.X(x), du.Y(y), du.X(w), button->sizeHint().height());
        SetControlId(button, id);
        return button;
    };
    all_ = radio("&All objects", idAllObjects, 16, 47, 78);
    selected_ = radio("&Selected objects", idSelectedObjects, 16, 59, 78);
    fit_ = radio("&Fit to page", idFitToPage, 111, 47, 74);
    scale_ = radio("S&cale", idScale, 111, 59, 30);
    // All four radio buttons have the dialog as parent, and Qt makes siblings exclude each other.
    // Without two groups, choosing a scale would clear the choice of objects.
    auto* rangeGroup = new QButtonGroup(this);
    rangeGroup->addButton(all_);
    rangeGroup->addButton(selected_);
    auto* resolutionGroup = new QButtonGroup(this);
    resolutionGroup->addButton(fit_);
    resolutionGroup->addButton(scale_);

    scaleField_ = new QLineEdit(this);
    scaleField_->setMaxLength(ScaleFieldLength);
    scaleField_->setGeometry(du.Rect(142, 58, 19, 12));
    SetControlId(scaleField_, idScaleField);
    auto* percent = new QLabel("%", this);
    percent->move(du.X(165), du.Y(60));

    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(du.Rect(28, 88, 33, 21));
    ok->setDefault(true);
    SetControlId(ok, idOk);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setGeometry(du.Rect(66, 88, 33, 21));
    SetControlId(cancel, idCancel);
    QPushButton* printerSetupButton = PictureButton(this, 1000 + idPrinterSetup, ratio);
    printerSetupButton->setGeometry(du.Rect(104, 88, 32, 20));
    printerSetupButton->setToolTip("Printer setup");
    SetControlId(printerSetupButton, idPrinterSetup);
    auto* help = new QPushButton("&Help", this);
    help->setGeometry(du.Rect(141, 88, 33, 21));
    SetControlId(help, idHelp);
    setFixedSize(du.X(203), du.Y(115));

    // Set-up from the settings.
    (settings_.Range == TPrintSettings::AllObjects ? all_ : selected_)->setChecked(true);
    if (settings_.Scale != TPrintSettings::FitToPage) {
        scale_->setChecked(true);
        scaleField_->setText(QString::number(settings_.Scale));
    } else {
        fit_->setChecked(true);
    }

    // clicked comes from the user and not from setChecked, so neither the set-up above nor the
    // event filter moves the focus through this connection.
    connect(scale_, &QRadioButton::clicked, this, [this] { scaleField_->setFocus(); });
    scaleField_->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(printerSetupButton, &QPushButton::clicked, this, [this] {
        // The callback may be empty, and then the button does nothing. The dialog stays open
        // either way.
        if (printerSetup_)
            printerSetup_();
    });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

// Entering the scale field by mouse or Tab chooses "Scale" by itself, so a typed number is not
// ignored in favour of "Fit to page". The event is passed on, since the field still needs it to
// take the focus.
bool TPrintSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scaleField_ && event->type() == QEvent::FocusIn && !scale_->isChecked())
        scale_->setChecked(true);
    return TModelessDialog::eventFilter(watched, event);
}

void TPrintSettingsDialog::Ok() {
    settings_.Range =
        all_->isChecked() ? TPrintSettings::AllObjects : TPrintSettings::SelectedObjects;
    // With "Fit to page" checked the field is not read, so leftover text in it cannot cause an
    // error.
    if (fit_->isChecked()) {
        settings_.Scale = TPrintSettings::FitToPage;
    } else if (const auto scale = ReadScale(scaleField_->text())) {
        settings_.Scale = *scale;
    } else {
        // settings_.Scale keeps its former value here. The dialog stays open with the text
        // selected, so that typing replaces it.
        ShowMessage("Initialisation error", "Integer value expected for scale factor.",
                    MsgIcon::None);
        scaleField_->setFocus();
        scaleField_->selectAll();
        return;
    }
    // Gone from the screen before the owner prints and reports.
    hide();
    Finish(settings_);
}

} // namespace tervan
