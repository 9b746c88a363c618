/*
 * Fills a form from Settings and the settings file, and carries it back on OK. Ok checks the
 * fields one after another and stops at the first error with the dialog still open; it then saves
 * the file and only after that changes Settings, so a failed save leaves both as they were. The
 * small button beside the header list opens another dialog for the chosen header file, which is
 * why Cancel has work to do too: it rereads the header information. The frame gets the dialog
 * through a maker function registered at the end.
 */
#include "shell/gui/SettingsDialog.h"

#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "shell/FileUtils.h"
#include "shell/HeaderFile.h"
#include "shell/SearchFile.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "shell/TextUtils.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/Help.h"
#include "shell/gui/WindowMakers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tervan {

namespace {

constexpr std::size_t HeadersBuffer = 100; // POSTPROCESSOR/Headers: up to 99 characters

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

std::vector<std::string> TSettingsDialog::HeaderFiles(const std::string& programDir) {
    std::vector<std::string> names;
    const QDir dir(Q(programDir));
    // The pattern only narrows the choice; each candidate must also pass IsHeaderFile. The sorting
    // matters to the constructor, which takes the first entry that matches.
    for (const QString& name :
         dir.entryList({"*.hdr"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (IsHeaderFile(dir.filePath(name).toStdString()))
            names.push_back(name.toStdString());
    return names;
}

std::optional<std::string> TSettingsDialog::ValidExtension(std::string text) {
    // front() below needs at least one character.
    if (text.empty())
        return std::nullopt;
    // Drops one dot only: ".net" becomes "net", while "..a" keeps a dot and fails the test for
    // letters.
    if (text.front() == '.')
        text.erase(0, 1);
    // Fixed ranges keep digits and accented letters out in any locale. all_of is true for an empty
    // text, so emptiness is tested separately below.
    const bool letters = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    // A lone "." would give netlist names ending in a dot.
    if (text.empty() || text.size() > 3 || !letters)
        return std::nullopt;
    return text;
}

TSettingsDialog::TSettingsDialog(QWidget* ownerWindow, TDialogOwner* owner)
    : TModelessDialog(ownerWindow, owner, DialogCode, "SETTINGS", 36) {
    setWindowTitle("Settings");

    simulator_ = MakeEdit(idSimulator);
    simulator_->setText(Q(Settings.SimulatorPath.value_or("")));
    simulator_->setMinimumWidth(260);
    header_ = new QComboBox(this);
    SetControlId(header_, idHeader);
    auto* edit = new QPushButton("&e", this);
    SetControlId(edit, idEditHeader);
    edit->setAutoDefault(false);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("  e  ") + 16);
    edit->setToolTip("Postprocessor settings of the chosen header file");
    angle_ = MakeEdit(idAngle, 4);
    angle_->setText(QString::number(Settings.RotationAngle));
    // Four characters hold a dot and three letters, the longest text ValidExtension accepts.
    inputExt_ = MakeEdit(idInputExt, 4);
    inputExt_->setText(Q(Settings.InputExt));
    outputExt_ = MakeEdit(idOutputExt, 4);
    outputExt_->setText(Q(Settings.OutputExt));
    autoFocus_ = new QCheckBox("&Autofocus", this);
    SetControlId(autoFocus_, idAutoFocus);
    autoFocus_->setChecked(Settings.AutoFocus);
    autoStartGraph_ = new QCheckBox("Autostart &graph", this);
    SetControlId(autoStartGraph_, idAutoStartGraph);
    autoStartGraph_->setChecked(Settings.AutoStartGraph);

    for (const std::string& name : HeaderFiles(Settings.ProgramDir))
        header_->addItem(Q(name));
    const std::string stored =
        AsciiUpper(ProfileFile::Load(Settings.IniPath)
                       .GetString("POSTPROCESSOR", "Headers", "", HeadersBuffer));
    // A combo box selects its first item by itself. Clearing that lets a missing match show as no
    // choice, which Ok takes as leaving the stored name alone.
    header_->setCurrentIndex(-1);
    // Takes the first entry that begins with the stored name, ignoring ASCII case, so a shortened
    // name still finds its file: "AB" selects "abc.hdr". An empty stored name matches the first
    // entry.
    for (int i = 0; i < header_->count(); ++i)
        if (AsciiUpper(header_->itemText(i).toStdString()).starts_with(stored)) {
            header_->setCurrentIndex(i);
            break;
        }

    auto* grid = new QGridLayout;
    int row = 0;
    // A field without an extra widget spans columns 1 and 2, so its right edge lines up with the
    // header row, where the button takes column 2. Making the field the label's buddy lets the
    // label's Alt key reach it.
    const auto addRow = [&](const QString& label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(MakeLabel(label, field), row, 0);
        grid->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow("&Simulator :", simulator_);
    addRow("&Header file :", header_, edit);
    addRow("&Rotation angle :", angle_);
    addRow("&Input extension :", inputExt_);
    addRow("&Output extension :", outputExt_);
    grid->addWidget(autoFocus_, row++, 1, 1, 2);
    grid->addWidget(autoStartGraph_, row++, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(MakeButtonRow(hcSettings));
    // Holds the window at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(edit, &QPushButton::clicked, this, [this] { EditHeader(); });
}

void TSettingsDialog::EditHeader() {
    auto* frame = qobject_cast<TDivuzFrame*>(parentWidget());
    // The edit button needs a frame as parent, a registered maker and a chosen header; a beep
    // answers when one of them is lacking.
    if (!frame || !WindowMakers().PostprocessorDialog || header_->currentIndex() < 0) {
        Beep();
        return;
    }
    // Opens the header selected in the list, which need not be the stored one. A null result shows
    // nothing.
    if (QWidget* dialog =
            WindowMakers().PostprocessorDialog(*frame, header_->currentText().toStdString()))
        dialog->show();
}

void TSettingsDialog::ReloadHeaderInfo() {
    // Takes the name from the file and not from the list, because Cancel drops a choice made
    // there.
    const std::string name = ProfileFile::Load(Settings.IniPath)
                                 .GetString("POSTPROCESSOR", "Headers", "", HeadersBuffer);
    // A name that is no header file (only the start of one) leaves it be.
    if (!name.empty() && IsHeaderFile(HeaderFilePath(name)))
        ReadHeaderFile(Settings.HeaderInfo, name);
}

void TSettingsDialog::Ok() {
    std::string simulator = simulator_->text().toStdString();
    if (!SearchFile(simulator)) {
        FieldError(simulator_, "Simulatorfile dos not exsist:");
        return;
    }
    // The text goes to the file as typed; the parsed number goes only to Settings.
    const std::string angleText = angle_->text().toStdString();
    const std::optional<long long> angle = WholeNumber(angleText);
    if (!angle) {
        FieldError(angle_, "Invalid value for angle");
        return;
    }
    const std::optional<std::string> inputExt = ValidExtension(inputExt_->text().toStdString());
    if (!inputExt) {
        FieldError(inputExt_, "Invalid input extension given.");
        return;
    }
    const std::optional<std::string> outputExt = ValidExtension(outputExt_->text().toStdString());
    if (!outputExt) {
        FieldError(outputExt_, "Invalid output extension given.");
        return;
    }

    // Every key in one write, so the file never holds half of the change.
    // A settings file that cannot be read is not replaced by these keys alone.
    std::optional<ProfileFile> profile = ProfileFile::LoadForUpdate(Settings.IniPath);
    if (!profile) {
        ShowReadError(); // nothing changed; the user may retry
        return;
    }
    profile->SetString("MAIN", "SIMULATOR", simulator);
    profile->SetString("MAIN", "ANGLE", angleText);
    profile->SetString("MAIN", "AUTOFOCUS", autoFocus_->isChecked() ? "ON" : "OFF");
    profile->SetString("MAIN", "AUTOSTARTGRAPH", autoStartGraph_->isChecked() ? "ON" : "OFF");
    profile->SetString("MAIN", "InputExt", *inputExt);
    profile->SetString("MAIN", "OutPutExt", *outputExt);
    // With no header file to choose, the stored name stays.
    const bool headerChosen = header_->currentIndex() >= 0;
    // Read once, so that the file and the header information below get the same name.
    const std::string header = header_->currentText().toStdString();
    if (headerChosen)
        profile->SetString("POSTPROCESSOR", "Headers", header);
    if (!profile->Save(Settings.IniPath)) {
        ShowWriteError(); // nothing changed; the user may retry
        return;
    }

    // The save has succeeded, so the live settings may follow; set any earlier, they would stay
    // changed after a failed save.
    Settings.SimulatorPath = simulator;
    // The edit takes four characters, so a plain decimal number lies between -999 and 9999 and
    // fits 16 bits.
    Settings.RotationAngle = static_cast<std::int16_t>(*angle);
    Settings.AutoFocus = autoFocus_->isChecked();
    Settings.AutoStartGraph = autoStartGraph_->isChecked();
    Settings.InputExt = *inputExt;
    Settings.OutputExt = *outputExt;
    // Read even when the name is the same as before, since the header's contents may have been
    // edited meanwhile.
    if (headerChosen)
        ReadHeaderFile(Settings.HeaderInfo, header);
    // OK reports an empty result just as Cancel does, so the owner cannot tell from it which of
    // them ended the dialog.
    Finish({});
}

void TSettingsDialog::Cancel() {
    // Must come before Finish, so that the owner finds the header information up to date when it
    // is told of the end.
    ReloadHeaderInfo(); // "&e" may have changed the file
    Finish({});
}

void RegisterSettingsDialog() {
    // The frame is passed twice, as parent widget and as the owner that hears DlgClosed. The
    // dialog is returned without being shown and deletes itself once it ends, so the caller must
    // not delete it.
    WindowMakers().SettingsDialog = [](TDivuzFrame& frame) -> QWidget* {
        return new TSettingsDialog(&frame, &frame);
    };
}

} // namespace tervan
