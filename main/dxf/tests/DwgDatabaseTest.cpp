// The toolkit, drawing, tables and entity records over the drawing database.

#include "dxf/tests/DxfTestSupport.h"

#include "dxf/DxfIO.h"
#include "foundation/CodePage.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace dxftest;

namespace {

// Exercises the drawing database end to end: error codes, header values, tables, entity records,
// colour lookup, text escapes and handle bookkeeping. The fixture gives each of its tests a
// toolkit, a new drawing made by it and an empty text-measuring hook; toolkit and hook are global,
// so teardown has to undo both. Tests put records in through table calls or stored entities, then
// read them back through lists that act as cursors, where a seek or read decides which record the
// next call answers for. The text and handle tests at the end need no toolkit and stand outside
// the fixture.
class DwgDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests give their own font answers; the program's come back afterwards.
        FOldHook = TextMeasureHook();
        // With no measuring function in place, no font can be found, which the font test relies on
        // for its first answer.
        SetTextMeasureHook({});
        CreateDwgToolkit();
        D = DwgToolkit()->NewDrawing();
    }
    void TearDown() override
    {
        // The drawing goes first because it was made by the toolkit that is freed next.
        D.reset();
        FreeDwgToolkit();
        SetTextMeasureHook(FOldHook);
    }
    // Walks model space to the entity of the handle.
    TDWGEntityList* At(const THandleStr& H, int Block = -1)
    {
        // The walk leaves the block list and its entity list standing on the found record. Callers
        // read through that position, so they use the result before another At call moves it.
        TBlockHeaderList* B = D->BlockHeaderList();
        if (Block < 0)
            B->SeekModelSpaceBlock();
        else
            B->SeekBlock(D->Database().Blocks[std::size_t(Block)].ObjHandle);
        TDWGEntityList* L = B->EntityList();
        L->Reset();
        for (int I = 0, N = L->Count(); I < N; ++I) {
            L->Read();
            if (L->CurrentEntity()->Header.enthandle == H)
                return L;
        }
        // A miss marks the test as failed but still returns the list, so a caller that chains a
        // call onto the result does not dereference null.
        ADD_FAILURE() << "no entity of that handle";
        return L;
    }
    std::unique_ptr<TACADDrawing> D;
    TTextMeasureHook FOldHook;
};

// Returns the message of a raised Exception, or a fixed text if the call returns normally, so a
// missing error shows up as a string mismatch. Exceptions of other types pass through to the test.
template <class F> String MessageOf(F&& Call)
{
    try {
        Call();
    } catch (const Exception& E) {
        return E.Message();
    }
    return QStringLiteral("(nothing raised)");
}

} // namespace

TEST_F(DwgDatabase, ErrorCodesRaiseUpTo1001AndAbortAlways)
{
    try {
        CheckOdError(1001);
        FAIL();
    } catch (const EOpenDWG& E) {
        EXPECT_EQ(E.OpenDWGErrorCode(), 1001);
        EXPECT_TRUE(E.Message().endsWith(QStringLiteral(" (Error code: 1001)")))
            << E.Message().toStdString();
    }
    // 1001 is the last code that raises; 1002 and above it, like 0, are let through here.
    EXPECT_NO_THROW(CheckOdError(1002));
    EXPECT_NO_THROW(CheckOdError(0));
    // Once an abort is requested, even the success code 0 raises. The two checks below show that
    // the first raise does not clear the request.
    DwgToolkit()->AbortLoading();
    EXPECT_EQ(MessageOf([] { CheckOdError(0); }), QStringLiteral("Loading aborted"));
    EXPECT_THROW(CheckOdError(0), EAbort);
    TOpenDWGToolkit* First = DwgToolkit();
    // A second create keeps the existing toolkit, so pointers to it stay valid.
    CreateDwgToolkit();
    EXPECT_EQ(DwgToolkit(), First);
    EXPECT_EQ(MessageOf([] { DwgToolkit()->DefaultCriticalErrorHandler(4); }),
              QStringLiteral("Critical error: Write error"));
}

TEST_F(DwgDatabase, CodePagesAndHeaderValues)
{
    TDrawingHeader* H = D->DrawingHeaderDefaults();
    const int Count = DwgToolkit()->CodepagesCount();
    EXPECT_NO_THROW(H->SetDWGCodepage(0));
    // The count itself is a legal index: the accepted range runs from 0 to Count inclusive, and
    // the loop below tries the first value outside each end.
    EXPECT_NO_THROW(H->SetDWGCodepage(Count));
    for (int Bad : {-1, Count + 1}) {
        try {
            H->SetDWGCodepage(Bad);
            ADD_FAILURE() << Bad;
        } catch (const EOpenDWGInternal& E) {
            EXPECT_EQ(E.ErrorCode(), 0);
            EXPECT_TRUE(E.Message().endsWith(QStringLiteral("Codepage %1 out of range").arg(Bad)));
        }
    }
    H->SetDWGCodepage(DwgToolkit()->CodepageStrToIndex(QStringLiteral("ANSI_1252")));
    EXPECT_EQ(D->CodePageNumber(), 1252);
    // The result is the Windows code page number, 28592 for ISO 8859-2, and not the index that was
    // set.
    H->SetDWGCodepage(DwgToolkit()->CodepageStrToIndex(QStringLiteral("iso8859-2")));
    EXPECT_EQ(D->CodePageNumber(), 28592);
    H->SetDWGCodepage(0);
    EXPECT_EQ(D->CodePageNumber(), SystemAnsiCodePage());
    H->SetDWGCodepage(DwgToolkit()->CodepageStrToIndex(QStringLiteral("mac-roman")));
    EXPECT_EQ(D->CodePageNumber(), SystemAnsiCodePage()) << "a name without a row";

    H->SetSnapSpaceXY({10, 5});
    EXPECT_EQ(H->SnapSpaceXY(), (TPointDouble{10, 5}));
    EXPECT_EQ(D->DrawingACADVersion(), AcadVerR2000);
    EXPECT_TRUE(H->Changed());
}

TEST_F(DwgDatabase, ActiveLayoutFallsBackToModelSpaceThenNothing)
{
    auto L = D->LookupActiveLayoutObj();
    ASSERT_TRUE(L);
    EXPECT_EQ(L->Name, QStringLiteral("Layout1"));
    TDxfDatabase& Db = D->Database();
    // Clearing the paper space block's layout handle makes the lookup fall back to model space.
    // Clearing that one too, further down, leaves an empty result rather than an error.
    Db.Blocks[std::size_t(Db.PaperSpaceIndex())].layoutobjhandle = NullHandle();
    L = D->LookupActiveLayoutObj();
    ASSERT_TRUE(L);
    EXPECT_EQ(L->Name, QStringLiteral("Model"));
    Db.Blocks[std::size_t(Db.ModelSpaceIndex())].layoutobjhandle = NullHandle();
    EXPECT_FALSE(D->LookupActiveLayoutObj());
    auto New = TDWGLayoutObj::CreateDefaults(D.get());
    New->Name = QStringLiteral("Sheet 1");
    D->SetLayout(*New);
    L = D->LookupActiveLayoutObj();
    ASSERT_TRUE(L);
    EXPECT_EQ(L->Name, QStringLiteral("Sheet 1"));
}

TEST_F(DwgDatabase, TablesAddFindAndDelete)
{
    TLayerList* Layers = D->LayerList();
    const THandleStr A = Layers->AddLayer(QStringLiteral("A"), false, false);
    // Adding a name that exists returns the old handle and ignores the new arguments. The layer
    // therefore keeps the colour -7 from the first call; a negative colour marks a layer that is
    // off.
    EXPECT_EQ(Layers->AddLayer(QStringLiteral("A"), true, true), A);
    EXPECT_EQ(Layers->Count(), 2);
    Layers->Seek(A);
    EXPECT_EQ(Layers->AsLayerObj()->Color, -7);
    EXPECT_TRUE(Layers->FindByName(QStringLiteral("missing")).isEmpty());
    EXPECT_TRUE(D->ViewList()->FindByName(QStringLiteral("missing")).isEmpty());
    EXPECT_TRUE(D->RegAppList()->FindByName(QStringLiteral("missing")).isEmpty());
    EXPECT_TRUE(D->ShapefileList()->FindByName(QStringLiteral("missing")).isEmpty());
    // Line types differ from the tables above: a missing name raises code 303 instead of giving an
    // empty handle.
    try {
        D->LineTypeList()->FindByName(QStringLiteral("missing"));
        ADD_FAILURE();
    } catch (const EOpenDWG& E) {
        EXPECT_EQ(E.OpenDWGErrorCode(), 303);
    }

    TShapefileList* Styles = D->ShapefileList();
    const THandleStr S = Styles->AddTextStyle(QStringLiteral("ISO"), QStringLiteral("iso.shx"));
    const int Before = Styles->Count();
    // The style keeps its first font file, iso.shx, when the same name is added again with
    // another.
    EXPECT_EQ(Styles->AddTextStyle(QStringLiteral("ISO"), QStringLiteral("other.shx")), S);
    EXPECT_EQ(Styles->Count(), Before);
    EXPECT_EQ(D->GetFontName(S), QStringLiteral("iso.shx"));

    TVPortList* V = D->VPortList();
    // The height is 200 - 0 = 200 and the width 300 - 0 = 300, so the aspect is 300 / 200 = 1.5.
    // Swapping the two vertical values, as below, gives a height of -200 and raises.
    const THandleStr P = V->AddVPortSimple(0, 200, 300, 0);
    V->Reset();
    for (int I = 0; I < V->Count(); ++I) {
        V->Read();
        // The new row is found by handle because several viewport rows may share the name *ACTIVE.
        if (V->AsVPortObj()->ObjHandle == P) {
            EXPECT_EQ(V->AsVPortObj()->viewheight, 200);
            EXPECT_EQ(V->AsVPortObj()->aspect, 1.5);
            EXPECT_EQ(V->AsVPortObj()->Name, QStringLiteral("*ACTIVE"));
        }
    }
    try {
        V->AddVPortSimple(0, 0, 300, 200);
        ADD_FAILURE();
    } catch (const EOpenDWGInternal& E) {
        EXPECT_EQ(E.ErrorCode(), 999999);
    }
    V->DeleteAll();
    EXPECT_EQ(V->Count(), 0);
    EXPECT_NO_THROW(V->DeleteAll());

    std::vector<double> Ten{1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
    const THandleStr T = D->LineTypeList()->AddLineType(QStringLiteral("TEN"), {}, 10, 30, Ten);
    D->LineTypeList()->Seek(T);
    auto R = D->LineTypeList()->CreateLineTypeObj();
    // The record reports all ten segments but carries values for the first six: index 5 holds -3,
    // and indexes 6 to 9 stay 0 although the source has 4, -4, 5 and -5 there.
    EXPECT_EQ(R->NumLineTypeSegs, 10);
    EXPECT_EQ(R->segdata_val[5], -3);
    for (std::size_t I = 6; I <= 9; ++I)
        EXPECT_EQ(R->segdata_val[I], 0) << I;
}

TEST_F(DwgDatabase, FontsAreFoundThroughTheMeasuringHook)
{
    D->ShapefileList()->Seek(D->ShapefileList()->FindByName(QStringLiteral("Standard")));
    EXPECT_FALSE(D->ShapefileList()->CheckFontExists());
    SetTextMeasureHook(
        [](const String& Text, const String& Font, double Height, double) -> std::optional<double> {
            // An empty answer means the font is unknown; a width means it exists. The Standard
            // style is found once this hook answers for txt.
            if (Font != QLatin1String("txt"))
                return std::nullopt;
            return Text.size() * Height;
        });
    EXPECT_TRUE(D->ShapefileList()->CheckFontExists());
    TTextData T;
    T.height = 2;
    T.justification = 2;
    // The hook measures four characters at height 2 as 4 * 2 = 8, and this justification shifts
    // the point by that full width from the origin.
    const TPoint3DDouble P =
        D->ComputeNewTextPoint(QStringLiteral("ABCD"), QStringLiteral("txt"), T);
    EXPECT_DOUBLE_EQ(P.X, 8);
    EXPECT_DOUBLE_EQ(P.Y, 0);
}

TEST_F(DwgDatabase, RecordDefaultsAndFlags)
{
    EXPECT_EQ(TDWGMTextObj::CreateDefaults(D.get())->linespacingfactor, 0.9036144578313253);
    TDWGLWPlineObj L;
    L.Flag = 0x200;
    EXPECT_TRUE(L.IsClosed());
    EXPECT_FALSE(L.LinesHasBulges());
    L.Flag = 0x10 | 0x20;
    EXPECT_TRUE(L.LinesHasBulges() && L.LinesHasWidths() && !L.IsClosed());
    // Proxy types start at 498. A type such as 600 counts as a proxy too, but not as the generic
    // one.
    EXPECT_TRUE(IsProxyEntityType(498) && IsProxyEntityType(600) && !IsProxyEntityType(497));
    EXPECT_TRUE(IsGenericProxyEntityType(498) && !IsGenericProxyEntityType(600));
    TDWGViewportEntObj V;
    V.cen = {100, 50, 0};
    V.viewcenter = {20, 30};
    V.height = 40;
    V.viewheight = 80;
    V.width = 60;
    // The view centre in model space lands on the viewport's centre on paper.
    EXPECT_EQ(V.TransPtToPSpace({20, 30, 0}), (TPoint3DDouble{100, 50, 0}));
    // The view shows 80 units over a paper height of 40, a scale of 2. The width of 60 therefore
    // covers 120 units, and the left edge lies 60 left of the centre at 20, at -40.
    EXPECT_DOUBLE_EQ(V.GetViewRect().Left, 20 - 60);
}

TEST_F(DwgDatabase, PolylinesSplinesAndHatchesAsRecords)
{
    TDbEntity Lw = Entity(AD_ENT_LWPLINE_NO, "LWPOLYLINE");
    TLWPlineData Lwd;
    // This flag closes the line but announces neither bulges nor widths. The record then reports
    // -1 for both, although the stored points hold 0.
    Lwd.Flag = 0x200;
    Lwd.constantwidth = 0.7;
    Lwd.Points = {{0, 0, 0, 0, 0}, {5, 0, 0, 0, 0}};
    Lw.Data = Lwd;
    const THandleStr HL = Add(*D, Lw).Header.enthandle;
    TDbEntity Sp = Entity(AD_ENT_SPLINE, "SPLINE");
    TSPLineData S;
    S.ControlPoints = {{{0, 0, 0}, 3.0}, {{1, 1, 0}, 3.0}};
    Sp.Data = S;
    const THandleStr HS = Add(*D, Sp).Header.enthandle;
    TDbEntity Hatch = Entity(AD_ENT_HATCH_NO, "HATCH");
    THatchDbData Hd;
    THatchBoundaryData Poly;
    Poly.PathFlag = 2;
    Poly.Vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}};
    Hd.Paths = {Poly};
    Hatch.Data = Hd;
    const THandleStr HH = Add(*D, Hatch).Header.enthandle;
    TDbEntity Ins = Entity(AD_ENT_INSERT, "INSERT");
    Ins.Data = TInsertData{};
    const THandleStr HI = Add(*D, Ins).Header.enthandle;
    TDbEntity Line = Entity(AD_ENT_LINE, "LINE");
    Line.Data = TLineData{};
    const THandleStr HLine = Add(*D, Line).Header.enthandle;

    TDWGEntityList* E = At(HL);
    EXPECT_EQ(E->AsLWPLineObj()->Points[0].Bulge, -1.0);
    EXPECT_EQ(E->AsLWPLineObj()->Points[0].StartWidth, -1.0);
    auto P = E->ReadPolylineArrayObj();
    EXPECT_TRUE(P->LightWeight);
    // The closed bit 0x200 of the light polyline becomes bit 1 in the converted polyline.
    EXPECT_TRUE(P->PolyLineObj->polyflag & 1);
    ASSERT_EQ(P->Vertexes->Count(), 2);
    EXPECT_EQ(P->Vertexes->GetItem(0)->Bulge, 0);
    EXPECT_EQ(P->Vertexes->GetItem(0)->startwidthvalid, 0);
    // No vertex has a valid width of its own, so the constant width 0.7 is the answer.
    EXPECT_EQ(P->ActualStartWidthOfFirstVertex(), 0.7);

    E = At(HS);
    // The stored weights of 3 are not handed out; each control point reports -1 instead.
    for (const TControlPoint& C : E->AsSPLineObj()->ControlPoints)
        EXPECT_EQ(C.Weight, -1.0);
    // A polyline boundary is refused even when its vertices carry nothing but zeros after their
    // coordinates.
    EXPECT_EQ(MessageOf([&] { At(HH)->AsHatchObj(); }),
              QStringLiteral("Bulge hatch not supported"));
    EXPECT_EQ(MessageOf([&] { At(HI)->ReadSubEntities(); }),
              QStringLiteral("Attempt to read sub-entries in a non-sequence entity"));
    try {
        At(HLine)->ReadPolylineArrayObj();
        ADD_FAILURE();
    } catch (const EOpenDWGInternal& Err) {
        EXPECT_EQ(Err.ErrorCode(), 0);
    }
}

TEST_F(DwgDatabase, PolylineVerticesAndBrokenSequences)
{
    TDbEntity Pl = Entity(AD_ENT_POLYLINE, "POLYLINE");
    Pl.Data = TPLineData{};
    const THandleStr H = Add(*D, Pl).Header.enthandle;
    for (int I = 0; I < 3; ++I) {
        TDbEntity V = Entity(AD_ENT_VERTEX, "VERTEX");
        TVertexData Vd;
        Vd.pt0 = {double(I), 0, 0};
        V.Data = Vd;
        Add(*D, V);
    }
    // The vertices belong to the polyline by position alone: they follow it in the list and SEQEND
    // closes the run.
    Add(*D, Entity(AD_ENT_SEQEND, "SEQEND"));
    TDWGEntityList* E = At(H);
    auto P = E->ReadPolylineArrayObj();
    ASSERT_EQ(P->Vertexes->Count(), 3);
    EXPECT_EQ(P->Vertexes->GetItem(2)->pt0.X, 2);
    // Collecting the vertices moves the list forward, so it now stands on SEQEND and no longer on
    // the polyline.
    EXPECT_EQ(E->CurrentType(), AD_ENT_SEQEND);

    TDbEntity Broken = Entity(AD_ENT_POLYLINE, "POLYLINE");
    Broken.Data = TPLineData{};
    const THandleStr B = Add(*D, Broken).Header.enthandle;
    TDbEntity Line = Entity(AD_ENT_LINE, "LINE");
    Line.Data = TLineData{};
    Add(*D, Line);
    // The line directly after the polyline breaks the run before any vertex is read. Reading
    // raises, while the drawing check below reports the same fault as text.
    EXPECT_EQ(MessageOf([&] { At(B)->ReadSubEntities(); }),
              QStringLiteral("Unexpected error. No sub-items in sequence entity"));
    ASSERT_TRUE(D->CheckDrawing(true, false).has_value());
    EXPECT_TRUE(D->CheckDrawing(true, false)
                    ->join('\n')
                    .contains(QLatin1String("interrupts the vertices")));
}

TEST_F(DwgDatabase, RealEntityColours)
{
    TDxfDatabase& Db = D->Database();
    const THandleStr Green = D->LayerList()->AddLayer(QStringLiteral("GREEN"), true, false);
    Db.Layers.back().Color = 3;
    Db.AddBlockRecord(QStringLiteral("B"), {});
    const int Block = Db.FindBlockByName(QStringLiteral("B"));
    // The first entity of a block is its start record, whose colour serves entities inside that
    // are coloured by block.
    Db.Blocks[std::size_t(Block)].Entities[0].Header.entcolor = 4;
    struct TCase {
        const char* Name;
        int16 Colour;
        bool InBlock;
        int Expected;
    };
    // Colour 256 means by layer and gives the layer's 3; 0 means by block and gives the block
    // start's 4. In model space there is no such block colour, so the caller's default 99 comes
    // back.
    for (const TCase& C : {TCase{"own colour", 5, false, 5}, TCase{"by layer", 256, false, 3},
                           TCase{"by block in model space", 0, false, 99},
                           TCase{"by block inside a block", 0, true, 4}}) {
        TDbEntity L = Entity(AD_ENT_LINE, "LINE", Green);
        L.Data = TLineData{};
        L.Header.entcolor = C.Colour;
        const THandleStr H = Add(*D, L, C.InBlock ? Block : -1).Header.enthandle;
        EXPECT_EQ(At(H, C.InBlock ? Block : -1)->GetRealEntColor(99), C.Expected) << C.Name;
    }
    // By block that the block resolves to by layer: the entity's layer colour.
    Db.Blocks[std::size_t(Block)].Entities[0].Header.entcolor = 256;
    TDbEntity L = Entity(AD_ENT_LINE, "LINE", Green);
    L.Data = TLineData{};
    L.Header.entcolor = 0;
    const THandleStr H = Add(*D, L, Block).Header.enthandle;
    EXPECT_EQ(At(H, Block)->GetRealEntColor(99), 3);
    // Inside a block whose start has not been read.
    TBlockHeaderList* BL = D->BlockHeaderList();
    BL->SeekBlock(Db.Blocks[std::size_t(Block)].ObjHandle);
    BL->EntityList()->Reset();
    BL->EntityList()->Read();
    BL->EntityList()->Read();
    // Makes sure the list stands on the by-block line, so the error below comes from the block
    // information removed next and not from a wrong position.
    ASSERT_EQ(BL->EntityList()->CurrentEntity()->Header.enthandle, H);
    // Without block information a by-block colour cannot be resolved, and the lookup raises code 3
    // rather than falling back to 99.
    BL->SetBlockInfo(nullptr);
    try {
        BL->EntityList()->GetRealEntColor(99);
        ADD_FAILURE();
    } catch (const EOpenDWGInternal& E) {
        EXPECT_EQ(E.ErrorCode(), 3);
    }
}

TEST(DxfText, EscapesAndCodePagesRoundTrip)
{
    EXPECT_EQ(EncodeDxfUnicode(QStringLiteral("M\u00e5l \u20ac")),
              QStringLiteral("M\\U+00E5l \\U+20AC"));
    EXPECT_EQ(DecodeDxfUnicode(QStringLiteral("M\\U+00E5l \\U+20AC")),
              QStringLiteral("M\u00e5l \u20ac"));
    const String Emoji = QString::fromUcs4(U"\U0001F600");
    // Escapes are written per UTF-16 unit, so a character beyond the basic plane becomes two, and
    // decoding has to join the pair again.
    EXPECT_EQ(EncodeDxfUnicode(Emoji), QStringLiteral("\\U+D83D\\U+DE00"));
    EXPECT_EQ(DecodeDxfUnicode(EncodeDxfUnicode(Emoji)), Emoji);
    EXPECT_EQ(CheckDxfStructure("  0\nSECTION\n  0\nEOF\n"), 0);
    EXPECT_NE(CheckDxfStructure("not a drawing"), 0);
}

// Handles are claimed once each, near ones and far ones alike, also after the near range has
// grown over a far one; a new handle comes after every claimed one.
TEST(DwgHandles, ClaimedOnceEachNearAndFar)
{
    // An empty database has claimed nothing yet, so low values such as 5 are still free.
    TDxfDatabase Db{TDxfDatabase::EmptyTag{}};
    const THandleValue Far = THandleValue(1) << 40, Later = 3000000;
    for (const THandleValue V : {THandleValue(5), Far, Later})
        EXPECT_TRUE(Db.ClaimHandle(V)) << V;
    // The second claim of each value fails, and 0 is refused on its first try because it is the
    // null handle.
    for (const THandleValue V : {THandleValue(5), Far, Later, THandleValue(0)})
        EXPECT_FALSE(Db.ClaimHandle(V)) << V;
    // Enough handles for the near range to take in the later one.
    for (THandleValue V = 6; V < 60000; ++V)
        ASSERT_TRUE(Db.ClaimHandle(V)) << V;
    EXPECT_FALSE(Db.ClaimHandle(Later));
    EXPECT_FALSE(Db.ClaimHandle(59999));
    // Growing the near range over the later handle must not mark its neighbours as taken.
    EXPECT_TRUE(Db.ClaimHandle(Later + 1));
    // New handles continue from the highest claimed value, 2^40, and do not fill the gaps below
    // it. The new handle is claimed as it is given out, so claiming it again fails.
    EXPECT_EQ(HandleFromStr(Db.NewHandle()), Far + 1);
    EXPECT_FALSE(Db.ClaimHandle(Far + 1));
}
