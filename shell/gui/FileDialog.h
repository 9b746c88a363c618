#pragma once

#include "shell/gui/HintDialog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tervan {

class TDialogOwner;

// One entry of the file-type list: a description and its pattern.
struct TFileType {
    std::string Description;
    std::string Pattern;
};

// The program's own modeless file dialog for choosing a file to open or a name
// to save under. It lists the files that match a pattern and the
// subdirectories of its current directory, follows typed directories and
// patterns, adds the default extension, and reports the chosen full name to
// its owner with DlgClosed (code 4 open, 1 save; no name after Cancel). The
// dialog keeps its own current directory; patterns match without regard to
// case and names keep their case. This platform has no drive letters, so the
// drive list stays empty.
class TFileDialog : public THintDialog {
    Q_OBJECT
public:
    enum TFlags : std::uint16_t {
        fdOpen = 1,          // open mode; otherwise save mode
        fdProposedDir = 2,   // start in the proposed name's directory
        fdMustExist = 4,     // the file must exist
        fdAskOverwrite = 16, // ask before overwriting an existing file
    };
    enum TControls : int {
        idName = 1152,
        idDirectory = 100,
        idFiles = 201,
        idDirectories = 1121,
        idFileTypes = 1136,
        idDrives = 1137,
        idDriveNames = 101,
        idOk = 1,
        idCancel = 2,
        idHelp = 998,
    };
    static constexpr std::uint16_t OpenCode = 4;
    static constexpr std::uint16_t SaveCode = 1;

    // The owner window is the dialog's parent and receives DlgClosed.
    TFileDialog(QWidget* ownerWindow, TDialogOwner* owner, std::vector<TFileType> fileTypes,
                std::uint16_t flags, std::optional<std::string> proposedName);

    std::uint16_t Code() const { return (flags_ & fdOpen) ? OpenCode : SaveCode; }
    std::uint16_t Flags() const { return flags_; }
    const std::string& FilePath() const { return filePath_; }
    const std::string& Extension() const { return extension_; }
    const std::string& FileSpec() const { return fileSpec_; }
    const std::string& CurrentDirectory() const { return currentDirectory_; }
    int TypeIndex() const { return typeIndex_; }

    // Lists the files matching the pattern (relative to the current directory,
    // absolute, or starting with "~") and the subdirectories of its directory,
    // which becomes the current directory. False, with nothing changed, when
    // the directory cannot be listed.
    bool UpdateLists(const std::string& pattern);

    // The OK and Cancel buttons.
    void Ok();
    void Cancel();

    // The name made absolute against the current directory ("~" is the home
    // directory); "." and ".." are resolved and a trailing "/" is kept.
    std::string MakeFullPath(const std::string& name) const;

    // Whether the pattern (one or more separated by ";") matches the name.
    static bool MatchesPattern(const std::string& pattern, const std::string& name);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUp(const std::optional<std::string>& proposedName);
    void SetNameField(const std::string& text);
    void SelectName();
    void FileSelected();
    void DirectorySelected();
    void TypeSelected(int index);
    void Finish(std::optional<std::string> name);

    TDialogOwner* owner_;
    std::vector<TFileType> fileTypes_;
    int typeIndex_ = 0;
    std::uint16_t flags_;
    std::string filePath_;
    std::string extension_;
    std::string fileSpec_;
    std::string currentDirectory_;
    bool nameFromFileList_ = false;
    bool finished_ = false;

    QLineEdit* nameEdit_;
    QLabel* directoryText_;
    QListWidget* files_;
    QListWidget* directories_;
    QComboBox* fileTypeBox_;
    QComboBox* driveBox_;
    QListWidget* driveNames_;
    QPushButton* okButton_;
};

// True when the name is a readable regular file; otherwise shows the box the
// file dialog shows for a missing file in open mode and gives false.
bool CheckFileExists(const std::string& name);

} // namespace tervan
