// The rename question of inserted symbols: the options word as OK and Cancel leave it, the
// start number check, the terminals' common name and the model of an inserted sub-drawing.

#include "dialogs/RenameSymbolsDialog.h"

#include "dialogs/TagDialog.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using TRenameDlg = TRenameSymbolsDialog;

// Runs the rename question for inserted symbols with scripted answers and checks what reaches the
// options word, the start number, the terminals' names, the global settings and the tag lists.
// Each test fills Args and Options, then calls Run, which queues the answer before it opens the
// dialog. Options, StartNo and NamesSet are fixture members that the dialog updates in place, so a
// value left by one run enters the next unless the test resets it. The last test goes through
// ShowDragRenameSetup instead and reads its result from the stored settings.
class RenameSymbolsDialogTest : public ::testing::Test {
protected:
    TGdrSymbol* AddTerminal(const String& AName)
    {
        // Each terminal its own type, which it frees.
        auto* S = new TGdrSymbol(symtest::MakeLibType("TERM", st_Terminal, {}), true, true);
        // The name text is what the dialog compares between terminals and what a common name
        // replaces.
        auto* T = new TSymbolTexts(4);
        T->SetNameText(new TNameText(ot_Symbol, AName, 0, 25, 0, to_LB, 0, T3DLongPoint{}));
        S->SetSymbolTexts(T);
        Area.InsertSymbol(S);
        return S;
    }
    template <class F> bool Run(int AResult, F AFill)
    {
        dlgtest::AnswerForm<TRenameDlg>(Answerer, AResult, AFill);
        return ShowRenameSymbolsDialog(Args, Options, StartNo, NamesSet);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> D = doctest::NewDrawing();
    TSelectArea Area;
    // Holds plain pointers to the drawing, area and tag lists, so whatever a test puts here must
    // live until its Run returns.
    TRenameSymbolsArgs Args;
    Word Options = 0;
    int StartNo = 0;
    bool NamesSet = false;
};

TEST_F(RenameSymbolsDialogTest, OkAndCancelStoreWhatTheyShould)
{
    AddTerminal("X1");
    Args.Drawing = D.get();
    Args.Area = &Area;
    Args.ShowDontShow = true;
    Args.ShowWithPages = true;
    Args.ShowModelOptions = true;
    // The don't-show bit starts set and is unticked in the form, so finding it afterwards proves
    // that Cancel ignored that box. The rename bit also starts set, but must be gone.
    Options = rs_Rename | rs_DontShow;
    // Cancel keeps bit 128 but takes the rename, pages, show-with-values and database choices.
    EXPECT_FALSE(Run(0, [](TRenameDlg& F) {
        EXPECT_TRUE(F.RenameBtn->isChecked());
        F.NoRenameBtn->click();
        F.WithPagesChk->setChecked(true);
        F.ShowIfValuesChk->setChecked(true);
        F.DBUpdateChk->setChecked(true);
        F.DontShowChk->setChecked(false);
    }));
    EXPECT_EQ(Options, rs_WithPages | rs_DontShow | rs_ShowIfValues);
    // The database choice is kept as a bit of a global setting and not in the options word, so it
    // needs its own check.
    EXPECT_TRUE(Defs()->GetInt(kk_DaDDBOptions) & 0x8000);
    EXPECT_TRUE(RenameDialogShown());

    // A bad start number keeps the dialog open with the message; a good one is taken.
    Options = rs_Rename;
    EXPECT_TRUE(Run(1, [this](TRenameDlg& F) {
        for (const char* Bad : {"-1", "x7"}) {
            F.StartNoBox->setText(Bad);
            // The answer to the message must be queued first, since the message box opens inside
            // OKBtnClick and would otherwise find no reply.
            Answerer.ThenMessage(1);
            EXPECT_FALSE(F.OKBtnClick());
            EXPECT_EQ(Answerer.Asked().back().Text, Format(GetLanguageText(63610), {Bad}));
        }
        // A blank start number is accepted and rewritten as 0, unlike a negative or non-numeric
        // one.
        F.StartNoBox->setText(" ");
        EXPECT_TRUE(F.OKBtnClick());
        EXPECT_EQ(F.StartNoBox->text(), "0");
        // The click above only tried the value 0; the number in the box when the form closes is
        // the one stored, hence 40 below.
        F.StartNoBox->setText("40");
        F.DontShowChk->setChecked(true);
    }));
    EXPECT_EQ(StartNo, 40);
    EXPECT_EQ(Options & (rs_Rename | rs_DontShow), rs_Rename | rs_DontShow);

    // The project's rename setting off: the rename choice starts unchecked.
    D->ApplicationData()->WriteInteger("[SpecialSection]", "RenameSetting", 1);
    // Options still carries the rename bit from the run before, so the project setting has to win
    // over it, and OK then clears the bit.
    Run(1, [](TRenameDlg& F) { EXPECT_TRUE(F.NoRenameBtn->isChecked()); });
    EXPECT_FALSE(Options & rs_Rename);
}

TEST_F(RenameSymbolsDialogTest, TerminalsShareANameOnlyWhenTheyHaveOne)
{
    AddTerminal("X1");
    AddTerminal("X1");
    Args.Area = &Area;
    Args.HasTerminals = true;
    Options = rs_Rename;
    EXPECT_TRUE(Run(1, [](TRenameDlg& F) {
        EXPECT_TRUE(F.EditTerminalName->isVisibleTo(&F));
        EXPECT_EQ(F.NoTermRenChk->text(), Format(GetLanguageText(4406), {"X1"}));
        F.EditTerminalName->setText("X9");
    }));
    EXPECT_TRUE(NamesSet);
    // Index 1 is the second terminal, which shows that the new name isn't given to the first one
    // alone.
    EXPECT_EQ(Area.Symbols()->Symbol(1)->SymbolTexts()->StringName(), "X9");

    // The area now holds X9, X9 and X2, so there is no common name to offer.
    AddTerminal("X2");
    NamesSet = false;
    // Starts with terminal renaming on, so the zero below shows that the no-rename choice cleared
    // it.
    Options = rs_Rename | rs_RenameTerminals;
    EXPECT_TRUE(Run(1, [](TRenameDlg& F) {
        EXPECT_TRUE(F.RenTermsChk->isChecked());
        F.NoTermRenChk->click();
        EXPECT_FALSE(F.EditTerminalName->isVisibleTo(&F)) << "the names differ";
        EXPECT_EQ(F.NoTermRenChk->text(), GetLanguageText(1732));
    }));
    EXPECT_FALSE(NamesSet);
    EXPECT_EQ(Options & (rs_RenameTerminals | rs_RenameTerminalPins), 0);

    // A selection without symbols hides the renaming; bit 1 still comes from its choice.
    TSelectArea Empty;
    // Args keeps the address of this local area, so no Run may follow once it has gone out of
    // scope.
    Args.Area = &Empty;
    Args.HasTerminals = false;
    Options = rs_Rename;
    Run(1, [](TRenameDlg& F) { EXPECT_FALSE(F.Bevel1->isVisibleTo(&F)); });
    EXPECT_TRUE(Options & rs_Rename);
}

TEST_F(RenameSymbolsDialogTest, TheChosenModelSetsTheInsertedTags)
{
    struct TCase {
        const char* Name;
        QStringList Table;
        String Preselected;
        int Choice; // -1: leave the box
        bool BoxShown;
        // For the cases that leave the box alone these values aren't compared, because the whole
        // list is dropped.
        QStringList Values; // of tags 1 and 2 afterwards
        QChar Delimiter;
    };
    const TCase Cases[] = {
        {"titles only", {"Titles=A;B"}, "A", -1, false, {"v1", "v2"}, u','},
        {"unknown preselection",
         {"Titles=A;B", "1=a1;b1", "2=a2;b2"},
         "Z",
         -1,
         true,
         {"v1", "v2"},
         u','},
        // A single value serves every model; "/?" leaves the tag.
        {"model B", {"Titles=A;B", "1=one", "2=/?;b2"}, "A", 1, true, {"one", "v2"}, u';'},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTagStringsList Lists;
        auto* L = new TTagStrings;
        // The list is flat, tag then value: "1", "v1", "2", "v2". The values of tags 1 and 2
        // therefore sit at indexes 1 and 3, which the checks at the end read.
        for (const char* S : {"1", "v1", "2", "v2"})
            L->Add(S);
        Lists.Add(L);
        TStringList Values;
        for (const QString& S : C.Table)
            Values.Add(S);
        // Both pointers refer to objects of this pass of the loop, so they are set anew for each
        // case before Run.
        Args.TagLists = &Lists;
        Args.TagValues = &Values;
        Args.ModelName = C.Preselected;
        Args.Area = &Area;
        Run(1, [&C](TRenameDlg& F) {
            EXPECT_EQ(F.TagValuesBox->isVisibleTo(&F), C.BoxShown);
            if (C.BoxShown && C.Choice < 0) {
                // Reached by the unknown preselection "Z" alone: it matches neither title, so the
                // box shows a general text instead of a model.
                EXPECT_EQ(F.TagValuesBox->currentText(), GetLanguageText(2373));
            }
            if (C.Choice >= 0)
                F.TagValuesBox->setCurrentIndex(C.Choice);
        });
        // The dialog works on the caller's own list: its delimiter turns to a semicolon once a
        // model is applied and stays a comma otherwise.
        EXPECT_EQ(Values.Delimiter(), C.Delimiter);
        if (C.Choice < 0) {
            EXPECT_EQ(Lists.Count(), 0) << "unchanged tags are dropped";
            // Leaves before L is read, as the list is no longer in Lists at this point.
            continue;
        }
        ASSERT_EQ(Lists.Count(), 1);
        EXPECT_EQ(L->Strings(1), C.Values[0]);
        EXPECT_EQ(L->Strings(3), C.Values[1]);
        // The title of the chosen model is recorded in the area, here B for box index 1.
        EXPECT_EQ(Area.SubModelTagVal(), "B");
    }
}

} // namespace

namespace {

// This set-up stores its choices even though the form is answered with Cancel and the call returns
// false.
TEST_F(RenameSymbolsDialogTest, TheTreeDragSetUpStoresItsOptionsAsNotToBeAsked)
{
    EXPECT_EQ(Defs()->DadRenameStatus(), 403);
    dlgtest::AnswerForm<TRenameDlg>(Answerer, 0, [](TRenameDlg& F) {
        EXPECT_EQ(F.windowTitle(), GetLanguageTextNoHotkey(2340));
        EXPECT_FALSE(F.StartNoBox->isVisibleTo(&F));
        EXPECT_TRUE(F.ShowIfValuesChk->isChecked()) << "bit 256 of 403";
        F.WithPagesChk->setChecked(true);
        F.ShowIfValuesChk->setChecked(false);
    });
    EXPECT_FALSE(ShowDragRenameSetup());
    // 403 is 256 + 128 + 16 + 2 + 1. Unticking the values box removes 256, leaving 147, and
    // ticking pages adds 32, giving 179. Bit 128 was already set, so the last term changes nothing
    // here but states that it must remain.
    EXPECT_EQ(Defs()->DadRenameStatus(), (403 & ~256) | 32 | 128);
}

} // namespace
