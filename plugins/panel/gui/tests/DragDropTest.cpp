// Drags over the shipped kit and sample project in the real program in process: the drop's
// symbol check loads the module's symbol into the active document's library types. Drags are
// delivered to the views as Qt drag events; a source's start and end are called as the mouse
// would.

#include "plugins/panel/gui/DragDrop.h"
#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/PanelView.h"
#include "plugins/panel/gui/ExtrasList.h"
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/ModulePickers.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/PanelView.h"
#include "plugins/panel/gui/PanelWidgets.h"
#include "plugins/panel/gui/PreviewPage.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

#include "automation/PluginModule.h"
#include "tests/testmain/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

using namespace panel;
using namespace kvn;

namespace {

// Answers the form with fixed folders and empty settings, so the results do not depend on the
// user's preferences. The work folder also serves as project and list folder, and Application
// leads to the real program.
struct TKitHost final : ITessaroHost {
    String System, Work;
    String SystemFolder() override { return System; }
    String WorkFolder() override { return Work; }
    String ProjectFolder() override { return Work; }
    String ListFolder() override { return Work; }
    String SymbolFolderAlias() override { return {}; }
    String NamePrefix(int) override { return {}; }
    THostDatabaseSetup DatabaseSetup() override { return {}; }
    void LockUserInterface(QWidget*, bool) override {}
    void BindOldInterfaceToActiveProject() override {}
    void AlignPageTimes() override {}
    QRect MainWindowRect() override { return {}; }
    KvnPtr<IKvnApplication> Application() override { return AutomationApplication(); }
};

// Enter and move; whether the move was taken.
bool Over(QWidget* target, QPoint p, Qt::KeyboardModifiers keys = {})
{
    // The data is a mere marker of the right type. What is being dragged is known to TDragDrop
    // from the start call, which therefore has to come before this.
    QMimeData data;
    data.setData(QString::fromLatin1(TDragDrop::MimeType), "drag");
    QDragEnterEvent enter(p, Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(p, Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &move);
    return move.isAccepted();
}

// Sends the drop whether or not the move before it was accepted, unlike a real drag. This lets a
// test show that a drop at a refused point changes nothing.
void Drop(QWidget* target, QPoint p, Qt::KeyboardModifiers keys = {})
{
    QMimeData data;
    data.setData(QString::fromLatin1(TDragDrop::MimeType), "drag");
    QDropEvent drop(QPointF(p), Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &drop);
}

QPoint Centre(const TScreenRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Opens a new project in the program and shows the form with the sample panel file loaded.
// Messages land in Said, so an empty Said means that nothing was reported. Host is declared before
// Tessaro because the form keeps a pointer to it.
struct DragDropInProgram : oldapptest::OldAppFixture {
    TKitHost Host;
    QStringList Said;
    std::unique_ptr<TFormTessaro> Tessaro;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        NewProject("Drops.PRO");
        Host.System = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/";
        Host.Work = Dir.File("work") + "/";
        QDir().mkpath(Host.Work);
        // Set before the form exists, so that messages from loading the sample are caught as well.
        TPanelDialogs::SetMessage([this](const String&, const String& text) { Said << text; });
        TModulePickers::Install();
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = paneltest::KitText;
        args.LanguageStr = "UK_";
        Tessaro = std::make_unique<TFormTessaro>(args);
        Tessaro->show();
        Tessaro->LoadPanelFile(Host.System + "Samples/Distribution.TSRP");
        ASSERT_TRUE(Said.isEmpty()) << Said.join('|').toStdString();
        // From here on the modified flag reflects the test's own actions.
        Tessaro->SetProjectModified(false);
    }
    void TearDown() override
    {
        // The form is left unmodified and destroyed before the message hook and the program that
        // it uses go away.
        if (Tessaro)
            Tessaro->SetProjectModified(false);
        Tessaro.reset();
        TPanelDialogs::SetMessage(nullptr);
        OldAppFixture::TearDown();
    }
    TDragDrop& Drags() { return TDragDrop::Of(*Tessaro); }
    TModuleTree& Tree() { return Tessaro->Project().Tree; }
    QWidget* Preview() { return Tessaro->PreviewPage()->Canvas(); }
    QWidget* Canvas() { return Tessaro->PanelView()->Canvas(); }
    // The rectangle is read at each call, since a drop can change both the indexes and the
    // positions of the nodes.
    QPoint NodePoint(int node) { return Centre(Tree().Item(node).FRect); }
    void ShowPicker(int picker, const char* ean)
    {
        TModulePickers::Of(*Tessaro).SelectLastUsedModule(
            picker, Tessaro->DM()->BuildModuleQuery(String()), QString::fromLatin1(ean));
    }
    // Inserting a node shifts the indexes of those after it, so new nodes are recognised by
    // handle, not by index.
    QSet<int> Handles()
    {
        QSet<int> handles;
        for (int i = 0; i < Tree().Count(); ++i)
            handles.insert(Tree().Item(i).FHandle);
        return handles;
    }
    // The node whose handle is not among these; -1 when none.
    int NewNode(const QSet<int>& before)
    {
        for (int i = 0; i < Tree().Count(); ++i)
            if (!before.contains(Tree().Item(i).FHandle))
                return i;
        return -1;
    }
    // The picker's module dropped on a node; the new node's index, -1 when none.
    int DropPicker(int picker, int node, Qt::KeyboardModifiers keys = {})
    {
        // The expectations here do not stop the function, so a drop that adds nothing still
        // reaches EndDrag and returns -1. A replacement with Ctrl returns -1 too, because the node
        // keeps its handle.
        const QSet<int> before = Handles();
        EXPECT_TRUE(Drags().ImageR1StartDrag(picker, {0, 0}));
        EXPECT_TRUE(Over(Preview(), NodePoint(node), keys));
        Drop(Preview(), NodePoint(node), keys);
        // Stands for the end of the drag at its source, which comes after the drop has been
        // delivered.
        Drags().EndDrag();
        return NewNode(before);
    }
    void ShowPanel()
    {
        // The panel page is brought to the front before the view is rebuilt, and RailPoint then
        // reads the rails from the rebuilt layout.
        Tessaro->findChild<QTabWidget*>("PageControl")
            ->setCurrentWidget(Tessaro->findChild<QWidget*>("TabSheetPanel"));
        Tessaro->PanelView()->RebuildPanelView(0);
    }
    // A point on rail r over place p.
    QPoint RailPoint(int r, int p)
    {
        const TScreenRect& rail = Tessaro->PanelView()->Layout().Rails.at(r);
        // A place is half a module wide. With a module width of 18 and a factor of 2 a place takes
        // 18 pixels, so the middle of place 3 lies 3 * 18 + 9 = 63 pixels from the rail's left
        // end.
        const int place = PanelViewOptions(*Tessaro->Options()).SystemDataModuleWidth / 2 *
                          Tessaro->PanelView()->SizeFactor();
        return {rail.Left + p * place + place / 2, rail.Top + 2};
    }
    // The first run of free places of this width on a rail: {row, first place}.
    std::pair<int, int> FreeRun(int width)
    {
        // Looks at the first panel alone and returns {-1, -1} when no rail has room. If places 0
        // to 3 of the top rail are used and 4 and 5 are free, a width of 2 gives {0, 4}.
        const TMyPanel& panel = *Tessaro->Project().Panels.at(0);
        for (int r = 0; r < static_cast<int>(panel.FModulePlaces.size()); ++r) {
            const auto& row = panel.FModulePlaces[r];
            // The bound keeps the run inside the row; a rail shorter than the width is passed over
            // without a look at its places.
            for (int p = 0; p + width <= static_cast<int>(row.size()); ++p) {
                bool free = true;
                for (int k = 0; k < width; ++k)
                    free = free && !row[p + k].Used;
                if (free)
                    return {r, p};
            }
        }
        return {-1, -1};
    }
    const TModulePlaces& Place(int r, int p)
    {
        return Tessaro->Project().Panels.at(0)->FModulePlaces.at(r).at(p);
    }
};

} // namespace

TEST_F(DragDropInProgram, PickerModulesJoinTheTreeAsChildrenOrReplaceANode)
{
    ShowPicker(1, "4011001");
    const int before = Tree().Count();
    // A module among the last children of the first module's subtree.
    const int added = DropPicker(1, 1);
    EXPECT_TRUE(Said.isEmpty()) << Said.join('|').toStdString();
    ASSERT_EQ(Tree().Count(), before + 1);
    // Index 0 is the root, so a new node must have a higher index, while -1 would mean that
    // nothing was added.
    ASSERT_GT(added, 0);
    EXPECT_EQ(Tree().Parent(added), 1);
    // The last child: the node after it is outside the first module's subtree.
    EXPECT_EQ(Tree().SubtreeEnd(1), added + 1);
    EXPECT_TRUE(Tessaro->ProjectModified());
    const TItemData& item = Tree().Item(added);
    EXPECT_EQ(item.FArticle, "4011001");
    // Widths count half modules: 2 is one module, and the 6 further down is the three-module
    // breaker.
    EXPECT_EQ(item.FModuleWidth, 2);
    EXPECT_NE(item.FPlaceStatus, TPlaceStatus::ps_Panel);
    // The database's "F" made unique among the sample's names.
    EXPECT_TRUE(item.FSymbolName.startsWith("-F")) << item.FSymbolName.toStdString();
    // The new name is already among the collected names, so a count of exactly 1 shows that no
    // other item shares it.
    const QStringList names = CollectSymbolNames(Tessaro->Project());
    EXPECT_EQ(names.count(item.FSymbolName), 1);
    EXPECT_FALSE(Tessaro->PreviewPage()->PictureNamed(item.FImageName) == nullptr);
    // After EndDrag neither the dragged object nor its picture may be left over, or the next drag
    // would start with old state.
    EXPECT_FALSE(Drags().CurrentDragObject());
    EXPECT_TRUE(Drags().State().PictureDrag.isEmpty());

    // Ctrl: a 3-module breaker replaces a placed 1-module one, whose places are freed.
    int placed = -1;
    // The search starts at 1 to pass over the root and takes the first node that is both placed
    // and one module wide.
    for (int i = 1; i < Tree().Count() && placed < 0; ++i) {
        if (Tree().Item(i).FPlaceStatus == TPlaceStatus::ps_Panel &&
            Tree().Item(i).FModuleWidth == 2)
            placed = i;
    }
    ASSERT_GT(placed, 0);
    const int handle = Tree().Item(placed).FHandle;
    const String name = Tree().Item(placed).FSymbolName;
    ShowPicker(2, "4011008");
    const int count = Tree().Count();
    // The result is not used: the node keeps its handle, so no new one can be found. The unchanged
    // count and the new article show the replacement.
    DropPicker(2, placed, Qt::ControlModifier);
    ASSERT_EQ(Tree().Count(), count);
    const TItemData& replaced = Tree().Item(placed);
    // Handle and symbol name stay with the node, while article and width come from the dropped
    // module.
    EXPECT_EQ(replaced.FHandle, handle);
    EXPECT_EQ(replaced.FArticle, "4011008");
    EXPECT_EQ(replaced.FModuleWidth, 6);
    EXPECT_EQ(replaced.FSymbolName, name);
    EXPECT_NE(replaced.FPlaceStatus, TPlaceStatus::ps_Panel);
    for (const auto& row : Tessaro->Project().Panels.at(0)->FModulePlaces)
        for (const TModulePlaces& mp : row)
            EXPECT_NE(mp.FHandle, handle);

    // With MRL_SCREENSHOT_DIR: more breakers under the supply make a tree of 15 modules, drawn
    // with their phases while the button is held down.
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        ShowPicker(1, "4011001");
        // The root counts as well, so 16 nodes make the 15 modules.
        while (Tree().Count() < 16)
            ASSERT_GT(DropPicker(1, 0), 0);
        auto* phases = Tessaro->findChild<QPushButton*>("ShowPhasesButton");
        const auto mouse = [phases](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(4, 4), phases->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                          held, Qt::NoModifier);
            QApplication::sendEvent(phases, &e);
        };
        // The picture is taken between press and release because the phases are drawn just while
        // the button is down.
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        Tessaro->PreviewPage()->Canvas()->grab().save(shots + "/panel_preview_phases.png");
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }

    // Neither the module's symbol nor the default one loads: told, nothing added, the form
    // out of its busy state.
    Tessaro->Options()->DefaultModulesFileName = "Missing";
    ShowPicker(1, "4011001");
    EXPECT_EQ(DropPicker(1, 1), -1);
    ASSERT_EQ(Said.size(), 1);
    EXPECT_TRUE(Said[0].startsWith(paneltest::KitText(316))) << Said[0].toStdString();
    EXPECT_TRUE(Said[0].contains("Missing_1M.SYM\" ")) << Said[0].toStdString();
    EXPECT_TRUE(Tessaro->isEnabled());
}

TEST_F(DragDropInProgram, NodesMoveWithTheirSubtreeButNeverIntoIt)
{
    // The sample's first module feeds others: its child refuses it, the root takes it.
    int parent = -1;
    for (int i = 1; i < Tree().Count() && parent < 0; ++i) {
        // A node's children follow it directly in the tree's order, so node i has a child exactly
        // when the parent of node i + 1 is i. The last node has no follower and is left out.
        if (i + 1 < Tree().Count() && Tree().Parent(i + 1) == i)
            parent = i;
    }
    ASSERT_GT(parent, 0);
    const int handle = Tree().Item(parent).FHandle;
    // SubtreeEnd is the index just past the subtree, so a node at 3 with the end at 7 makes 4
    // nodes, itself included.
    const int below = Tree().SubtreeEnd(parent) - parent;
    ASSERT_TRUE(Drags().DynSymStartDrag(parent, {0, 0}));
    // The node after the parent is its first child. Accepting that drop, or one on the node
    // itself, would make the node its own ancestor.
    EXPECT_FALSE(Over(Preview(), NodePoint(parent + 1)));
    EXPECT_FALSE(Over(Preview(), NodePoint(parent)));
    EXPECT_TRUE(Over(Preview(), NodePoint(0)));
    EXPECT_TRUE(Tessaro->PreviewPage()->MarkingShown());
    Drop(Preview(), NodePoint(0));
    Drags().EndDrag();
    // The move changes the indexes, so the node is found again by its handle.
    const int moved = Tree().IndexOfHandle(handle);
    EXPECT_EQ(Tree().Parent(moved), 0);
    // The last child of the root, its subtree with it.
    EXPECT_EQ(Tree().SubtreeEnd(moved), Tree().Count());
    // The same number of nodes as before shows that none was lost or left behind.
    EXPECT_EQ(Tree().SubtreeEnd(moved) - moved, below);
    EXPECT_TRUE(Tessaro->ProjectModified());
    EXPECT_FALSE(Tessaro->PreviewPage()->MarkingShown());
}

TEST_F(DragDropInProgram, ADropOnTheBackgroundGoesToTheFramedNode)
{
    ShowPicker(1, "4011002");
    // A copy, because the rectangles in the tree may change with the drop.
    const TScreenRect r = Tree().Item(1).FRect;
    // Left of the picture, the drag picture reaching into it.
    const QPoint beside(r.Left - 5, r.Top + 5);
    // No node lies under the pointer itself, so if the move is accepted, it is the overlap of the
    // drag picture that chose the node.
    ASSERT_LT(Tree().NodeAtPoint(beside.x(), beside.y()), 0);
    const QSet<int> before = Handles();
    ASSERT_TRUE(Drags().ImageR1StartDrag(1, {0, 0}));
    EXPECT_TRUE(Over(Preview(), beside));
    Drop(Preview(), beside);
    Drags().EndDrag();
    const int added = NewNode(before);
    ASSERT_GT(added, 0);
    EXPECT_EQ(Tree().Item(added).FArticle, "4011002");
    EXPECT_EQ(Tree().Parent(added), 1);

    // Far from every picture: refused, nothing changes.
    const int count = Tree().Count();
    ASSERT_TRUE(Drags().ImageR1StartDrag(1, {0, 0}));
    EXPECT_FALSE(Over(Preview(), {2, Preview()->height() - 2}));
    // Sent although the move was refused: the drop has to find out for itself that there is no
    // node to take it.
    Drop(Preview(), {2, Preview()->height() - 2});
    Drags().EndDrag();
    EXPECT_EQ(Tree().Count(), count);
}

TEST_F(DragDropInProgram, FavouritesTakeModulePickersOnceAndFeedTheTree)
{
    auto* favourites = Tessaro->findChild<QListWidget*>("ListBoxFavorites");
    // Emptied first, so that the count below comes from this test's drops alone.
    favourites->clear();
    ShowPicker(3, "4011015");
    // The same module is dropped twice. Both moves are accepted, and the second drop adds no
    // second entry.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Drags().ImageR1StartDrag(3, {0, 0}));
        // An item view receives its drag events in the viewport, so they are sent there and not to
        // the list itself.
        EXPECT_TRUE(Over(favourites->viewport(), {5, 5}));
        Drop(favourites->viewport(), {5, 5});
        Drags().EndDrag();
    }
    ASSERT_EQ(favourites->count(), 1);
    EXPECT_TRUE(favourites->item(0)->text().startsWith("4011015, "));

    // The extra picker's picture is not a favourite; a favourite is no favourite again.
    ASSERT_TRUE(Drags().ImageExtraStartDrag({0, 0}));
    EXPECT_FALSE(Over(favourites->viewport(), {5, 5}));
    Drags().EndDrag();
    // The drag takes the current entry, so one has to be selected first.
    favourites->setCurrentRow(0);
    ASSERT_TRUE(Drags().FavoritesStartDrag());
    EXPECT_FALSE(Over(favourites->viewport(), {5, 5}));
    const int count = Tree().Count();
    EXPECT_TRUE(Over(Preview(), NodePoint(0)));
    Drop(Preview(), NodePoint(0));
    Drags().EndDrag();
    ASSERT_EQ(Tree().Count(), count + 1);
    // Dropped on the root, the module becomes its last child and so the last node of the tree. Its
    // width of 4 is two modules.
    EXPECT_EQ(Tree().Item(Tree().Count() - 1).FArticle, "4011015");
    EXPECT_EQ(Tree().Item(Tree().Count() - 1).FModuleWidth, 4);
    EXPECT_TRUE(Said.isEmpty()) << Said.join('|').toStdString();
}

TEST_F(DragDropInProgram, RailsTakeTreeModulesBlanksAndExtrasAtTheMarkedPlace)
{
    ShowPicker(1, "4011003");
    // Dropping on the root adds the module to the tree but gives it no place on a rail yet.
    const int node = DropPicker(1, 0);
    const int handle = Tree().Item(node).FHandle;
    ShowPanel();
    const auto [row, first] = FreeRun(2);
    ASSERT_GE(row, 0);
    Tessaro->SetProjectModified(false);

    // An unplaced tree module: the marking line shows where it goes.
    ASSERT_TRUE(Drags().DynSymStartDrag(node, {0, 0}));
    ASSERT_TRUE(Over(Canvas(), RailPoint(row, first)));
    EXPECT_TRUE(Drags().ShapeMarking()->isVisible());
    // The marking is written as rail and first place, so rail 1 and place 4 read "1,4".
    EXPECT_EQ(Drags().MarkingShapeCorrds(), QString("%1,%2").arg(row).arg(first));
    Drop(Canvas(), RailPoint(row, first));
    Drags().EndDrag();
    EXPECT_FALSE(Drags().ShapeMarking()->isVisible());
    EXPECT_EQ(Tree().Item(node).FPlaceStatus, TPlaceStatus::ps_Panel);
    EXPECT_EQ(Place(row, first).FHandle, handle);
    // A module of two places ends in a right half; the single place of the narrow blank further
    // down is marked as both ends at once.
    EXPECT_EQ(Place(row, first + 1).Status, TModulePlacesStatus::MPS_Right);
    EXPECT_TRUE(Tessaro->ProjectModified());
    // Placed now: refused by every rail.
    ASSERT_TRUE(Drags().DynSymStartDrag(node, {0, 0}));
    // Another free run is used, so the refusal comes from the module being placed already and not
    // from a lack of room.
    const auto [r2, p2] = FreeRun(2);
    EXPECT_FALSE(Over(Canvas(), RailPoint(r2, p2)));
    Drags().EndDrag();

    // Its picture dropped on its own place changes and marks nothing.
    Tessaro->SetProjectModified(false);
    // The picture's name holds the rail and the first place of what it shows, such as
    // "ImgPanelDynamicName1_4" for place 4 on rail 1.
    const String picture = QString("ImgPanelDynamicName%1_%2").arg(row).arg(first);
    ASSERT_TRUE(Drags().PlaceImageStartDrag(picture, {0, 0}));
    // The module's own places do not count as taken against itself, so the move is accepted; the
    // drop then leaves the project unmodified.
    ASSERT_TRUE(Over(Canvas(), RailPoint(row, first)));
    Drop(Canvas(), RailPoint(row, first));
    Drags().EndDrag();
    EXPECT_EQ(Place(row, first).FHandle, handle);
    EXPECT_FALSE(Tessaro->ProjectModified());

    // The first blank: half a module with its own picture and a negative handle.
    auto* blanks = Drags().ComboBoxBlanks();
    ASSERT_TRUE(blanks);
    EXPECT_EQ(blanks->currentIndex(), 1);
    // The second blank is preselected, so the test switches to the first, which is one place wide.
    blanks->setCurrentIndex(0);
    EXPECT_FALSE(Drags().ImageBlank()->pixmap().isNull());
    const auto [br, bp] = FreeRun(1);
    ASSERT_TRUE(Drags().ImageBlankStartDrag());
    EXPECT_EQ(Drags().State().DraggedBlankWidth, 1);
    EXPECT_FALSE(Over(Preview(), NodePoint(0)));
    ASSERT_TRUE(Over(Canvas(), RailPoint(br, bp)));
    Drop(Canvas(), RailPoint(br, bp));
    Drags().EndDrag();
    // The sign sets a blank apart from modules and extras, whose handles are positive.
    EXPECT_LT(Place(br, bp).FHandle, 0);
    EXPECT_EQ(Place(br, bp).Status, TModulePlacesStatus::MPS_Both);
    EXPECT_TRUE(Place(br, bp).PicShown.endsWith("TSR_Empty05.bmp"));
    EXPECT_TRUE(Said.isEmpty()) << Said.join('|').toStdString();
}

TEST_F(DragDropInProgram, ExtrasComeFromTheirPickerAndGoOnAndOffTheRails)
{
    auto* extras = Tessaro->findChild<QListWidget*>("ListBoxExtra");
    // The sample may bring extras of its own, so the counts below are relative to this one.
    const size_t before = Tessaro->Project().Extras.size();
    // Only the extra picker's picture is taken.
    ASSERT_TRUE(Drags().ImageR1StartDrag(1, {0, 0}));
    EXPECT_FALSE(Over(extras->viewport(), {5, 5}));
    Drags().EndDrag();
    ASSERT_TRUE(Drags().ImageExtraStartDrag({0, 0}));
    EXPECT_FALSE(Over(Preview(), NodePoint(0)));
    ASSERT_TRUE(Over(extras->viewport(), {5, 5}));
    Drop(extras->viewport(), {5, 5});
    Drags().EndDrag();
    ASSERT_EQ(Tessaro->Project().Extras.size(), before + 1);
    EXPECT_TRUE(Tessaro->ProjectModified());
    const TExtra& extra = Tessaro->Project().Extras.back().Extra;
    EXPECT_GT(extra.ExtraHandle, 0);
    // The handle must not belong to a node of the tree, because the rail places hold nothing but a
    // handle to tell modules and extras apart.
    EXPECT_EQ(Tree().IndexOfHandle(extra.ExtraHandle), -1);
    EXPECT_EQ(extra.ExtraPlaceStatus, TExtraStatus::es_NotPlaced);
    EXPECT_EQ(extras->count(), static_cast<int>(before + 1));

    ShowPanel();
    // The extra is 4 places wide, which the drag state confirms below.
    const auto [row, first] = FreeRun(4);
    ASSERT_GE(row, 0);
    // New extras are appended, so the last row is the one just dropped.
    extras->setCurrentRow(extras->count() - 1);
    ASSERT_TRUE(Drags().ListBoxExtraStartDrag());
    EXPECT_EQ(Drags().State().DraggedExtraWidth, 4);
    ASSERT_TRUE(Over(Canvas(), RailPoint(row, first)));
    Drop(Canvas(), RailPoint(row, first));
    Drags().EndDrag();
    const TExtra& placed = Tessaro->Project().Extras.back().Extra;
    EXPECT_EQ(placed.ExtraPlaceStatus, TExtraStatus::es_Placed);
    // Checking the fourth place shows that the whole width was filled and not just the place under
    // the pointer.
    EXPECT_EQ(Place(row, first + 3).FHandle, placed.ExtraHandle);
    // A placed extra gives no drag.
    EXPECT_FALSE(Drags().ListBoxExtraStartDrag());
    Drags().EndDrag();

    // "Delete from Panel" from its picture's pop-up: unplaced again and the project modified.
    Tessaro->SetProjectModified(false);
    // The pop-up is asked for by the name of the picture at the first place. Its action is
    // triggered directly, without showing the menu.
    QMenu* menu = Drags().PlaceImageMenu(QString("ImgPanelDynamicName%1_%2").arg(row).arg(first));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->text(), paneltest::KitText(107));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(Tessaro->Project().Extras.back().Extra.ExtraPlaceStatus, TExtraStatus::es_NotPlaced);
    EXPECT_FALSE(Place(row, first).Used);
    EXPECT_TRUE(Tessaro->ProjectModified());
    EXPECT_TRUE(Said.isEmpty()) << Said.join('|').toStdString();
}

TEST_F(DragDropInProgram, TheExtrasListDrawsEachExtraByItsStateAndSize)
{
    auto* list = Tessaro->findChild<QListWidget*>("ListBoxExtra");
    auto* drawing = dynamic_cast<TExtrasListDelegate*>(list->itemDelegate());
    ASSERT_TRUE(drawing);
    auto& extras = Tessaro->Project().Extras;
    ASSERT_TRUE(Drags().ImageExtraStartDrag({0, 0}));
    ASSERT_TRUE(Over(list->viewport(), {5, 5}));
    Drop(list->viewport(), {5, 5});
    Drags().EndDrag();
    ASSERT_FALSE(extras.empty());
    // The list row and the index in Extras are the same, so the newest extra is the last row.
    const int row = static_cast<int>(extras.size()) - 1;
    TExtra& extra = extras.back().Extra;
    const QImage own = drawing->DrawnPicture(row, 40, 9, nullptr, nullptr);
    ASSERT_EQ(own.size(), QSize(36, 36));
    extra.ExtraPlaceStatus = TExtraStatus::es_Placed;
    const QImage placed = drawing->DrawnPicture(row, 40, 9, nullptr, nullptr);
    // A placed extra is drawn at 80 percent of its brightness, so a red value of 200 becomes 160.
    // One pixel in the middle of the 36 by 36 picture is compared.
    EXPECT_EQ(qRed(placed.pixel(18, 18)), qRed(own.pixel(18, 18)) * 80 / 100);

    // Without its own picture, the picture of its width; told once however often it is drawn.
    const String kept = extra.ExtraPicture;
    // This file does not exist, so the drawing has to fall back on a picture chosen by width. The
    // sizes in the table tell which one was taken.
    extra.ExtraPicture = Host.Work + "gone.bmp";
    struct TCase {
        int Width;
        QSize Size;
    };
    for (const TCase& c : {TCase{3, {54, 90}}, TCase{6, {18, 90}}}) {
        extra.ExtraModuleWidth = c.Width;
        EXPECT_EQ(drawing->EntryPicture(row).size(), c.Size) << c.Width;
    }
    EXPECT_EQ(Said.size(), 1);
    // Grabbing the viewport makes the list paint itself again, which must not repeat the message
    // about the missing picture.
    list->viewport()->grab();
    EXPECT_EQ(Said.size(), 1);
    Said.clear();

    // Half size: half the picture, its text higher.
    extra.ExtraPicture = kept;
    QPoint fullText, halfText;
    drawing->DrawnPicture(row, 40, 9, nullptr, &fullText);
    Tessaro->Options()->SystemDataHalfSizeExtra = true;
    EXPECT_EQ(drawing->DrawnPicture(row, 40, 9, nullptr, &halfText).size(), QSize(18, 18));
    // The picture loses 18 of its 36 pixels in height, and text that stays level with its middle
    // moves up by half of that, 9 pixels.
    EXPECT_EQ(fullText.y() - halfText.y(), 9);
    Tessaro->Options()->SystemDataHalfSizeExtra = false;

    // With MRL_SCREENSHOT_DIR: the list with a placed and an unplaced extra.
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        ASSERT_TRUE(Drags().ImageExtraStartDrag({0, 0}));
        ASSERT_TRUE(Over(list->viewport(), {5, 5}));
        Drop(list->viewport(), {5, 5});
        Drags().EndDrag();
        Tessaro->findChild<QTabWidget*>("PageControlTree")
            ->setCurrentWidget(Tessaro->findChild<QWidget*>("TabSheetExtras"));
        list->grab().save(shots + "/panel_extras_list.png");
    }
}

// The kit project of three panels and 30 modules, made by drops on the form in this process,
// then generated by the plug-in the program's own loader starts: every net of the tree is the
// net the program traces over the drawn lines, and the saved project reads back the same lines.
TEST_F(DragDropInProgram, AKitProjectOfThreePanelsGeneratesThroughTheLoader)
{
    mrltest::TempDir runtime;
    // The runtime folder has to be accessible to its owner alone, so the permissions are set
    // before the variable points to it.
    QFile::setPermissions(runtime.Path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    mrltest::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path());
    // As the program starts: several documents open side by side (the single-line diagram is
    // drawn into one of its own, which would otherwise replace the generated project).
    TCmdStatus status = CmdCtrl()->Status();
    // The bit is added to the current status, so the other settings stay as they are.
    status[0] |= ps_MDIAppl;
    CmdCtrl()->SetStatus(status);
    Tessaro->NewProject();
    TModulePickers& pickers = TModulePickers::Of(*Tessaro);
    pickers.SelectPanelByEAN("4011028");
    const int panelCount = 3, moduleCount = 9;
    // The selected panel is added three times, once for each click.
    for (int p = 0; p < panelCount; ++p)
        pickers.ButtonPanelAddClick();
    ASSERT_EQ(Tessaro->Project().Panels.size(), 3u);
    // Each panel: a residual-current device on its top rail feeding nine breakers below it.
    ShowPicker(1, "4011015");
    ShowPicker(2, "4011001");
    // Maps the name of a feeding symbol to the names of those it feeds. "-W" is the supply, and
    // each residual-current device gets an entry of its own; the traced nets are later compared
    // with this.
    QMap<String, QStringList> nets;
    for (int p = 0; p < panelCount; ++p) {
        const int feeder = DropPicker(1, 0);
        ASSERT_GT(feeder, 0);
        // Every drop can shift the indexes, so the feeder is kept by handle and looked up again
        // before each breaker.
        const int feederHandle = Tree().Item(feeder).FHandle;
        nets["-W"] << Tree().Item(feeder).FSymbolName;
        // The feeder takes 4 places from place 0 of the top rail.
        PlaceItemInRow(Tessaro->Project(), p, 0, false, feeder, 4, 0);
        for (int m = 0; m < moduleCount; ++m) {
            const int module = DropPicker(2, Tree().IndexOfHandle(feederHandle));
            ASSERT_GT(module, 0);
            nets[Tree().Item(Tree().IndexOfHandle(feederHandle)).FSymbolName]
                << Tree().Item(module).FSymbolName;
            // Each breaker is 2 places wide, so breaker m starts at place 2 * m: the last one, m =
            // 8, takes places 16 and 17.
            PlaceItemInRow(Tessaro->Project(), p, 1, false, module, 2, 2 * m);
        }
    }
    ASSERT_TRUE(Said.isEmpty()) << Said.join('|').toStdString();
    // The supply and three times one feeder with nine breakers: 1 + 3 * 10 = 31.
    ASSERT_EQ(Tree().Count(), 31);
    ASSERT_TRUE(Tessaro->Project().AllPlaced());
    const String file = Host.Work + "Kit.TSRP";
    ASSERT_TRUE(Tessaro->WriteProjectFile(file));
    Tessaro->SetProjectModified(false);
    // This form is closed first; the plug-in opens its own and gets the project through the saved
    // file alone.
    Tessaro.reset();

    bool started = false;
    {
        // Answers the modal windows while the plug-in runs, since the call below does not return
        // before they close. A message box counts as a failure and is closed, so that the test
        // goes on instead of hanging.
        oldapptest::TModalWatcher answer([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ADD_FAILURE() << box->text().toStdString();
                box->accept();
                return;
            }
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                files->selectFile(file);
                // The accept slot of a file dialog is protected, so it is called by name.
                QMetaObject::invokeMethod(files, "accept");
                return;
            }
            // The form can be reported more than once, but its steps may run just one time.
            if (modal->objectName() != u"FormTessaro" || started)
                return;
            started = true;
            // Queued, so that the steps run inside the form's own event loop. Loading opens a file
            // dialog, which this same watcher has to answer in the meantime.
            QTimer::singleShot(0, modal, [modal] {
                modal->findChild<QAction*>("MenuItemLoadPanel")->trigger();
                auto* pages = modal->findChild<QTabWidget*>("PageControl");
                pages->setCurrentWidget(modal->findChild<QWidget*>("TabSheetExport"));
                auto* button = modal->findChild<QPushButton*>("ButtonToAutomation");
                // A disabled button is left alone and the form is closed; the check of the
                // document's name then fails instead of the test waiting.
                if (button && button->isEnabled())
                    button->click();
                modal->close();
            });
        });
        EXPECT_EQ(
            ExecutePluginModule(Host.System + "Tessaro.so", String(), AutomationApplication()),
            nullptr);
    }
    ASSERT_TRUE(started);
    const safe::IKvnDocument made(
        safe::IKvnApplication(AutomationApplication()).Get_ActiveDocument());
    // The generated document takes its name from the project file, so "Kit" shows that this is the
    // new one and not the project opened in SetUp.
    ASSERT_EQ(QFileInfo(made.Get_FileName()).completeBaseName(), "Kit");
    // The layout page: the one with the enclosures (the single-line pages come after it).
    const safe::IKvnPages pages(safe::IKvnDrawing(made.Get_Drawing()).Get_Pages());
    int pageIndex = -1;
    KvnPtr<IKvnPage> layoutPage;
    QMap<String, int> handles;
    for (int p = 0; p < pages.Get_Count() && pageIndex < 0; ++p) {
        layoutPage = pages.Get_Item(p);
        const safe::IKvnPage page(layoutPage);
        const safe::IKvnSymbols symbols(page.Get_Symbols());
        // Emptied for each page, so after the loop the map holds the symbols of the layout page
        // alone.
        handles.clear();
        for (int i = 0; i < symbols.Get_Count(); ++i) {
            const safe::IKvnSymbol s(symbols.Get_Item(i));
            handles[s.Get_Name()] = s.Get_Handle();
        }
        if (handles.contains(QStringLiteral("-A1")))
            pageIndex = page.Get_PageIndex();
    }
    ASSERT_GE(pageIndex, 0) << "no page holds the enclosure -A1";
    // Three enclosures, 30 modules and the supply.
    EXPECT_EQ(handles.size(), 34) << QStringList(handles.keys()).join(' ').toStdString();
    // The layout tab was never shown, yet the enclosures stand side by side as on a shown tab.
    std::int32_t lastX = -1, firstY = 0;
    // The first enclosure sets the height, and the others must match it and lie further to the
    // right each time.
    for (const char* name : {"-A1", "-A2", "-A3"}) {
        ASSERT_TRUE(handles.contains(name)) << name;
        std::int32_t x = 0, y = 0, z = 0, layer = 0;
        App.GetSymbolPos(pageIndex, handles[name], x, y, z, layer);
        if (lastX < 0)
            firstY = y;
        EXPECT_EQ(y, firstY) << name;
        EXPECT_GT(x, lastX) << name;
        lastX = x;
    }

    // The older interface traces nets in the project it is bound to, so it is bound to the
    // generated one first.
    ASSERT_TRUE(App.SetOleProject(App.GetActiveProject()));
    // Returns the handles of the symbols on the net at one connection of a symbol. The symbol
    // itself is put in first, so an empty net gives a set of one. In the mixed list the values 0
    // and 1 are taken as connection indexes and dropped.
    const auto traced = [&](int handle, int connection) {
        App.CreateNet(pageIndex, handle, connection);
        QSet<int> found{handle};
        if (App.GetNetListCount() > 0) {
            QVariant list;
            App.GetNetList(0, list);
            // Handles and connection indexes in one list.
            for (const QVariant& v : list.toList())
                if (v.toInt() > 1)
                    found.insert(v.toInt());
        }
        // Freed after each trace, so that entry 0 of the next one belongs to the new net.
        App.FreeNetList();
        return found;
    };
    for (auto net = nets.cbegin(); net != nets.cend(); ++net) {
        ASSERT_TRUE(handles.contains(net.key())) << net.key().toStdString();
        QSet<int> wanted{handles[net.key()]};
        for (const String& name : net.value())
            wanted.insert(handles.value(name));
        const int h = handles[net.key()];
        // A feeder has one net towards the supply and another towards its breakers. Which
        // connection is which is not fixed here, so it is enough that one of the two matches
        // exactly.
        EXPECT_TRUE(traced(h, 0) == wanted || traced(h, 1) == wanted) << net.key().toStdString();
    }

    // Describes each line by pen, electrical flag and number of points. The result is sorted, so
    // pages can be compared whatever order their lines are stored in.
    const auto linesOf = [](const KvnPtr<IKvnPage>& on) {
        QStringList seen;
        const safe::IKvnLines lines(safe::IKvnPage(on).Get_Lines());
        for (int i = 0; i < lines.Get_Count(); ++i) {
            const auto line = lines.Get_Item(i);
            const safe::IKvnPoints points(safe::IKvnLine(line).Get_Points());
            seen << QString("%1 %2 %3")
                        .arg(safe::IKVNLine5(line.Query<IKVNLine5>()).Get_PenIndex())
                        .arg(safe::IKvnLine(line).Get_Electrical())
                        .arg(points.Get_Count());
        }
        seen.sort();
        return seen;
    };
    const QStringList drawn = linesOf(layoutPage);
    // Routed: more pieces than the 30 wanted lines (the straight fallback draws one each).
    EXPECT_GT(drawn.size(), 30) << drawn.join('|').toStdString();
    for (const String& l : drawn)
        EXPECT_TRUE(l.section(' ', 1, 1) == "1") << l.toStdString();
    // The generation leaves the last single-line page active: the layout page is shown first.
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        // The page is made active and the pending events are handled before the grab, so the
        // window has had the chance to repaint.
        made.Set_ActivePage(layoutPage);
        QApplication::processEvents();
        Window(made.Get_Handle())->grab().save(shots + "/panel_kit_layout.png");
    }
    made.SaveAs(Path("Kit.PRO"));
    // Closed before it is opened again, so the lines compared below come from the file and not
    // from the document in memory.
    App.CloseProject(made.Get_Handle(), false);
    const std::int32_t reopened = App.OpenProject(Path("Kit.PRO"));
    ASSERT_NE(reopened, 0);
    const auto back =
        safe::IKvnPages(safe::IKvnDrawing(
                            safe::IKvnDocument(
                                safe::IKvnApplication(AutomationApplication()).Get_ActiveDocument())
                                .Get_Drawing())
                            .Get_Pages())
            .Get_Item(pageIndex);
    EXPECT_EQ(linesOf(back), drawn);
    App.CloseProject(reopened, false);
}
