// The panel designer plug-in in the real main window, loaded by the real loader from the program
// folder with its kit: the text without a document, the modal form over the main window, the
// lock of a second start, and the settings written to the program's settings folder.

#include "OldAppFixture.h"

#include "automation/Application.h"
#include "automation/PluginModule.h"
#include "automation/oldapp/OldAppLists.h"
#include "commandcontrol/CmdCtrl.h"
#include "foundation/Version.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace oldapptest;

namespace {

QString Tessaro()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Tessaro.so");
}

struct TessaroPlugin : OldAppFixture {
    std::unique_ptr<mrltest::TempDir> Runtime = std::make_unique<mrltest::TempDir>();
    mrltest::ScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime->Path()};

    void SetUp() override
    {
        QFile::setPermissions(Runtime->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        OldAppFixture::SetUp();
    }
};

} // namespace

TEST_F(TessaroPlugin, WithoutADocumentItSaysSoAndALaterStartOpensTheForm)
{
    EXPECT_EQ(TVersionInfo(Tessaro()).FixedFileVersionBuildStr(), QStringLiteral("1.0.0.1"));
    QStringList Boxes;
    {
        TModalWatcher Answer([&](QWidget* AModal) {
            if (auto* Box = qobject_cast<QMessageBox*>(AModal)) {
                const QString Text = Box->text();
                Boxes << QString(Text.constData(), Text.size());
                Box->accept();
            }
        });
        EXPECT_EQ(kvn::ExecutePluginModule(Tessaro(), String(), kvn::AutomationApplication()),
                  nullptr);
    }
    EXPECT_EQ(Boxes,
              QStringList{QStringLiteral("A project must be open. It can also be an empty one.")});

    NewProject("Panel.PRO");
    int Forms = 0;
    QString Title, FirstPage;
    QWidget* Parent = nullptr;
    bool LockedWhileOpen = false;
    bool ClosedByEscape = false;
    QStringList PickerEntries;
    std::shared_ptr<void> Inner = std::make_shared<int>();
    {
        TModalWatcher Answer([&](QWidget* AModal) {
            if (auto* Box = qobject_cast<QMessageBox*>(AModal)) {
                ADD_FAILURE() << Box->text().toStdString();
                Box->accept();
                return;
            }
            if (AModal->objectName() != u"FormTessaro")
                return;
            ++Forms;
            Title = AModal->windowTitle();
            Parent = AModal->parentWidget();
            auto* Pages = AModal->findChild<QTabWidget*>(QStringLiteral("PageControl"));
            FirstPage = Pages ? Pages->tabText(0) : QString();
            // The pickers were filled from the kit's module database.
            for (const char* List : {"ComboBoxR1CompF", "ComboBoxR1Description",
                                     "ComboBoxExtraDescription", "ComboBoxPanelDescription"})
                if (auto* Combo = AModal->findChild<QComboBox*>(QString::fromLatin1(List)))
                    PickerEntries << Combo->currentText();
            LockedWhileOpen = kvn::oldapp::UserInterfaceLocked();
            // A second start while the form runs: the lock is held, nothing more opens.
            Inner = kvn::ExecutePluginModule(Tessaro(), String(), kvn::AutomationApplication());
            // The program is locked, yet the form's own keys reach it: Escape closes it.
            QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(AModal, &Escape);
            ClosedByEscape = !AModal->isVisible();
            if (!ClosedByEscape)
                AModal->close();
        });
        EXPECT_EQ(kvn::ExecutePluginModule(Tessaro(), String(), kvn::AutomationApplication()),
                  nullptr);
    }
    EXPECT_EQ(Forms, 1);
    EXPECT_TRUE(ClosedByEscape);
    EXPECT_EQ(Inner, nullptr);
    EXPECT_EQ(Title, QStringLiteral("Tessaro"));
    EXPECT_EQ(Parent, Form.get());
    EXPECT_EQ(FirstPage, QStringLiteral("Components"));
    ASSERT_EQ(PickerEntries.size(), 4);
    EXPECT_FALSE(PickerEntries.contains(QString())) << PickerEntries.join('|').toStdString();
    // The program was locked while the form ran, and is free again.
    EXPECT_TRUE(LockedWhileOpen);
    EXPECT_FALSE(kvn::oldapp::UserInterfaceLocked());
    // The settings and the template were copied into the program's settings folder and the
    // form's size written back at its close.
    const QString Ini = Folder.Home() + QStringLiteral("Tessaro.ini");
    ASSERT_TRUE(QFileInfo::exists(Ini));
    EXPECT_TRUE(QFileInfo::exists(Folder.Home() + QStringLiteral("TsrTecData.txt")));
    QFile File(Ini);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Settings = File.readAll();
    EXPECT_TRUE(Settings.contains("[FormTessaro]"));
    // The articles the pickers showed are the next start's.
    EXPECT_TRUE(Settings.contains("[LastUsed]"));
}

// "Generate project" of the plug-in the loader started: the shipped sample opened through the
// form's Files menu and drawn into a new project of the program on the shipped kit.
TEST_F(TessaroPlugin, GenerateProjectDrawsTheShippedSampleIntoTheProgram)
{
    using namespace kvn;
    // As the program starts: several documents side by side (the single-line diagram is drawn
    // into one of its own).
    TCmdStatus Status = CmdCtrl()->Status();
    Status[0] |= ps_MDIAppl;
    CmdCtrl()->SetStatus(Status);
    NewProject("Panel.PRO");
    const auto Documents = [] {
        return safe::IKvnDocuments(safe::IKvnApplication(AutomationApplication()).Get_Documents())
            .Get_Count();
    };
    const int Before = Documents();
    const QString Sample = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/Samples/Distribution.TSRP";
    bool Started = false;
    int After = 0, Symbols = 0, Lines = 0;
    bool Orthogonal = true;
    QString Name;
    {
        TModalWatcher Answer([&](QWidget* AModal) {
            if (auto* Box = qobject_cast<QMessageBox*>(AModal)) {
                ADD_FAILURE() << Box->text().toStdString();
                Box->accept();
                return;
            }
            if (auto* Files = qobject_cast<QFileDialog*>(AModal)) {
                Files->selectFile(Sample);
                QMetaObject::invokeMethod(Files, "accept");
                return;
            }
            if (AModal->objectName() != u"FormTessaro" || Started)
                return;
            Started = true;
            // From the form's own loop: the file dialog then runs while this watcher watches.
            QTimer::singleShot(0, AModal, [&, AModal] {
                AModal->findChild<QAction*>(QStringLiteral("MenuItemLoadPanel"))->trigger();
                auto* Pages = AModal->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                Pages->setCurrentWidget(
                    AModal->findChild<QWidget*>(QStringLiteral("TabSheetExport")));
                auto* Button =
                    AModal->findChild<QPushButton*>(QStringLiteral("ButtonToAutomation"));
                if (Button && Button->isEnabled())
                    Button->click();
                After = Documents();
                const safe::IKvnDocument Made(
                    safe::IKvnApplication(AutomationApplication()).Get_ActiveDocument());
                Name = QFileInfo(Made.Get_FileName()).completeBaseName();
                Symbols = safe::IKvnSymbols(safe::IKvnPage(Made.Get_ActivePage()).Get_Symbols())
                              .Get_Count();
                const safe::IKvnLines Drawn(safe::IKvnPage(Made.Get_ActivePage()).Get_Lines());
                Lines = Drawn.Get_Count();
                for (int i = 0; i < Lines; ++i) {
                    const safe::IKvnPoints Points(safe::IKvnLine(Drawn.Get_Item(i)).Get_Points());
                    std::vector<TKvnPoint3D> P;
                    for (int k = 0; k < Points.Get_Count(); ++k)
                        P.push_back(safe::IKvnStatusPoint(Points.Get_Item(k)).Get_Position());
                    for (size_t k = 0; k + 1 < P.size(); ++k)
                        Orthogonal = Orthogonal && (P[k].X == P[k + 1].X || P[k].Y == P[k + 1].Y);
                }
                AModal->close();
            });
        });
        EXPECT_EQ(kvn::ExecutePluginModule(Tessaro(), String(), kvn::AutomationApplication()),
                  nullptr);
    }
    EXPECT_TRUE(Started);
    EXPECT_EQ(After, Before + 1);
    EXPECT_EQ(Name, QStringLiteral("Distribution"));
    // The enclosure, six modules and the supply on the layout page it shows.
    EXPECT_EQ(Symbols, 8);
    // The six modules' lines routed around the rails, not the straight fallback.
    EXPECT_GT(Lines, 6);
    EXPECT_TRUE(Orthogonal);
    EXPECT_FALSE(kvn::oldapp::UserInterfaceLocked());
}
