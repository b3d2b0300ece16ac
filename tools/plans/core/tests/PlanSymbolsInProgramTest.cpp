// Plan symbols read from the real main window's program in process: classes by type, texts,
// pins, lazy boxes, turns and the run's cache of reads.

#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"

#include "PlanProgramFixture.h"

#include "libraries/automation/abi/AllSafe.h"

namespace {

using namespace plan;

using PlanSymbolsInProgram = plantest::PlanProgramFixture;

TEST_F(PlanSymbolsInProgram, ReadsTextsPinsAndClassOfAPlacedTerminal)
{
    const int32_t Handle = Place("IEC_X.SYM", 50000, 50000);
    Kvn->SetSymbolText(-1, Handle, QStringLiteral("X1"), QStringLiteral("T"), QStringLiteral("A"),
                       QStringLiteral("F"));
    // Counted by the program before the symbol is read, as an independent value for the pin list
    // and for the figure with one pin too many.
    const int Pins = Kvn->GetSymbolConnectionCount(-1, Handle);
    const std::unique_ptr<TKvnSymbol> S = CreateKvnSymbol(*Host, 0, Handle);
    int32_t Type = 0;
    // The qualified name picks the TKvnOle member that returns the type through its last argument,
    // so the symbol is compared with what the program itself reports.
    Kvn->TKvnOle::GetSymbolType(-1, Handle, Type);
    EXPECT_EQ(S->SymbolType, Type);
    EXPECT_EQ(S->IsTerminalSymbol(), Type == SymbolTypeTerminal);
    EXPECT_EQ(S->Handle(), Handle);
    EXPECT_EQ(S->TypeText, QStringLiteral("T"));
    EXPECT_EQ(S->Article, QStringLiteral("A"));
    EXPECT_EQ(S->FunctionText, QStringLiteral("F"));
    // Only the end of the path is compared, because the folder in front of it depends on where the
    // test data lies.
    EXPECT_TRUE(S->Filename.endsWith(QStringLiteral("IEC_X.SYM"), Qt::CaseInsensitive))
        << S->Filename.toStdString();
    EXPECT_EQ(S->ReferenceDesignation.CName, QStringLiteral("X1"));
    EXPECT_EQ(S->ConnectionsPoints().Count(), Pins);
    EXPECT_FALSE(S->FullRefID.isEmpty()) << "read through the source document";

    // GetWidth does not fetch the box: it gives 0 until GetSymbolBox has read it. This check must
    // therefore stay ahead of the next call.
    EXPECT_EQ(S->GetWidth(), 0) << "the box is read on demand only";
    const TRect Box = S->GetSymbolBox();
    EXPECT_NE(Box, TRect());
    EXPECT_EQ(S->GetWidth(), std::abs(Box.Right - Box.Left));

    // Directions are worked out on request too. Afterwards no pin may be left uninitialized,
    // whatever direction it got.
    S->CalcLineDirs();
    EXPECT_TRUE(S->LineDirsWasCalced());
    for (const TKvnSymConnPoint& P : S->ConnectionsPoints().Items)
        EXPECT_NE(P.LineDir, dirUninitialized) << P.Name.toStdString();

    // A figure with one pin more than the symbol serves none of its pins.
    TKvnSymbolFigureOrig Orig;
    Orig.RawSymbolBox = {-5, -10, 5, 10};
    // The inclusive bound makes Pins + 1 pins. They go down in steps of 5 from Y 10, so no two
    // share a position.
    for (int I = 0; I <= Pins; ++I) {
        TKvnSymConnPoint P;
        P.SetPos({0, 10 - 5 * I, 0});
        Orig.ConnectionList.Items.push_back(P);
    }
    // The directions are worked out while the list is still at hand, since the figure takes over
    // Orig on the next line.
    CalcLineDirsOfPins(Orig.ConnectionList, Orig.RawSymbolBox, false, {});
    TKvnSymbolFigure Figure(std::move(Orig));
    try {
        // The pin count is compared before a figure may supply pins. A mismatch must raise, or the
        // symbol would get the pins of another shape.
        CreateConnPointsFromHost(*Host, 0, Handle, &Figure);
        FAIL() << "a figure of another pin count served";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Bad figure"));
    }
}

TEST_F(PlanSymbolsInProgram, ASymbolOfThePlansProjectIsNamedFromThatProject)
{
    // Taken before the new project is made, because the active project is needed later as the
    // source.
    const int32_t Source = Kvn->GetActiveProjectHandle();
    const int32_t Drawn = NewProject("drawn.pro", 1);
    // Must come before Place, so that the symbol lands in the drawn project and not in the source
    // project.
    Kvn->SetOleProject(Drawn);
    const int32_t Handle = Place("IEC_X.SYM", 50000, 50000);
    Kvn->SetSymbolText(-1, Handle, QStringLiteral("X7"), QString(), QString(), QString());
    // Source and plan project now differ and the symbol exists only in the latter. Finding X7 in
    // the full name shows that the name was read from the plan's project.
    Host->SetSourceProject(Source);
    Host->SetPlanProject(Drawn);
    const TPlanSymbolRead& R = Host->ReadSymbol(Handle);
    EXPECT_TRUE(R.FullRefID.contains(QStringLiteral("X7"))) << R.FullRefID.toStdString();
}

TEST_F(PlanSymbolsInProgram, TurnsSendTheUnreducedAngleAndDropTheCaches)
{
    const int32_t Handle = Place("IEC_COIL.SYM", 60000, 50000);
    const std::unique_ptr<TKvnSymbol> S = CreateKvnSymbol(*Host, 0, Handle);
    // The turn below passes a full circle: 3000 + 900 = 3900, and a full turn is 3600, so Rotation
    // reports 300.
    S->SetRotationAndScale(3000, 1.0);
    // Fills the cached box. Without this the width of 0 after the turn would hold anyway and would
    // not show that the turn dropped the cache.
    S->GetSymbolBox();
    S->DoRotate(900);
    EXPECT_EQ(S->Rotation(), 300);
    EXPECT_EQ(S->GetWidth(), 0) << "the box is read again after a turn";
    int32_t X = 0, Y = 0, Z = 0, Layer = 0;
    // The position is read from the program after the turn, so a stale position in the symbol
    // would show up here.
    Kvn->GetSymbolPos(-1, Handle, X, Y, Z, Layer);
    EXPECT_EQ(S->GetPos(), (TPoint3D{X, Y, Z}));
}

TEST_F(PlanSymbolsInProgram, AHandleWithoutSymbolOrFigureIsNoSymbol)
{
    try {
        CreateKvnSymbol(*Host, 0, 0);
        FAIL() << "handle 0 read";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Handle=0"));
    }
    const int32_t Handle = Place("IEC_COIL.SYM", 60000, 50000);
    // The handle was valid a moment ago but has no symbol any more. Unlike handle 0 no fixed text
    // is expected, only an exception with some message.
    Kvn->RemoveSymbol(-1, Handle);
    try {
        CreateKvnSymbol(*Host, 0, Handle);
        FAIL() << "a removed symbol read";
    } catch (const Exception& E) {
        EXPECT_FALSE(E.Message().isEmpty());
    }
}

TEST_F(PlanSymbolsInProgram, PrefetchedBoxesAndReadsServeLaterSymbols)
{
    std::vector<int32_t> Handles;
    for (int K = 0; K < 5; ++K)
        Handles.push_back(Place(K % 2 ? "IEC_NO.SYM" : "IEC_COIL.SYM", 20000 + 15000 * K, 80000));
    // Must come before the symbols are created, as it is there that the prefetched reads are used.
    Host->PrefetchSymbols(Handles);
    std::vector<std::unique_ptr<TKvnSymbol>> Symbols;
    // Plain pointers to symbols owned by the list above. They stay valid while that list grows,
    // since only the unique_ptrs move and not the symbols.
    std::vector<TKvnSymbol*> Raw;
    for (int32_t H : Handles) {
        Symbols.push_back(CreateKvnSymbol(*Host, 0, H));
        Raw.push_back(Symbols.back().get());
    }
    Host->PrefetchSymbolBoxes(Raw, 0);
    for (TKvnSymbol* S : Raw) {
        int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        Kvn->TKvnOle::GetSymbolBox(-1, S->Handle(), 0, X1, Y1, X2, Y2);
        // Asked before GetSymbolBox, which would read a missing box on demand and so hide a
        // prefetch that did nothing.
        EXPECT_TRUE(S->HasSymbolBox());
        EXPECT_EQ(S->GetSymbolBox(), (TRect{X1, Y1, X2, Y2}));
    }

    // The function edits the list it is given, so it works on a copy that can be compared with the
    // original.
    std::vector<int32_t> Kept = Handles;
    RemovePowerRailHandles(*Kvn, Kept);
    EXPECT_EQ(Kept, Handles) << "no power rails among them";
    // The lookup takes a name without extension and in any case. A name that is not found comes
    // back unchanged, so a caller can't tell a miss by an empty result.
    EXPECT_TRUE(FindProjectSymbolFile(*Kvn, QStringLiteral("iec_coil"))
                    .endsWith(QStringLiteral("IEC_COIL.SYM"), Qt::CaseInsensitive));
    EXPECT_EQ(FindProjectSymbolFile(*Kvn, QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(PlanSymbolsInProgram, PlansMakeContactsCoilsAndSignalsPlainSymbols)
{
    for (const char* File :
         {"IEC_COIL.SYM", "IEC_X.SYM", "IEC_PLC_I.SYM", "IEC_NO.SYM", "IEC_W.SYM", "WIRENO.SYM"}) {
        const int32_t Handle = Place(File, 30000, 30000);
        std::unique_ptr<TKvnSymbol> S = CreateKvnSymbol(*Host, 0, Handle);
        S->SetPage(0);
        // Remembered because the expectation depends on the type each file really has, and the
        // call below changes it in the program.
        const int Before = S->SymbolType;
        EXPECT_EQ(S->IsCableSymbol(), Before == SymbolTypeCable) << File;
        MakePlainSymbol(*Kvn, *S);
        // These six types become 0 and any other keeps its number, so terminals of type 11 and
        // cables of type 17 are left as they were.
        const bool Plain =
            Before == 3 || Before == 4 || Before == 5 || Before == 7 || Before == 8 || Before == 10;
        EXPECT_EQ(Kvn->GetSymbolType(-1, Handle), Plain ? 0 : Before) << File << " " << Before;
    }
}

TEST_F(PlanSymbolsInProgram, PageLinesGetTheirLayerAndPoints)
{
    const kvn::safe::IKvnDrawing Drawing(
        kvn::safe::IKvnDocument(Kvn->GetActiveOleProject()).Get_Drawing());
    const kvn::safe::IKvnLines Lines(
        kvn::safe::IKvnPage(kvn::safe::IKvnPages(Drawing.Get_Pages()).Get_Item(0)).Get_Lines());
    // The page may already hold lines. The new ones are added behind them, so they are found at
    // Before, Before + 1 and Before + 2.
    const int Before = Lines.Get_Count();
    // With the program's own setting off, the electrical first line can only get that from the
    // flag in its own entry. The setting is switched on again at the end.
    Kvn->SetElectricalLines(false);
    const TPartLineTexts Part{QStringLiteral("-W7"), QStringLiteral("f"), QStringLiteral("a"),
                              QStringLiteral("4G1.5")};
    // The second entry only points to Part, so Part must live until the call has returned.
    CreatePageLines(*Kvn, 0,
                    {{2, {{0, 0, 0}, {10000, 0, 0}, {10000, 5000, 0}}, true},
                     {3, {{0, 0, 0}, {0, 9000, 0}}, false, &Part}});
    CreatePageLine(*Kvn, 0, 1, {{1000, 1000}, {2000, 1000}}, 0);
    // Fatal on a mismatch, because the rest of the test reaches the new lines by index.
    ASSERT_EQ(Lines.Get_Count(), Before + 3);
    // The second line takes the part line's four texts; the others have none.
    EXPECT_FALSE(kvn::safe::IKvnLine(Lines.Get_Item(Before)).Get_LineTexts());
    const kvn::safe::IKvnLineTexts Texts(
        kvn::safe::IKvnLine(Lines.Get_Item(Before + 1)).Get_LineTexts());
    // The name is the first item of the line's texts, while function, article and type each have a
    // getter of their own.
    EXPECT_EQ(kvn::safe::IKvnText(Texts.Get_Item(0)).Get_Text(), Part.NameText);
    EXPECT_EQ(kvn::safe::IKvnText(Texts.Get_FunctionText()).Get_Text(), Part.FunctionText);
    EXPECT_EQ(kvn::safe::IKvnText(Texts.Get_ArticleText()).Get_Text(), Part.Articletext);
    EXPECT_EQ(kvn::safe::IKvnText(Texts.Get_TypeText()).Get_Text(), Part.TypeText);
    const struct {
        int Layer, Points;
        bool Electrical;
    } Expected[] = {{2, 3, true}, {3, 2, false}, {1, 2, false}};
    for (int K = 0; K < 3; ++K) {
        // The line is kept in a pointer because its layer is reached through another interface,
        // IKvnLine4, which has to be queried from it.
        const kvn::KvnPtr<kvn::IKvnLine> Line = Lines.Get_Item(Before + K);
        EXPECT_EQ(kvn::safe::IKvnLine4(Line.Query<kvn::IKvnLine4>()).Get_LayerNumber(),
                  Expected[K].Layer);
        EXPECT_EQ(kvn::safe::IKvnPoints(kvn::safe::IKvnLine(Line).Get_Points()).Get_Count(),
                  Expected[K].Points);
        EXPECT_EQ(kvn::safe::IKvnLine(Line).Get_Electrical(), Expected[K].Electrical) << K;
    }
    Kvn->SetElectricalLines(true);
}

} // namespace

namespace {

TEST_F(PlanSymbolsInProgram, AFigureReadInTwoRunsEqualsTheOneReadAsAPlanSymbol)
{
    for (const char* File : {"IEC_X.SYM", "IEC_COIL.SYM"}) {
        const int32_t Handle = Place(File, 50000, 50000);
        // Must be read first: ReadSymbolFigure below removes the symbol it reads, as the
        // connection count of 0 at the end shows, and nothing would be left to read.
        TKvnSymbolFigure Copy(*Host, QString(), Handle);
        TKvnSymbolFigure Read(ReadSymbolFigure(*Kvn, Handle, true));
        EXPECT_EQ(Read.GetFilename(), Copy.GetFilename()) << File;
        EXPECT_EQ(Read.GetRawSymbolBox(), Copy.GetRawSymbolBox()) << File;
        const TKvnSymbolConnPointList& A = Read.GetConnectionList();
        const TKvnSymbolConnPointList& B = Copy.GetConnectionList();
        // Fatal, since the loop uses the same index in both lists.
        ASSERT_EQ(A.Count(), B.Count()) << File;
        for (int I = 0; I < A.Count(); ++I) {
            EXPECT_EQ(A[I].Name, B[I].Name) << File << I;
            EXPECT_EQ(A[I].LineDir, B[I].LineDir) << File << I;
            EXPECT_EQ(A[I].OutputStatus, B[I].OutputStatus) << File << I;
            EXPECT_EQ(A[I].Pos(), B[I].Pos()) << File << I;
        }
        EXPECT_EQ(Kvn->GetSymbolConnectionCount(-1, Handle), 0) << File << " removed";
    }
}

} // namespace

namespace {

TEST_F(PlanSymbolsInProgram, AMissingSymbolFileGivesAPowerRailWithOneConnection)
{
    // An existing file is the counterpart: the symbol must keep its own type and not be replaced
    // by a power rail.
    const String Existing = mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_COIL.SYM");
    const int32_t Coil = CreateSymbolOrDefault(*Kvn, Existing);
    ASSERT_NE(Coil, 0);
    EXPECT_NE(Kvn->GetSymbolType(-1, Coil), SymbolTypePowerrail);

    const String Missing = QStringLiteral("/nowhere/GONE.SYM");
    // Noted before the symbol is created, to compare with the place where it lands.
    const int32_t X = Kvn->TempSymPosX(), Y = Kvn->TempSymPosY();
    // A file that can't be found neither raises nor gives handle 0: the caller gets a usable
    // symbol of type power rail.
    const int32_t H = CreateSymbolOrDefault(*Kvn, Missing);
    ASSERT_NE(H, 0);
    EXPECT_EQ(Kvn->GetSymbolType(-1, H), SymbolTypePowerrail);
    EXPECT_EQ(Kvn->GetSymbolConnectionCount(-1, H), 1);
    int32_t PX = 0, PY = 0, PZ = 0, Layer = 0;
    Kvn->GetSymbolPos(-1, H, PX, PY, PZ, Layer);
    EXPECT_EQ(std::make_pair(PX, PY), std::make_pair(X, Y)) << "at the temporary place";
    // The second call makes a symbol with a handle of its own. Its count must still be 1, which
    // would fail if reusing the type added the connection again.
    const int32_t Again = CreateSymbolOrDefault(*Kvn, Missing);
    ASSERT_NE(Again, 0);
    EXPECT_NE(Again, H);
    EXPECT_EQ(Kvn->GetSymbolConnectionCount(-1, Again), 1) << "the replacement type is reused";
}

} // namespace
