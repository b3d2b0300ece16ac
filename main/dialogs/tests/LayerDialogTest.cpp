/*
 * Drives the layer dialog through its own controls and checks what it leaves behind. Most tests
 * queue an answer first and then call ShowLayerDialog, which opens the form that the answer works
 * on; a few build the form directly to reach single methods. Results land in three places: the
 * caller's layer record, the drawing's layer names and the application data that holds groups and
 * state titles. The record and the names wait for OK, while groups are stored or deleted at once,
 * even if the dialog is then cancelled.
 */
#include "dialogs/LayerDialog.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/ApplicationData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The section of the application data that holds the groups, one line for each group in the form
// name=list.
const String Groups = QStringLiteral("[GroupLayersInformation]");

class LayerDialogTest : public ::testing::Test {
protected:
    LayerDialogTest()
    {
        // The choice to show only used layers outlives a dialog, so a test would otherwise start
        // with what an earlier one left.
        ResetRememberedShowUsed();
        for (int I = 0; I < 256; ++I)
            D->LayNames()->Add(QStringLiteral("L%1").arg(I));
        doctest::AddPages(*D, {QStringLiteral("1")});
        // In a layer's mode 0x01 marks the active layer and 0x02 a visible one. Every layer starts
        // visible except layer 1, which is active with 0x02 clear.
        Lays.LaysModes.fill(0x02);
        Lays.LaysModes[1] = 0x01;
        Lays.ActiveLay = 1;
    }
    // AFill is copied into the queue and runs later, inside ShowLayerDialog. Locals it captures by
    // reference must still exist then. The tests pass 1 for a form closed with OK and 2 for a
    // cancelled one.
    void Answer(int AResult, std::function<void(TLayDialog&)> AFill)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            auto* F = qobject_cast<TLayDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AFill(*F);
        });
    }
    // A row is not a layer number: the list may start at layer 1 or leave out unused layers, so
    // RowLayer does the translation.
    static QStringList Rows(const TLayDialog& F)
    {
        QStringList Out;
        for (int R = 0; R < F.Laybox->count(); ++R)
            Out << QString::number(F.RowLayer(R));
        return Out;
    }
    // A drawing without application data gives an empty list, the same as one without groups.
    QStringList GroupLines() const
    {
        TStringList L;
        if (D->ApplicationData())
            D->ApplicationData()->SectionLines(Groups, &L);
        QStringList Out;
        for (int I = 0; I < L.Count(); ++I)
            Out << L.Strings(I);
        return Out;
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> D = doctest::NewDrawing();
    TLayControl Lays;
};

TEST_F(LayerDialogTest, ShowUsedListsUsedLayersAndTheActiveOne)
{
    struct TCase {
        int Active;
        bool LayerZero;
        std::vector<int> Used; // layers with the 0x80 bit
        QStringList Expected;
    };
    // The active layer is listed even without the 0x80 bit, and in its numeric place: with 3 and
    // 200 used and 7 active the rows are 3, 7, 200.
    const TCase Cases[] = {
        {7, false, {}, {"7"}},
        // Layer 0 cannot be listed from 1: the list falls back to layer 1.
        {0, false, {}, {"1"}},
        {0, true, {}, {"0"}},
        {7, false, {3, 200}, {"3", "7", "200"}},
    };
    for (const TCase& C : Cases) {
        // The record is shared by all cases, so the 0x80 bits of the case before must be wiped.
        Lays.LaysModes.fill(0x02);
        Lays.ActiveLay = Byte(C.Active);
        for (const int U : C.Used)
            Lays.LaysModes[std::size_t(U)] |= 0x80;
        Answer(2, [&](TLayDialog& F) {
            EXPECT_TRUE(F.ShowUsedChk->isChecked());
            EXPECT_EQ(Rows(F), C.Expected) << C.Active;
        });
        EXPECT_FALSE(ShowLayerDialog(Lays, D.get(), 4, C.LayerZero, false, false, nullptr));
    }
    // Modes 5 and 6 remember the box for the run; 6 starts checked, 5 unchecked.
    Answer(2, [](TLayDialog& F) {
        EXPECT_TRUE(F.ShowUsedChk->isChecked());
        F.ShowUsedChk->click();
        // With the box off every layer from 1 to 255 is listed. Layer 0 is missing because the
        // call does not allow it.
        EXPECT_EQ(F.Laybox->count(), 255);
    });
    ShowLayerDialog(Lays, D.get(), 6, false, false, false, nullptr);
    // The box was switched off in a dialog that was then cancelled, and the next one still opens
    // with it off: the memory does not wait for OK.
    Answer(2, [](TLayDialog& F) { EXPECT_FALSE(F.ShowUsedChk->isChecked()); });
    ShowLayerDialog(Lays, D.get(), 6, false, false, false, nullptr);
}

TEST_F(LayerDialogTest, ModeButtonsAndOkWriteTheRecordAndNames)
{
    Answer(1, [](TLayDialog& F) {
        F.Laybox->setCurrentRow(F.RowOfLayer(4));
        F.ActiveBtn->click();
        F.Laybox->setCurrentRow(F.RowOfLayer(9));
        F.InvisibleBtn->click();
        F.NoVisibleBtn->click();
        F.Laybox->setCurrentRow(F.RowOfLayer(6));
        F.VisibleBtn->click();
        F.Laybox->item(F.RowOfLayer(6))->setText(QStringLiteral("Six"));
        F.OkBtn->click();
    });
    ASSERT_TRUE(ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr));
    EXPECT_EQ(Lays.ActiveLay, 4);
    EXPECT_EQ(Lays.LaysModes[4], 0x01) << "the active layer keeps 0x02 clear";
    EXPECT_EQ(Lays.LaysModes[6], 0x02);
    // Layer 1 began as the active layer with 0x01. Activating layer 4 took that bit away, and 0x02
    // was not set, so nothing remains.
    EXPECT_EQ(Lays.LaysModes[1], 0x00);
    EXPECT_EQ(Lays.LaysModes[9], 0x00);
    // OK writes the result twice, to the caller's record and to the drawing's own.
    EXPECT_EQ(D->LayControl.ActiveLay, 4);
    EXPECT_EQ(D->LayNames()->Strings(6), QStringLiteral("Six"));

    // Cancel keeps the record.
    const TLayControl Before = Lays;
    // Layers 1 and 9 are at 0x00 now, so making all visible would show in the record if the
    // cancelled dialog wrote to it.
    Answer(2, [](TLayDialog& F) { F.AllVisibleBtn->click(); });
    EXPECT_FALSE(ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr));
    EXPECT_EQ(Lays.LaysModes, Before.LaysModes);
}

TEST_F(LayerDialogTest, ApplyingAGroupActivatesItsFirstLayerAndCloses)
{
    (void)D->SetApplicationData(std::make_unique<TApplicationData>());
    TStringList Lines;
    // The first layer is on purpose not the lowest, so the test can tell the first in the list
    // from the smallest number.
    Lines.Add(QStringLiteral("Doors=5,3,9"));
    D->ApplicationData()->WriteSection(Groups, &Lines);
    Answer(2, [](TLayDialog& F) {
        EXPECT_TRUE(F.ShowingLayerSetup) << "the panel opens when the project holds groups";
        F.ListViewMultipleLayers->setCurrentItem(F.ListViewMultipleLayers->topLevelItem(0));
        EXPECT_TRUE(F.ApplySelectedGroup());
        EXPECT_EQ(F.result(), QDialog::Accepted);
    });
    // The answerer's result stands for how the form closed; the group closed it with OK.
    ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr);
    // The same group again, this time merely selected and confirmed with OK, which applies it just
    // as ApplySelectedGroup does.
    Answer(1, [](TLayDialog& F) {
        F.ListViewMultipleLayers->setCurrentItem(F.ListViewMultipleLayers->topLevelItem(0));
        F.OkBtn->click();
    });
    ASSERT_TRUE(ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr));
    EXPECT_EQ(Lays.ActiveLay, 5);
    EXPECT_EQ(Lays.LayerGroupSelected, QStringLiteral("5,3,9"));
    EXPECT_EQ(Lays.LayerGroupName, QStringLiteral("Doors"));
    for (int I = 1; I <= 255; ++I) {
        // The first layer of the group gets both bits, 0x01 and 0x02, which makes 0x03; the others
        // in the group get 0x02. Layers outside the group lose both.
        const Byte Expected = I == 5 ? 0x03 : (I == 3 || I == 9) ? 0x02 : 0x00;
        EXPECT_EQ(Lays.LaysModes[std::size_t(I)], Expected) << I;
    }
    EXPECT_EQ(Lays.LaysModes[0], 0x02) << "layer 0 is left as it was";
}

TEST_F(LayerDialogTest, SavingAGroupChecksAndNormalisesItsList)
{
    struct TCase {
        const char* List;
        const char* Stored; // nullptr: refused
        Word MessageText;   // the text the refusal names
    };
    // The first layer keeps its place, since it is the one a group activates; the rest are sorted,
    // and blanks, empty parts and repeats go. So 12,4,4,12,1 becomes 12,1,4. Layers run from 1 to
    // 255, so 0 and 300 are refused with the same text, while a part that is no number and an
    // empty list each have their own.
    const TCase Cases[] = {
        {"7, 3,,3,7,12", "7,3,12", 0}, {" 12 ,4,4,12,1", "12,1,4", 0}, {"0,3", nullptr, 2884},
        {"3,300", nullptr, 2884},      {"3,a", nullptr, 2878},         {"", nullptr, 2877},
    };
    for (const TCase& C : Cases) {
        // Each case starts from a saved drawing with empty application data, so neither a group
        // nor a changed mark can come from the case before.
        D->SetSaved(true);
        (void)D->SetApplicationData(std::make_unique<TApplicationData>());
        const String List = QString::fromLatin1(C.List);
        Answer(2, [&](TLayDialog& F) {
            F.EditLayerGroupName->setText(QStringLiteral("G"));
            F.EditLayersInGroup->setText(List);
            // The message comes up while the form is open, so its answer is queued just before the
            // click. For an accepted list no message appears, and a queued answer would stay
            // pending.
            if (!C.Stored)
                Answerer.ThenMessage(1, [&](TDialogRequest& R) {
                    EXPECT_TRUE(R.Text.contains(GetLanguageText(C.MessageText)))
                        << R.Text.toStdString();
                });
            F.ButtonSaveLayer->click();
        });
        ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr);
        EXPECT_EQ(Answerer.Pending(), 0) << C.List;
        if (C.Stored) {
            EXPECT_EQ(GroupLines(), QStringList{QStringLiteral("G=") + C.Stored}) << C.List;
            EXPECT_FALSE(D->Saved()) << "the groups are project data";
        } else {
            EXPECT_TRUE(GroupLines().isEmpty()) << C.List;
            EXPECT_TRUE(D->Saved());
        }
    }
    // A group of the same name is replaced in place; delete removes it, both at once.
    Answer(2, [](TLayDialog& F) {
        F.EditLayerGroupName->setText(QStringLiteral("G"));
        F.EditLayersInGroup->setText(QStringLiteral("2,1"));
        F.ButtonSaveLayer->click();
    });
    ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr);
    // Layer 2 stays in front although 1 is lower, because the first layer is not sorted.
    EXPECT_EQ(GroupLines(), QStringList{QStringLiteral("G=2,1")});
    Answer(2, [](TLayDialog& F) {
        F.ListViewMultipleLayers->setCurrentItem(F.ListViewMultipleLayers->topLevelItem(0));
        F.ButtonDeleteLayer->click();
    });
    ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr);
    EXPECT_TRUE(GroupLines().isEmpty());
}

TEST_F(LayerDialogTest, SaveAsStandardStaysAfterCancelAndLoadsBack)
{
    (void)D->SetApplicationData(std::make_unique<TApplicationData>());
    TStringList Lines;
    Lines.Add(QStringLiteral("Walls=4,2"));
    D->ApplicationData()->WriteSection(Groups, &Lines);
    Answer(2, [](TLayDialog& F) {
        F.Laybox->item(F.RowOfLayer(3))->setText(QStringLiteral("Three"));
        F.SaveBtn->click();
    });
    EXPECT_FALSE(ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr));
    // Saving as standard writes to the settings at once: the renamed layer, and each group as a
    // value under its own name.
    EXPECT_EQ(Settings->LayNames()->Strings(3), QStringLiteral("Three"));
    EXPECT_EQ(
        Settings->ReadValue(QStringLiteral("LayerDefinitions"), QStringLiteral("Walls"), String()),
        QStringLiteral("4,2"));
    EXPECT_EQ(D->LayNames()->Strings(3), QStringLiteral("L3")) << "the drawing waits for OK";

    // With the project's group erased, whatever the list shows after loading can come only from
    // the settings.
    D->ApplicationData()->EraseSection(Groups);
    Answer(2, [](TLayDialog& F) {
        EXPECT_EQ(F.ListViewMultipleLayers->topLevelItemCount(), 0);
        F.LoadBtn->click();
        // ASSERT, because the next line uses the first item without checking that it exists.
        ASSERT_EQ(F.ListViewMultipleLayers->topLevelItemCount(), 1);
        EXPECT_EQ(F.ListViewMultipleLayers->topLevelItem(0)->text(1), QStringLiteral("4,2"));
    });
    ShowLayerDialog(Lays, D.get(), 2, false, false, false, nullptr);
    EXPECT_TRUE(GroupLines().isEmpty()) << "loading changes the project only by a later save";
}

TEST_F(LayerDialogTest, SelectModeReturnsLayerZeroOrTheGroupList)
{
    TLayControl Fresh;
    Fresh.LaysModes.fill(0);
    Answer(1, [](TLayDialog& F) {
        // It is enough that the button is hidden or disabled; either way no layer can be made
        // active here.
        EXPECT_FALSE(F.ActiveBtn->isVisible() && F.ActiveBtn->isEnabled());
        EXPECT_EQ(F.Laybox->item(0)->text(), GetLanguageText(2218));
        EXPECT_EQ(F.RowCaption(0), QStringLiteral("  0: ") + GetLanguageText(2218));
        F.Laybox->setCurrentRow(0);
        F.OkBtn->click();
    });
    ASSERT_TRUE(ShowLayerDialog(Fresh, D.get(), 2, true, true, true, nullptr));
    EXPECT_EQ(Fresh.ActiveLay, 0);
    // No group was chosen, so the list comes back empty and the caller can tell a single layer
    // from a group.
    EXPECT_TRUE(Fresh.LayerGroupSelected.isEmpty());

    // Without a page a click on a row names its layer in the group edit; a group chosen names
    // its list.
    Answer(1, [](TLayDialog& F) {
        F.Laybox->setCurrentRow(F.RowOfLayer(12));
        // Setting the current row by program is not a click, so the handler is called directly.
        F.LayboxClick();
        EXPECT_EQ(F.EditLayersInGroup->text(), QStringLiteral("12"));
        F.EditLayersInGroup->setText(QStringLiteral("8,2"));
        // Only the row changes here, without LayboxClick, so the edit keeps 8,2 and is not
        // overwritten with 8.
        F.Laybox->setCurrentRow(F.RowOfLayer(8));
        F.OkBtn->click();
    });
    ASSERT_TRUE(ShowLayerDialog(Fresh, D.get(), 2, true, true, true, nullptr));
    EXPECT_EQ(Fresh.ActiveLay, 8);
    EXPECT_EQ(Fresh.LayerGroupSelected, QStringLiteral("8,2"));
}

TEST_F(LayerDialogTest, StateTitlesAreReadAndRewrittenKeepingForeignLines)
{
    TDocPage* P = D->Pages()->Page(0);
    ASSERT_NE(P->ApplicationData(), nullptr);
    TStringList Lines;
    // Two lines belong to layers from 0 to 255. State300 is out of that range and Colour is no
    // state at all, so the dialog has to carry both through unchanged.
    for (const char* L : {"State3=Open", "State300=Far", "Colour=red", "State7=Shut"})
        Lines.Add(QString::fromLatin1(L));
    // The leading blank is part of the section name, and the reading below uses the same name.
    P->ApplicationData()->WriteSection(QStringLiteral(" [StateTitles]"), &Lines);

    TLayDialog F(nullptr, D.get(), false, false);
    F.LoadStates(P);
    ASSERT_EQ(F.TheStates.size(), 256u);
    EXPECT_EQ(F.GetStateTitle(3), QStringLiteral("Open"));
    EXPECT_EQ(F.GetStateTitle(7), QStringLiteral("Shut"));
    F.SetActiveLay(3);
    F.FillLayerList();
    F.Laybox->setCurrentRow(F.RowOfLayer(7));
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) {
        // The input box opens with the present title, which shows that the row for layer 7 leads
        // to state 7.
        EXPECT_EQ(R.Value, QStringLiteral("Shut"));
        R.Value = QStringLiteral("Closed");
    });
    F.RenameBtnClick();
    TLayControl Out;
    F.TakeResult(Out);
    TStringList Back;
    P->ApplicationData()->SectionLines(QStringLiteral(" [StateTitles]"), &Back);
    QStringList Got;
    for (int I = 0; I < Back.Count(); ++I)
        Got << Back.Strings(I);
    // The titles come first, ordered by number, with the new text for state 7. The foreign lines
    // follow in the order they had, so State300 moves behind State7.
    EXPECT_EQ(Got, (QStringList{"State3=Open", "State7=Closed", "State300=Far", "Colour=red"}));
}

TEST_F(LayerDialogTest, DroppedLayersGoInOrderAndRepeatsAreRefused)
{
    // The new layer goes before the first larger number, or to the end if there is none. The list
    // itself is not sorted: 3 goes in front of 6,1, and those two keep their order.
    const std::tuple<const char*, int, const char*> Cases[] = {
        {"", 4, "4"}, {"2,9", 5, "2,5,9"}, {"2,9", 12, "2,9,12"}, {"6,1", 3, "3,6,1"}};
    for (const auto& [List, N, Expected] : Cases)
        EXPECT_EQ(InsertDroppedLayer(QString::fromLatin1(List), N), QString::fromLatin1(Expected));
    TLayDialog F(nullptr, D.get(), true, false);
    F.EditLayersInGroup->setText(QStringLiteral("2,9"));
    EXPECT_TRUE(F.DropAccepted(5));
    EXPECT_FALSE(F.DropAccepted(9));
    F.EditLayersInGroup->setText(QStringLiteral("2,x"));
    // Layer 5 would be new here, but the list holds a part that is no number, so the drop is
    // refused.
    EXPECT_FALSE(F.DropAccepted(5));
}

} // namespace
