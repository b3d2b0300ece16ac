#include "main/options/tests/OptionsTestSupport.h"

#include "filetypes/FileAssociation.h"
#include "filetypes/tests/DesktopSandbox.h"
#include "foundation/Language.h"
#include "foundation/LocalDisk.h"
#include "options/FileAssociationDialog.h"
#include "options/LibrariesPage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

using opttest::OptionsTest;
using opttest::PageOf;

// The host that records the folders the page hands to the main window.
class TFolderHost : public opttest::TTestOptionsHost {
public:
    void SetProjectDirectory(const String& AFolder) override { Project = AFolder; }
    String Project;
};

class LibrariesPageTest : public OptionsTest {
protected:
    LibrariesPageTest() { SetOptionsHost(&FolderHost); }
    ~LibrariesPageTest() override { SetMountProbe({}); }

    // Opens the dialog on the libraries page; ADrive runs while it is open, then OK or Cancel.
    template <class F> void OnPage(int AResult, F ADrive)
    {
        AnswerDialog(AResult, [ADrive](TOptionsDialog& D) {
            D.ExecutePageAction(3);
            ADrive(*PageOf<TLibrariesPage>(D, 3));
        });
        ShowOptionsDialog(nullptr, 3, {3});
    }
    // The folder browser is answered with AFolder.
    void BrowseTo(const QString& AFolder)
    {
        Answerer.Then(TDialogKind::Form, 1, [AFolder](TDialogRequest& R) {
            auto* Browser = qobject_cast<QFileDialog*>(R.Form);
            ASSERT_NE(Browser, nullptr);
            Browser->selectFile(AFolder);
        });
    }
    // Folders below the network mount "net/" (nfs4); anything else is a local disk.
    void FakeNetwork()
    {
        const QString Net = Net_();
        TMountProbe Probe;
        Probe.MountOf = [Net](const String& AFolder) {
            return AFolder.startsWith(Net)
                       ? TMountInfo{Net, QStringLiteral("nfs4"), QStringLiteral("srv:/x")}
                       : TMountInfo{QStringLiteral("/"), QStringLiteral("ext4"),
                                    QStringLiteral("/dev/vda1")};
        };
        Probe.Mounts = [Net] {
            return std::vector<TMountInfo>{
                {QStringLiteral("/"), QStringLiteral("ext4"), QStringLiteral("/dev/vda1")},
                {Net, QStringLiteral("nfs4"), QStringLiteral("srv:/x")},
                {QStringLiteral("/proc/"), QStringLiteral("proc"), QStringLiteral("proc")}};
        };
        SetMountProbe(Probe);
    }
    QString Net_() const { return Settings.Folder.File(QStringLiteral("net/")); }
    // A key as the settings file holds it now.
    static QString Stored(const char* ASection, const char* AKey)
    {
        TIniFile File(Defs()->UserFileName());
        return File.ReadString(QLatin1String(ASection), QLatin1String(AKey),
                               QStringLiteral("absent"));
    }

    TFolderHost FolderHost;
};

} // namespace

// A folder chosen again in another letter case changes nothing; a new one is stored at once
// with its separator, written to the file, shown and handed to the main window.
TEST_F(LibrariesPageTest, ChosenFoldersAreStoredAtOnce)
{
    const QString Folder = Settings.Folder.File(QStringLiteral("Projects"));
    QDir().mkpath(Folder);
    Defs()->SetLibraries(lt_Project, Folder.toUpper() + u'/');
    Defs()->SetDefLibraries(lt_Project, Folder.toUpper() + u'/');
    const QByteArray Before = SettingsBytes();
    OnPage(0, [&](TLibrariesPage& P) {
        BrowseTo(Folder);
        P.BrowseBtn[lt_Project]->click();
        EXPECT_EQ(SettingsBytes(), Before) << "the same folder in another case";
        const QString Other = Settings.Folder.File(QStringLiteral("Other"));
        QDir().mkpath(Other);
        BrowseTo(Other);
        P.BrowseBtn[lt_Project]->click();
        EXPECT_EQ(P.PathLbl[lt_Project]->text(), Other + u'/');
    });
    // Cancel keeps it.
    EXPECT_EQ(Defs()->GetLibraries(lt_Project), Settings.Folder.File(QStringLiteral("Other/")));
    EXPECT_EQ(Defs()->GetDefLibraries(lt_Project), Defs()->GetLibraries(lt_Project));
    EXPECT_EQ(Stored("Libraries", "ProjectPath"), Defs()->GetLibraries(lt_Project));
    EXPECT_EQ(FolderHost.Project, Defs()->GetLibraries(lt_Project));
}

// A click on a backup box makes OK write all ten keys; OK without one writes no section.
TEST_F(LibrariesPageTest, BackupSwitchesAreWrittenOnlyAfterAClick)
{
    OnPage(1, [](TLibrariesPage& P) { P.BackUpBox[1]->setChecked(false); });
    EXPECT_FALSE(Defs()->GetFileBackUps(lt_Symbol)) << "the switch itself is set";
    EXPECT_EQ(Stored("FileBackUps", "SymbolBackUp"), QStringLiteral("absent"));
    OnPage(1, [](TLibrariesPage& P) { P.BackUpBox[0]->click(); });
    const struct {
        const char* Key;
        const char* Value;
    } Keys[] = {{"ProjectBackUp", "No"},   {"SymbolBackUp", "No"},    {"UnitBackUp", "Yes"},
                {"DataBaseBackUp", "Yes"}, {"StandardBackUp", "Yes"}, {"ListBackUp", "Yes"},
                {"TemplateBackUp", "Yes"}, {"AdminBackUp", "Yes"},    {"PDFBackUp", "Yes"},
                {"ScriptsBackUp", "Yes"}};
    for (const auto& K : Keys)
        EXPECT_EQ(Stored("FileBackUps", K.Key), QLatin1String(K.Value)) << K.Key;
}

// A disk that lacks a network library's counterpart is refused and the missing folder listed;
// once it is there the disk is stored. Unticking the switch hides the box and keeps the disk.
TEST_F(LibrariesPageTest, ALocalDiskNeedsEveryNetworkLibrary)
{
    FakeNetwork();
    const QString Disk = Settings.Folder.File(QStringLiteral("Local"));
    QDir().mkpath(Net_() + QStringLiteral("libs/sym"));
    Defs()->SetDefLibraries(lt_Symbol, Net_() + QStringLiteral("libs/sym/"));
    Defs()->SetBool(kk_UseLocalDisk, true);
    EXPECT_EQ(LocalDiskChoices(), QStringList{QStringLiteral("/")}) << "local block devices only";
    OnPage(1, [&](TLibrariesPage& P) {
        QStringList Listed;
        QString Caption;
        Answerer.Then(TDialogKind::Form, 0, [&](TDialogRequest& R) {
            auto* W = qobject_cast<TLocalSwitchWindow*>(R.Form);
            ASSERT_NE(W, nullptr);
            Caption = W->windowTitle();
            for (int I = 0; I < W->ListBox->count(); ++I)
                Listed << W->ListBox->item(I)->text();
        });
        P.LocalDiskBox->addItem(Disk);
        P.LocalDiskBox->setCurrentIndex(P.LocalDiskBox->count() - 1);
        P.LocalDiskBoxChange();
        EXPECT_EQ(Listed, QStringList{Disk + QStringLiteral("/libs/sym/")});
        EXPECT_EQ(Caption, Format(GetLanguageText(2410), {Disk}));
        EXPECT_EQ(P.LocalDiskBox->currentIndex(), 0);
        EXPECT_EQ(Defs()->GetStr(kk_LocalDisk), QString());

        QDir().mkpath(Disk + QStringLiteral("/libs/sym"));
        P.LocalDiskBox->setCurrentIndex(P.LocalDiskBox->findText(Disk));
        P.LocalDiskBoxChange();
        EXPECT_EQ(Defs()->GetStr(kk_LocalDisk), Disk);

        P.UseLocalDiskChk->click();
        EXPECT_FALSE(P.LocalDiskBox->isVisibleTo(P.UndockGrp));
        EXPECT_FALSE(Defs()->GetBool(kk_UseLocalDisk));
    });
    EXPECT_EQ(Defs()->GetStr(kk_LocalDisk), Disk);
    EXPECT_EQ(Answerer.Pending(), 0);
}

// The types' states as the dialog shows them; register and remove one, a failed write is told
// with text 1972, and the state is read again after every call.
TEST_F(OptionsTest, FileAssociationDialogRegistersAndRemovesOneType)
{
    TDesktopSandbox Desktop;
    const TDesktopTools OldTools = DesktopTools();
    SetDesktopTools({});
    QStringList Errors;
    Answerer.Then(TDialogKind::Form, 0, [&](TDialogRequest& R) {
        auto* D = qobject_cast<TFileAssociationDialig*>(R.Form);
        ASSERT_NE(D, nullptr);
        for (int I = 0; I < AssFileTypeCount; ++I)
            EXPECT_EQ(D->Code(I), 1) << I;
        EXPECT_EQ(D->ListBox->count(), 6);
        EXPECT_FALSE(D->UnRegBtn->isEnabled());
        D->ListBox->setCurrentRow(as_SY);
        D->RegBtn->click();
        EXPECT_EQ(D->Code(as_SY), 0);
        EXPECT_EQ(TFileAssociationDialig::StateText(0), GetLanguageTextNoHotkey(1846));
        EXPECT_TRUE(D->UnRegBtn->isEnabled());
        D->UnRegBtn->click();
        EXPECT_EQ(D->Code(as_SY), 1);
        EXPECT_FALSE(D->UnRegBtn->isEnabled());
        // The data folder cannot be written: the type stays unregistered and the user is told.
        QDir(Desktop.Data(QStringLiteral("mime/packages"))).removeRecursively();
        Desktop.Write(QStringLiteral("data/mime/packages"), "a file");
        Answerer.ThenMessage(1, [&](TDialogRequest& M) { Errors << M.Text; });
        D->ListBox->setCurrentRow(as_PRO);
        D->RegBtn->click();
        EXPECT_EQ(D->Code(as_PRO), 1);
    });
    ShowFileAssociationDialog();
    EXPECT_EQ(Errors, QStringList{GetLanguageText(1972)});
    SetDesktopTools(OldTools);
}

// The box of the local-switch window shows ShowSwitched and closing stores what it says.
TEST_F(OptionsTest, LocalSwitchWindowStoresWhatItsBoxSays)
{
    TStringList Libraries;
    Libraries.Add(QStringLiteral("/local/libs/sym/"));
    for (const bool Shown : {true, false}) {
        Defs()->SetBool(kk_ShowSwitched, Shown);
        Answerer.Then(TDialogKind::Form, 0, [&](TDialogRequest& R) {
            auto* W = qobject_cast<TLocalSwitchWindow*>(R.Form);
            ASSERT_NE(W, nullptr);
            EXPECT_EQ(W->windowTitle(), QStringLiteral("Switched"));
            EXPECT_EQ(W->ListBox->count(), 1);
            EXPECT_EQ(W->DontShowChk->isChecked(), Shown);
            EXPECT_TRUE(W->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            W->DontShowChk->setChecked(!Shown);
        });
        ShowLocalSwitchWindow(QStringLiteral("Switched"), true, Libraries);
        EXPECT_EQ(Defs()->GetBool(kk_ShowSwitched), !Shown);
    }
}
