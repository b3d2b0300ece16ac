// The options dialog: the text-type tree over the configuration, the symbol-name lock, the
// shared page-number and project-title choices, and saving on every way of closing.

#include "plugins/translation/gui/OptionsDlg.h"

#include "plugins/translation/core/tests/TranslationFixtures.h"
#include "plugins/translation/gui/tests/ScreenshotSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace translation;
using O = TOriginTextType;

// Gives the tests access to the settings in memory and in the file, and to the tree's nodes by
// their place. Settings are read back by loading the file, as the dialog and the tests share one
// configuration object.
class OptionsDlgTest : public translationtest::TConfiguredTranslationTest {
protected:
    static TTextTypesToTranslate& Types()
    {
        return GetTranslateConfig().App().TextTypesToTranslate();
    }
    // The configuration as the file holds it after the dialog closed.
    static bool Translated(TUniqueTextType AType)
    {
        LoadTranslateConfig();
        return Types().GetIsTranslated(AType);
    }
    static void SetEnabledSymbolNames(bool AOn)
    {
        // Saved at once, so the value also holds after the configuration is loaded again.
        GetTranslateConfig().App().Misc().EnabledSymbolNames = AOn;
        SaveTranslateConfig();
    }
    // The node of the hierarchy at that place: group (1-based) and child.
    static QTreeWidgetItem* Node(TFormOptions& AForm, int AGroup, int AChild)
    {
        // The group counts from 1 and the child from 0: group 5, child 3 is the fourth node below
        // the fifth heading.
        return AForm.TreeView1->topLevelItem(AGroup - 1)->child(AChild);
    }
    static void Space(TFormOptions& AForm, QTreeWidgetItem* AItem)
    {
        // The space key acts on the current item, so the item is made current first. A press and a
        // release are sent, as for a real key.
        AForm.TreeView1->setCurrentItem(AItem);
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(AForm.TreeView1->viewport(), &Press);
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(AForm.TreeView1->viewport(), &Release);
    }
    static constexpr TUniqueTextType SymbolName{3, O::ottNormal, false};
};

TEST_F(OptionsDlgTest, TheTreeHoldsTheSixGroupsAndTheirNodes)
{
    TFormOptions Form(nullptr);
    ASSERT_EQ(Form.TreeView1->topLevelItemCount(), 6);
    // The numbers add up to 31, which must also be the count of the hierarchy: no node may be
    // missing from the tree or stand there twice.
    const int Children[] = {2, 6, 4, 8, 7, 4};
    int Nodes = 0;
    for (int Group = 0; Group < 6; ++Group) {
        const QTreeWidgetItem* Top = Form.TreeView1->topLevelItem(Group);
        EXPECT_FALSE(Top->text(0).isEmpty()) << Group;
        EXPECT_EQ(Top->childCount(), Children[Group]) << Top->text(0).toStdString();
        for (int Child = 0; Child < Top->childCount(); ++Child) {
            const String Caption = Top->child(Child)->text(0);
            EXPECT_FALSE(Caption.isEmpty());
            // The tree would show an ampersand as a plain character, so a caption must come
            // without the mark used for menu and button shortcuts.
            EXPECT_FALSE(Caption.contains(u'&')) << Caption.toStdString();
        }
        Nodes += Top->childCount();
    }
    EXPECT_EQ(Nodes, Form.Hierarchy().Count());
    Form.show();
    translationtest::Screenshot(&Form, QStringLiteral("translation_options"));
}

TEST_F(OptionsDlgTest, ANodeWithoutCaptionOrTextTypeIsRefused)
{
    TTextTypeHiearchyNode Empty;
    // Only the caption is missing here. The second node has a caption and the unlisted type 99, so
    // each check fails for its own reason.
    Empty.UniqueTextType = {1, O::ottNormal, false};
    EXPECT_THROW(Empty.Check(), Exception);
    TTextTypeHiearchyNode NoType;
    NoType.Name = QStringLiteral("Name");
    NoType.UniqueTextType = {99, O::ottNormal, false};
    EXPECT_THROW(NoType.Check(), Exception);
}

TEST_F(OptionsDlgTest, SymbolNamesAreLockedUntilTheBoxUnlocksThem)
{
    // Starts as translated, so finding it not translated after closing proves that the locked node
    // was really written.
    Types().SetIsTranslated(SymbolName, true);
    SetEnabledSymbolNames(false);
    {
        TFormOptions Form(nullptr);
        QTreeWidgetItem* Name = Node(Form, 2, 0);
        EXPECT_EQ(TFormOptions::NodeState(Name), TFormOptions::nsLocked);
        EXPECT_FALSE(Name->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(Name->flags() & Qt::ItemIsEnabled);
        Space(Form, Name);
        EXPECT_EQ(TFormOptions::NodeState(Name), TFormOptions::nsLocked);
        Form.BtnClose->click();
    }
    EXPECT_FALSE(Translated(SymbolName)) << "a locked node is saved as not translated";

    TFormOptions Form(nullptr);
    Form.show();
    QTreeWidgetItem* Name = Node(Form, 2, 0);
    Form.CheckBoxUnlockSymbolNames->click();
    // Unlocking does not bring back an earlier choice: the node starts as not chosen.
    EXPECT_EQ(TFormOptions::NodeState(Name), TFormOptions::nsNotChosen);
    EXPECT_TRUE(Name->flags() & Qt::ItemIsSelectable);
    Space(Form, Name);
    EXPECT_EQ(TFormOptions::NodeState(Name), TFormOptions::nsChosen);
    Form.CheckBoxUnlockSymbolNames->click();
    EXPECT_EQ(TFormOptions::NodeState(Name), TFormOptions::nsLocked);
    Form.CheckBoxUnlockSymbolNames->click();
    // One press is enough to choose the node again, which shows that locking dropped the choice;
    // had it been kept, this press would have cleared it.
    Space(Form, Name);
    Form.close();
    EXPECT_TRUE(Translated(SymbolName));
    EXPECT_TRUE(GetTranslateConfig().App().Misc().EnabledSymbolNames);
}

TEST_F(OptionsDlgTest, SharedChoicesAreStoredTogetherAndTheLaterNodeDecides)
{
    const TUniqueTextType NotChapter{0, O::ottPageNumberNotChapter, false};
    const TUniqueTextType Chapter{0, O::ottPageNumberChapter, false};
    const TUniqueTextType Title{0, O::ottProjectTitle, false};
    // Both values are run, so neither can pass just because it was already stored.
    for (const bool Chosen : {true, false}) {
        TFormOptions Form(nullptr);
        Node(Form, 5, 0)->setCheckState(0, Chosen ? Qt::Checked : Qt::Unchecked);
        // This node gets the opposite of the other two. With Chosen true it is cleared while the
        // next one is checked, and all three types must be stored as true, so the later node wins.
        Node(Form, 6, 1)->setCheckState(0, Chosen ? Qt::Unchecked : Qt::Checked);
        Node(Form, 6, 2)->setCheckState(0, Chosen ? Qt::Checked : Qt::Unchecked);
        Form.BtnClose->click();
        EXPECT_EQ(Translated(NotChapter), Chosen);
        EXPECT_EQ(Translated(Chapter), Chosen);
        EXPECT_EQ(Translated(Title), Chosen);
    }
}

TEST_F(OptionsDlgTest, EveryWayOfClosingSaves)
{
    const std::function<void(TFormOptions&)> Ways[] = {
        [](TFormOptions& AForm) { AForm.BtnClose->click(); },
        [](TFormOptions& AForm) { AForm.close(); },
        [](TFormOptions& AForm) {
            QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&AForm, &Escape);
        },
    };
    // Changes in each round: false, true, false, true. Each new dialog must first show what the
    // previous way of closing saved, so a way that did not save fails there too.
    bool Expected = false;
    for (const auto& Close : Ways) {
        TFormOptions Form(nullptr);
        Form.show();
        EXPECT_EQ(Form.ChkIgnoreLeadingTrailingNumbers->isChecked(), Expected);
        Expected = !Expected;
        Form.ChkIgnoreLeadingTrailingNumbers->setChecked(Expected);
        Close(Form);
        EXPECT_FALSE(Form.isVisible());
        LoadTranslateConfig();
        EXPECT_EQ(GetTranslateConfig().App().Misc().IgnoreLeadingTrailingNumbers, Expected);
    }
}

TEST_F(OptionsDlgTest, CtrlClickOnTheLabelRestoresTheDefaultsWithoutAsking)
{
    const TUniqueTextType PageName{0, O::ottPageName, false};
    // Chosen beforehand, so that the change to not chosen can only come from restoring the
    // defaults.
    Types().SetIsTranslated(PageName, true);
    SaveTranslateConfig();
    TFormOptions Form(nullptr);
    EXPECT_EQ(TFormOptions::NodeState(Node(Form, 5, 3)), TFormOptions::nsChosen);
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    // No answer to a question is prepared. The defaults must be in place when sendEvent returns,
    // and a modal box would hold the test up here.
    QApplication::sendEvent(Form.LabelTextsToTranslate, &Press);
    EXPECT_EQ(TFormOptions::NodeState(Node(Form, 5, 3)), TFormOptions::nsNotChosen);
}

} // namespace
