// The designation change check on a document window over generated pages, its dialogs
// answered as a user would.

#include "wizard/CheckChangeSymbolRefIds.h"
#include "wizard/RegisterWizard.h"

#include "dialogs/ActiveListDialog.h"
#include "dialogs/RefRenameDialog.h"
#include "dialogs/RegisterDialogs.h"
#include "document/RefFrame.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/commands/PageCommands.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/Language.h"
#include "links/SymbTextLink.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <map>
#include <string>

namespace {

// Runs the window's CheckChangeSymbolRefIds over generated pages and compares symbol names,
// dialogs shown and undo steps. A test puts the wanted change into Link, queues the dialog answers
// in the order the dialogs will open, and then calls Check() with the old designation. The answers
// must be queued first, because the dialogs open inside that call. Undo collects what the check
// does, so UndoAll() can show that the earlier names come back. The last test takes the route
// through the page data command instead and uses the window's own undo list.
class CheckChangeSymbolRefIdsTest : public dlgtest::PageWindowTest {
protected:
    CheckChangeSymbolRefIdsTest()
    {
        RegisterDialogs();
        RegisterWizard();
    }
    ~CheckChangeSymbolRefIdsTest() override
    {
        // Empty service sets replace the registered ones, so no callback outlives the fixture; the
        // page data test, for instance, installs a lambda that holds this fixture's address.
        SetRefIdChangeCheck({});
        SetEditorDialogs2Services({});
        SetPageOperationServices({});
    }
    // One designation object per text, as the project's store holds it.
    TReferenceID* Id(TAspectKind A, const char* AText)
    {
        // R refers to the map's own slot, which starts as null, so the assignment below stores the
        // object for later calls. The same aspect and text therefore give the same pointer, and
        // tests may compare designations by address.
        TReferenceID*& R = Ids[{A, AText}];
        if (!R)
            R = D().ReferenceIDs()->AddID(A, QString::fromLatin1(AText), String());
        return R;
    }
    // A page of generated symbols of these names, each "=F/N" naming its function designation.
    TDocPage* AddPage(const QStringList& ANames, TPageFunction AFunction = pf_Normal)
    {
        // The part after the last "/" is the symbol's name: "=G1/K1" gives "K1", and "K3" without
        // a slash stays whole.
        QStringList Names;
        for (const QString& N : ANames)
            Names << N.section(u'/', -1);
        TDocPage* P = doctest::AddNamedPage(D(), Names, AFunction);
        for (int I = 0; I < ANames.size(); ++I)
            if (ANames[I].contains(u'/'))
                SetFunction(*Name(P, I), ANames[I].section(u'/', 0, 0));
        return P;
    }
    void SetFunction(TNameText& N, const QString& AId)
    {
        // An existing designation set is kept and just its function aspect is replaced.
        if (!N.ReferenceID())
            N.InitReferenceID();
        N.ReferenceID()->SetItems(asFunction, Id(asFunction, AId.toLatin1().constData()));
    }
    static TNameText* Name(TDocPage* P, int I)
    {
        return dynamic_cast<TNameText*>(P->Symbols()->Symbol(I)->SymbolTexts()->NameText());
    }
    static QString Full(TDocPage* P, int I) { return Name(P, I)->GetStringFullName(); }
    static QStringList FullNames(TDocPage* P)
    {
        QStringList R;
        for (int I = 0; I < P->Symbols()->Count(); ++I)
            R << Full(P, I);
        return R;
    }
    // The link of an edit that changes the function designation to ANew.
    void ChangeFunctionTo(const char* ANew)
    {
        // The new designation and the changed flag are set together. Link is a member of the
        // fixture, so the change stays in force for later checks in the same test.
        Link.ChangeIDRef(asFunction, Id(asFunction, ANew));
        Link.SetIDRefChanged(asFunction, true);
    }
    TRefIDRec OldFunction(const char* AOld)
    {
        // With a null AOld the record stays without a function designation, which stands for an
        // edit that had no old one.
        TRefIDRec R;
        if (AOld)
            R.SetAspect(asFunction, Id(asFunction, AOld));
        return R;
    }
    bool Check(TDocPage* APage, TObject* AObject, const TRefIDRec& AOld, TFrameOrPageAction AAction)
    {
        return Window->CheckChangeSymbolRefIds(APage, AObject, false, AAction, Syntax, &Undo, AOld,
                                               &Link);
    }
    // The rename dialog: the whole designation, with or without the related symbols and the
    // list; APages ticks the chapter's pages.
    void AnswerRename(bool ARelated, bool AShowList, bool APages = false)
    {
        // The flags are captured by value because the dialog opens after this method has returned.
        dlgtest::AnswerForm<TRefRenameDialog>(Answerer, 1, [=](TRefRenameDialog& F) {
            if (APages)
                F.PagesChk->setChecked(true);
            F.UpdateControls();
            F.AllSameBtn->click();
            // Both boxes are set outright, on or off, since the dialog starts from the window's
            // last answer.
            F.RelatedChk->setChecked(ARelated);
            F.ShowListChk->setChecked(AShowList);
        });
    }
    // A list dialog: its message and rows are kept; AYes confirms, else it is cancelled.
    void AnswerList(bool AYes)
    {
        dlgtest::AnswerForm<TActiveListDialog>(
            Answerer, AYes ? 1 : 0, [this, AYes](TActiveListDialog& F) {
                ListMessages << F.MsgLbl1->text();
                QStringList Rows;
                // Column 1 of the rows is joined into one string, so ListRows gets one entry for
                // each list shown, such as "=G2K1,=G2K2".
                for (int I = 0; I < F.ListView->topLevelItemCount(); ++I)
                    Rows << F.ListView->topLevelItem(I)->text(1);
                ListRows << Rows.join(u',');
                if (AYes)
                    F.YesBtn->click();
            });
    }
    void UndoAll()
    {
        TUndoRun Run{Window->DrawControl(), Window->CurPage(), Window->Drawing(), nullptr};
        Undo.UndoAll(Run);
    }

    TSymbTextLink Link;
    TUndoList Undo{0};
    TRefIDSyntax Syntax;
    // One entry per answered list, in the order shown; a test that runs several checks has to
    // clear them itself.
    QStringList ListMessages, ListRows;
    std::map<std::pair<TAspectKind, std::string>, TReferenceID*> Ids;
};

TEST_F(CheckChangeSymbolRefIdsTest, NothingConcernedAnswersTrueWithoutADialog)
{
    TDocPage* P = AddPage({"=G1/K1", "K2"});
    struct TCase {
        const char* Name;
        bool Changed;
        const char* Old;
    };
    // Each case lacks one condition for a rename: the change itself, a symbol carrying the old
    // designation, or the old designation. The unchanged case must come first, because Link keeps
    // the change once it is set.
    const TCase Cases[] = {
        {"no aspect changed", false, "=G1"},
        {"old designation unused on the page", true, "=G9"},
        {"no old designation", true, nullptr},
    };
    for (const TCase& C : Cases) {
        if (C.Changed)
            ChangeFunctionTo("=G2");
        EXPECT_TRUE(Check(P, P, OldFunction(C.Old), fop_none)) << C.Name;
        // No answer is queued here, so the check has to return before it opens a dialog.
        EXPECT_TRUE(Answerer.Asked().empty()) << C.Name;
        EXPECT_EQ(Undo.Count(), 0) << C.Name;
    }
    EXPECT_EQ(FullNames(P), (QStringList{"=G1K1", "K2"}));
}

TEST_F(CheckChangeSymbolRefIdsTest, APageChangeAsksAndWithoutOldDesignationTakesEverySymbol)
{
    // K4 carries the new designation already and clashes with nobody.
    TDocPage* P = AddPage({"K1", "=G7/K2", "K3", "=G2/K4"});
    // Its K1 has the same full name as the K1 on P, so it would show a rename that went beyond the
    // page.
    TDocPage* Other = AddPage({"K1"});
    ChangeFunctionTo("=G2");
    AnswerRename(false, false);
    ASSERT_TRUE(Check(P, P, OldFunction(nullptr), fop_OnPage));
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(FullNames(P), (QStringList{"=G2K1", "=G2K2", "=G2K3", "=G2K4"}));
    EXPECT_EQ(FullNames(Other), QStringList{"K1"}) << "without related symbols";
    // The answer is the next run's start.
    EXPECT_TRUE(Window->RefRenameStatus().SameFullRefID);
    EXPECT_FALSE(Window->RefRenameStatus().Related);
    // Four steps are expected for the four symbols on P, K4 included although its name reads the
    // same afterwards.
    EXPECT_EQ(Undo.Count(), 4);

    UndoAll();
    EXPECT_EQ(FullNames(P), (QStringList{"K1", "=G7K2", "K3", "=G2K4"}));
}

TEST_F(CheckChangeSymbolRefIdsTest, RelatedSymbolsAreListedWithTheirNewDesignation)
{
    TDocPage* P = AddPage({"=G1/K1", "=G1/K2", "K3"});
    // K2 has the same full name as a symbol on P and follows it as a related symbol. K4 shares
    // just the designation =G1 with the page and stays.
    TDocPage* Other = AddPage({"=G1/K2", "=G1/K4"});
    ChangeFunctionTo("=G2");
    AnswerRename(true, true);
    AnswerList(true);
    ASSERT_TRUE(Check(P, P, OldFunction("=G1"), fop_none));
    ASSERT_EQ(ListMessages, QStringList{GetLanguageText(2044)});
    // Two rows come from P and the third from the other page's K2; K3 carries no =G1 and is not
    // listed.
    EXPECT_EQ(ListRows, QStringList{"=G2K1,=G2K2,=G2K2"});
    EXPECT_EQ(FullNames(P), (QStringList{"=G2K1", "=G2K2", "K3"}));
    EXPECT_EQ(FullNames(Other), (QStringList{"=G2K2", "=G1K4"}));
}

TEST_F(CheckChangeSymbolRefIdsTest, ConflictsOfOneFullNameShareOneNewName)
{
    // Coil and contact of =G1K1 move to =G2, where a K1 exists already.
    TDocPage* P = AddPage({"=G1/K1", "=G1/K1", "=G1/K5"});
    TDocPage* Other = AddPage({"=G2/K1"});
    ChangeFunctionTo("=G2");
    AnswerRename(false, false);
    // The rename answer asked for no list, yet one opens: conflicts are shown in any case, under
    // text 2045 instead of 2044.
    AnswerList(true);
    ASSERT_TRUE(Check(P, P, OldFunction("=G1"), fop_none));
    EXPECT_EQ(ListMessages, QStringList{GetLanguageText(2045)});
    EXPECT_EQ(ListRows, QStringList{"=G2K1,=G2K1"});
    const QStringList After = FullNames(P);
    // The new number itself is left open; the test demands that both symbols share it, that it
    // differs from the taken =G2K1 and that it stays under =G2.
    EXPECT_EQ(After[0], After[1]) << "one name for the run of equal names";
    EXPECT_NE(After[0], "=G2K1");
    EXPECT_TRUE(After[0].startsWith("=G2K")) << After[0].toStdString();
    EXPECT_EQ(After[2], "=G2K5");
    EXPECT_EQ(FullNames(Other), QStringList{"=G2K1"});

    UndoAll();
    EXPECT_EQ(FullNames(P), (QStringList{"=G1K1", "=G1K1", "=G1K5"}));
}

TEST_F(CheckChangeSymbolRefIdsTest, ARefusedListChangesNothing)
{
    // A chapter whose pages and symbols carry =G1; the conflict list or the confirmation list
    // is refused after the pages were renamed.
    TDocPage* Divider = AddPage({}, pf_Divider);
    // First's K1 will clash with the =G2K1 of the page added last, while Second's K2 finds =G2K2
    // free.
    TDocPage* First = AddPage({"=G1/K1"});
    TDocPage* Second = AddPage({"=G1/K2"});
    AddPage({"=G2/K1"});
    for (TDocPage* P : {First, Second}) {
        P->InitReferenceID();
        P->ReferenceID()->SetItems(asFunction, Id(asFunction, "=G1"));
    }
    // With the list asked for, the refused dialog is the confirmation (2044); without it, the
    // conflict list (2045).
    for (const bool WithList : {true, false}) {
        ListMessages.clear();
        ChangeFunctionTo("=G2");
        AnswerRename(false, WithList, true);
        AnswerList(false);
        // The object is the divider and no page is given; the ticked pages box extends the change
        // to the chapter's pages.
        EXPECT_FALSE(Check(nullptr, Divider, OldFunction("=G1"), fop_none));
        EXPECT_EQ(Answerer.Pending(), 0);
        EXPECT_EQ(ListMessages, QStringList{GetLanguageText(WithList ? 2044 : 2045)});
        for (TDocPage* P : {First, Second})
            EXPECT_EQ(P->ReferenceID()->Items(asFunction), Id(asFunction, "=G1"))
                << "the chapter's pages as before";
        EXPECT_EQ(Full(First, 0), "=G1K1");
        // A refused run must leave no undo step behind, or a later undo would act on changes that
        // were already taken back.
        EXPECT_EQ(Undo.Count(), 0);
    }

    // Confirmed, pages and symbols follow, and one undo takes both back.
    ChangeFunctionTo("=G2");
    AnswerRename(false, false, true);
    AnswerList(true);
    ASSERT_TRUE(Check(nullptr, Divider, OldFunction("=G1"), fop_none));
    EXPECT_EQ(First->ReferenceID()->Items(asFunction), Id(asFunction, "=G2"));
    EXPECT_EQ(Full(Second, 0), "=G2K2");
    EXPECT_NE(Full(First, 0), "=G2K1") << "the conflict got a new name";
    UndoAll();
    EXPECT_EQ(First->ReferenceID()->Items(asFunction), Id(asFunction, "=G1"));
    EXPECT_EQ(Full(First, 0), "=G1K1");
}

TEST_F(CheckChangeSymbolRefIdsTest, AFramesNewDesignationReachesTheSymbolsInsideIt)
{
    TDocPage* P = AddPage({"=G1/K1", "=G1/K2", "K3"});
    // The rectangle reaches from 0 to 100000 in both directions. Symbols 0 and 2 are placed within
    // it, and symbol 1 at x 250000 lies outside.
    TRefFrame* Frame = NewRefFrameRectangle(TLongRect{100000, 0, 0, 100000}, clBlack);
    Frame->SetName(new TNameText(ot_RefFrame, "", 0, 25, 0, to_LB, clBlack, {}));
    Frame->SetLay(1); // the layer of the generated symbols
    P->InsertLine(Frame);
    P->Symbols()->Symbol(0)->SetPosition({50000, 50000, 0});
    P->Symbols()->Symbol(1)->SetPosition({250000, 50000, 0});
    P->Symbols()->Symbol(2)->SetPosition({60000, 40000, 0});
    ChangeFunctionTo("=G2");
    AnswerRename(false, false);
    // No old designation is passed, so the position decides: K1 loses =G1, K3 gains a designation
    // it never had, and K2 outside keeps =G1.
    ASSERT_TRUE(Check(P, Frame, OldFunction(nullptr), fop_InFrame));
    EXPECT_EQ(FullNames(P), (QStringList{"=G2K1", "=G1K2", "=G2K3"}))
        << "every symbol inside the frame, whatever it carried";
}

TEST_F(CheckChangeSymbolRefIdsTest, ThePageDataCarryAPagesNewDesignationInOneStep)
{
    TDocPage* P = AddPage({"=G1/K1", "K2"});
    P->InitReferenceID();
    P->ReferenceID()->SetItems(asFunction, Id(asFunction, "=G1"));
    // The user's edit in the page data.
    TPageOperationServices Ops = PageOperationServices();
    // Changes the page in place and returns true, as a confirmed dialog would. Ops began as a copy
    // of the installed services, so the other services stay available.
    Ops.PageDataDialog = [this](TDocWindow&, const std::vector<TDocPage*>& APages) {
        APages.front()->ReferenceID()->SetItems(asFunction, Id(asFunction, "=G2"));
        return true;
    };
    SetPageOperationServices(Ops);
    AnswerRename(false, false);
    // The command starts the check itself, so the fixture's Link and Undo play no part here.
    InputPageCompTexts(*Window, {P});
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(P->ReferenceID()->Items(asFunction), Id(asFunction, "=G2"));
    EXPECT_EQ(FullNames(P), (QStringList{"=G2K1", "K2"}));

    TDocPage* Cur = Window->CurPage();
    TDrawing* Drawing = Window->Drawing();
    T3DLongPoint At;
    // One call has to bring back both the page's designation and the symbol's, which shows that
    // they were recorded as one step.
    Window->MainUndoList()->Undo(Window->DrawControl(), 1, Cur, Drawing, At);
    EXPECT_EQ(P->ReferenceID()->Items(asFunction), Id(asFunction, "=G1"));
    EXPECT_EQ(FullNames(P), (QStringList{"=G1K1", "K2"}));
}

} // namespace
