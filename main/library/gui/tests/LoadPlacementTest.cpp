// The load and symbol-set placements: a schematic page with components, a layout page and a
// power page; the project's own component rows (a locked project: no database library is asked)
// name symbol files of the shipped library.

#include "library/gui/LoadPlacement.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/tests/NetDrawing.h"
#include "designations/ProjectCallbacks.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/UndoList.h"
#include "library/DatabaseData.h"
#include "library/MecLoadLists.h"
#include "model/tests/ModelTestSupport.h"
#include "selection/SelectStatus.h"
#include "symbols/MecComps.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Page indices as Pages()->Page takes them, counted from 0. ChangePage counts from 1, so the last
// test passes it Layout + 1.
constexpr int Schematic = 0, Layout = 1, Power = 2;

String SymbolFile(const char* AName)
{
    return mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromLatin1(AName) +
           QStringLiteral(".SYM");
}

// Each test follows the same path: Row describes articles, Component puts symbols carrying these
// articles on a page, a Build call notes in Drawing->MecComps what is missing, and a Place call
// works that list off. Messages that would open a memo window end up in Reports.
class LoadPlacement : public cadtest::ProjectFileTest {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        FSettings->SetLibraries(lt_Symbol, mrltest::SourceDir() + QStringLiteral("/data/Symbols/"));
        // Stands in for the memo window, so a run shows no window and its caption and lines can be
        // compared. The lambda holds the fixture's this pointer, which is why TearDown has to take
        // it out again.
        SetMemoWindowProc([this](TMemoWindowRequest& R) {
            Reports.push_back({R.Caption, R.Lines});
            return true;
        });
        conntest::TNetDrawing D(3);
        D.Page(Layout)->SetPageType(pt_GroundPlane);
        D.Page(Layout)->SetMechLoadDBField(QStringLiteral("MECH"));
        D.Page(Power)->SetPageFunction(pf_Power);
        D.Drawing->SetLockProjectDb(true);
        // Data stays a plain pointer into the drawing. If the cast fails, the fatal assertion ends
        // SetUp and the test body is not run.
        Data = dynamic_cast<TDatabaseData*>(D.Drawing->DatabaseData());
        ASSERT_NE(Data, nullptr);
        Data->SetColumnsText(QStringLiteral("ART;TYP;MECH;POWSYM;POWPIN;SYM;PIN"));
        // One number per column, in column order: the field constant plus one. The third is 0, so
        // MECH has no assigned field here; the layout page names that column itself through
        // SetMechLoadDBField.
        Data->SetAssignedFieldsText(QStringLiteral("%1;%2;0;%3;%4;%5;%6")
                                        .arg(dfArt + 1)
                                        .arg(dfType + 1)
                                        .arg(dfPowerSymbol + 1)
                                        .arg(dfPowerPins + 1)
                                        .arg(dfSymbol + 1)
                                        .arg(dfPinName + 1));
        // The plain pointer has to be taken before the move, which leaves D.Drawing empty. The
        // drawing then passes through Net to the window, so Drawing and Data are usable only as
        // long as the window keeps it.
        Drawing = D.Drawing.get();
        Net = std::move(D.Drawing);
        Window = std::make_unique<TDocWindow>();
        Window->SetDrawing(std::move(Net));
    }
    void TearDown() override
    {
        Window.reset();
        SetMemoWindowProc(nullptr);
    }

    // Adds one article; the values must follow the column order ART, TYP, MECH, POWSYM, POWPIN,
    // SYM, PIN.
    void Row(const QStringList& AValues)
    {
        // Some cells hold the column separator themselves. Quoting keeps them whole: LAY_45;other
        // goes in as "LAY_45;other" and stays one MECH value instead of shifting the later
        // columns.
        QStringList Quoted;
        for (const QString& V : AValues)
            Quoted << u'"' + V + u'"';
        Data->AddRowData(Quoted.join(u';'));
    }
    // A component's schematic symbol: a loaded library symbol on APage.
    TGdrSymbol* Component(const char* AFile, const char* AName, const char* AArticle,
                          int APage = Schematic)
    {
        TGdrSymbol* S = Window->LoadSymbol(SymbolFile(AFile), false);
        EXPECT_NE(S, nullptr) << AFile;
        S->SetLay(1);
        S->SymbolTexts()->SetName(QString::fromLatin1(AName));
        S->SymbolTexts()->SetArticle(QString::fromLatin1(AArticle));
        Drawing->Pages()->Page(APage)->InsertSymbol(S);
        return S;
    }
    TDocPage* Page(int AIndex) const { return Drawing->Pages()->Page(AIndex); }
    // Keeps the order of the page's symbol list, so a component inserted by the test comes before
    // what a placement adds later. The symbol set test relies on this when it reads K1[1] and
    // K1[2]. A page without a list gives an empty result.
    std::vector<TGdrSymbol*> Named(int APage, const char* AName) const
    {
        std::vector<TGdrSymbol*> Found;
        const TSymbols* List = Page(APage)->Symbols();
        for (int I = 0; List && I < List->Count(); ++I)
            if (List->Symbol(I)->SymbolTexts()->Name() == QString::fromLatin1(AName))
                Found.push_back(List->Symbol(I));
        return Found;
    }
    int Count(int APage) const
    {
        // A page may have no symbol list at all, which counts as 0 symbols.
        return Page(APage)->Symbols() ? Page(APage)->Symbols()->Count() : 0;
    }

    std::unique_ptr<TDrawing> Net;
    TDrawing* Drawing = nullptr;
    std::unique_ptr<TDocWindow> Window;
    TDatabaseData* Data = nullptr;
    // One entry per memo shown: its caption and its lines.
    std::vector<std::pair<String, QStringList>> Reports;
    // For runs that need not touch the window's own undo list.
    TUndoList Undo;
};

} // namespace

TEST_F(LoadPlacement, MechanicalLoadPlacesNamedSymbolsAndReportsEachProblemOnce)
{
    // The MECH cell offers two names, yet one symbol is expected on the page, and its library name
    // contains LAY_45.
    Row({"A-K1", "Contactor", "LAY_45;other", "", "", "", ""});
    // An entry starting with (Ignore) yields neither a symbol nor a report line: -K2 appears in no
    // expectation below.
    Row({"A-IGN", "", "(Ignore) motor", "", "", "", ""});
    Row({"A-EMPTY", "", "", "", "", "", ""});
    Row({"A-GONE", "", "LAY_99", "", "", "", ""});
    // The component's own type differs from the Contactor in its row. The placed symbol is
    // expected to carry Coil, so the component's value goes before the database's.
    Component("IEC_COIL", "-K1", "A-K1")->SymbolTexts()->SetSymbType("Coil");
    Component("IEC_COIL", "-K2", "A-IGN");
    Component("IEC_COIL", "-K3", "");
    Component("IEC_COIL", "-K4", "A-NONE");
    Component("IEC_COIL", "-K5", "A-EMPTY");
    Component("IEC_COIL", "-K6", "A-GONE");

    ASSERT_TRUE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Layout)));
    ASSERT_NE(Drawing->MecComps, nullptr);
    TMainUndoList* History = Window->MainUndoList();
    ASSERT_NE(History, nullptr);
    PlaceMecLoadComponents(false, false, *Window, nullptr, History, {5000, 7000, 0}, Page(Layout));
    // Placing uses the list up, so every further run needs a new BuildMecLoadList first.
    EXPECT_EQ(Drawing->MecComps, nullptr);

    ASSERT_EQ(Count(Layout), 1);
    TGdrSymbol* Placed = Page(Layout)->Symbols()->Symbol(0);
    EXPECT_EQ(Placed->SymbolTexts()->Name(), "-K1");
    EXPECT_EQ(Placed->SymbolTexts()->Article(), "A-K1");
    EXPECT_EQ(Placed->Position(), (T3DLongPoint{5000, 7000, 0}));
    EXPECT_EQ(Placed->SymbolTexts()->SymbType(), "Coil");
    EXPECT_TRUE(Placed->LibType()->LibName().contains(QStringLiteral("LAY_45")));

    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].first, "Mechanical load");
    // The three component problems come in component order, and the file that cannot be loaded
    // follows. That last line names the symbol LAY_99, not the component -K6 that asked for it.
    EXPECT_EQ(Reports[0].second,
              QStringList({"-K3 has no article", "-K4: the article A-NONE is not in the database",
                           "-K5: the article A-EMPTY names no mechanical symbol",
                           "The mechanical symbol LAY_99 cannot be loaded"}));

    // One step: undone, the page is empty again; a new run places -K1 once more.
    ASSERT_EQ(History->Count(), 1);
    TDocPage* At = Page(Layout);
    TDrawing* Owner = Drawing;
    T3DLongPoint Last{};
    History->Undo(nullptr, 1, At, Owner, Last);
    EXPECT_EQ(Count(Layout), 0);
    ASSERT_TRUE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Layout)));
    PlaceMecLoadComponents(false, false, *Window, nullptr, &Undo, {0, 0, 0}, Page(Layout));
    EXPECT_EQ(Count(Layout), 1);
    // The second run has reported the same problems again. Clearing here makes the size of 1 at
    // the end count the third run alone.
    Reports.clear();
    // What is placed now counts as there: another run leaves -K1 alone.
    ASSERT_TRUE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Layout)));
    PlaceMecLoadComponents(false, false, *Window, nullptr, &Undo, {0, 0, 0}, Page(Layout));
    EXPECT_EQ(Count(Layout), 1);
    EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(LoadPlacement, BoxesOfOneSymbolShareTheirLibraryType)
{
    Row({"A-X", "", "LAY_45", "", "", "", ""});
    Component("IEC_COIL", "-K1", "A-X");
    Component("IEC_COIL", "-K2", "A-X");
    ASSERT_TRUE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Layout)));
    TSymbols Selected;
    // The second argument asks for boxes instead of library files: the type is then named #LAY_45.
    // Both components name the same symbol, so both must point to one library type object.
    // Selected receives the placed symbols as well.
    PlaceMecLoadComponents(false, true, *Window, &Selected, &Undo, {0, 0, 0}, Page(Layout));
    ASSERT_EQ(Count(Layout), 2);
    EXPECT_EQ(Selected.Count(), 2);
    const TGdrLibType* Box = Page(Layout)->Symbols()->Symbol(0)->LibType();
    EXPECT_EQ(Box, Page(Layout)->Symbols()->Symbol(1)->LibType());
    EXPECT_EQ(Box->LibName(), "#LAY_45");
    Selected.Clear();
}

TEST_F(LoadPlacement, PowerLoadTakesThePowerSymbolWithItsPins)
{
    // Three cases: symbol and pins, symbol without pins, and no symbol. The first is placed, the
    // second is reported, and the third gives no message.
    Row({"P-1", "", "", "IEC_M3", "U,V,W,PE", "", ""});
    Row({"P-2", "", "", "IEC_M3", "", "", ""});
    Row({"P-3", "", "", "", "", "", ""});
    Component("IEC_COIL", "-M1", "P-1");
    Component("IEC_COIL", "-M2", "P-2");
    Component("IEC_COIL", "-M3", "P-3");
    EXPECT_FALSE(BuildMecLoadList(true, false, *Drawing, false, String(), Page(Schematic)))
        << "power needs a power page";
    ASSERT_TRUE(BuildMecLoadList(true, false, *Drawing, false, String(), Page(Power)));
    PlaceMecLoadComponents(true, false, *Window, nullptr, &Undo, {0, 0, 0}, Page(Power));
    const std::vector<TGdrSymbol*> M1 = Named(Power, "-M1");
    ASSERT_EQ(M1.size(), 1u);
    // Guards the reads of items 0 and 2 below. Pin names are dealt out by position: from U,V,W,PE
    // item 0 gets U and item 2 gets W.
    ASSERT_GE(M1[0]->Connections()->Count(), 3);
    EXPECT_EQ(M1[0]->Connections()->GetItem(0)->PinName(), "U");
    EXPECT_EQ(M1[0]->Connections()->GetItem(2)->PinName(), "W");
    EXPECT_TRUE(Named(Power, "-M3").empty()) << "no power symbol: skipped silently";
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].first, "Power load");
    EXPECT_EQ(Reports[0].second, QStringList({"-M2: the article P-2 has no power pins"}));
}

TEST_F(LoadPlacement, ListsAreKeptOnlyForSuitablePagesWithSomethingMissing)
{
    Row({"A-K1", "", "LAY_45", "", "", "", ""});
    Component("IEC_COIL", "-K1", "A-K1");
    // Each refusal has its own reason: a power page for a mechanical load, no page, and a search
    // that matches no component. None of them may leave a list behind in MecComps.
    EXPECT_FALSE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Power)));
    EXPECT_FALSE(BuildMecLoadList(false, false, *Drawing, false, String(), nullptr));
    EXPECT_FALSE(
        BuildMecLoadList(false, false, *Drawing, false, QStringLiteral("-Q*"), Page(Layout)))
        << "nothing matches the search";
    EXPECT_EQ(Drawing->MecComps, nullptr);
    // Now -K1 has its symbol on the layout page, so nothing is missing and no list is kept.
    Component("LAY_45", "-K1", "A-K1", Layout);
    EXPECT_FALSE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Layout)));
    EXPECT_FALSE(BuildMecLoadList(false, true, *Drawing, false, String(), Page(Layout)))
        << "a layout page holds every component";
    EXPECT_EQ(Drawing->MecComps, nullptr);

    // The layout symbol of no component is unknown; that of -K1 is not.
    TGdrSymbol* Stray = Component("LAY_45", "-Z9", "A-K1", Layout);
    TSymbols Unknown;
    FindUnknownMecSymbols(false, *Drawing, Page(Layout), &Unknown);
    ASSERT_EQ(Unknown.Count(), 1);
    EXPECT_EQ(Unknown.Symbol(0), Stray);
    Unknown.Clear();
}

TEST_F(LoadPlacement, SymbolSetsPlaceWhatTheComponentLacks)
{
    // Semicolons separate the symbols and, in parallel, their pin groups; commas separate the pins
    // of one group. The coil on the page covers the first entry, so two IEC_NO are lacking, with
    // pins 13,14 and 23,24.
    Row({"S-3", "Relay", "", "", "", "IEC_COIL;IEC_NO;IEC_NO", "A1,A2;13,14;23,24"});
    Row({"S-ALL", "", "", "", "", "IEC_COIL", "A1,A2"});
    // The pin cell starts with a semicolon, so GONE has an empty group and 13,14 still belongs to
    // IEC_NO. As -K3 is itself an IEC_NO, only GONE is lacking.
    Row({"S-BAD", "", "", "", "", "GONE;IEC_NO", ";13,14"});
    Component("IEC_COIL", "-K1", "S-3");
    Component("IEC_COIL", "-K2", "S-ALL");
    Component("IEC_NO", "-K3", "S-BAD");
    EXPECT_FALSE(BuildSymbolSetList(*Drawing, Page(Layout), String()));
    ASSERT_TRUE(BuildSymbolSetList(*Drawing, Page(Schematic), String()));
    const int Before = Count(Schematic);
    PlaceSymbolSets(*Window, Page(Schematic), {100, 200, 0}, &Undo);
    EXPECT_EQ(Drawing->MecComps, nullptr);

    const std::vector<TGdrSymbol*> K1 = Named(Schematic, "-K1");
    ASSERT_EQ(K1.size(), 3u);
    // K1[0] is the coil that was there before; the placed contacts follow in the order of the row.
    EXPECT_EQ(K1[1]->Connections()->GetItem(0)->PinName(), "13");
    EXPECT_EQ(K1[2]->Connections()->GetItem(1)->PinName(), "24");
    // The test sets no type on -K1, so Relay comes from the TYP column of its row.
    EXPECT_EQ(K1[2]->SymbolTexts()->SymbType(), "Relay");
    EXPECT_EQ(K1[2]->Position(), (T3DLongPoint{100, 200, 0}));
    EXPECT_EQ(Named(Schematic, "-K2").size(), 1u) << "all present: nothing placed";
    EXPECT_EQ(Named(Schematic, "-K3").size(), 1u) << "the missing file only is reported";
    EXPECT_EQ(Count(Schematic), Before + 2);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].first, "Symbol sets");
    EXPECT_EQ(Reports[0].second, QStringList({"No symbol is known for GONE"}));
    // Two symbols were placed, but they form a single undo step.
    EXPECT_EQ(Undo.Count(), 1);
}

TEST_F(LoadPlacement, TheClickSpacesSeveralPlacedSymbolsWhenTheSettingsAskForIt)
{
    Row({"A-X", "", "LAY_45", "", "", "", ""});
    Component("IEC_COIL", "-K1", "A-X");
    Component("IEC_COIL", "-K2", "A-X");
    ASSERT_TRUE(PlacementServices().PlaceMecLoadComponents);
    ASSERT_NE(Window->SelectStatus(), nullptr);
    Window->ChangePage(Layout + 1, false, false);
    ASSERT_EQ(Window->CurPage(), Page(Layout));
    FSettings->SetMechSpace(true);
    ASSERT_TRUE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Layout)));
    // True means the command goes on: the two new symbols wait in the current area to be spaced.
    EXPECT_TRUE(PlacementServices().PlaceMecLoadComponents(*Window, {0, 0, 0}, false));
    EXPECT_EQ(Window->CommandMode(), M_SpaceEnd);
    ASSERT_NE(Window->SelectStatus()->CurArea->Symbols(), nullptr);
    EXPECT_EQ(Window->SelectStatus()->CurArea->Symbols()->Count(), 2);
    // Mechanical load is 15 characters long, so whatever follows it in the title is not compared.
    EXPECT_EQ(Window->MainUndoList()->StepTitle(0).left(15), "Mechanical load");

    // Without the setting the click ends the command.
    FSettings->SetMechSpace(false);
    // -K1 and -K2 have their layout symbols by now. Without a further component nothing would be
    // missing and the build would return false.
    Component("IEC_COIL", "-K3", "A-X");
    ASSERT_TRUE(BuildMecLoadList(false, false, *Drawing, false, String(), Page(Layout)));
    EXPECT_FALSE(PlacementServices().PlaceMecLoadComponents(*Window, {0, 0, 0}, false));
    EXPECT_EQ(Named(Layout, "-K3").size(), 1u);
}
