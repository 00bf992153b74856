#pragma once
// The open-file dialog of "...": a folder's files and folders, chosen as the bytes the file
// system holds. Qt's own file dialog keeps names as text and passes over a name that is not
// valid UTF-8 (it cannot look the file up again by its replaced text), so such a package
// could not be chosen, or two names that read alike would be taken for one another. Here
// every entry keeps its bytes; it is shown as text with the odd bytes replaced (U+FFFD).
//
// A double click (or Enter, or "Open") on a folder opens it, on a file chooses it; the
// "File name" field takes a typed name or path, relative to the folder shown, as well. Names
// that begin with a dot are not listed (".." is, to go up).

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class PackageFileDialog : public QDialog {
    Q_OBJECT
public:
    // Opens at `directory` (bytes; the current directory when empty or not a folder).
    explicit PackageFileDialog(const std::string& directory, QWidget* parent = nullptr);

    // The folder shown, as bytes.
    const std::string& directory() const { return directory_; }
    // The file chosen, as bytes; empty until the dialog was accepted.
    const std::string& chosenPath() const { return chosen_; }

    // Shows the folder `directory` (bytes). False, with the folder shown unchanged and the
    // reason said under the list, when it cannot be read.
    bool openDirectory(const std::string& directory);
    // What "Open" does: opens the folder, or chooses the file, that is selected or typed.
    void OnOpen();

private:
    void activate(QListWidgetItem* item);
    // The path the field names: the selected entry's bytes while the field shows its name,
    // else the typed text in UTF-8, relative to the folder shown.
    std::string fieldPath() const;

    std::string directory_;
    std::string chosen_;
    QLabel* lookIn_ = nullptr;
    QListWidget* entries_ = nullptr;
    QLabel* problem_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QComboBox* fileType_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
