/*
 * Checks the catalogue of list columns: which types are registered, their headers, the text a
 * column gives for a row, and edits made through columns. Columns that just read are built with a
 * null command manager; those that write take the window's manager and run inside a session, which
 * leaves one step on the undo list. A row binds a symbol, page, line or text of the test project
 * to the window, and the column reads and writes through that row. Edit tests go back and forward
 * with WindowUndo and WindowRedo and read the same cell or object again.
 */
#include "ObjectListerTestProject.h"

#include "objectlists/ObjectListerCatalogue.h"
#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerRows.h"

#include "editing/Commands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "model/SymbolTexts.h"
#include "symbols/Accessory.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Reference.h"

#include <gtest/gtest.h>

#include <set>

using namespace oltest;

namespace {

// The two rows are bound once, to the first symbol of page A and to page A itself. Tests may
// change those objects directly and read the change through the rows without binding them again.
// The rows take the address of W, which exists by then because the base class is built first.
struct TCatalogueProject : TProject {
    TCatalogueProject()
    {
        SymbolRow.SetSymbol(Symbol(A, 0));
        PageRow.SetPage(A);
    }
    // Runs the body as one session of the window's command manager. Column edits need such a
    // session, and the tests count one undo step for each call.
    template <class F> void Edit(F&& ABody)
    {
        RunInSession(*W.CommandManager(), 0, 0, "edit", std::forward<F>(ABody));
    }
    TCommandManager* M() { return W.CommandManager(); }
    TGdrSymbol* S() { return Symbol(A, 0); }

    TObjectListerSymbolRow SymbolRow{&W};
    TObjectListerPageRow PageRow{&W};
};

} // namespace

TEST(ObjectListerCatalogue, EveryTypeIsRegisteredOnceAndMakesItsColumn)
{
    // Other tests register the columns as well, and RegisterColumnFactory throws on a type that is
    // already present, so this call must be harmless when repeated.
    RegisterObjectListerColumns();
    const TColumnFactories& F = ColumnFactories();
    EXPECT_EQ(F.size(), 66u);
    std::set<TColumnType> Multiple;
    for (const auto& [Type, Factory] : F) {
        // Factories for several columns are collected and skipped, because a data-field column
        // cannot be made by CreateInstance without the name of its field.
        if (dynamic_cast<const TOLMultipleColumnsFactory*>(Factory.get())) {
            Multiple.insert(Type);
            continue;
        }
        auto C = Factory->CreateInstance(nullptr);
        EXPECT_EQ(C->Header, Factory->ColumnClass().Name) << int(Type);
        // Type 90 is the one single-column type that is registered but hidden from the user.
        EXPECT_EQ(Factory->ColumnClass().UIVisible(), Type != 90) << int(Type);
    }
    EXPECT_EQ(Multiple, (std::set<TColumnType>{26, 46, 93}));
    using namespace objlister;
    EXPECT_EQ(F.at(80)->GetViews(), TObjectListerViewSet()) << "the pin function is never shown";
    EXPECT_EQ(F.at(74)->GetViews(), TObjectListerViewSet({lc_PLCIO, lc_PLCIOref}));
    EXPECT_EQ(F.at(88)->GetViews(), TObjectListerViewSet({lc_Terminals}));
    EXPECT_TRUE(F.at(73)->GetViews().Contains(lc_Texts));
    EXPECT_FALSE(F.at(6)->GetViews().Contains(lc_Texts));
}

TEST(ObjectListerCatalogue, HeadersComeFromTheLanguageTextsOfTheEdition)
{
    modeltest::TEnglishTexts Texts;
    EXPECT_EQ(ColumnTypeHeader(17), "Visible");
    EXPECT_EQ(ColumnTypeHeader(4), "Function");
    EXPECT_EQ(ColumnTypeHeader(77), "I/O");
    EXPECT_EQ(ColumnTypeHeader(90), "") << "never shown";
    EXPECT_EQ(ColumnTypeHeader(46), "") << "headed by the data-field names";
    // The edition is global state. The old value is put back at the end, or later tests would read
    // "Service" as the header of type 4. The EXPECT in between does not stop the test, so the
    // restore is reached even when the header is wrong.
    const int Oem = OemType();
    SetOemType(oem_Dravo);
    EXPECT_EQ(ColumnTypeHeader(4), "Service");
    SetOemType(Oem);
}

TEST(ObjectListerCatalogue, ColumnsOfOneKindShowNothingForRowsOfAnother)
{
    TCatalogueProject P;
    P.A->SetTitle("Main circuit");
    const TOLColumnPageTitle Title(nullptr);
    const TOLColumnSymbolName Name(nullptr);
    const TOLColumnConnectionName Pin(nullptr);
    EXPECT_EQ(Title.GetValueAsStringNormal(P.PageRow), "Main circuit");
    EXPECT_EQ(Title.GetValueAsStringNormal(P.SymbolRow), "");
    EXPECT_EQ(Name.GetValueAsStringNormal(P.SymbolRow), "-K1");
    EXPECT_EQ(Name.GetValueAsStringNormal(P.PageRow), "");
    EXPECT_EQ(Pin.GetValueAsStringNormal(P.SymbolRow), "");
}

TEST(ObjectListerCatalogue, TheChapterIsTheLastDividerUpToThePage)
{
    TCatalogueProject P;
    // The divider is read back as the last page and the page with -K9 is added after it, so -K9
    // falls into chapter D1. Page A lies before the divider and has no chapter. The slash in "/D1"
    // is not part of the title shown.
    doctest::AddPages(*P.D, {"/D1"});
    TDocPage* Divider = P.D->Pages()->Page(P.D->Pages()->Count() - 1);
    TDocPage* After = doctest::AddNamedPage(*P.D, {"-K9"});
    const TOLColumnStatusObjectChapter Chapter(nullptr);
    TObjectListerSymbolRow Row(&P.W);
    Row.SetSymbol(After->Symbols()->Symbol(0));
    EXPECT_EQ(Chapter.GetValueAsStringNormal(Row), "D1");
    EXPECT_EQ(Chapter.GetValueAsStringNormal(P.SymbolRow), "") << "before the first divider";
    TObjectListerTextRow OnDivider(&P.W, Divider);
    OnDivider.SetText(FreeText(*Divider, "t"));
    EXPECT_EQ(Chapter.GetValueAsStringNormal(OnDivider), "D1") << "a divider is its own chapter";
}

TEST(ObjectListerCatalogue, TheSignalReferenceShowsAllOrOne)
{
    TCatalogueProject P;
    const TOLColumnSymbolSignalRef Signal(nullptr);
    EXPECT_EQ(Signal.GetValueAsStringNormal(P.SymbolRow), "-") << "no reference";
    auto* Ref = new TReference(P.S());
    // Forty characters are enough to tell the two forms apart: a single reference is shown whole
    // after "+ ", while the form for all references keeps 28 characters and adds three dots after
    // "* ".
    const QString Forty = QString("0123456789").repeated(4);
    Ref->SetIORefObject(new TRefText(Forty, 0, 25, 0, to_LB, 0, {0, 0, 0}));
    P.S()->SetReference(Ref);
    EXPECT_EQ(Signal.GetValueAsStringNormal(P.SymbolRow), "+ " + Forty) << "never cut";
    // The symbol holds this very object, so a change made through Ref after SetReference shows up
    // in the cell.
    Ref->SetShowAllRef(true);
    EXPECT_EQ(Signal.GetValueAsStringNormal(P.SymbolRow), "* " + Forty.left(28) + "...");
}

TEST(ObjectListerCatalogue, TheLayerHintNamesEveryLayerOfTheList)
{
    TCatalogueProject P;
    auto Names = std::make_unique<TStringList>();
    Names->Add("Base");
    Names->Add("Wiring");
    (void)P.D->SetLayNames(std::move(Names));
    const TOLColumnSymbolLayer Layer(nullptr);
    // The list has the entries 0 and 1. Layer 1 is the last entry and must still find its name,
    // while layer 7 lies past the end and gives its number, a colon and a space with no name.
    for (auto [Lay, Hint] : {std::pair{0, "0: Base"}, {1, "1: Wiring"}, {7, "7: "}}) {
        P.S()->SetLay(Byte(Lay));
        EXPECT_EQ(Layer.GetValueAsString(P.SymbolRow, ckNormal), QString::number(Lay));
        EXPECT_EQ(Layer.GetValueAsString(P.SymbolRow, ckHint), Hint) << "the last entry too";
    }
}

TEST(ObjectListerCatalogue, ZIsWrittenInThousandthsWithinItsRange)
{
    TCatalogueProject P;
    TOLColumnSymbolPosZ Z(P.M());
    // The check of the text and the range of the stored value are separate. "3000000" passes here,
    // yet in thousandths it would be 3,000,000,000, more than a signed 32-bit integer holds, so
    // setting it raises ERangeError below.
    for (auto [Text, Valid] :
         {std::pair{"12.5", true}, {"-1", false}, {"3000000", true}, {"x", false}, {"0", true}})
        EXPECT_EQ(Z.IsValidValue(P.SymbolRow, Text), Valid) << Text;
    P.Edit([&] { Z.SetValueAsString(P.SymbolRow, "12.5"); });
    EXPECT_EQ(P.S()->Position().Z, 12500);
    EXPECT_EQ(Z.GetValueAsStringNormal(P.SymbolRow), "12.5");
    EXPECT_THROW(P.Edit([&] { Z.SetValueAsString(P.SymbolRow, "3000000"); }), ERangeError);
    EXPECT_EQ(P.S()->Position().Z, 12500) << "Z stays";
    // Two undos are needed. The first takes back the empty step and leaves 12500, the second takes
    // back the 12.5 and brings Z to 0.
    WindowUndo(P.W, 1);
    EXPECT_EQ(P.S()->Position().Z, 12500) << "the refused edit made an empty step";
    WindowUndo(P.W, 1);
    EXPECT_EQ(P.S()->Position().Z, 0);
}

TEST(ObjectListerCatalogue, EditsAreOneUndoStepEachWhateverTheColumn)
{
    TCatalogueProject P;
    // The group indexes 1 and 2 give the main group column two parts to show. Writing "5,x" then
    // changes the 1 to 5 and keeps the 2.
    P.S()->SetSymbolType(st_Terminal, st_None);
    P.S()->SetMainGroupIndex(1);
    P.S()->SetSubGroupIndex(2);
    TObjectListerLineRow LineRow(&P.W, P.B);
    LineRow.SetLine(P.Wire);
    P.Wire->SetLineTexts(new TLineTexts(P.D->DefTexts()));
    TObjectListerTextRow TextRow(&P.W, P.B);
    TextRow.SetText(P.Text);
    // "Checked by" is the second name, so its value belongs at index 1. On a page without values
    // the edit must fill that place and not just append the first entry.
    P.D->LocalAskData()->Add("Drawn by");
    P.D->LocalAskData()->Add("Checked by");
    // The case owns its column but merely points at a row that lives in the test. Shown differs
    // from Value where the column rewrites the input: "false" reads back as "0", and the remarks
    // gain a closing line break.
    struct TCase {
        std::unique_ptr<TObjectListerColumn> Column;
        TObjectListerRow* Row;
        QString Value;
        QString Shown;
    };
    // A plain array builds the cases in place. A container filled from an initializer list would
    // have to copy them, which the unique_ptr member forbids.
    TCase Cases[] = {
        {std::make_unique<TOLColumnSymbolQuantity>(P.M()), &P.SymbolRow, "3", "3"},
        {std::make_unique<TOLColumnStatusObjectVisible>(P.M()), &P.SymbolRow, "0", "0"},
        {std::make_unique<TOLColumnSymbolElectrical>(P.M()), &P.SymbolRow, "0", "0"},
        {std::make_unique<TOLColumnSymbolMechanical>(P.M()), &P.SymbolRow, "false", "0"},
        // A part that is no number keeps its old value.
        {std::make_unique<TOLColumnSymbolMainGroupIndex>(P.M()), &P.SymbolRow, "5,x", "5,2"},
        {std::make_unique<TOLColumnPageTitle>(P.M()), &P.PageRow, "Title", "Title"},
        {std::make_unique<TOLColumnPageRemarks>(P.M()), &P.PageRow, "a\nb", "a\nb\n"},
        {std::make_unique<TOLColumnLineName>(P.M()), &LineRow, "-W1", "-W1"},
        {std::make_unique<TOLColumnLineArticleText>(P.M()), &LineRow, "NYM", "NYM"},
        {std::make_unique<TOLColumnLineQuantity>(P.M()), &LineRow, "2.5", "2.5"},
        {std::make_unique<TOLColumnTextValue>(P.M()), &TextRow, "changed", "changed"},
        // The page holds no values yet: the list grows to the name's place.
        {std::make_unique<TOLColumnPageDatafield>(P.M(), "Checked by", P.D), &P.PageRow, "Bo",
         "Bo"},
    };
    // The cases share one project, and each ends with its edit redone, so later cases run on top
    // of earlier ones. That is why the old value and the step count are read afresh in every
    // round.
    for (TCase& C : Cases) {
        const QString Before = C.Column->GetValueAsStringNormal(*C.Row);
        const int Steps = P.W.MainUndoList()->Count();
        P.Edit([&] { C.Column->SetValueAsString(*C.Row, C.Value); });
        EXPECT_EQ(C.Column->GetValueAsStringNormal(*C.Row), C.Shown)
            << C.Column->Header.toStdString();
        EXPECT_EQ(P.W.MainUndoList()->Count(), Steps + 1);
        WindowUndo(P.W, 1);
        EXPECT_EQ(C.Column->GetValueAsStringNormal(*C.Row), Before)
            << C.Column->Header.toStdString();
        WindowRedo(P.W);
        EXPECT_EQ(C.Column->GetValueAsStringNormal(*C.Row), C.Shown)
            << C.Column->Header.toStdString();
    }
}

TEST(ObjectListerCatalogue, ATerminalTakesOnePinNameOnlyWhileItsPinsAgree)
{
    TCatalogueProject P;
    TGdrSymbol* S = P.S();
    doctest::SetPins(*P.D, S, {"1", "1"});
    TOLColumnTerminalPinName PinName(P.M());
    EXPECT_TRUE(PinName.CanEditRow(P.SymbolRow));
    P.Edit([&] { PinName.SetValueAsString(P.SymbolRow, "7"); });
    EXPECT_EQ(S->Connections()->GetItem(0)->PinName(), "7");
    EXPECT_EQ(S->Connections()->GetItem(1)->PinName(), "7");
    // This change goes straight to the model without a command, just to make the pins disagree:
    // one is "7", the other "8".
    S->Connections()->GetItem(1)->PinTexts()->SetPinName("8");
    EXPECT_FALSE(PinName.CanEditRow(P.SymbolRow));
    EXPECT_FALSE(PinName.IsValidValue(P.SymbolRow, "9"));
    // The column itself ignores the write, so a caller that skips both checks above still leaves
    // the first pin at "7".
    P.Edit([&] { PinName.SetValueAsString(P.SymbolRow, "9"); });
    EXPECT_EQ(S->Connections()->GetItem(0)->PinName(), "7");
}

TEST(ObjectListerCatalogue, AccessoryTextsAreCutNearTheirLimits)
{
    TAccessoryList List;
    // Even entries have quantity 2 and odd ones quantity 1, so both ways of writing a quantity
    // occur. The 200 article numbers of eight characters make 1600 characters by themselves, well
    // past the limit of 997.
    for (int I = 0; I < 200; ++I)
        List.AddAccessory(I % 2 ? 1 : 2, QString("ART-%1").arg(I, 4, 10, QChar('0')), "f", "t");
    const String Cell = OLAccessoriesText(&List, ckNormal);
    EXPECT_TRUE(Cell.endsWith("...")) << Cell.right(40).toStdString();
    EXPECT_GT(Cell.size(), 997);
    // The text is cut behind a whole entry, not in the middle of one, so it may run past 997 by
    // the rest of an entry and the three dots. The 120 characters leave room for that.
    EXPECT_LT(Cell.size(), 997 + 120) << "cut after the entry that passed the limit";
    EXPECT_TRUE(Cell.startsWith("ART-0000" + OLGrayText("(2)") + OLGrayText(QString(" \u00B7 ")) +
                                "ART-0001" + OLGrayText(QString(" \u00B7 "))))
        << "a quantity of 1 is not shown";
    // The hint puts one entry on each line, adds the article's text and shows a quantity of 1 as
    // well. Its limit lies at 4997.
    const String Hint = OLAccessoriesText(&List, ckHint);
    EXPECT_TRUE(
        Hint.startsWith("ART-0000 t " + OLGrayText("(2)") + "\nART-0001 t " + OLGrayText("(1)")));
    EXPECT_TRUE(Hint.endsWith("..."));
    EXPECT_GT(Hint.size(), 4997);
    EXPECT_LT(Hint.size(), 4997 + 80);
    // A single entry gets no separator and no dots.
    TAccessoryList Two;
    Two.AddAccessory(1, "A", "f", "t");
    EXPECT_EQ(OLAccessoriesText(&Two, ckNormal), "A");
}

TEST(ObjectListerCatalogue, PositionsAreShownInTheSettingsUnit)
{
    TCatalogueProject P;
    P.S()->SetPosition({25000, 10000, 0});
    const TOLColumnStatusPointPosition Position(nullptr);
    // The largest coordinate picks millimetres for all three, with two decimals.
    EXPECT_EQ(Position.GetValueAsStringNormal(P.SymbolRow), "x=25.00mm y=10.00mm z=0");
    EXPECT_EQ(Position.GetValueAsStringNormal(P.PageRow), "");
}
