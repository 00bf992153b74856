#include "upgrade/app/PackageFileDialog.h"

#include "upgrade/app/PathBytes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kBytesRole = Qt::UserRole;      // the entry's name as the file system holds it
constexpr int kFolderRole = Qt::UserRole + 1;  // whether it opens as a folder

QByteArray ToBytes(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// A name that is not valid UTF-8 spelt out, its other bytes as \xHH ("caf\xE9.fpk"), so that
// two names that read alike can be told apart.
QString SpeltOut(const std::string& name) {
    QString spelt;
    for (const unsigned char c : name)
        spelt += c >= 0x20 && c < 0x7f ? QString(QChar(c)) : QString::asprintf("\\x%02X", c);
    return spelt;
}

struct Entry {
    std::string name;
    QString shown;
    bool folder = false;
};

fs::path Absolute(const std::string& directory) {
    std::error_code error;
    fs::path path = directory.empty() ? fs::current_path(error) : fs::path(directory);
    if (path.is_relative()) path = fs::current_path(error) / path;
    path = path.lexically_normal();
    // "/a/b/.." is "/a/" once normal: the folder is "/a".
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

}  // namespace

PackageFileDialog::PackageFileDialog(const std::string& directory, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Open"));
    auto* layout = new QGridLayout(this);

    auto* lookInLabel = new QLabel(QStringLiteral("Look in:"), this);
    lookIn_ = new QLabel(this);
    lookIn_->setObjectName(QStringLiteral("lookIn"));
    lookIn_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lookInLabel->setBuddy(lookIn_);
    layout->addWidget(lookInLabel, 0, 0);
    layout->addWidget(lookIn_, 0, 1);

    entries_ = new QListWidget(this);
    entries_->setObjectName(QStringLiteral("entries"));
    entries_->setAccessibleName(QStringLiteral("Files and folders"));
    layout->addWidget(entries_, 1, 0, 1, 2);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    problem_->hide();
    layout->addWidget(problem_, 2, 0, 1, 2);

    auto* fileNameLabel = new QLabel(QStringLiteral("File &name:"), this);
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("fileName"));
    fileNameLabel->setBuddy(fileName_);
    layout->addWidget(fileNameLabel, 3, 0);
    layout->addWidget(fileName_, 3, 1);
    auto* fileTypeLabel = new QLabel(QStringLiteral("Files of &type:"), this);
    fileType_ = new QComboBox(this);
    fileType_->setObjectName(QStringLiteral("fileType"));
    fileType_->addItem(QStringLiteral("All files"));
    fileTypeLabel->setBuddy(fileType_);
    layout->addWidget(fileTypeLabel, 4, 0);
    layout->addWidget(fileType_, 4, 1);

    auto* buttons = new QDialogButtonBox(this);
    openButton_ = buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
    openButton_->setObjectName(QStringLiteral("open"));
    cancelButton_ = buttons->addButton(QDialogButtonBox::Cancel);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(buttons, 5, 0, 1, 2);
    // Open does the dialog's own work; only a chosen file accepts it.
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(openButton_, &QPushButton::clicked, this, &PackageFileDialog::OnOpen);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    openButton_->setDefault(true);

    connect(entries_, &QListWidget::itemActivated, this, &PackageFileDialog::activate);
    connect(entries_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) fileName_->setText(item->text());
    });
    resize(560, 380);

    if (!openDirectory(Absolute(directory).native())) openDirectory(Absolute({}).native());
    entries_->setFocus();
}

bool PackageFileDialog::openDirectory(const std::string& directory) {
    const fs::path at = Absolute(directory);
    std::error_code error;
    fs::directory_iterator it(at, error);
    std::vector<Entry> found;
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().native();
        if (name.empty() || name.front() == '.') continue;
        std::error_code ignored;
        found.push_back({name, PathText(name), it->is_directory(ignored)});
    }
    if (error) {
        problem_->setText(QStringLiteral("Cannot open the folder %1: %2")
                              .arg(PathText(at.native()), QString::fromStdString(error.message())));
        problem_->show();
        return false;
    }
    // Folders first, then files, each by their shown names; names that read alike by their bytes.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        const int order = QString::localeAwareCompare(a.shown, b.shown);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    if (at.has_relative_path()) found.insert(found.begin(), {"..", QStringLiteral(".."), true});

    directory_ = at.native();
    problem_->hide();
    lookIn_->setText(PathText(directory_));
    entries_->clear();
    const QFileIconProvider icons;
    for (const Entry& entry : found) {
        auto* item = new QListWidgetItem(icons.icon(entry.folder ? QFileIconProvider::Folder : QFileIconProvider::File),
                                         entry.shown, entries_);
        item->setData(kBytesRole, ToBytes(entry.name));
        item->setData(kFolderRole, entry.folder);
        if (entry.shown.contains(QChar::ReplacementCharacter)) item->setToolTip(SpeltOut(entry.name));
    }
    fileName_->clear();
    return true;
}

std::string PackageFileDialog::fieldPath() const {
    const QString typed = fileName_->text();
    const QListWidgetItem* current = entries_->currentItem();
    if (current && current->text() == typed) {
        const QByteArray name = current->data(kBytesRole).toByteArray();
        return (fs::path(directory_) / name.toStdString()).native();
    }
    const fs::path path(typed.toStdString());
    return path.is_absolute() ? path.native() : (fs::path(directory_) / path).native();
}

void PackageFileDialog::activate(QListWidgetItem* item) {
    if (!item) return;
    entries_->setCurrentItem(item);
    fileName_->setText(item->text());
    OnOpen();
}

void PackageFileDialog::OnOpen() {
    if (fileName_->text().isEmpty()) return;
    const std::string path = fieldPath();
    std::error_code error;
    if (fs::is_directory(path, error)) {
        openDirectory(path);
        return;
    }
    chosen_ = path;
    accept();
}
