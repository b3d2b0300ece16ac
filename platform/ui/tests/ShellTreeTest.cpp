#include "platform/ui/ShellTree.h"
#include "platform/ui/FolderModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

namespace {

class ShellTreeTest : public ::testing::Test {
protected:
    ShellTreeTest()
    {
        for (const char* Name :
             {"Sub/Zeta/Deep/Pump.pro", "Sub/alpha/Fan.std", "Sub/b10.pro", "Sub/B2.PRO",
              "Sub/a.std", "Sub/b02.pro", "Sub/notes.txt", "Sub/.hidden.pro"})
            Write(Name);
        Tree.SetFilter(QStringLiteral("*.pro; *.std"));
        EXPECT_TRUE(Tree.SetRootedAtFileSystemFolder(Path("Sub") + "/"));
    }
    // Checks every change signal of the model against its rows from now on. It opens every
    // folder it meets, also while it hears of a change, which its checks then count as a
    // change inside a change: it watches only where no folder comes or is opened.
    void WatchModel()
    {
        Tester = std::make_unique<QAbstractItemModelTester>(
            Tree.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    QString Path(const QString& AName) const { return Dir.filePath(AName); }
    void Write(const QString& AName)
    {
        QDir().mkpath(QFileInfo(Path(AName)).absolutePath());
        QFile File(Path(AName));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << AName.toStdString();
    }
    QStringList Rows(const QModelIndex& AParent = {}) const
    {
        QStringList Result;
        for (int Row = 0; Row < Model()->rowCount(AParent); ++Row)
            Result << Model()->index(Row, 0, AParent).data().toString();
        return Result;
    }
    TFolderModel* Model() const { return Tree.Model(); }

    QTemporaryDir Dir;
    TShellTree Tree;
    std::unique_ptr<QAbstractItemModelTester> Tester;
};

TEST_F(ShellTreeTest, ListsFoldersFirstInShellOrderAndOnlyMatchingFiles)
{
    // Case-free, digit runs by value, hidden files and other kinds left out.
    EXPECT_EQ(Rows(), (QStringList{"alpha", "Zeta", "a.std", "B2.PRO", "b02.pro", "b10.pro"}));
    const QModelIndex Zeta = Model()->index(1, 0);
    EXPECT_TRUE(Tree.IsFolder(Zeta));
    EXPECT_FALSE(Tree.IsFolder(Model()->index(2, 0)));
    EXPECT_EQ(Tree.FullPath(Zeta), Path("Sub/Zeta"));
    // A folder is read only when it is opened; until then it offers to be.
    EXPECT_EQ(Model()->rowCount(Zeta), 0);
    EXPECT_TRUE(Model()->hasChildren(Zeta));
    EXPECT_TRUE(Model()->canFetchMore(Zeta));
    Tree.expand(Zeta);
    EXPECT_EQ(Rows(Zeta), QStringList{"Deep"});

    // Selecting by path reads and opens the folders on the way.
    ASSERT_TRUE(Tree.SetSelectedFolder(Path("Sub/Zeta/Deep/Pump.pro")));
    EXPECT_EQ(Tree.SelectedFolder(), Path("Sub/Zeta/Deep/Pump.pro"));
    EXPECT_TRUE(Tree.isExpanded(Model()->IndexOf(Path("Sub/Zeta/Deep"))));
    for (const QString& Missing : {Path("Sub/notes.txt"), Path("Sub/Gone.pro"), Path("Sub"),
                                   Dir.path(), Path("Subway/x.pro")}) {
        SCOPED_TRACE(Missing.toStdString());
        EXPECT_FALSE(Tree.SetSelectedFolder(Missing));
        EXPECT_TRUE(Tree.SelectedFolder().isEmpty());
    }

    // A folder that does not exist roots at the file-system root.
    EXPECT_FALSE(Tree.SetRootedAtFileSystemFolder(Path("Nowhere")));
    EXPECT_TRUE(Tree.RootedAtFileSystemFolder().isEmpty());
    EXPECT_EQ(Model()->RootPath(), QDir::rootPath());
    ASSERT_TRUE(Tree.SetSelectedFolder(Path("Sub/alpha/Fan.std")));
    EXPECT_EQ(Tree.SelectedFolder(), Path("Sub/alpha/Fan.std"));
}

TEST_F(ShellTreeTest, ThePicturesAreAskedForWhenARowFirstShowsOne)
{
    QPixmap Folder(4, 4), File(4, 4);
    Folder.fill(Qt::yellow);
    File.fill(Qt::white);
    int Asked = 0;
    Model()->SetIcons([&] {
        ++Asked;
        return std::pair(QIcon(Folder), QIcon(File));
    });
    EXPECT_EQ(Rows().size(), 6);
    EXPECT_EQ(Asked, 0);
    const auto Picture = [&](int ARow) {
        return Model()->index(ARow, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(4).toImage();
    };
    EXPECT_EQ(Picture(0), Folder.toImage());
    EXPECT_EQ(Picture(2), File.toImage());
    EXPECT_EQ(Picture(1), Folder.toImage());
    EXPECT_EQ(Asked, 1);
}

TEST_F(ShellTreeTest, RefreshKeepsWhatStaysAndTakesChanges)
{
    ASSERT_TRUE(Tree.SetSelectedFolder(Path("Sub/Zeta/Deep/Pump.pro")));
    const QPersistentModelIndex Kept = Model()->IndexOf(Path("Sub/b10.pro"));
    Write("Sub/b3.pro");
    Write("Sub/b4.std");
    Write("Sub/c.pro");
    Write("Sub/Zeta/Deep/Valve.pro");
    Write("Sub/New/x.pro");
    ASSERT_TRUE(QFile::remove(Path("Sub/a.std")));
    ASSERT_TRUE(QDir(Path("Sub/alpha")).removeRecursively());
    Tree.FullRefresh();
    EXPECT_EQ(Rows(), (QStringList{"New", "Zeta", "B2.PRO", "b02.pro", "b3.pro", "b4.std",
                                   "b10.pro", "c.pro"}));
    EXPECT_EQ(Rows(Model()->IndexOf(Path("Sub/Zeta/Deep"))),
              (QStringList{"Pump.pro", "Valve.pro"}));
    ASSERT_TRUE(Kept.isValid());
    EXPECT_EQ(Tree.FullPath(Kept), Path("Sub/b10.pro"));
    EXPECT_EQ(Tree.SelectedFolder(), Path("Sub/Zeta/Deep/Pump.pro"));

    // The selected file gone: nothing is selected, no neighbour takes its place.
    ASSERT_TRUE(QDir(Path("Sub/Zeta")).removeRecursively());
    Tree.FullRefresh();
    EXPECT_TRUE(Tree.SelectedFolder().isEmpty());
    EXPECT_EQ(Rows().first(), QStringLiteral("New"));
}

TEST_F(ShellTreeTest, RenamesInTheFolderAndMovesToTheSortedPlace)
{
    QStringList Refused;
    Tree.OnRenameFailed = [&Refused](const String& APath, const String& AName) {
        Refused << QFileInfo(APath).fileName() + " > " + AName;
    };
    Tree.OnCanEdit = [](const QModelIndex&) { return true; };
    WatchModel();
    auto Rename = [this](const QString& AFile, const QString& AName) {
        ASSERT_TRUE(Tree.SetSelectedFolder(Path(AFile)));
        Tree.InvokeRename();
        auto* Editor = Tree.findChild<QLineEdit*>();
        ASSERT_TRUE(Editor);
        Editor->setText(AName);
        QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Editor, &Enter);
        // The delegate commits through a queued call.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QPersistentModelIndex Moved = Model()->IndexOf(Path("Sub/a.std"));
    Rename("Sub/a.std", "z.std");
    EXPECT_TRUE(QFileInfo::exists(Path("Sub/z.std")));
    EXPECT_FALSE(QFileInfo::exists(Path("Sub/a.std")));
    EXPECT_EQ(Rows().last(), QStringLiteral("z.std"));
    EXPECT_EQ(Tree.FullPath(Moved), Path("Sub/z.std"));

    // Never over an existing file, never out of the folder; the owner hears of it.
    Rename("Sub/z.std", "b10.pro");
    EXPECT_TRUE(QFileInfo::exists(Path("Sub/z.std")));
    EXPECT_FALSE(Model()->setData(Moved, QStringLiteral("../z.std")));
    EXPECT_FALSE(Model()->setData(Moved, QStringLiteral("Zeta/z.std")));
    EXPECT_TRUE(QFileInfo::exists(Path("Sub/z.std")));
    EXPECT_EQ(Refused, QStringList{"z.std > b10.pro"});

    // The owner may refuse before the file system is asked.
    Tree.OnRename = [](const QModelIndex&, const String&) { return false; };
    Rename("Sub/z.std", "y.std");
    EXPECT_TRUE(QFileInfo::exists(Path("Sub/z.std")));
    EXPECT_EQ(Refused.size(), 1);
}

} // namespace
