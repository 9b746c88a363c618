/*
 * Lets the user browse directories and settle on one file name, to open or to save. The
 * constructor builds the controls and SetUp fills them. From then on a typed pattern, a chosen
 * directory or a file type goes to UpdateLists, which resolves it against currentDirectory_ and
 * refills both lists. After start-up UpdateLists alone moves currentDirectory_ and fileSpec_, and
 * only when the directory can be read. Ok and Cancel both end in Finish, which reports to the
 * owner once and then deletes the dialog.
 */
#include "shell/gui/FileDialog.h"

#include "platform/Beep.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/Help.h"
#include "shell/gui/MessageBus.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tervan {

namespace {

bool HasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// The text after the last "/" (the whole text when there is none).
std::string NamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Glob matching of "*" and "?" over case-folded texts.
bool Glob(const QString& pattern, const QString& name) {
    // star is the position of the last "*" seen and mark the place in the name where its run ends.
    // On a mismatch the star takes one more character and matching resumes after it. With "a*b"
    // and "axbyb" the first "b" matches too early, so the star grows until the last "b" ends both
    // texts.
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up; trailing stars match nothing, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The pattern may list several globs separated by ";", as in "*.a; *.b", and one hit is enough.
// Case and blanks around each part are ignored; an empty pattern matches nothing.
bool TFileDialog::MatchesPattern(const std::string& pattern, const std::string& name) {
    const QString folded = Q(name).toCaseFolded();
    for (const QString& one : Q(pattern).split(';', Qt::SkipEmptyParts)) {
        const QString p = one.trimmed().toCaseFolded();
        // "*.*" names every file, with or without a dot.
        if (p == "*.*" || Glob(p, folded))
            return true;
    }
    return false;
}

TFileDialog::TFileDialog(QWidget* ownerWindow, TDialogOwner* owner,
                         std::vector<TFileType> fileTypes, std::uint16_t flags,
                         std::optional<std::string> proposedName)
    : THintDialog(ownerWindow, "FILE", (flags & fdOpen) ? 34 : 35), owner_(owner),
      fileTypes_(std::move(fileTypes)), flags_(flags),
      currentDirectory_(tervan::CurrentDirectory()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle((flags_ & fdOpen) ? "File Open" : "Save as");

    // Create: the proposed name, or the pattern of the first file type.
    if (!proposedName && !fileTypes_.empty())
        proposedName = fileTypes_.front().Pattern;
    filePath_ = proposedName.value_or("*.*");
    // Only a bare pattern starts in the directory saved by the last Finish. A name with a "/"
    // keeps its own directory, and a plain name stays relative to the current one.
    if (HasWildcard(filePath_) && filePath_.find('/') == std::string::npos) {
        const std::string openPath =
            ProfileFile::Load(Settings.IniPath).Find("MAIN", "OpenPath").value_or("");
        if (!openPath.empty())
            filePath_ = openPath + (openPath.back() == '/' ? "" : "/") + filePath_;
    }
    // The default extension of a pattern such as "*.gef" is ".gef"; one with
    // a wildcard of its own ("*.*") gives none.
    const std::string namePart = NamePart(filePath_);
    if (const auto dot = namePart.rfind('.'); dot != std::string::npos)
        extension_ = namePart.substr(dot);
    if (HasWildcard(extension_))
        extension_.clear();

    // The controls, laid out like the classic file dialog.
    auto* nameLabel = new QLabel("File &name :", this);
    nameEdit_ = new QLineEdit(this);
    nameLabel->setBuddy(nameEdit_);
    directoryText_ = new QLabel(this);
    directoryText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* filesLabel = new QLabel("&Files :", this);
    files_ = new QListWidget(this);
    filesLabel->setBuddy(files_);
    auto* dirsLabel = new QLabel("&Directories :", this);
    directories_ = new QListWidget(this);
    dirsLabel->setBuddy(directories_);
    auto* typeLabel = new QLabel("File &type :", this);
    fileTypeBox_ = new QComboBox(this);
    typeLabel->setBuddy(fileTypeBox_);
    auto* driveLabel = new QLabel("Dri&ves :", this);
    driveBox_ = new QComboBox(this);
    driveLabel->setBuddy(driveBox_);
    driveNames_ = new QListWidget(this);
    driveNames_->hide();
    okButton_ = new QPushButton("OK", this);
    okButton_->setDefault(true);
    auto* cancelButton = new QPushButton("Cancel", this);
    auto* helpButton = new QPushButton("&Help", this);
    // Qt makes the buttons of a dialog auto-default, so Enter would press whichever has the focus.
    // With this off for Cancel and Help, Enter goes to OK.
    for (QPushButton* b : {okButton_, cancelButton, helpButton})
        b->setAutoDefault(false);
    okButton_->setAutoDefault(true);

    SetControlId(nameEdit_, idName);
    SetControlId(directoryText_, idDirectory);
    SetControlId(files_, idFiles);
    SetControlId(directories_, idDirectories);
    SetControlId(fileTypeBox_, idFileTypes);
    SetControlId(driveBox_, idDrives);
    SetControlId(driveNames_, idDriveNames);
    SetControlId(okButton_, idOk);
    SetControlId(cancelButton, idCancel);
    SetControlId(helpButton, idHelp);

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(directoryText_, 0, 1);
    grid->addWidget(nameEdit_, 1, 0);
    grid->addWidget(filesLabel, 2, 0);
    grid->addWidget(dirsLabel, 2, 1);
    grid->addWidget(files_, 3, 0);
    grid->addWidget(directories_, 3, 1);
    grid->addWidget(typeLabel, 4, 0);
    grid->addWidget(driveLabel, 4, 1);
    grid->addWidget(fileTypeBox_, 5, 0);
    grid->addWidget(driveBox_, 5, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton);
    buttons->addSpacing(12);
    buttons->addWidget(helpButton);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 6, 1);
    grid->setColumnMinimumWidth(0, 200);
    grid->setColumnMinimumWidth(1, 200);
    grid->setRowMinimumHeight(3, 180);

    // textChanged also fires for text set by the program, so the button follows list selections as
    // well as typing.
    connect(nameEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { okButton_->setEnabled(!text.isEmpty()); });
    // textEdited fires for the user's typing only. An edited name no longer counts as picked from
    // the list, so Ok may add the extension to it.
    connect(nameEdit_, &QLineEdit::textEdited, this, [this] { nameFromFileList_ = false; });
    connect(files_, &QListWidget::itemSelectionChanged, this, [this] { FileSelected(); });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this] {
        FileSelected();
        Ok();
    });
    connect(directories_, &QListWidget::itemSelectionChanged, this,
            [this] { DirectorySelected(); });
    // A single click only puts the directory into the name field; the double click also enters it.
    connect(directories_, &QListWidget::itemDoubleClicked, this, [this] {
        DirectorySelected();
        if (!UpdateLists(filePath_))
            Beep();
    });
    // activated reports the user's choices only, so filling the box in SetUp does not start
    // another listing.
    connect(fileTypeBox_, &QComboBox::activated, this, [this](int index) { TypeSelected(index); });
    connect(okButton_, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(helpButton, &QPushButton::clicked, this,
            [this] { ShowHelpContext(this, hcFileDialog); });
    files_->installEventFilter(this);
    directories_->installEventFilter(this);
    // A second Save As of the same window brings this dialog forward.
    connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, this,
            [this](std::uint16_t bit, const void* requester) {
                // The owner may be one base of a window class with several bases, so its address
                // can differ from that of the same window as a widget. Either one identifies the
                // requester.
                if (bit == SaveCode && requester &&
                    (requester == static_cast<const void*>(owner_) ||
                     requester == static_cast<const void*>(parentWidget()))) {
                    show();
                    raise();
                    activateWindow();
                }
            });

    // Comes last because it needs all the controls and the connection that enables OK.
    SetUp(proposedName);
}

void TFileDialog::SetUp(const std::optional<std::string>& proposedName) {
    std::string keptName;
    if ((flags_ & fdProposedDir) && proposedName) {
        keptName = NamePart(filePath_);
        const auto slash = filePath_.rfind('/');
        filePath_ = (slash == std::string::npos ? std::string() : filePath_.substr(0, slash + 1)) +
                    "*" + extension_;
    }
    // When the wanted directory cannot be read, currentDirectory_ is still the starting one, and
    // the fallbacks list that instead.
    if (!UpdateLists(filePath_)) {
        if (extension_.empty() || !UpdateLists("*" + extension_))
            UpdateLists("*.*");
    }
    if (!keptName.empty()) {
        filePath_ = keptName;
        SetNameField(keptName);
    }
    for (const TFileType& type : fileTypes_)
        fileTypeBox_->addItem(Q(type.Description));
    fileTypeBox_->setCurrentIndex(fileTypes_.empty() ? -1 : 0);
    // If no listing succeeded the field was never changed from empty, and no signal has disabled
    // the button.
    okButton_->setEnabled(!nameEdit_->text().isEmpty());
    SelectName();
}

std::string TFileDialog::MakeFullPath(const std::string& name) const {
    std::string path = name;
    if (path == "~" || path.starts_with("~/"))
        path = GetEnv("HOME").value_or("/") + path.substr(1);
    if (!path.starts_with('/'))
        path = JoinPath(currentDirectory_, path);
    // cleanPath drops a final "/", but Ok and UpdateLists use it to recognise a directory, so it
    // is put back.
    const bool trailingSlash = path.ends_with('/');
    std::string clean = QDir::cleanPath(Q(path)).toStdString();
    if (trailingSlash && !clean.ends_with('/'))
        clean += '/';
    return clean;
}

bool TFileDialog::UpdateLists(const std::string& pattern) {
    // The argument may be filePath_ itself, which is reassigned below, so the pattern is read only
    // here.
    const std::string full = MakeFullPath(pattern);
    const auto slash = full.rfind('/');
    const std::string directory = slash == 0 ? "/" : full.substr(0, slash);
    std::string namePattern = full.substr(slash + 1);
    if (namePattern.empty())
        namePattern = "*.*";
    const QDir dir(Q(directory));
    if (!dir.exists() || !QFileInfo(dir.absolutePath()).isReadable() ||
        !QFileInfo(dir.absolutePath()).isExecutable())
        return false;

    // Names with a leading dot are listed only for a pattern that starts with a dot. Hidden
    // directories are left out in either case.
    const bool showHidden = namePattern.starts_with('.');
    QStringList fileNames, dirNames;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDot)) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (name == "..") {
                if (directory != "/")
                    dirNames.append("../");
            } else if (!name.startsWith('.')) {
                dirNames.append(name + "/");
            }
        } else if ((showHidden || !name.startsWith('.')) &&
                   MatchesPattern(namePattern, name.toStdString())) {
            fileNames.append(name);
        }
    }
    // Names equal but for case fall back to an exact comparison, which keeps their order fixed.
    const auto byName = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(fileNames.begin(), fileNames.end(), byName);
    // "../" sorts ahead of everything. Comparing it with itself must give false, as std::sort
    // requires.
    std::sort(dirNames.begin(), dirNames.end(), [&](const QString& a, const QString& b) {
        if (a == "../" || b == "../")
            return a == "../" && b != "../";
        return byName(a, b);
    });

    // Without the blockers, refilling the lists could call FileSelected or DirectorySelected and
    // change filePath_ midway.
    const QSignalBlocker blockFiles(files_), blockDirs(directories_);
    files_->clear();
    files_->addItems(fileNames);
    directories_->clear();
    directories_->addItems(dirNames);
    directoryText_->setText(Q(directory));
    // Later relative names resolve against this directory, so filePath_ can hold the bare pattern.
    currentDirectory_ = directory;
    fileSpec_ = namePattern;
    filePath_ = fileSpec_;
    SetNameField(fileSpec_);
    SelectName();
    return true;
}

void TFileDialog::SetNameField(const std::string& text) {
    nameEdit_->setText(Q(text));
    nameFromFileList_ = false;
}

void TFileDialog::SelectName() {
    nameEdit_->selectAll();
    nameEdit_->setFocus();
}

void TFileDialog::FileSelected() {
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    if (selected.isEmpty())
        return;
    filePath_ = selected.front()->text().toStdString();
    SetNameField(filePath_);
    // Must follow SetNameField, which clears the flag.
    nameFromFileList_ = true;
}

void TFileDialog::DirectorySelected() {
    const QList<QListWidgetItem*> selected = directories_->selectedItems();
    if (selected.isEmpty())
        return;
    filePath_ = selected.front()->text().toStdString() + fileSpec_;
    SetNameField(filePath_);
}

void TFileDialog::TypeSelected(int index) {
    if (index < 0 || index >= static_cast<int>(fileTypes_.size()))
        return;
    typeIndex_ = index;
    filePath_ = MakeFullPath(fileTypes_[static_cast<std::size_t>(index)].Pattern);
    if (!UpdateLists(filePath_))
        Beep();
}

// Treats the text as a pattern or directory to list, or as the final file name. Only the latter
// reaches Finish; each other path leaves the dialog open.
void TFileDialog::Ok() {
    const std::string typed = nameEdit_->text().toStdString();
    if (typed.empty())
        return;
    std::string name = MakeFullPath(typed);
    // Enter can trigger OK while one of these keeps the focus; the text is then used for listing
    // and never ends the dialog.
    const bool listHasFocus = directories_->hasFocus() || driveBox_->hasFocus();
    if (!name.ends_with('/') && !HasWildcard(typed) && !listHasFocus) {
        if (UpdateLists(name + "/" + fileSpec_))
            return; // it was a directory: the dialog now shows it
        // A typed "plan" becomes "plan.gef" when the extension is ".gef". A name picked from the
        // list stays as it is, since that file exists without a dot.
        if (!nameFromFileList_ && NamePart(name).find('.') == std::string::npos)
            name += extension_;
    } else {
        if (name.ends_with('/'))
            name += fileSpec_;
        if (!UpdateLists(name)) {
            Beep();
            SelectName();
        }
        return;
    }

    // Both checks come after the extension is added, so they test the name the owner will get.
    if ((flags_ & fdMustExist) && !CheckFileExists(name)) {
        SelectName();
        return;
    }
    if ((flags_ & fdAskOverwrite) && IsRegularFile(name) &&
        ShowMessage("Warning", "File already exsist :\r" + name + "\rOverwrite ?",
                    MsgIcon::Question, MsgButtons::YesNo) == MsgResult::No) {
        SelectName();
        return;
    }
    Finish(name);
}

void TFileDialog::Cancel() {
    Finish(std::nullopt);
}

// The owner receives a std::string for a chosen name and an empty std::any for a cancel.
void TFileDialog::Finish(std::optional<std::string> name) {
    if (finished_)
        return;
    // Set before the owner is called, so a close or cancel arriving during DlgClosed returns at
    // once and nothing is reported twice.
    finished_ = true;
    if (owner_)
        owner_->DlgClosed(Code(), name ? std::any(*name) : std::any());
    if (name && !Settings.IniPath.empty()) {
        // The name came through MakeFullPath and has a "/". For "/x.gef" the slash is at 0 and the
        // directory is "/", not an empty text.
        const auto slash = name->rfind('/');
        const std::string directory = slash == 0 ? "/" : name->substr(0, slash);
        WriteProfileString(Settings.IniPath, "MAIN", "OpenPath", directory);
    }
    hide();
    // Finish runs inside signals and events of this dialog and its buttons, so deletion waits for
    // the event loop.
    deleteLater();
}

// Escape arrives here; QDialog's own version would hide the dialog without telling the owner.
void TFileDialog::reject() {
    Cancel();
}

void TFileDialog::closeEvent(QCloseEvent* event) {
    Cancel();
    event->accept();
}

// Drops a list's selection when it loses the focus, so clicking the same entry again counts as a
// change and refills the name field. Signals are blocked meanwhile, and the event still goes on to
// the base class.
bool TFileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == files_ || watched == directories_)) {
        const QSignalBlocker block(static_cast<QListWidget*>(watched));
        static_cast<QListWidget*>(watched)->clearSelection();
    }
    return THintDialog::eventFilter(watched, event);
}

// True only for a readable regular file. A directory or an unreadable file gets the same message
// as a missing one, so the caller need not show its own.
bool CheckFileExists(const std::string& name) {
    if (IsRegularFile(name) && QFileInfo(Q(name)).isReadable())
        return true;
    ShowMessage("File Error", "File does not exsist : \r" + name, MsgIcon::Stop, MsgButtons::Ok);
    return false;
}

} // namespace tervan
