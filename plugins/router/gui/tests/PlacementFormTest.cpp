// The layout router's window over the real main window's automation, in process: its settings
// file, the check boxes and the page they drive, the report, the link tree and its highlighting;
// and Quillan.so started by the real loader.

#include "plugins/router/gui/PlacementForm.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/PluginModule.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/UiHelpers.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/shell/PluginLanguage.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

using namespace router;
using namespace kvn;

String SymbolFile(const char* file)
{
    return mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromUtf8(file);
}

// Reads a connection's coordinates from the placed symbol, so that Generate can end its wire
// exactly on the pins without knowing where the symbol file puts them.
TKvnPoint3D PinAt(const safe::IKvnSymbol& s, int index)
{
    std::int32_t x = 0, y = 0, z = 0;
    safe::IKvnStatusPoint(
        KvnPtr<IKvnStatusPoint>(safe::IKvnConnections(s.Get_Connections()).Get_Item(index)))
        .GetXYZ(x, y, z);
    return {x, y, z};
}

TEST(RouterTexts, NumberedTextsTakeTheirArgumentsInOrderAndNothingMore)
{
    // "%0.3f" rounds 1234.5678 to 1234.568, and "%05.1f" pads 3.14159 with zeros to five
    // characters, 003.1. In the damaged text the single argument goes to the first %s; the second
    // %s and %d give nothing but keep the spaces around them, %n stays as written and %% becomes
    // one percent sign.
    const struct {
        const char* Format;
        QVariantList Args;
        const char* Expected;
    } cases[] = {
        {"Layout symbols: %d", {12}, "Layout symbols: 12"},
        {"%s = %0.3f mm", {QStringLiteral("W1"), 1234.5678}, "W1 = 1234.568 mm"},
        {"%s: %d routed, %d failed", {QStringLiteral("Power"), 3, 1}, "Power: 3 routed, 1 failed"},
        {"%5d|%-4s|%05.1f", {42, QStringLiteral("ab"), 3.14159}, "   42|ab  |003.1"},
        // A damaged text reads no argument it was not given.
        {"%s %s %d %n %%", {QStringLiteral("one")}, "one   %n %"},
        {"trailing %", {}, "trailing %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRouterText(QString::fromLatin1(c.Format), c.Args),
                  QString::fromLatin1(c.Expected))
            << c.Format;
}

TEST(RouterTexts, HostVersionIsComparedByNumber)
{
    // 170.1 passes because it is a larger number than 17, while 1.7 fails although it has the same
    // digits. An empty text and one that does not start with a number are refused as well.
    const std::pair<const char*, bool> cases[] = {{"17.0", true},  {"17", true},    {"18.0", true},
                                                  {"170.1", true}, {"16.9", false}, {"1.7", false},
                                                  {"", false},     {"x17", false}};
    for (const auto& [version, accepted] : cases)
        EXPECT_EQ(RouterHostVersionAccepted(QString::fromLatin1(version)), accepted) << version;
}

// Each test gets a host application without a router settings file, and messages go to a list
// instead of a dialog that would wait for a user. The form's message, file and key hooks outlive a
// single form, so a test that sets one relies on TearDown to reset it.
struct PlacementFormTest : oldapptest::OldAppFixture {
    KvnPtr<IKvnApplication> Application;
    QStringList Errors;
    std::unique_ptr<TPluginLanguage> Language;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        Application = AutomationApplication();
        TPlacementForm::SetMessageHandler([this](const String& text) { Errors << text; });
        // The same prefix and default language as in QuillanDescriptor, so the forms opened in
        // process show the texts the plug-in itself would show.
        Language =
            std::make_unique<TPluginLanguage>(QStringLiteral("Rosmet"), QStringLiteral("uk"));
        Language->SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        Language->SetLanguage(QStringLiteral("uk"));
        // A file left by an earlier run would change the default boxes, size and tab. This has to
        // follow the assignment of Application, which IniFile asks for the folder.
        QFile::remove(IniFile());
    }
    // The order matters: IniFile still needs Application, so the file goes first and the reference
    // is released last, just before the base fixture is torn down. The hooks are emptied because
    // their functions refer to this fixture or to local variables of the finished test body.
    void TearDown() override
    {
        QFile::remove(IniFile());
        TPlacementForm::SetMessageHandler({});
        TPlacementForm::SetFileChoice({});
        SetKeyModifierSource({});
        Application = {};
        OldAppFixture::TearDown();
    }
    String IniFile() const
    {
        String folder =
            safe::IKvnApplicationPreferences(safe::IKvnApplication(Application).Get_Preferences())
                .Get_LibraryFolder(-2);
        // The host may give the folder with or without the final slash; the test compares this
        // path with the form's own IniFileName, so exactly one must stand before the file name.
        if (!folder.endsWith(u'/'))
            folder += u'/';
        return folder + QStringLiteral("Quillan.ini");
    }
    std::unique_ptr<TPlacementForm> Open()
    {
        // The form has no parent, so the returned pointer alone owns it, and destroying it is
        // enough to write its settings. The text function reads Language at the time of each call,
        // so a form must not outlive the fixture's SetUp and TearDown pair.
        return std::make_unique<TPlacementForm>(
            nullptr, Application, [this](int n) { return Language->GetLanguageText(Word(n)); });
    }
    safe::IKvnDocument Document() const
    {
        return safe::IKvnApplication(Application).Get_ActiveDocument();
    }
    safe::IKvnPage Page(int index) const
    {
        return safe::IKvnPages(safe::IKvnDrawing(Document().Get_Drawing()).Get_Pages())
            .Get_Item(index);
    }
    // Places the same fuse symbol whatever the page. Generate uses equal names on the schematic
    // and the layout page, and those names are what relates a layout symbol to its wired
    // counterpart.
    safe::IKvnSymbol Place(int page, int x, int y, const char* name)
    {
        const safe::IKvnSymbol s(Page(page).PlaceSymbol(x, y, 0, SymbolFile("IEC_FUSE.SYM")));
        s.Set_Name(QString::fromUtf8(name));
        return s;
    }
    // Schematic page 0: F1 wired to F2; layout page 2: both, 1 m apart.
    void Generate()
    {
        NewProject("layout.kvn", 3);
        const safe::IKvnSymbol f1 = Place(0, 50000, 100000, "-F1");
        const safe::IKvnSymbol f2 = Place(0, 100000, 100000, "-F2");
        const safe::IKvnLine l(safe::IKvnLines(Page(0).Get_Lines()).Add());
        const TKvnPoint3D a = PinAt(f1, 0);
        const TKvnPoint3D b = PinAt(f2, 0);
        l.AddPoint(a.X, a.Y, a.Z);
        l.AddPoint(b.X, b.Y, b.Z);
        l.Set_Electrical(true);
        // From here page 2 is the layout page; a project without such a page is refused, as the
        // test with plain.kvn shows.
        Page(2).Set_PageType(1);
        Place(2, 100000, 200000, "-F1");
        Place(2, 1100000, 200000, "-F2");
        // A tray below both (style 15, pen 0) and an obstacle far off (style 14, pen 1).
        PageLine({{50000, 150000}, {1200000, 150000}}, 15, 0, 5000);
        // Coordinates are in thousandths of a millimetre: this line lies 300 mm from the symbols'
        // height of 200000, the tray only 50 mm from it. The obstacle is thus counted in the tree
        // without standing in the way of the route.
        PageLine({{50000, 500000}, {60000, 500000}}, 14, 1, 5000);
        // The schematic stays active on purpose: the window has to find layout page 2 by itself,
        // and the page changes made by tree clicks can be told from the starting state.
        Document().Set_ActivePage(Page(0).Ptr());
    }
    // Draws a polyline on the layout page. Style and pen colour together decide whether the router
    // takes it for a tray or an obstacle, so a caller has to choose values that fit the default
    // masks.
    void PageLine(std::initializer_list<std::pair<int, int>> points, Integer style, Integer color,
                  Integer distance)
    {
        const safe::IKvnLine l(safe::IKvnLines(Page(2).Get_Lines()).Add());
        for (const auto& [x, y] : points)
            l.AddPoint(x, y, 0);
        l.Set_LineStyle(style);
        l.Set_PenColor(color);
        l.Set_Distance(distance);
    }
    // Three decimals, as in the report and the tree, so expected texts can be built from the
    // length the router computed instead of a fixed number. A length of zero gives "0.000 mm".
    static String Mm(double length)
    {
        return String::number(length, 'f', 3) + QStringLiteral(" mm");
    }
    // Gives the object names of the ticked boxes, including ticked ones that are disabled. Sorting
    // makes the result independent of the order in which the form creates its boxes; the expected
    // list must be sorted too.
    static QStringList Checked(const TPlacementForm& form)
    {
        QStringList names;
        for (QCheckBox* box : form.findChildren<QCheckBox*>())
            if (box->isChecked())
                names << box->objectName();
        names.sort();
        return names;
    }
    // Walks the tree parents first and returns the first node with this number, or null if there
    // is none, which the tests use to prove that tray and obstacle lines are gone. Changing a mode
    // rebuilds the tree, so look a node up again instead of keeping the pointer.
    static QTreeWidgetItem* FindNode(QTreeWidget* view, Integer data)
    {
        for (QTreeWidgetItemIterator it(view); *it; ++it)
            if ((*it)->data(0, NodeDataRole).toInt() == data)
                return *it;
        return nullptr;
    }
};

TEST_F(PlacementFormTest, WithoutSettingsTheFormOpensOnSettingsWithTheDefaultBoxesAndRoutes)
{
    Generate();
    const auto form = Open();
    ASSERT_TRUE(form->Problem()) << Errors.join(u'\n').toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mechanical Layout Router"));
    EXPECT_EQ(form->PageControl->currentWidget(), form->SettingsTabSheet);
    EXPECT_EQ(form->size(), QSize(480, 700));
    QStringList expected{QStringLiteral("WiresCheckBox"),
                         QStringLiteral("CablesCheckBox"),
                         QStringLiteral("MissingPinsCheckBox"),
                         QStringLiteral("AutorouteCheckBox"),
                         QStringLiteral("ObstaclesCheckBox"),
                         QStringLiteral("UseTraysCheckBox"),
                         QStringLiteral("PreferAxesCheckBox"),
                         QStringLiteral("DiagramColorsCheckBox"),
                         QStringLiteral("ExceptBlackCheckBox"),
                         QStringLiteral("ShowAirLinksCheckBox"),
                         QStringLiteral("CrossPageLinksCheckBox"),
                         QStringLiteral("ExcludeTerminalsCheckBox"),
                         QStringLiteral("ShowForceVectorsCheckBox"),
                         QStringLiteral("NormalizedCheckBox")};
    expected.sort();
    // Compares the whole set, so a box that is ticked by mistake fails here just as one that is
    // missing.
    EXPECT_EQ(Checked(*form), expected);
    EXPECT_EQ(form->AutorouteCheckBox->text(), QStringLiteral("&Autoroute"));
    EXPECT_FALSE(form->AutorouteCheckBox->toolTip().isEmpty());
    // Not an isometric page: no pin verticals.
    EXPECT_FALSE(form->ShowPinVerticalsCheckBox->isEnabled());

    // The page is routed and reported.
    const TLayoutLinks& links = form->Problem()->LayoutPageLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].Status, TLinkStatus::lsRouted);
    const QStringList report = form->Memo1->toPlainText().split(u'\n');
    // Stops the test before the fixed indexes below, the highest being 16, could reach past the
    // end of a shorter report.
    ASSERT_GE(report.size(), 17);
    EXPECT_EQ(report[0], QStringLiteral("Mechanical Layout Router version 1.8.1.0"));
    EXPECT_EQ(report[1], QStringLiteral("Linklist version 4.6.0"));
    EXPECT_TRUE(report[2].endsWith(QStringLiteral("layout.kvn"))) << report[2].toStdString();
    EXPECT_EQ(report[4], QStringLiteral("Layout symbols: 2, layout links: 1"));
    // The fuses stand 1100000 - 100000 = 1000000 units apart, which is 1000 mm. A straight wire
    // would have just that length; a route that leaves the line to follow the tray is longer.
    EXPECT_GT(links[0].WireLength, 1000.0);
    EXPECT_EQ(report[7], QStringLiteral("Routed wire length: ") + Mm(links[0].WireLength));
    EXPECT_EQ(report[8], QStringLiteral("Routing failures: 0, pins linked to other pages: 0"));
    EXPECT_TRUE(report[16].startsWith(QStringLiteral("Max. router grid nodes = ")));

    // The tree: root, the empty class with its trays and obstacles, the routed link.
    QTreeWidget* tree = form->LinkTreeView;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Links"));
    ASSERT_EQ(root->childCount(), 1);
    QTreeWidgetItem* cls = root->child(0);
    EXPECT_EQ(cls->text(0), QStringLiteral("(no class): 1 routed, 0 failed, 0 unrouted, ") +
                                Mm(links[0].WireLength));
    ASSERT_EQ(cls->childCount(), 3);
    EXPECT_EQ(cls->child(0)->text(0), QStringLiteral("Tray lines: 1"));
    EXPECT_EQ(cls->child(1)->text(0), QStringLiteral("Obstacle lines: 1"));
    // Links follow the tray and obstacle lines within their class, so the one link is the third
    // child.
    EXPECT_EQ(cls->child(2)->data(0, NodeDataRole).toInt(), TPlacementWithGraphics::LinkNode);
    EXPECT_EQ(cls->child(2)->text(0),
              links[0].LinkDescr + QStringLiteral(" = ") + Mm(links[0].WireLength));
    // Overlay 0 marks a routed link; the tests below meet 2 for an unrouted link and 3 for one
    // edited by the user.
    EXPECT_EQ(cls->child(2)->data(0, NodeOverlayRole).toInt(), 0);
    EXPECT_TRUE(root->isExpanded() && cls->isExpanded());
}

TEST_F(PlacementFormTest, CheckBoxesEnableTheirDependantsAndReEvaluateAtOnce)
{
    Generate();
    const auto form = Open();
    ASSERT_TRUE(form->Problem());
    // click() runs the form's handler before it returns, so the results can be checked on the next
    // line without an event loop. The second click further down switches routing on again, which
    // the wire checks after it need.
    form->AutorouteCheckBox->click();
    for (QCheckBox* box :
         {form->ObstaclesCheckBox, form->AvoidSymbolsCheckBox, form->UseTraysCheckBox,
          form->PreferAxesCheckBox, form->DiagramColorsCheckBox, form->ExceptBlackCheckBox})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_FALSE(form->Problem()->OperatingModes().Contains(omAutoroute));
    form->AutorouteCheckBox->click();
    // At once: a wire out of scope is unrouted, the tree shows it with its overlay and the
    // report the length.
    form->WiresCheckBox->click();
    const TLayoutLink& link = form->Problem()->LayoutPageLinks()[0];
    EXPECT_EQ(link.Status, TLinkStatus::lsUnrouted);
    QTreeWidgetItem* node = FindNode(form->LinkTreeView, TPlacementWithGraphics::LinkNode);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(0), link.LinkDescr);
    EXPECT_EQ(node->data(0, NodeOverlayRole).toInt(), 2);
    EXPECT_TRUE(
        form->Memo1->toPlainText().contains(QStringLiteral("Routed wire length: 0.000 mm")));
    form->WiresCheckBox->click();
    EXPECT_EQ(link.Status, TLinkStatus::lsRouted);
    // Trays and obstacles are in the tree only while their modes are on.
    form->ObstaclesCheckBox->click();
    EXPECT_FALSE(FindNode(form->LinkTreeView, TPlacementWithGraphics::ObstacleNode));
    form->ObstaclesCheckBox->click();

    // UseTrays has not been touched yet, so its dependant must still be enabled; only then does
    // the next check prove that switching trays off disables it.
    EXPECT_TRUE(form->PreferAxesCheckBox->isEnabled());
    form->UseTraysCheckBox->click();
    EXPECT_FALSE(form->PreferAxesCheckBox->isEnabled());
    form->ShowForceVectorsCheckBox->click();
    EXPECT_FALSE(form->NormalizedCheckBox->isEnabled());
    form->CrossPageLinksCheckBox->click();
    EXPECT_FALSE(form->ExcludeTerminalsCheckBox->isEnabled());
    // The bits follow the boxes in order; bits above them stay.
    const std::uint32_t mask = form->Problem()->OperatingModes().Mask();
    EXPECT_FALSE(FindNode(form->LinkTreeView, TPlacementWithGraphics::TrayNode));
    // The low 17 bits belong to the 17 check boxes. Of the 14 boxes ticked by default, trays,
    // force vectors and cross-page links were switched off, and autorouting, obstacles and wires
    // were clicked twice, which leaves 11 bits. A disabled box keeps its bit: omPreferAxes,
    // omExcludeTerminals and omNormalizedVectors are still set.
    EXPECT_EQ(mask & 0x1FFFFu,
              (1u << omIncludeWires) | (1u << omIncludeCables) | (1u << omAddMissingPins) |
                  (1u << omAutoroute) | (1u << omAvoidObstacles) | (1u << omPreferAxes) |
                  (1u << omDiagramColors) | (1u << omExceptBlack) | (1u << omShowAirLinks) |
                  (1u << omExcludeTerminals) | (1u << omNormalizedVectors));
}

TEST_F(PlacementFormTest, SettingsAreRestoredClampedAndWrittenInTheirForms)
{
    Generate();
    {
        // The form lives only in this block: its destruction writes the file that the next block
        // reads.
        const auto form = Open();
        ASSERT_TRUE(form->Problem());
        EXPECT_EQ(form->IniFileName(), IniFile());
        form->resize(600, 760);
        form->move(30, 40);
        form->PageControl->setCurrentIndex(0);
        // One box goes from its default off to on and the next from on to off, so a restored
        // default cannot pass for a restored setting.
        form->JumpersCheckBox->click();
        form->ShowAirLinksCheckBox->click();
        // Changed in the problem's settings directly, as no check box stands for these values;
        // they have to reach the file from there.
        form->Problem()->Settings().TrayColors = 0x7FFD;
        form->Problem()->Settings().WireColor = 0xABCDEF;
    }
    {
        QSettings ini(IniFile(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("QuillanSetup/DllVersion")).toString(),
                  QStringLiteral("1.8.1.0"));
        EXPECT_EQ(ini.value(QStringLiteral("QuillanSetup/LinklistVersion")).toString(),
                  QStringLiteral("4.6.0"));
        // The masks have one bit for a line style: $00008000 is 1 << 15, the style of Generate's
        // tray. The obstacle mask below holds every bit but 0, so style 14 is in it.
        EXPECT_EQ(ini.value(QStringLiteral("RouterIO/TrayStyles")).toString(),
                  QStringLiteral("$00008000"));
        EXPECT_EQ(ini.value(QStringLiteral("RouterIO/ObstStyles")).toString(),
                  QStringLiteral("$FFFFFFFE"));
        // Three written forms occur side by side: masks with eight hexadecimal digits, colours
        // with six, which keeps the leading zeros of $00A020, and margins as plain decimal
        // numbers.
        EXPECT_EQ(ini.value(QStringLiteral("RouterIO/WireColor")).toString(),
                  QStringLiteral("$ABCDEF"));
        EXPECT_EQ(ini.value(QStringLiteral("RouterIO/JumperColor")).toString(),
                  QStringLiteral("$00A020"));
        EXPECT_EQ(ini.value(QStringLiteral("RouterIO/ObstacleMargin")).toString(),
                  QStringLiteral("1000"));
    }
    {
        const auto form = Open();
        ASSERT_TRUE(form->Problem());
        EXPECT_EQ(form->size(), QSize(600, 760));
        EXPECT_EQ(form->pos(), QPoint(30, 40));
        EXPECT_EQ(form->PageControl->currentIndex(), 0);
        EXPECT_TRUE(form->JumpersCheckBox->isChecked());
        EXPECT_FALSE(form->ShowAirLinksCheckBox->isChecked());
        EXPECT_TRUE(form->Problem()->OperatingModes().Contains(omIncludeJumpers));
        EXPECT_EQ(form->Problem()->Settings().WireColor, 0xABCDEF);
    }
    // A page above the last, a place off the screen, values in either hexadecimal case or
    // decimal.
    {
        // The block ends before the next form opens, because QSettings is sure to have stored its
        // changes once it is destroyed.
        QSettings ini(IniFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("QuillanSetup/ActivePage"), 7);
        ini.setValue(QStringLiteral("QuillanSetup/MainFormPosX"), 99999);
        ini.setValue(QStringLiteral("QuillanSetup/MainFormPosY"), -500);
        ini.setValue(QStringLiteral("RouterIO/TrayColors"), QStringLiteral("$7ffd0"));
        ini.setValue(QStringLiteral("RouterIO/ObstColors"), QStringLiteral("6"));
        ini.setValue(QStringLiteral("RouterIO/TrayMargin"), QStringLiteral("$10"));
    }
    const auto form = Open();
    ASSERT_TRUE(form->Problem());
    EXPECT_EQ(form->PageControl->currentIndex(), form->PageControl->count() - 1);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Both coordinates are clamped separately: 99999 falls back to the last position at which the
    // form's full width fits on the screen, and -500 rises to 0.
    EXPECT_EQ(form->pos(), QPoint(screen.width() - form->width(), 0));
    EXPECT_EQ(form->Problem()->Settings().TrayColors, 0x7FFD0u);
    EXPECT_EQ(form->Problem()->Settings().ObstColors, 6u);
    // The dollar sign alone decides the base: "$10" is read as 16, while "6" above is decimal.
    EXPECT_EQ(form->Problem()->Settings().TrayMargin, 16);
}

TEST_F(PlacementFormTest, TreeClicksHighlightAndShowPagesAndButtonsClearAndReroute)
{
    Generate();
    auto form = Open();
    ASSERT_TRUE(form->Problem());
    // A copy, not a reference: its wire is still needed after clicks that work on the problem's
    // own list.
    const TLayoutLink link = form->Problem()->LayoutPageLinks()[0];
    const KvnPtr<IUnknownK> air(link.AirLink);
    ASSERT_TRUE(air);
    int modifiers = 0;
    // Stands in for the keyboard. The function refers to the local variable, so each assignment to
    // modifiers counts for the next click.
    SetKeyModifierSource([&modifiers] { return modifiers; });
    QTreeWidgetItem* node = FindNode(form->LinkTreeView, TPlacementWithGraphics::LinkNode);
    ASSERT_TRUE(node);

    // Alt: the first schematic page with highlighted objects (the diagram wire's page 0).
    modifiers = Qt::AltModifier;
    form->LinkTreeClick(node);
    EXPECT_TRUE(TPlacementWithGraphics::GetPermanentSelection(air));
    EXPECT_EQ(safe::IKvnPage(Document().Get_ActivePage()).Get_PageIndex(), 0);
    // Ctrl toggles it off and shows the layout page.
    modifiers = Qt::ControlModifier;
    form->LinkTreeClick(node);
    EXPECT_FALSE(TPlacementWithGraphics::GetPermanentSelection(air));
    EXPECT_EQ(safe::IKvnPage(Document().Get_ActivePage()).Get_PageIndex(), 2);
    modifiers = 0;
    form->LinkTreeClick(node);
    EXPECT_TRUE(TPlacementWithGraphics::GetPermanentSelection(air));
    // The root only resets.
    form->LinkTreeClick(form->LinkTreeView->topLevelItem(0));
    EXPECT_FALSE(TPlacementWithGraphics::GetPermanentSelection(air));
    form->LinkTreeClick(node);
    form->ClearHighlightButton->click();
    EXPECT_FALSE(TPlacementWithGraphics::GetPermanentSelection(air));

    // A wire edited in the drawing stays, also in the next window, until Reroute Modified
    // Wires.
    const KvnPtr<IKvnLine> wire = link.Wire;
    ASSERT_TRUE(wire);
    // The flag is added to the ID the line already has; overwriting the ID would lose the other
    // bits stored in it.
    SetInternalAPIID(wire, GetInternalAPIID(wire) | idUserEdited);
    // The new form is built before the assignment destroys the old one, so both exist for a
    // moment. Nodes of the old tree are invalid afterwards, which is why the link node is searched
    // for again.
    form = Open();
    ASSERT_TRUE(form->Problem());
    EXPECT_EQ(form->Problem()->LayoutPageLinks()[0].Status, TLinkStatus::lsUserModified);
    EXPECT_EQ(FindNode(form->LinkTreeView, TPlacementWithGraphics::LinkNode)
                  ->data(0, NodeOverlayRole)
                  .toInt(),
              3);
    form->RerouteButton->click();
    EXPECT_EQ(form->Problem()->LayoutPageLinks()[0].Status, TLinkStatus::lsRouted);

    // The report saved under the page's name.
    String proposed;
    // Differs from the proposed name on purpose: finding the report here proves that the chosen
    // path is used and not the proposal.
    const String target = Dir.File(QStringLiteral("report.txt"));
    TPlacementForm::SetFileChoice([&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles().value(0);
        return target;
    });
    // The suffix's %1 receives the layout page's index and replaces the extension, so layout.kvn
    // with page 2 becomes layout[2].autorouter.txt.
    form->SaveMemo(form->Memo1, "[%1].autorouter.txt");
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/layout[2].autorouter.txt")))
        << proposed.toStdString();
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("Mechanical Layout Router version 1.8.1.0\n"));

    // Clear All erases the drawings and closes.
    form->show();
    // The form was shown first because an unshown form is invisible anyway, and the check after
    // the click would then prove nothing about closing.
    form->ClearAllButton->click();
    EXPECT_FALSE(form->isVisible());
    const safe::IKvnLines lines(Page(2).Get_Lines());
    for (Integer k = 0; k < lines.Get_Count(); ++k)
        EXPECT_FALSE(TPlacementWithGraphics::IsOwnLine(lines.Get_Item(k), false));
}

TEST_F(PlacementFormTest, APageTheRouterCannotUseIsReportedAndTheFormCloses)
{
    // Neither of the two pages is made a layout page, so creating the problem fails and Problem()
    // stays null.
    NewProject("plain.kvn", 2);
    const auto form = Open();
    EXPECT_FALSE(form->Problem());
    // Exactly one message: the failure must not be reported again by a later step of the
    // constructor.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), Language->GetLanguageText(910));
    // It names the page type as the program's page data offer it.
    const String Layout = GetLanguageText(728);
    EXPECT_FALSE(Layout.isEmpty());
    EXPECT_TRUE(Errors.first().contains(u'"' + Layout + u'"')) << Errors.first().toStdString();
    // The close it posted ends the modal run as soon as it starts.
    EXPECT_EQ(form->exec(), int(QDialog::Rejected));
    // Nothing stored from a form that never opened.
    EXPECT_FALSE(QFileInfo::exists(IniFile()));
}

// A page that routes nothing says in the report what it lacks; one that routes says nothing.
TEST_F(PlacementFormTest, TheReportSaysWhatThePageLacksForRouting)
{
    // Page builds the project for the case and runs after the fixture has been renewed; Text is
    // the number of the hint expected in the report.
    struct TCase {
        const char* What;
        std::function<void()> Page;
        int Text; // 0: no hint
    };
    const auto layout = [this] {
        NewProject("layout.kvn", 3);
        Page(2).Set_PageType(1);
    };
    const TCase cases[] = {
        {"an empty layout page", layout, 911},
        {"symbols without links",
         [&] {
             layout();
             Place(2, 100000, 200000, "-F1");
         },
         912},
        {"links but no tray",
         [&] {
             Generate();
             const safe::IKvnLines lines(Page(2).Get_Lines());
             // Deleting a line moves the following ones down, so the loop takes item 0 until none
             // is left. Only page 2 is emptied: the wire on page 0 stays, and with it the link
             // that the case needs.
             while (lines.Get_Count() > 0)
                 safe::IKvnLine(lines.Get_Item(0)).Delete();
         },
         913},
        {"a routable page", [this] { Generate(); }, 0},
    };
    for (const TCase& c : cases) {
        // The test framework has already called SetUp once and will call TearDown at the end, so
        // each round first closes the previous environment and then opens a new one. The calls
        // stay paired, and no case sees another's project or settings file.
        TearDown();
        SetUp();
        c.Page();
        const auto form = Open();
        ASSERT_TRUE(form->Problem()) << c.What;
        const QStringList report = form->Memo1->toPlainText().split(u'\n');
        ASSERT_GE(report.size(), 10) << c.What;
        // The hint has a fixed place, right after the line with the routing failures, and that
        // place is an empty line when nothing is lacking.
        EXPECT_EQ(report[9], c.Text ? Language->GetLanguageText(c.Text) : String()) << c.What;
    }
}

TEST_F(PlacementFormTest, TheLoadedPluginOpensItsWindowFromThePluginList)
{
    const String plugin = qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Quillan.so");
    ASSERT_TRUE(QFileInfo::exists(plugin)) << plugin.toStdString();
    TStringList installed;
    Defs()->ReadPluginsSection(&installed);
    EXPECT_TRUE(installed.Text().contains(QStringLiteral("Quillan")))
        << installed.Text().toStdString();
    QStringList boxes;
    QStringList captions;
    // ExecutePluginModule returns only when the modal window has closed, so the watcher has to
    // operate the dialogs from inside that run. The message handler set in SetUp does not reach
    // the library's copy of the class, and its errors therefore appear as real message boxes.
    oldapptest::TModalWatcher watcher([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->accept();
        } else if (modal->objectName() == QStringLiteral("PlacementForm")) {
            // The library's own copy of the window class: driven through its widgets.
            captions << modal->windowTitle();
            if (auto* tree = modal->findChild<QTreeWidget*>(QStringLiteral("LinkTreeView")))
                captions << QString::number(tree->topLevelItemCount());
            modal->findChild<QPushButton*>(QStringLiteral("ClearAllButton"))->click();
        }
    });
    // No project: the window refuses with text 900 itself.
    EXPECT_EQ(ExecutePluginModule(plugin, QString(), Application), nullptr);
    // One box means the refusal was reported once; a window that opened would have added to
    // captions instead.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("open a project")))
        << boxes.first().toStdString();

    boxes.clear();
    captions.clear();
    Generate();
    // Null also after a successful run: the modal window is finished by the time the call returns,
    // so there is none to hand over.
    EXPECT_EQ(ExecutePluginModule(plugin, QString(), Application), nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // Two entries show that the window appeared once, with its title and a tree that has a single
    // root.
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Mechanical Layout Router"), QStringLiteral("1")}));
    // Its settings were written when it closed.
    EXPECT_TRUE(QFileInfo::exists(IniFile()));
}

} // namespace
