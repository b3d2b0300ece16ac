/*
 * Checks that edits made through list columns become undoable commands and take along whatever
 * depends on the edited value. A test binds a row to a symbol, line or connection, writes through
 * a column inside Edit, and reads the model again after Undo and, in most cases, Redo. The
 * dependent values are texts with the same link id, PLC pins matched by address, and data fields
 * filled from the article database. A write outside a session raises an exception, so the edits
 * that are meant to succeed go through Edit.
 */
#include "ObjectListerTestProject.h"

#include "objectlists/ChangeConnectionTextCommand.h"
#include "objectlists/ChangeDatafieldValueCommand.h"
#include "objectlists/ChangeSymbolTextCommand.h"
#include "objectlists/ObjectListerCatalogue.h"
#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerRows.h"

#include "editing/Commands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "library/tests/LibraryTestSupport.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

using namespace oltest;

namespace {

// The project with its window's command manager: each Edit is one user action (one session).
struct TEditProject : TProject {
    template <class F> void Edit(F&& ABody)
    {
        RunInSession(*W.CommandManager(), 0, 0, "edit", std::forward<F>(ABody));
    }
    int Steps() const { return W.MainUndoList()->Count(); }
    void Undo() { WindowUndo(W, 1); }
    void Redo() { WindowRedo(W); }

    // The row refers to this project's window and to the symbol, so it must not outlive the
    // project.
    std::unique_ptr<TObjectListerSymbolRow> RowOf(TGdrSymbol* S)
    {
        auto R = std::make_unique<TObjectListerSymbolRow>(&W);
        R->SetSymbol(S);
        return R;
    }
};

// Creates the symbol's data-field list if there is none yet, then adds the field and sets its
// value. The pointer returned refers to the field in that list, so a test can follow its value
// through edit, undo and redo.
TDataField* AddField(TGdrSymbol* S, const QString& AName, const QString& AValue, Integer ANo = 0)
{
    if (!S->DataFields())
        S->SetDataFields(new TDataFields());
    auto* F = new TDataField(AName, 0, 25, 0, to_LB, 0, {0, 0, 0});
    F->SetDataNo(ANo);
    S->DataFields()->Add(F);
    F->SetDataText(AValue);
    return F;
}

String PinText(TGdrSymbol* S, TMainTextType AType, int I = 0)
{
    return S->Connections()->GetItem(I)->PinTexts()->GetPinStringText(AType);
}

} // namespace

TEST(ObjectListerCommands, TextTypesOutsideTheirFourAndEditsWithoutSessionAreRefused)
{
    TEditProject P;
    TGdrSymbol* S = P.Symbol(P.A, 0);
    doctest::SetPins(*P.D, S, {"1"});
    TConnection* C = S->Connections()->GetItem(0);
    // The constructor itself throws, so a command with a wrong text type cannot reach the command
    // manager.
    for (TMainTextType T : {tt_FreeText, tt_PinName, tt_DataField})
        EXPECT_THROW(TChangeSymbolTextCommand(S, "x", T), Exception) << T;
    for (TMainTextType T : {tt_SymbolName, tt_SymbolFunction, tt_FreeText})
        EXPECT_THROW(TChangeConnectionTextCommand(C, "x", T), Exception) << T;
    // A try block stands in for EXPECT_THROW because the message is compared too. ADD_FAILURE is
    // reached when the pin text type is accepted.
    try {
        TOLColumnSymbolTypeText Column(P.W.CommandManager());
        (void)Column;
        TOLColumnSymbolText Bad(P.W.CommandManager(), tt_PinLabel);
        ADD_FAILURE() << "a pin text type in a symbol text column";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "TextType not allowed");
    }

    // The column runs its command through the manager, which needs the session of an action.
    auto Row = P.RowOf(S);
    TOLColumnSymbolTypeText Type(P.W.CommandManager());
    try {
        Type.SetValueAsString(*Row, "new");
        ADD_FAILURE() << "an edit outside a session";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "No command session started");
    }
}

TEST(ObjectListerCommands, ASymbolTextChangeTakesItsLinkedTextsAlongAndComesBack)
{
    TEditProject P;
    TGdrSymbol* S = P.Symbol(P.A, 0);
    S->SymbolTexts()->SetSymbType("old");
    // The type text on page A and the free text on page B share link id 4, so one edit has to
    // reach across pages.
    S->SymbolTexts()->TypeText()->SetLinkID(4);
    TGdrText* Linked = FreeText(*P.B, "old", 4);
    auto Row = P.RowOf(S);
    TOLColumnSymbolTypeText Type(P.W.CommandManager());
    const int Steps = P.Steps();
    P.Edit([&] { Type.SetValueAsString(*Row, "new"); });
    EXPECT_EQ(Type.GetValueAsStringNormal(*Row), "new");
    EXPECT_EQ(Linked->TheText(), "new");
    // Both texts change within one step, which is why the single Undo below brings both back.
    EXPECT_EQ(P.Steps(), Steps + 1);
    P.Undo();
    EXPECT_EQ(S->SymbolTexts()->SymbType(), "old");
    EXPECT_EQ(Linked->TheText(), "old");
    P.Redo();
    EXPECT_EQ(S->SymbolTexts()->SymbType(), "new");
    EXPECT_EQ(Linked->TheText(), "new");
}

TEST(ObjectListerCommands, DataFieldEditsRestoreTheValueAndAddedLineFieldsGoAgain)
{
    TEditProject P;
    TGdrSymbol* S = P.Symbol(P.A, 0);
    TDataField* Maker = AddField(S, "Maker", "ACME");
    auto Row = P.RowOf(S);
    TOLColumnSymbolDatafield Column(P.W.CommandManager(), "Maker");
    EXPECT_TRUE(Column.CanEditRow(*Row));
    EXPECT_FALSE(Column.CanEditRow(*P.RowOf(P.Symbol(P.A, 1)))) << "a symbol without the field";
    P.Edit([&] { Column.SetValueAsString(*Row, "Other"); });
    EXPECT_EQ(Maker->DataStr(), "Other");
    P.Undo();
    EXPECT_EQ(Maker->DataStr(), "ACME");
    // A data field keeps its name in TheText and its value in DataStr. The edit must touch the
    // value alone, or the column would no longer find the field.
    EXPECT_EQ(Maker->TheText(), "Maker") << "the name stays";
    P.Redo();
    EXPECT_EQ(Maker->DataStr(), "Other");

    // A line: a field it lacks is added with the column's name, and undo takes it away again.
    TObjectListerLineRow LineRow(&P.W, P.B);
    LineRow.SetLine(P.Wire);
    TOLColumnLineDatafield Colour(P.W.CommandManager(), "Colour");
    EXPECT_FALSE(Colour.CanEditRow(LineRow)) << "no data-field list";
    // An empty list is enough to make the cell editable, as the edit creates the field itself.
    P.Wire->SetDataFields(new TDataFields());
    ASSERT_TRUE(Colour.CanEditRow(LineRow));
    P.Edit([&] { Colour.SetValueAsString(LineRow, "red"); });
    ASSERT_EQ(P.Wire->DataFields()->Count(), 1);
    EXPECT_EQ(P.Wire->DataFields()->GetItem(0)->TheText(), "Colour");
    EXPECT_EQ(Colour.GetValueAsStringNormal(LineRow), "red");
    P.Edit([&] { Colour.SetValueAsString(LineRow, "blue"); });
    EXPECT_EQ(P.Wire->DataFields()->Count(), 1) << "an existing field changes";
    // The first undo turns blue back into red. The second removes the added field and leaves the
    // list empty, and the redo adds the field again with red.
    P.Undo();
    EXPECT_EQ(Colour.GetValueAsStringNormal(LineRow), "red");
    P.Undo();
    EXPECT_EQ(P.Wire->DataFields()->Count(), 0);
    P.Redo();
    EXPECT_EQ(Colour.GetValueAsStringNormal(LineRow), "red");
}

TEST(ObjectListerCommands, PinTextsOfPlcPinsSynchroniseTheirCounterpartAndUndo)
{
    TEditProject P;
    TDocPage* Page = doctest::AddNamedPage(*P.D, {});
    // Module and reference share the name -A1 and the addresses E0.0 and E0.1, but their pins are
    // named differently. A name such as R1 found at the module therefore shows that it came from
    // the reference.
    TGdrSymbol* Module =
        doctest::AddPlcSymbol(*P.D, *Page, st_Plc, "-A1", {{"1", "E0.0"}, {"2", "E0.1"}});
    TGdrSymbol* Ref =
        doctest::AddPlcSymbol(*P.D, *Page, st_PlcRef, "-A1", {{"R1", "E0.0"}, {"R2", "E0.1"}});
    TObjectListerConnectionRow ModulePin(&P.W), RefPin(&P.W);
    ModulePin.SetConnection(Module->Connections()->GetItem(0));
    RefPin.SetConnection(Ref->Connections()->GetItem(0));
    TOLColumnConnectionLabel Label(P.W.CommandManager());
    TOLColumnPLCIoAddress Address(P.W.CommandManager());

    // A label written at the module reaches the reference's pin of the same address.
    P.Edit([&] { Label.SetValueAsString(ModulePin, "Start"); });
    EXPECT_EQ(PinText(Module, tt_PinLabel), "Start");
    EXPECT_EQ(PinText(Ref, tt_PinLabel), "Start");
    P.Undo();
    EXPECT_EQ(PinText(Module, tt_PinLabel), "");
    EXPECT_EQ(PinText(Ref, tt_PinLabel), "") << "the synchronised pin comes back too";
    P.Redo();
    EXPECT_EQ(PinText(Ref, tt_PinLabel), "Start");
    // Takes the label back again, so that the address edits start from the pins as they were
    // created.
    P.Undo();

    // The reference's pin moved to another address: the module's pins there follow it.
    P.Edit([&] { Address.SetValueAsString(RefPin, "E0.1"); });
    EXPECT_EQ(PinText(Ref, tt_PinFunction), "E0.1");
    EXPECT_EQ(PinText(Module, tt_PinName, 1), "R1");
    P.Undo();
    EXPECT_EQ(PinText(Ref, tt_PinFunction), "E0.0");
    EXPECT_EQ(PinText(Module, tt_PinName, 1), "2");

    // The module's input pin moved to another address takes the reference's pin there.
    P.Edit([&] { Address.SetValueAsString(ModulePin, "E0.1"); });
    EXPECT_EQ(PinText(Module, tt_PinFunction), "E0.1");
    EXPECT_EQ(PinText(Module, tt_PinName), "R2");
    P.Undo();
    EXPECT_EQ(PinText(Module, tt_PinFunction), "E0.0");
    EXPECT_EQ(PinText(Module, tt_PinName), "1") << "the pin's own synchronised texts come back";
    P.Redo();
    EXPECT_EQ(PinText(Module, tt_PinName), "R2");
    P.Undo();

    // A pin of a symbol that is no PLC symbol changes alone.
    TGdrSymbol* Plain = P.Symbol(P.A, 0);
    doctest::SetPins(*P.D, Plain, {"1"});
    // The symbol gets an IO status and the same name -A1 as the PLC pair, so the test shows that
    // these alone do not start a synchronisation.
    Plain->Connections()->GetItem(0)->SetIOStatusIndex(IOStatusFromString("EI"));
    Plain->SymbolTexts()->SetName("-A1");
    TObjectListerConnectionRow PlainPin(&P.W);
    PlainPin.SetConnection(Plain->Connections()->GetItem(0));
    // The command is built by hand and not by a column, so that the command it runs afterwards can
    // be inspected. Made is read after the session has ended, so the manager must still hold the
    // executed command then.
    TChangeConnectionTextCommand* Made = nullptr;
    P.Edit([&] {
        Made =
            new TChangeConnectionTextCommand(Plain->Connections()->GetItem(0), "Stop", tt_PinLabel);
        P.W.CommandManager()->ExecuteCommand(Made);
    });
    EXPECT_EQ(PinText(Plain, tt_PinLabel), "Stop");
    // ASSERT guards the next line, which reads through this pointer.
    ASSERT_NE(Made->FPostCommand, nullptr);
    EXPECT_EQ(Made->FPostCommand->FPLCSyncCommand, nullptr) << "no synchronisation";
    EXPECT_EQ(PinText(Ref, tt_PinLabel), "");
}

TEST(ObjectListerCommands, AnArticleFoundInTheDatabaseRefreshesTheDatabaseFields)
{
    mrltest::TempDir Db;
    ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
    {
        // The inner block ends the project's life before the database is closed. The temporary
        // folder is declared first and so goes last.
        TEditProject P;
        TGdrSymbol* S = P.Symbol(P.A, 0);
        S->SymbolTexts()->SetArticle("NONE");
        TDataField* Type = AddField(S, "DB[TYP]", "before", 301);
        auto Row = P.RowOf(S);
        TOLColumnSymbolArticleText Article(P.W.CommandManager());

        // An article that the database does not hold is still stored as text, but the field keeps
        // "before".
        P.Edit([&] { Article.SetValueAsString(*Row, "NOT-IN-THE-DATABASE"); });
        EXPECT_EQ(S->SymbolTexts()->Article(), "NOT-IN-THE-DATABASE");
        EXPECT_EQ(Type->DataStr(), "before");
        P.Edit([&] { Article.SetValueAsString(*Row, "DEL-K1001"); });
        EXPECT_EQ(Type->DataStr(), "Contactor K01");
        // One undo goes back by one article, to the unknown one and not to "NONE".
        P.Undo();
        EXPECT_EQ(S->SymbolTexts()->Article(), "NOT-IN-THE-DATABASE");
        EXPECT_EQ(Type->DataStr(), "before") << "the refreshed fields go back with the article";
    }
    librarytest::CloseDatabase();
}
