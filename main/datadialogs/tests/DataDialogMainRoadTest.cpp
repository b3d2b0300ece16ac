/*
 * Runs the whole path of a symbol edit: gather the symbol into the links, ask through the dialog,
 * and on OK record an undo step and write the links back. The tests then look at the page, the
 * undo list and the saved flag rather than at the form. One follows a rename through undo and
 * cancel, the other checks that renamed contacts still refer to their coil.
 */
#include "datadialogs/ShowDataDialog.h"
#include "datadialogs/tests/DataDialogTestProject.h"
#include "document/Drawing.h"
#include "editing/MainUndoList.h"
#include "foundation/Language.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/MrlEdit.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// What a symbol data command does around the dialog: gather, ask, and on OK apply the links as
// one titled undo step and mark the project changed.
class DataDialogMainRoadTest : public TDataDialogProject {
protected:
    bool EditSymbol(TGdrSymbol* S)
    {
        GatherSymbols({S});
        bool FromDatabase = false;
        // Cancel returns before anything is recorded or applied, so the symbol, the undo list and
        // the saved flag stay as they were.
        if (!ShowDataDialog(false, false, false, true, false, dm_Change, ns10, 1, Drawing.get(),
                            Page, &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr, ot_Symbol,
                            FromDatabase))
            return false;
        // The order counts. The title is set for the step added next, and the copy has to be taken
        // before SetSymbol writes the new values, or undo would have nothing old to restore.
        History.SetNextTitle(511, 0, {}, S->UndoName());
        History.AddUndoItem(uf_Change, Page, S, S->Copy());
        SymbolLink->SetSymbol(S);
        TextLink.SetSymbol(ns10, Drawing.get(), S);
        Drawing->SetSaved(false);
        return true;
    }

    // Fetches the symbol from the page at every call, so a check after an undo does not rest on an
    // earlier pointer.
    String Name(int I) const { return Page->Symbols()->Symbol(I)->SymbolTexts()->StringName(); }

    TMainUndoList History{50};
};

} // namespace

TEST_F(DataDialogMainRoadTest, ANewNameIsOneUndoStep)
{
    // Starts from a saved drawing, so that the later false can come from the edit alone.
    Drawing->SetSaved(true);
    TGdrSymbol* S = Page->Symbols()->Symbol(2);
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TDataDialog*>(R.Form);
        // Emitting the signal runs the button's handler without a mouse. The symbol is K3 and the
        // next name offered is K4.
        F->NameBtnCountUp->pressed(); // the project's next name
        EXPECT_EQ(F->NameBox->Text(), QStringLiteral("K4"));
    });
    ASSERT_TRUE(EditSymbol(S));
    EXPECT_EQ(Name(2), QStringLiteral("K4"));
    EXPECT_FALSE(Drawing->Saved());
    ASSERT_EQ(History.Count(), 1);
    EXPECT_TRUE(History.StepTitle(0).startsWith(GetLanguageTextNoHotkey(511)))
        << History.StepTitle(0).toStdString();

    TDocPage* Cur = Page;
    TDrawing* D = Drawing.get();
    T3DLongPoint Pos{};
    History.Undo(nullptr, 1, Cur, D, Pos);
    EXPECT_EQ(Name(2), QStringLiteral("K3"));

    // Typed, then cancelled: nothing changes, no step.
    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        qobject_cast<TDataDialog*>(R.Form)->NameBox->SetText(QStringLiteral("M9"));
    });
    EXPECT_FALSE(EditSymbol(Page->Symbols()->Symbol(0)));
    EXPECT_EQ(Name(0), QStringLiteral("K1"));
    // The undo above emptied the list, and the cancelled edit added nothing to it.
    EXPECT_EQ(History.Count(), 0);
}

// The standard program type lists no relay or contact types: renaming such symbols in the
// dialog keeps their types and references, so the contacts point to their coil afterwards.
TEST_F(DataDialogMainRoadTest, RenamingAContactKeepsItsCrossReference)
{
    // The first symbol becomes the coil and the other two its contacts; sharing the name K9 is
    // what ties them together.
    const std::pair<TSymbolType, TRefType> Kinds[] = {
        {st_Relay, rt_MasterRef}, {st_Open, rt_SingleRef}, {st_Close, rt_SingleRef}};
    for (int I = 0; I < 3; ++I) {
        TGdrSymbol* S = Sym(I);
        S->SetSymbolType(Kinds[I].first, st_None);
        if (!S->Reference())
            S->SetReference(new TReference(S));
        S->Reference()->SetRefType(Kinds[I].second);
        // A fresh link for each symbol keeps the type and reference of the previous one from being
        // carried over.
        SymbolLink = std::make_unique<TSymbolLink>(Drawing.get());
        Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
            qobject_cast<TDataDialog*>(R.Form)->NameBox->SetText(QStringLiteral("K9"));
        });
        ASSERT_TRUE(EditSymbol(S));
        EXPECT_EQ(Name(I), QStringLiteral("K9"));
        EXPECT_EQ(S->SymbolType1(), Kinds[I].first) << I;
        ASSERT_NE(S->Reference(), nullptr) << I;
    }
    // References are worked out after all three symbols have their new name, since a contact finds
    // its coil by it.
    ASSERT_TRUE(Drawing->UpdateReference(nullptr, true, Drawing.get(), 0, nullptr));
    const auto Seen = [&](int I) {
        String R;
        Page->GetRefString(Drawing->TextFormats[tt_SingleRef], tt_SingleRef, R, Sym(I)->Position(),
                           Page, false);
        return R;
    };
    // Without this check two empty texts would compare equal and the test would pass with no
    // reference at all.
    ASSERT_FALSE(Seen(0).isEmpty());
    EXPECT_EQ(Sym(1)->Reference()->RefText(), Seen(0));
    EXPECT_EQ(Sym(2)->Reference()->RefText(), Seen(0));
    // The coil lists both contacts in one text, parted by a caret, in the order of symbols 1 and
    // 2.
    EXPECT_EQ(Sym(0)->Reference()->RefText(), Seen(1) + "^" + Seen(2));
}
