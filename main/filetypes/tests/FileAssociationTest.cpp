/*
 * Registers file types in a private desktop and checks the outcome three ways: the files written,
 * the answers of the outside desktop tools, and the codes of TFileAssociation itself. The fixture
 * supplies the sandbox, a program path, a settings folder and the real tools. Two tests stand
 * apart from it: the rewriting of mimeapps.list works on strings alone, and the installed desktop
 * files are compared with those in the source tree. The tools are process-wide state, so the
 * fixture puts the previous ones back after each test.
 */
#include "filetypes/FileAssociation.h"

#include "filetypes/tests/DesktopSandbox.h"
#include "foundation/Language.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The program of an installation with its own settings folder, so every command carries "/N:".
class FileAssociationTest : public ::testing::Test {
protected:
    // The old tools are saved before the first assertion, because TearDown runs even when one
    // fails here. A missing tool fails the test instead of letting it slip into the path without
    // tools.
    void SetUp() override
    {
        FOldTools = DesktopTools();
        SetDesktopTools(DefaultDesktopTools());
        ASSERT_FALSE(DesktopTools().UpdateMimeDatabase.isEmpty()) << "shared-mime-info missing";
        ASSERT_FALSE(DesktopTools().XdgMime.isEmpty()) << "xdg-utils missing";
    }
    void TearDown() override { SetDesktopTools(FOldTools); }

    QString Program() const
    {
        return QString::fromLocal8Bit(qgetenv("MRL_PROGRAM_DIR")) + QStringLiteral("/mrlcad");
    }
    // Kept with its closing slash, the form in which "/N:" carries it in the commands compared
    // below. It differs from the program's folder, which is what makes IsWorkStation true.
    QString Home() const { return Desktop.File(QStringLiteral("settings")) + u'/'; }
    // ASuffix picks the entry of this stem: "" opens projects, "-symbol" symbols, while "-print"
    // and "-place" hold the verbs.
    QString Entry(const TFileAssociation& A, const char* ASuffix) const
    {
        return Desktop.Data(QStringLiteral("applications/") + A.FileStem() +
                            QLatin1String(ASuffix) + QStringLiteral(".desktop"));
    }
    // A missing file reads as empty text, so a check that something is absent proves nothing
    // unless another one requires content.
    QString EntryText(const TFileAssociation& A, const char* ASuffix) const
    {
        QFile File(Entry(A, ASuffix));
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }
    bool Register(TFileAssociation& A, TAssFileType AType)
    {
        return IsSymbolFileType(AType)
                   ? A.MakeSYMFileAssociation(QStringLiteral("ShellExecute"), AType)
                   : A.MakePROFileAssociation(QStringLiteral("ShellExecute"), AType);
    }
    // Names without their folders, sorted because the iterator promises no order. A folder that
    // does not exist gives an empty list.
    QStringList Files(const QString& AFolder) const
    {
        QStringList Names;
        QDirIterator It(AFolder, QDir::Files, QDirIterator::Subdirectories);
        while (It.hasNext())
            Names << QFileInfo(It.next()).fileName();
        Names.sort();
        return Names;
    }

    TDesktopSandbox Desktop;
    TDesktopTools FOldTools;
};

} // namespace

// Each type alone: its package, the entries it appears in, "new" only for projects, templates
// and symbols, "/N:" in every Exec; the outside validators accept every file written.
TEST_F(FileAssociationTest, EachTypeWritesItsPackageAndEntries)
{
    // A backup shares the description and the entries of its kind; its glob and the missing "new"
    // action set it apart: *.~sy has text 1758 and "-symbol" just like *.sym. An empty OpenEntry
    // is the entry named by the stem alone.
    const struct {
        TAssFileType Type;
        const char* Glob;
        int Description;
        const char* OpenEntry;
        const char* VerbEntry;
        bool New;
    } Rows[] = {
        {as_PRO, "*.pro", 1759, "", "-print", true},
        {as_SYM, "*.sym", 1758, "-symbol", "-place", true},
        {as_STD, "*.std", 4278, "", "-print", true},
        {as_PR, "*.~pr", 1759, "", "-print", false},
        {as_SY, "*.~sy", 1758, "-symbol", "-place", false},
        {as_ST, "*.~st", 4278, "", "-print", false},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(AssFileExt(Row.Type).toStdString());
        TFileAssociation A(Program(), Home());
        ASSERT_TRUE(A.IsWorkStation());
        ASSERT_TRUE(Register(A, Row.Type));
        const QString Package =
            QString::fromUtf8(Desktop.Read(QStringLiteral("data/mime/packages/") +
                                           QFileInfo(A.MimePackageFile(Row.Type)).fileName()));
        EXPECT_TRUE(Package.contains(QStringLiteral("type=\"%1\"").arg(AssMimeType(Row.Type))));
        EXPECT_TRUE(
            Package.contains(QStringLiteral("pattern=\"%1\"").arg(QLatin1String(Row.Glob))));
        // The text is compared as it appears in the XML: the "|" taken out, then escaped, and
        // enclosed by the tag ends so that a longer comment cannot match.
        QString Comment = GetLanguageText(Row.Description);
        Comment.remove(u'|');
        EXPECT_TRUE(Package.contains(u'>' + Comment.toHtmlEscaped() + u'<'));
        const auto Lint = TDesktopSandbox::Run(
            QStringLiteral("xmllint"), {QStringLiteral("--noout"), A.MimePackageFile(Row.Type)});
        EXPECT_EQ(Lint.Code, 0) << Lint.Output.toStdString();

        const QString Open = EntryText(A, Row.OpenEntry);
        const QString Verb = EntryText(A, Row.VerbEntry);
        // The type may stand first in its list, after "=", or later, after ";". The closing ";"
        // matters: without it application/x-mrlcad-project would also match
        // application/x-mrlcad-project-backup.
        EXPECT_TRUE(Open.contains(u';' + AssMimeType(Row.Type) + u';') ||
                    Open.contains(u'=' + AssMimeType(Row.Type) + u';'));
        EXPECT_TRUE(Verb.contains(QStringLiteral("NoDisplay=true")));
        EXPECT_EQ(Open.contains(QStringLiteral("[Desktop Action new]")), Row.New);
        for (const QString& Text : {Open, Verb}) {
            for (const QString& Line : Text.split(u'\n')) {
                if (Line.startsWith(QStringLiteral("Exec="))) {
                    // The closing blank shows that the folder is complete and that another
                    // argument follows it.
                    EXPECT_TRUE(Line.contains(QStringLiteral(" /N:") + Home() + u' '))
                        << Line.toStdString();
                }
            }
            EXPECT_TRUE(Text.contains(QStringLiteral("X-Mrlcad-Program=") + A.GetProgCommand()));
        }
        for (const char* Suffix : {Row.OpenEntry, Row.VerbEntry}) {
            const auto Valid =
                TDesktopSandbox::Run(QStringLiteral("desktop-file-validate"), {Entry(A, Suffix)});
            EXPECT_EQ(Valid.Code, 0) << Valid.Output.toStdString();
            EXPECT_FALSE(Valid.Output.contains(QStringLiteral("error")))
                << Valid.Output.toStdString();
        }
        // Removed again, nothing of ours is left for the next row.
        EXPECT_EQ(A.RemoveFileAssociation(Row.Type), 0);
        EXPECT_EQ(Files(Desktop.Data(QStringLiteral("mime/packages"))), QStringList());
        // The tools may leave caches of their own under data, so here just names with our stem are
        // forbidden, while the package folder must be empty.
        for (const QString& Name : Files(Desktop.Data(QString())))
            EXPECT_FALSE(Name.startsWith(A.FileStem())) << Name.toStdString();
    }
}

// After an install the desktop's own tools see our type and our entry; the check codes follow
// the default: ours, another settings folder's, another program's, none.
TEST_F(FileAssociationTest, TheDesktopToolsSeeTheInstallAndTheCodesFollowTheDefault)
{
    TFileAssociation A(Program(), Home());
    // The same program with two settings folders: the hash in the stem covers the whole command,
    // so the file names differ.
    TFileAssociation Other(Program(), Desktop.File(QStringLiteral("other")));
    EXPECT_NE(A.FileStem(), Other.FileStem());
    EXPECT_EQ(A.CheckFileAssociation(as_PRO), 1);
    ASSERT_TRUE(Register(A, as_PRO));
    // The name is in capitals while the registered glob is *.pro, so the query also covers a match
    // regardless of case.
    Desktop.Write(QStringLiteral("Sample.PRO"), "MRLCAD project\n");
    const auto Type = TDesktopSandbox::Run(QStringLiteral("xdg-mime"),
                                           {QStringLiteral("query"), QStringLiteral("filetype"),
                                            Desktop.File(QStringLiteral("Sample.PRO"))});
    EXPECT_EQ(Type.Output, AssMimeType(as_PRO));
    const auto Default = TDesktopSandbox::Run(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), AssMimeType(as_PRO)});
    EXPECT_EQ(Default.Output, A.OpenEntryId(as_PRO));
    EXPECT_EQ(A.CheckFileAssociation(as_PRO), 0);
    // Other shares the program, so the default counts as ours with a different command (3), not as
    // a foreign program (2).
    EXPECT_EQ(Other.CheckFileAssociation(as_PRO), 3);
    EXPECT_EQ(A.CheckFileAssociation(as_SYM), 1);

    // The resolved command line of the file: the program, its settings folder, the switches.
    const QStringList Items = SplitCommandLine(
        OpenCommandForFileAs(Desktop.File(QStringLiteral("Sample.PRO")), AssMimeType(as_PRO)));
    EXPECT_EQ(Items, (QStringList{Program(), QStringLiteral("/N:") + Home(), QStringLiteral("/e"),
                                  Desktop.File(QStringLiteral("Sample.PRO"))}));

    // Another program becomes the default.
    Desktop.Write(QStringLiteral("data/applications/othercad.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n");
    TDesktopSandbox::Run(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("default"), QStringLiteral("othercad.desktop"), AssMimeType(as_PRO)});
    EXPECT_EQ(A.CheckFileAssociation(as_PRO), 2);
    // Registering takes it over again.
    ASSERT_TRUE(Register(A, as_PRO));
    EXPECT_EQ(A.CheckFileAssociation(as_PRO), 0);
}

// Removal deletes only our files and resets only a default naming our entry; another program's
// package and default stay as they are, and a type that is not ours answers 1.
TEST_F(FileAssociationTest, RemovalLeavesForeignFilesAndDefaultsAlone)
{
    TFileAssociation A(Program(), Home());
    ASSERT_TRUE(Register(A, as_PRO));
    ASSERT_TRUE(Register(A, as_SYM));
    // The foreign package claims the same *.sym glob under its own type name, so a removal that
    // went by extension would hit it.
    const QByteArray Foreign =
        "<?xml version=\"1.0\"?>\n<mime-info "
        "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-other-symbol\"><glob pattern=\"*.sym\"/></mime-type>\n"
        "</mime-info>\n";
    Desktop.Write(QStringLiteral("data/mime/packages/othercad.xml"), Foreign);
    Desktop.Write(QStringLiteral("data/applications/othercad.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n");
    TDesktopSandbox::Run(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("default"), QStringLiteral("othercad.desktop"), AssMimeType(as_SYM)});
    // Read after the switch to othercad, so equality below means that the removal left the list as
    // it was.
    const QByteArray ListBefore = Desktop.Read(QStringLiteral("config/mimeapps.list"));

    // The 1 speaks of the default alone: othercad holds it, yet our package and the entries of the
    // symbol types are deleted all the same.
    EXPECT_EQ(A.RemoveFileAssociation(as_SYM), 1);
    EXPECT_EQ(Desktop.Read(QStringLiteral("data/mime/packages/othercad.xml")), Foreign);
    EXPECT_EQ(Desktop.Read(QStringLiteral("config/mimeapps.list")), ListBefore);
    EXPECT_FALSE(QFileInfo::exists(A.MimePackageFile(as_SYM)));
    EXPECT_FALSE(QFileInfo::exists(Entry(A, "-symbol")));
    EXPECT_FALSE(QFileInfo::exists(Entry(A, "-place")));
    // The project entry survives because as_PRO is still registered; an entry goes when its last
    // type does.
    EXPECT_TRUE(QFileInfo::exists(Entry(A, "")));

    // Our own default goes, the other lines stay.
    EXPECT_EQ(A.RemoveFileAssociation(as_PRO), 0);
    const QString List = QString::fromUtf8(Desktop.Read(QStringLiteral("config/mimeapps.list")));
    EXPECT_FALSE(List.contains(A.FileStem())) << List.toStdString();
    EXPECT_TRUE(List.contains(AssMimeType(as_SYM) + QStringLiteral("=othercad.desktop")));
    EXPECT_EQ(A.CheckFileAssociation(as_PRO), 1);
    EXPECT_EQ(A.RemoveFileAssociation(as_ST), 1) << "a type never registered";
}

// Without the outside tools the user's mimeapps.list is rewritten by the program itself, and
// the program's own reader finds the default there.
TEST_F(FileAssociationTest, WithoutTheToolsTheDefaultIsWrittenDirectly)
{
    // Empty names mean that no outside program is installed; TearDown restores the tools.
    SetDesktopTools({});
    Desktop.Write(QStringLiteral("config/mimeapps.list"),
                  "# kept\n[Added Associations]\ntext/plain=editor.desktop;\n");
    TFileAssociation A(Program(), Home());
    ASSERT_TRUE(Register(A, as_STD));
    EXPECT_EQ(QString::fromUtf8(Desktop.Read(QStringLiteral("config/mimeapps.list"))),
              QStringLiteral("# kept\n[Added Associations]\ntext/plain=editor.desktop;\n\n"
                             "[Default Applications]\napplication/x-mrlcad-template=") +
                  A.OpenEntryId(as_STD) + QStringLiteral(";\n"));
    EXPECT_EQ(A.CheckFileAssociation(as_STD), 0);
    // update-mime-database would have written this cache; its absence shows that the tool did not
    // run.
    EXPECT_FALSE(QFileInfo::exists(Desktop.Data(QStringLiteral("mime/mime.cache"))));
}

// Each row rewrites the defaults of a/b in Before: a given Id becomes the new default, an empty
// one asks for ours to be dropped.
TEST(MimeAppsList, DefaultsAreSetAndDroppedLineByLine)
{
    // It is passed for every row, but the rows with an Id replace the default whatever it named:
    // old.desktop goes although it is not ours.
    const auto OursOnly = [](const QString& AId) { return AId.startsWith(QStringLiteral("ours")); };
    const struct {
        const char* Before;
        const char* Id;
        const char* After;
    } Rows[] = {
        {"", "ours.desktop", "[Default Applications]\na/b=ours.desktop;\n"},
        {"[Default Applications]\nx/y=z.desktop;\n[Added Associations]\na/b=q.desktop;\n",
         "ours.desktop",
         "[Default Applications]\nx/y=z.desktop;\na/b=ours.desktop;\n[Added Associations]\n"
         "a/b=q.desktop;\n"},
        {"[Default Applications]\na/b=old.desktop;\n", "ours.desktop",
         "[Default Applications]\na/b=ours.desktop;\n"},
        // Dropping ours keeps another program's ids and every other line.
        {"[Default Applications]\na/b=ours.desktop;other.desktop;\nc/d=ours.desktop;\n"
         "[Added Associations]\na/b=ours.desktop;\n",
         "",
         "[Default Applications]\na/b=other.desktop;\nc/d=ours.desktop;\n[Added Associations]\n"},
        {"[Default Applications]\na/b=other.desktop;\n", "",
         "[Default Applications]\na/b=other.desktop;\n"},
        // A file as xdg-mime leaves it (no ";", no last line end): untouched unless ours goes.
        {"[Default Applications]\na/b=other.desktop", "",
         "[Default Applications]\na/b=other.desktop"},
        {"[Default Applications]\nx/y=z.desktop", "ours.desktop",
         "[Default Applications]\nx/y=z.desktop\na/b=ours.desktop;\n"},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(RewriteMimeAppsList(QString::fromLatin1(Row.Before), QStringLiteral("a/b"),
                                      QString::fromLatin1(Row.Id), OursOnly),
                  QString::fromLatin1(Row.After))
            << Row.Before;
}

// A program path with blanks, "`", "$" and "%" comes back from the entry as it was.
TEST_F(FileAssociationTest, AnOddProgramPathSurvivesTheEntry)
{
    // Blank, backquote and dollar need quoting in an Exec value, and the percent sign would start
    // a field code unless doubled.
    const QString Folder = Desktop.File(QStringLiteral("my cad `50%` $HOME"));
    QDir().mkpath(Folder);
    const QString Exe = Folder + QStringLiteral("/mrlcad");
    // Write takes names relative to the sandbox, so its path and the following slash are cut off.
    Desktop.Write(Exe.mid(Desktop.Path().size() + 1), "#!/bin/sh\n");
    QFile::setPermissions(Exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // With the settings in the program's own folder the command has no "/N:", which is why the
    // expected items go straight from the program to "/e".
    TFileAssociation A(Exe, Folder);
    EXPECT_FALSE(A.IsWorkStation()) << "the settings folder is the program folder";
    ASSERT_TRUE(Register(A, as_PRO));
    const auto Valid =
        TDesktopSandbox::Run(QStringLiteral("desktop-file-validate"), {Entry(A, "")});
    EXPECT_EQ(Valid.Code, 0) << Valid.Output.toStdString();
    Desktop.Write(QStringLiteral("x.pro"), "x");
    EXPECT_EQ(SplitCommandLine(
                  OpenCommandForFileAs(Desktop.File(QStringLiteral("x.pro")), AssMimeType(as_PRO))),
              (QStringList{Exe, QStringLiteral("/e"), Desktop.File(QStringLiteral("x.pro"))}));
}

// The installed desktop files in data/desktop are what the registration's own code writes for
// the installed form, in English; MRL_UPDATE_GOLDEN=1 writes them anew.
TEST(InstalledDesktopFiles, AreWhatTheRegistrationWrites)
{
    // The program folder and the language are process-wide. The folder is put back and the
    // language unloaded before the first assertion, since a failed one leaves the test at once.
    const QString OldProgram = ProgramFolder();
    mrltest::TempDir Settings; // no Language.ini: English
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    ReloadLanguage(Settings.Path());
    const QString Folder =
        qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data/desktop/");
    const QList<TDesktopFile> Files = InstalledDesktopFiles();
    SetProgramFolder(OldProgram);
    UnloadLanguageLibraries();
    ASSERT_EQ(Files.size(), 3);
    for (const TDesktopFile& File : Files) {
        SCOPED_TRACE(File.Name.toStdString());
        ASSERT_FALSE(File.Text.isEmpty()) << "every type is listed";
        QFile Shipped(Folder + File.Name);
        // In this mode the file is overwritten and not compared, so such a run says nothing about
        // the old content.
        if (qEnvironmentVariableIntValue("MRL_UPDATE_GOLDEN") == 1) {
            ASSERT_TRUE(Shipped.open(QIODevice::WriteOnly));
            Shipped.write(File.Text.toUtf8());
            continue;
        }
        ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly))
            << "not shipped (MRL_UPDATE_GOLDEN=1 writes it)";
        EXPECT_EQ(QString::fromUtf8(Shipped.readAll()).toStdString(), File.Text.toStdString());
    }
}

// The installed entry as the default: this installation's own (0), the same program with
// another settings folder (3), another installation's program (2).
TEST_F(FileAssociationTest, TheInstalledEntryIsTheInstallationsOwn)
{
    const QString Prefix = Desktop.File(QStringLiteral("prefix"));
    // This replaces the sandbox's system folders for the test body; it is destroyed before the
    // fixture, so the variable is restored in reverse order.
    mrltest::ScopedEnv DataDirs("XDG_DATA_DIRS", Prefix + QStringLiteral("/share"));
    // The MIME package is left out: the codes expected below rest on the entries and the default
    // line.
    for (const TDesktopFile& File : InstalledDesktopFiles())
        if (File.Name.endsWith(QStringLiteral(".desktop")))
            Desktop.Write(QStringLiteral("prefix/share/applications/") + File.Name,
                          File.Text.toUtf8());
    Desktop.Write(
        QStringLiteral("config/mimeapps.list"),
        "[Default Applications]\napplication/x-mrlcad-project=org.mrlcad.Mrlcad.desktop;\n");
    // The installed entry carries no program command, so it is recognised by its place:
    // share/applications belongs to the program in lib/mrlcad under the same prefix.
    const QString Folder = Prefix + QStringLiteral("/lib/mrlcad");
    QDir().mkpath(Folder);
    const QString Exe = Folder + QStringLiteral("/mrlcad");
    EXPECT_EQ(TFileAssociation(Exe, Folder).CheckFileAssociation(as_PRO), 0);
    EXPECT_EQ(TFileAssociation(Exe, Home()).CheckFileAssociation(as_PRO), 3);
    // Program() lies outside the prefix, so the same default entry is foreign to it.
    EXPECT_EQ(TFileAssociation(Program(), Home()).CheckFileAssociation(as_PRO), 2);
    EXPECT_EQ(TFileAssociation(Exe, Folder).CheckFileAssociation(as_SYM), 1);
}
