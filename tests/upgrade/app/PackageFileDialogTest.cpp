// The file dialog of "...": what it lists and what it chooses, as bytes.

#include "upgrade/app/PackageFileDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder holding a name that is not UTF-8, the name that reads alike in UTF-8, a hidden
// file and a folder with a package in it.
class PackageFileDialogTest : public ::testing::Test {
public:
    void SetUp() override {
        // One folder per test: the tests of this file may run side by side.
        root = fs::path(::testing::TempDir()) /
               ("package-dialog-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "sub");
        for (const char* name : {"caf\xe9.fpk", "caf\xef\xbf\xbd.fpk", ".hidden.fpk", "b.fpk", "sub/inner.fpk"})
            std::ofstream(root / name) << name;
    }
    void TearDown() override { fs::remove_all(root); }

    QListWidget* entries() { return dialog->findChild<QListWidget*>("entries"); }
    QLineEdit* fileName() { return dialog->findChild<QLineEdit*>("fileName"); }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (int row = 0; row < entries()->count(); ++row)
            names.push_back(entries()->item(row)->data(Qt::UserRole).toByteArray().toStdString());
        return names;
    }
    void select(const std::string& bytes) {
        const auto names = listed();
        const auto at = std::find(names.begin(), names.end(), bytes);
        ASSERT_NE(at, names.end()) << bytes;
        entries()->setCurrentRow(static_cast<int>(at - names.begin()));
    }
    void open() { QTest::mouseClick(dialog->findChild<QPushButton*>("open"), Qt::LeftButton); }

    fs::path root;
    std::unique_ptr<PackageFileDialog> dialog;
};

TEST_F(PackageFileDialogTest, ListsFoldersThenFilesEachAsItsBytes) {
    dialog = std::make_unique<PackageFileDialog>(root.native());
    EXPECT_EQ(dialog->directory(), root.native());
    EXPECT_EQ(dialog->findChild<QLabel*>("lookIn")->text(), QString::fromStdString(root.native()));
    // The two names that read alike are both there; the hidden file is not.
    const std::vector<std::string> expected{"..", "sub", "b.fpk", "caf\xe9.fpk", "caf\xef\xbf\xbd.fpk"};
    auto names = listed();
    ASSERT_EQ(names.size(), expected.size());
    std::sort(names.begin() + 3, names.end());  // the two alike names in either order
    EXPECT_EQ(names, expected);
    EXPECT_EQ(entries()->item(3)->text(), entries()->item(4)->text());
    for (int row : {3, 4}) {  // the tooltip tells them apart
        const bool odd = entries()->item(row)->data(Qt::UserRole).toByteArray() == "caf\xe9.fpk";
        EXPECT_EQ(entries()->item(row)->toolTip(), odd ? "caf\\xE9.fpk" : "caf\\xEF\\xBF\\xBD.fpk");
    }
}

TEST_F(PackageFileDialogTest, ChoosesTheSelectedOrTypedFileAsItsBytes) {
    const struct {
        const char* what;
        std::function<void(PackageFileDialogTest&)> act;
        fs::path chosen;
    } cases[] = {
        {"the name that is not UTF-8", [](PackageFileDialogTest& t) { t.select("caf\xe9.fpk"); }, root / "caf\xe9.fpk"},
        {"its look-alike", [](PackageFileDialogTest& t) { t.select("caf\xef\xbf\xbd.fpk"); }, root / "caf\xef\xbf\xbd.fpk"},
        {"a typed name", [](PackageFileDialogTest& t) { t.fileName()->setText("typed.fpk"); }, root / "typed.fpk"},
        {"a typed path in a folder", [](PackageFileDialogTest& t) { t.fileName()->setText("sub/inner.fpk"); }, root / "sub/inner.fpk"},
        {"a typed absolute path", [](PackageFileDialogTest& t) { t.fileName()->setText("/tmp/x.fpk"); }, "/tmp/x.fpk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog = std::make_unique<PackageFileDialog>(root.native());
        c.act(*this);
        open();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->chosenPath(), c.chosen.native());
    }
}

TEST_F(PackageFileDialogTest, FoldersOpenAndCancelChoosesNothing) {
    dialog = std::make_unique<PackageFileDialog>(root.native());
    entries()->setCurrentRow(1);  // "sub"
    emit entries()->itemActivated(entries()->currentItem());
    EXPECT_EQ(dialog->directory(), (root / "sub").native());
    EXPECT_EQ(listed(), (std::vector<std::string>{"..", "inner.fpk"}));
    EXPECT_EQ(fileName()->text(), "");

    select("..");
    open();
    EXPECT_EQ(dialog->directory(), root.native());
    fileName()->setText("sub");  // a typed folder opens too
    open();
    EXPECT_EQ(dialog->directory(), (root / "sub").native());
    EXPECT_NE(dialog->result(), QDialog::Accepted);

    // A folder that cannot be read leaves the one shown and says why.
    EXPECT_FALSE(dialog->openDirectory((root / "missing").native()));
    EXPECT_EQ(dialog->directory(), (root / "sub").native());
    EXPECT_TRUE(dialog->findChild<QLabel*>("problem")->text().contains("No such file or directory"));

    QTest::mouseClick(dialog->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->chosenPath(), "");
}

}  // namespace
