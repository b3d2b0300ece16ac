// The options of a designed symbol: what OK writes and whether it reports a change, the
// reference settings by type, the titles per language.

#include "dialogs/SymbolOptionsDialog.h"

#include "document/DocPage.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/SymbolTypeNames.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Reference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a page titled "Relay" that carries a reference, queues its answer to the options
// dialog, runs it and then compares page and reference with what the answer entered.
class SymbolOptionsDialogTest : public ::testing::Test {
protected:
    SymbolOptionsDialogTest() : Page(doctest::NewPage(QStringLiteral("1")))
    {
        Ref = new TReference(Page.get());
        Page->SetReference(Ref);
        Page->SetTitle(QStringLiteral("Relay"));
    }
    // Queues the answer before the dialog is opened, since the dialog is answered while the call
    // is still running. The result is the dialog's own report of a change. The default state of -1
    // stands for no state, which keeps the state title box hidden.
    template <class F> bool Run(int AResult, F AFill, int AState = -1)
    {
        dlgtest::AnswerForm<TSymbolOptionsDlg>(Answerer, AResult, AFill);
        return ShowSymbolOptionsDialog(&DefTexts, Page.get(), AState);
    }
    // Picks the entry by its displayed name, as the box is filled with type names. An entry that
    // is not listed gives index -1, which would clear the selection instead of choosing a type.
    static void Choose(QComboBox* ABox, TSymbolType AType)
    {
        ABox->setCurrentIndex(ABox->findText(GetSymbolTypeName(AType)));
    }
    // Members are built in this order and destroyed in reverse, so the settings and texts exist
    // before the page is made and outlive it.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    TDefTexts DefTexts;
    std::unique_ptr<TDocPage> Page;
    // Owned by the page.
    TReference* Ref;
};

TEST_F(SymbolOptionsDialogTest, OkWithoutChangesReportsNone)
{
    // The reference is made active on a type that has none, so that OK has something to clear. The
    // false result therefore means no reported change, not that nothing was written.
    Page->SetSymbolType1(st_Open);
    Ref->SetActive(true);
    EXPECT_FALSE(Run(QDialog::Accepted, [](TSymbolOptionsDlg& F) {
        EXPECT_TRUE(F.StateTitleBox->isHidden());
        EXPECT_TRUE(F.SymbolKind2Box->isHidden());
    }));
    // A reference-less type loses its reference all the same.
    EXPECT_FALSE(Ref->Active());
    // Cancel writes nothing at all.
    EXPECT_FALSE(Run(QDialog::Rejected,
                     [](TSymbolOptionsDlg& F) { F.TitleBox->setText(QStringLiteral("changed")); }));
    EXPECT_EQ(Page->Title(), QStringLiteral("Relay"));
}

TEST_F(SymbolOptionsDialogTest, ATerminalTurnedIntoAnotherTypeDropsItsStatus)
{
    Page->SetSymbolType1(st_Terminal);
    Page->SetSymbolType2(st_Plc);
    EXPECT_TRUE(Run(QDialog::Accepted, [](TSymbolOptionsDlg& F) {
        EXPECT_FALSE(F.SymbolKind2Box->isHidden());
        EXPECT_EQ(F.SymbolKind2Box->currentText(), GetSymbolTypeName(st_Plc));
        // The second kind belongs to the terminal, so its box must vanish as soon as the type
        // changes and not only on OK. On OK the stored st_Plc goes back to st_None.
        Choose(F.SymbolKind1Box, st_Normal);
        EXPECT_TRUE(F.SymbolKind2Box->isHidden());
    }));
    EXPECT_EQ(Page->SymbolType1(), st_Normal);
    EXPECT_EQ(Page->SymbolType2(), st_None);
    // The new type got the default symbol texts it lacked.
    ASSERT_NE(Page->SymbolTexts(), nullptr);
    EXPECT_NE(Page->SymbolTexts()->NameText(), nullptr);
    EXPECT_NE(Page->SymbolTexts()->FunctionText(), nullptr);
}

// A text of another kind in the type, article or function place takes the place's kind and
// loses its words; a text of the right kind keeps them.
TEST_F(SymbolOptionsDialogTest, FilledInTextsOfTheWrongKindAreEmptied)
{
    TSymbolTexts* Places = Page->SymbolTexts();
    if (!Places) {
        Places = new TSymbolTexts(4);
        Page->SetSymbolTexts(Places);
    }
    // Fills one place with a text of a chosen kind. The kind is set after the text is stored, so
    // the text ends up with AKind whatever storing it does to its type.
    const auto Put = [&](TMainTextType APlace, TMainTextType AKind, const char* AWords) {
        auto* T = new TGdrText(QString::fromLatin1(AWords), 0, 250, 0, to_LB, 0, {0, 0, 0});
        Places->SetSymbText(APlace, T);
        T->SetTextType(AKind);
    };
    Put(tt_SymbolType, tt_SymbolArticle, "ART-1");
    Put(tt_SymbolArticle, tt_SymbolArticle, "ART-2");
    // Of the three texts only ART-2 has the kind of its place. ART-1 is an article text in the
    // type place and Contactor a type text in the function place, so both must come out empty with
    // their kind corrected.
    Put(tt_SymbolFunction, tt_SymbolType, "Contactor");
    FillInSymbolTexts(*Page, &DefTexts);
    struct TRow {
        TMainTextType Place;
        const char* Words;
    };
    // One row for each place filled above; the place number in the messages tells which row
    // failed.
    for (const TRow& R :
         {TRow{tt_SymbolType, ""}, TRow{tt_SymbolArticle, "ART-2"}, TRow{tt_SymbolFunction, ""}}) {
        const TGdrText* T = Page->SymbolTexts()->GetSymbText(R.Place);
        ASSERT_NE(T, nullptr) << int(R.Place);
        EXPECT_EQ(T->TextType(), R.Place);
        EXPECT_EQ(T->TheText(), QString::fromLatin1(R.Words)) << int(R.Place);
    }
    EXPECT_NE(Page->SymbolTexts()->NameText(), nullptr) << "the name place was filled in";
}

TEST_F(SymbolOptionsDialogTest, SignalPreTextAndColumnsFollowTheBoxes)
{
    Page->SetSymbolType1(st_Signal);
    Ref->SetRefType(rt_SignalRef);
    Ref->SetActive(true);
    // The trailing blank is part of the text and must reach the box unchanged.
    Ref->SetPreText(QStringLiteral("to "));
    EXPECT_TRUE(Run(QDialog::Accepted, [](TSymbolOptionsDlg& F) {
        EXPECT_FALSE(F.ReferenceBox->isHidden());
        EXPECT_EQ(F.ReferenceBox->text(), QStringLiteral("to "));
        // A text of blanks alone is stored as an empty one, which the check on PreText below
        // shows.
        F.ReferenceBox->setText(QStringLiteral("   "));
        // The order matters: the column box is offered once all references are chosen, and the
        // line count once that box is checked. A click toggles, so this relies on the column box
        // starting unchecked.
        F.AllRadioBtn->click();
        EXPECT_FALSE(F.InColumnChk->isHidden());
        F.InColumnChk->click();
        EXPECT_FALSE(F.ColumnLinesBox->isHidden());
        F.ColumnLinesBox->setText(QStringLiteral("3"));
    }));
    EXPECT_EQ(Ref->PreText(), String());
    EXPECT_TRUE(Ref->ShowAllRef());
    EXPECT_TRUE(Ref->InColumn());
    EXPECT_EQ(Ref->ColumnLines(), 3);
    // A count that is no number is 0.
    EXPECT_TRUE(Run(QDialog::Accepted, [](TSymbolOptionsDlg& F) {
        EXPECT_EQ(F.ColumnLinesBox->text(), QStringLiteral("3"));
        F.ColumnLinesBox->setText(QStringLiteral("x"));
    }));
    EXPECT_EQ(Ref->ColumnLines(), 0);
}

TEST_F(SymbolOptionsDialogTest, OtherTypesGetASingleOrMasterReference)
{
    Page->SetSymbolType1(st_Normal);
    EXPECT_TRUE(Run(QDialog::Accepted, [](TSymbolOptionsDlg& F) {
        EXPECT_TRUE(F.FromToRadioBtn->isHidden());
        F.WithRefcheck->click();
        // Checking the box picks from-to when neither is chosen.
        EXPECT_TRUE(F.FromToRadioBtn->isChecked());
        // The pre-text box stays hidden for this type even with a reference, unlike for a signal.
        EXPECT_TRUE(F.ReferenceBox->isHidden());
        F.AllRadioBtn->click();
        // Here the line count appears directly after choosing all references, with no column box
        // to click first.
        EXPECT_FALSE(F.ColumnLinesBox->isHidden());
        F.ColumnLinesBox->setText(QStringLiteral("4"));
    }));
    // Choosing all references is what makes this a master reference.
    EXPECT_EQ(Ref->RefType(), rt_MasterRef);
    EXPECT_TRUE(Ref->Active());
    EXPECT_TRUE(Ref->ShowAllRef());
}

TEST_F(SymbolOptionsDialogTest, TitlesPerLanguageAndState)
{
    // The object slot of a title holds its language code cast to a pointer, not an object, so it
    // must never be dereferenced. "Relay" is marked 1031 here while the current language is 1033,
    // so the title typed below is a new entry and the list grows from one to two.
    Page->Titles()->SetObjects(0, reinterpret_cast<TObject*>(std::intptr_t(1031)));
    Defs()->SetLanguageCode(1033);
    EXPECT_TRUE(Run(
        QDialog::Accepted,
        [](TSymbolOptionsDlg& F) {
            EXPECT_FALSE(F.StateTitleBox->isHidden());
            EXPECT_EQ(F.StateTitleLbl->text(), QStringLiteral("State :2"));
            F.TitleBox->setText(QStringLiteral("Contactor"));
            F.StateTitleBox->setText(QStringLiteral("closed"));
        },
        2));
    // The title of the current language goes in front; the other stays.
    ASSERT_EQ(Page->Titles()->Count(), 2);
    EXPECT_EQ(Page->Title(), QStringLiteral("Contactor"));
    EXPECT_EQ(TFigurObject::TitleLanguage(Page->Titles(), 0), 1033);
    EXPECT_EQ(Page->FindLanguageTitle(1031), QStringLiteral("Relay"));
    EXPECT_EQ(Page->GetStateTitle(2), QStringLiteral("closed"));
}

TEST_F(SymbolOptionsDialogTest, TheTitlesPageEditsTheListAtOnce)
{
    // This time "Relay" already belongs to 1033, so that code counts as taken when it is entered
    // again.
    Page->Titles()->SetObjects(0, reinterpret_cast<TObject*>(std::intptr_t(1033)));
    dlgtest::AnswerForm<TSymbolOptionsDlg>(Answerer, QDialog::Rejected, [](TSymbolOptionsDlg& F) {
        F.OpenTitles();
        EXPECT_TRUE(F.TitleBox->isHidden());
        EXPECT_EQ(F.PageControl->currentWidget(), F.TitlesPage);
        // Each click asks for a language code. The first two entries are refused with a message,
        // so three clicks add one row to the existing one, giving two.
        for (int I = 0; I < 3; ++I)
            F.AddTitleClick();
        ASSERT_EQ(F.TitlesGrid->rowCount(), 2);
        // Column 1 holds the title. Row 1 is the new 1031 entry and row 0 the 1033 one, whose text
        // the title box shows after the page is closed.
        F.TitlesGrid->item(1, 1)->setText(QStringLiteral("Schütz"));
        F.TitlesGrid->item(0, 1)->setText(QStringLiteral("Contactor"));
        F.CloseTitlesClick();
        EXPECT_EQ(F.TitleBox->text(), QStringLiteral("Contactor"));
        EXPECT_EQ(F.PageControl->currentWidget(), F.TabSheet1);
    });
    // Add: a letter, then a code the list holds, then a new one.
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "abc"; });
    Answerer.Then(TDialogKind::Message, 1);
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "1033"; });
    Answerer.Then(TDialogKind::Message, 1);
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "1031"; });
    EXPECT_FALSE(ShowSymbolOptionsDialog(&DefTexts, Page.get(), -1));
    // Stops the test before the index below could run past the end.
    ASSERT_GE(Answerer.Asked().size(), 3u);
    EXPECT_TRUE(Answerer.Asked()[2].Text.contains(QStringLiteral("decimal value")));
    // Nothing left over means that both refusals really showed their message and all three inputs
    // were asked for.
    EXPECT_EQ(Answerer.Pending(), 0);
    // Written when the page closed, so Cancel keeps it.
    EXPECT_EQ(Page->FindLanguageTitle(1031), QStringLiteral("Schütz"));
    EXPECT_EQ(Page->Title(), QStringLiteral("Contactor"));
}

} // namespace
