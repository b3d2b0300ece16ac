// Travine.so loaded by the program's own loader into the real main window: the program's click
// reports reach the window, which highlights and lists what was clicked, and closing withdraws
// every registration.
#include "plugins/nettracer/gui/FormTravine.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "handlers/HandlerServices.h"
#include "main/automation/PluginModule.h"
#include "main/automation/model/OleEventHandler.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using namespace kvn;

QString Library()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Travine.so");
}

QList<TTravineForm*> Windows()
{
    QList<TTravineForm*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The plug-in holds its own copy of the class, so the window is found by its name.
        if (w->objectName() == QStringLiteral("TravineForm") && w->isVisible())
            found << static_cast<TTravineForm*>(w);
    }
    return found;
}

struct TravineInProgram : oldapptest::OldAppFixture {
    std::unique_ptr<mrltest::TempDir> Runtime = std::make_unique<mrltest::TempDir>();
    mrltest::ScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime->Path()};
    KvnPtr<IKvnApplication> Application;

    void SetUp() override
    {
        QFile::setPermissions(Runtime->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        OldAppFixture::SetUp();
        TStringList list;
        list.Add(QStringLiteral("Travine=") + Library());
        Defs()->WritePluginsSection(&list);
        Application = AutomationApplication();
    }
    void TearDown() override
    {
        Application = {};
        OldAppFixture::TearDown();
    }
    std::shared_ptr<void> Run()
    {
        return kvn::ExecutePluginModule(Library(), QString(), AutomationApplication());
    }
    safe::IKvnDocument Document() const
    {
        return safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument());
    }
    KvnPtr<IKvnPage> Page(int index) const
    {
        return safe::IKvnPages(safe::IKvnDrawing(Document().Get_Drawing()).Get_Pages())
            .Get_Item(index);
    }
    safe::IKvnSymbol Fuse(int x, int y)
    {
        return safe::IKvnSymbol(safe::IKvnPage(Page(0)).PlaceSymbol(
            x, y, 0, mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_FUSE.SYM")));
    }
    TKvnPoint3D PinAt(const safe::IKvnSymbol& s, int pin)
    {
        return router::PositionOf(
            KvnPtr<IKvnStatusPoint>(safe::IKvnConnections(s.Get_Connections()).Get_Item(pin)));
    }
    bool Highlighted(const KvnPtr<IUnknownK>& object)
    {
        QVariant result;
        bool handled = false;
        safe::IKvnBase(object.Query<IKvnBase>())
            .ExecuteByName(QStringLiteral("GetPermanentSelectionActive"), QVariant(), result,
                           handled);
        return result.toBool();
    }
    // The program's own report of a symbol click, as its symbol tool sends it; the posted
    // message is handled once the event loop has run.
    void Click(TTravineForm& form, TGdrSymbol* symbol)
    {
        const Integer before = form.Session().ClickCount();
        Window(Document().Get_Handle())->SelectStatus()->CurSymbol = symbol;
        SendExtSelectMessage(1, symbol);
        while (form.Session().ClickCount() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

TEST_F(TravineInProgram, TracesTheProgramsClicksAndWithdrawsOnClose)
{
    // Without a project the window makes the program add one.
    ASSERT_FALSE(Document());
    std::shared_ptr<void> module = Run();
    ASSERT_NE(module, nullptr) << "a modeless window keeps its module";
    ASSERT_EQ(Windows().size(), 1);
    QPointer<TTravineForm> form = Windows().first();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Travine"));
    ASSERT_TRUE(Document());
    EXPECT_GT(kvn::WindowMessageListenerCount(), 0);
    // A second start raises the open window and makes no other.
    EXPECT_EQ(Run(), nullptr);
    EXPECT_EQ(Windows().size(), 1);

    const safe::IKvnSymbol a = Fuse(50000, 50000);
    const safe::IKvnSymbol b = Fuse(100000, 50000);
    const safe::IKvnLine wire(safe::IKvnLines(safe::IKvnPage(Page(0)).Get_Lines()).Add());
    const TKvnPoint3D from = PinAt(a, 1);
    const TKvnPoint3D to = PinAt(b, 0);
    wire.AddPoint(from.X, from.Y, 0);
    wire.AddPoint(to.X, from.Y, 0);
    wire.AddPoint(to.X, to.Y, 0);
    wire.Set_Electrical(true);
    const auto found =
        kvn::oldapp::FindSymbol(Window(Document().Get_Handle()), -1, std::int32_t(a.Get_Handle()));
    ASSERT_TRUE(found);

    form->findChild<QRadioButton*>(QStringLiteral("SelectionMode1"))->click();
    form->MoreButtonClick();
    ASSERT_TRUE(form->Expanded());
    Click(*form, found.Symbol);
    EXPECT_TRUE(Highlighted(KvnPtr<IUnknownK>(wire.Ptr())));
    // Highlighting is no drawing change: whatever the program posts about it leaves the netlist.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(form->Session().HasNetlist());
    ASSERT_EQ(form->Tree()->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = form->Tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("The last selected nets"));
    ASSERT_GE(root->childCount(), 1);
    EXPECT_TRUE(root->child(0)->text(0).startsWith(QStringLiteral("Net 1")))
        << root->child(0)->text(0).toStdString();

    // The tree file holds the tree, one tab per level.
    const String treeFile = Dir.File(QStringLiteral("trace.nn.txt"));
    ASSERT_TRUE(form->SaveTree(treeFile));
    QFile tree(treeFile);
    ASSERT_TRUE(tree.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = tree.readAll().split('\n');
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0], "The last selected nets");
    EXPECT_EQ(rows[1], "\t" + root->child(0)->text(0).toUtf8());

    // Ctrl+double-click on the expanded window shows the statistics.
    EXPECT_FALSE(form->StatisticsVisible());
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(form.data(), &twice);
    EXPECT_TRUE(form->StatisticsVisible());
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("po_Label"))
                    ->text()
                    .contains(QStringLiteral(" s (computing netlist)")));

    // A drawing change drops the netlist: its label turns red and the tree grey.
    auto* netlistLabel = form->findChild<QLabel*>(QStringLiteral("po_NLLabel"));
    ASSERT_TRUE(form->Session().HasNetlist());
    EXPECT_EQ(netlistLabel->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
    form->HostMessage(1027, 0, 0);
    EXPECT_FALSE(form->Session().HasNetlist());
    EXPECT_EQ(netlistLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(form->Tree()->palette().color(QPalette::Text), QPalette().color(QPalette::Text));

    // A click whose selection went meanwhile leaves the window and its highlights.
    Click(*form, nullptr);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Session().StaleClickCount(), 1);
    EXPECT_TRUE(Highlighted(KvnPtr<IUnknownK>(wire.Ptr())));

    const String ini = form->SettingsFileName();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kvn::WindowMessageListenerCount(), 0);
    EXPECT_TRUE(Highlighted(KvnPtr<IUnknownK>(wire.Ptr())));
    ASSERT_TRUE(QFile::exists(ini)) << ini.toStdString();
    TMemIniFile settings(ini);
    EXPECT_EQ(settings.ReadString(QStringLiteral("TravineSetup"), QStringLiteral("DllVersion"), {}),
              QStringLiteral("1.0.7.2"));
    EXPECT_EQ(
        settings.ReadInteger(QStringLiteral("TravineSetup"), QStringLiteral("SelectionMode"), 0),
        1);
    EXPECT_TRUE(
        settings.ReadBool(QStringLiteral("TravineSetup"), QStringLiteral("ExpandedForm"), false));
    module.reset();
}

} // namespace
