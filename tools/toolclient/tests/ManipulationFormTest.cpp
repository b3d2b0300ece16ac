/*
 * Sorts names between an included and an excluded tree, flat or nested by name level. Tests fill
 * both trees with FillTrees, move nodes by selecting them and clicking the form's buttons, and
 * read the names back as lists. The modal entry point is driven by clicks queued beforehand.
 * Moving and merging work on tree nodes, so the checks look both at the nodes and at the full
 * names joined from them.
 */
#include "tools/toolclient/ManipulationForm.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

struct Manipulation : ::testing::Test {
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
    // A name is marked when it also occurs in AMarked; a marked name that is missing from ANames
    // has no effect.
    static TManipNames Names(const QStringList& ANames, const QStringList& AMarked = {})
    {
        TManipNames R;
        for (const QString& N : ANames)
            R.push_back({N, AMarked.contains(N)});
        return R;
    }
    // Searches all depths for the text of a single node, so in the nested view the argument is
    // "-K3" and not the full name. With several matches the first one wins.
    static QTreeWidgetItem* Find(QTreeWidget* ATree, const char* AText)
    {
        const auto Found =
            ATree->findItems(QString::fromLatin1(AText), Qt::MatchExactly | Qt::MatchRecursive);
        return Found.isEmpty() ? nullptr : Found.front();
    }
    // Clicks the button of the window that is shown modally once it is up.
    static void ClickWhenShown(const char* AButton)
    {
        // A zero timer fires only once an event loop runs, here that of the modal form. It must
        // therefore be set before the call that shows the form.
        QTimer::singleShot(0, [AButton] {
            auto* Form = qobject_cast<TManipulationForm*>(QApplication::activeModalWidget());
            ASSERT_NE(Form, nullptr);
            Form->findChild<QPushButton*>(QString::fromLatin1(AButton))->click();
        });
    }
};

TEST_F(Manipulation, NamesSplitIntoTheirLevelsAndJoinAgain)
{
    // The last level takes what cannot be split. "=A1+B2" has no part with a minus and "A1-K3"
    // does not begin with a level sign, so both stay whole in the third place.
    struct TCase {
        const char* Name;
        const char* First;
        const char* Second;
        const char* Third;
    };
    for (const TCase& C :
         {TCase{"=A1+B2-K3", "=A1", "+B2", "-K3"}, TCase{"=A1-K3", "=A1", "", "-K3"},
          TCase{"+B2-K3", "", "+B2", "-K3"}, TCase{"K3", "", "", "K3"},
          TCase{"=A1+B2", "", "", "=A1+B2"}, TCase{"A1-K3", "", "", "A1-K3"}}) {
        const std::array<String, 3> L = SplitNameLevels(QString::fromLatin1(C.Name));
        EXPECT_EQ(L[0], QString::fromLatin1(C.First)) << C.Name;
        EXPECT_EQ(L[1], QString::fromLatin1(C.Second)) << C.Name;
        EXPECT_EQ(L[2], QString::fromLatin1(C.Third)) << C.Name;
        // Splitting loses no character: the three parts joined give the name again, which reading
        // the nested tree relies on.
        EXPECT_EQ(L[0] + L[1] + L[2], QString::fromLatin1(C.Name));
    }
}

TEST_F(Manipulation, TheHierarchicalTreeNestsByLevelAndReadsBackTheNames)
{
    TManipulationForm Form;
    const QStringList All = {"=A1+B2-K3", "=A1-K4", "+B2-K5", "K6", "=A1+B2"};
    Form.FillTrees(Names(All), {});
    Form.SetView(mvHierachi);
    QTreeWidget* Tree = Form.TreeViewIncluded();
    // Five names give four top nodes: =A1 takes two names, +B2 without =A1 is a node of its own,
    // and K6 and the unsplit =A1+B2 stand alone.
    ASSERT_EQ(Tree->topLevelItemCount(), 4);
    QTreeWidgetItem* A1 = Tree->topLevelItem(0);
    EXPECT_EQ(A1->text(0), QStringLiteral("=A1"));
    ASSERT_EQ(A1->childCount(), 2);
    EXPECT_EQ(A1->child(0)->text(0), QStringLiteral("+B2"));
    EXPECT_EQ(A1->child(0)->child(0)->text(0), QStringLiteral("-K3"));
    EXPECT_EQ(A1->child(1)->text(0), QStringLiteral("-K4"));
    EXPECT_EQ(Tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("-K5"));
    QStringList Included, Excluded;
    Form.ReadTrees(Included, Excluded);
    // The names come back in the order they were given, although two of them now share the node
    // =A1.
    EXPECT_EQ(Included, (QStringList{"=A1+B2-K3", "=A1-K4", "+B2-K5", "K6", "=A1+B2"}));
    EXPECT_TRUE(Excluded.isEmpty());
    // A picture is written only when the environment names a folder for it.
    if (const QString Shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !Shots.isEmpty()) {
        Form.TreeViewIncluded()->topLevelItem(3)->setSelected(true);
        Form.show();
        EXPECT_TRUE(Form.grab().save(Shots + QStringLiteral("/toolclient_manipulation.png")));
    }
}

TEST_F(Manipulation, MovingTheOnlyNodeOfALevelTakesTheEmptiedLevelsAlongAndEqualNamesMerge)
{
    TManipulationForm Form;
    Form.SetView(mvHierachi);
    Form.FillTrees({}, Names({"=A1+B2-K3", "=A1-K4"}));
    QTreeWidget* Out = Form.TreeViewExcluded();
    QTreeWidget* In = Form.TreeViewIncluded();
    // Only the leaf is selected. +B2 had no other child and disappears with it, while =A1 stays
    // because of -K4; on the other side both levels are created anew.
    Find(Out, "-K3")->setSelected(true);
    Form.BtnInclude()->click();
    EXPECT_EQ(Find(Out, "+B2"), nullptr) << "the emptied level goes";
    ASSERT_NE(Find(Out, "=A1"), nullptr) << "=A1 still holds -K4";
    EXPECT_EQ(TreeToList(In, mvHierachi), QStringList{"=A1+B2-K3"});
    Find(Out, "-K4")->setSelected(true);
    Form.BtnInclude()->click();
    EXPECT_EQ(Out->topLevelItemCount(), 0);
    // The second move brings =A1 along again, and its child must join the node already there, not
    // form a second top node.
    ASSERT_EQ(In->topLevelItemCount(), 1) << "=A1 merged";
    EXPECT_EQ(TreeToList(In, mvHierachi), (QStringList{"=A1+B2-K3", "=A1-K4"}));

    Form.SetView(mvFlat);
    // K1 stands on both sides at first; including everything must leave it once.
    Form.FillTrees(Names({"K1"}), Names({"K1", "K2"}));
    Form.BtnIncludeAll()->click();
    EXPECT_EQ(TreeToList(In, mvFlat), (QStringList{"K1", "K2"}));
    EXPECT_EQ(Out->topLevelItemCount(), 0);
}

TEST_F(Manipulation, AViewSwitchDropsTheMarks)
{
    TManipulationForm Form;
    Form.FillTrees(Names({"K1", "K2"}, {"K2"}), {});
    EXPECT_EQ(Find(Form.TreeViewIncluded(), "K2")->data(0, Qt::UserRole + 1).toInt(), 1);
    // The form starts in the nested view with the menu item checked, so the first trigger leads to
    // the flat view and the second leads back.
    Form.PopupHierachical()->trigger();
    EXPECT_EQ(Form.View(), mvFlat) << "the menu item was checked: unchecking it";
    Form.PopupHierachical()->trigger();
    EXPECT_EQ(Form.View(), mvHierachi);
    // The mark was 1 before the switches; changing the view rebuilds the names without it.
    EXPECT_EQ(Find(Form.TreeViewIncluded(), "K2")->data(0, Qt::UserRole + 1).toInt(), 0);
    // Forbidding the nested view while it is shown falls back to the flat one.
    Form.SetEnableHierachicView(false);
    EXPECT_EQ(Form.View(), mvFlat);
}

TEST_F(Manipulation, OkWritesTheListsBackAndCancelLeavesThem)
{
    // A null list is accepted as input and stands for no names.
    std::unique_ptr<TStringList> Included;
    auto Excluded = std::make_unique<TStringList>();
    Excluded->Add(QStringLiteral("K1"));
    Excluded->Add(QStringLiteral("K2"));
    // Both clicks wait in the queue and run in this order: first all names move inside the form,
    // then it closes.
    ClickWhenShown("BtnIncludeAll");
    ClickWhenShown("BtnCancel");
    EXPECT_EQ(ShowManipulationForm(Included, Excluded, QStringLiteral("Pick"), QStringLiteral("In"),
                                   QStringLiteral("Out")),
              int(QDialog::Rejected));
    // The names had already moved within the form, so unchanged lists show that the form works on
    // its own copy until OK.
    EXPECT_EQ(Included, nullptr);
    EXPECT_EQ(Excluded->Count(), 2);

    ClickWhenShown("BtnIncludeAll");
    ClickWhenShown("BtnOk");
    EXPECT_EQ(ShowManipulationForm(Included, Excluded, QStringLiteral("Pick"), QStringLiteral("In"),
                                   QStringLiteral("Out")),
              int(QDialog::Accepted));
    // OK creates the list that was null and hands it back through the reference.
    ASSERT_NE(Included, nullptr);
    ASSERT_EQ(Included->Count(), 2);
    EXPECT_EQ(Included->Strings(0), QStringLiteral("K1"));
    EXPECT_EQ(Included->Strings(1), QStringLiteral("K2"));
    EXPECT_EQ(Excluded->Count(), 0);
}

} // namespace
