/*
 * Checks that HideProjectLockFiles keeps names starting with "~$" out of a file dialog although
 * they match its name filter. The test fills a temporary folder, waits until the dialog's file
 * model has loaded it and reads the rows through the dialog's proxy model.
 */
#include "uikit/FileDialogFilters.h"

#include "tests/testmain/TestSupport.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>

#include <gtest/gtest.h>

TEST(FileDialogFilters, TheProjectDialogListsNoLockFile)
{
    mrltest::TempDir Dir;
    for (const char* Name : {"Plant.PRO", "~$Plant.PRO", "Other.PRO"})
        Dir.Write(Name, "x");
    QFileDialog Dialog;
    // The file model and the proxy belong to Qt's own dialog; a native one would not offer them.
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setNameFilters({QStringLiteral("Projects (*.PRO)")});
    HideProjectLockFiles(Dialog);
    auto* Files = Dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(Files, nullptr);
    bool Loaded = false;
    // The dialog may load the folder it started in first.
    QObject::connect(Files, &QFileSystemModel::directoryLoaded, [&](const QString& APath) {
        Loaded = Loaded || QDir(APath) == QDir(Dir.Path());
    });
    // The slot is connected before the folder is set, so its loading cannot be missed.
    Dialog.setDirectory(Dir.Path());
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Loaded; }));
    // What the dialog's views show is the filter's rows under the folder.
    QAbstractProxyModel* Listed = Dialog.proxyModel();
    ASSERT_NE(Listed, nullptr);
    const QModelIndex Folder = Listed->mapFromSource(Files->index(Dir.Path()));
    QStringList Shown;
    for (int Row = 0; Row < Listed->rowCount(Folder); ++Row)
        Shown << Listed->index(Row, 0, Folder).data().toString();
    // Sorted so that the check does not depend on the view's row order.
    Shown.sort();
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Other.PRO"), QStringLiteral("Plant.PRO")}));
}
