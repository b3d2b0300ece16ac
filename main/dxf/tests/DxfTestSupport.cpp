/*
 * Builds a sample drawing through the drawing database and reduces a drawing to a JSON summary
 * that tests can compare. BuildSampleDrawing fills the tables first, since later entities refer to
 * layers, line types, text styles and the block by handle or index. OwnSummary walks the records
 * in memory, while the Outside functions run Python scripts on a saved file and parse what they
 * print. A script that fails is reported as a test expectation, and the calling test goes on with
 * whatever came back.
 */
#include "dxf/tests/DxfTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace dxftest {

namespace {

// Boundaries and period of the ten patterned styles, in cells.
struct TFontRow {
    // Pairs of cells: an even index holds where a dash starts, the odd one after it where that
    // dash ends.
    std::vector<int> Bounds;
    // The cell at which the pattern starts again; it closes the gap after the last dash.
    int Period;
};
const TFontRow FontRows[10] = {
    {{0, 14, 18, 32}, 36},
    {{0, 2, 6, 8, 12, 14, 18, 20, 24, 26, 30, 32, 36, 38}, 42},
    {{0, 24, 28, 30}, 34},
    {{0, 24, 28, 30, 34, 36}, 40},
    {{0, 24, 28, 30, 34, 36, 40, 42}, 46},
    {{0, 10, 14, 24, 28, 30}, 34},
    {{0, 10, 14, 24, 28, 30, 34, 36}, 40},
    {{0, 10, 14, 24, 28, 30, 34, 36, 40, 42}, 46},
    {{0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19}, 21},
    {{0, 10, 20, 30}, 40},
};

// Types outside the table count as "PROXY", so an unknown entity still shows up in the summary's
// counts.
String KindName(int T)
{
    static const std::map<int, const char*> Names{
        {AD_ENT_LINE, "LINE"},       {AD_ENT_ARC, "ARC"},        {AD_ENT_CIRCLE, "CIRCLE"},
        {AD_ENT_ELLIPSE, "ELLIPSE"}, {AD_ENT_SOLID, "SOLID"},    {AD_ENT_TRACE, "TRACE"},
        {AD_ENT_TEXT, "TEXT"},       {AD_ENT_MTEXT, "MTEXT"},    {AD_ENT_ATTRIB, "ATTRIB"},
        {AD_ENT_ATTDEF, "ATTDEF"},   {AD_ENT_INSERT, "INSERT"},  {AD_ENT_POLYLINE, "POLYLINE"},
        {AD_ENT_VERTEX, "VERTEX"},   {AD_ENT_SEQEND, "SEQEND"},  {AD_ENT_LWPLINE_NO, "LWPOLYLINE"},
        {AD_ENT_SPLINE, "SPLINE"},   {AD_ENT_HATCH_NO, "HATCH"}, {AD_ENT_VIEWPORT, "VIEWPORT"}};
    auto It = Names.find(T);
    return It == Names.end() ? QStringLiteral("PROXY") : QString::fromLatin1(It->second);
}

} // namespace

// Style runs from 1 to 10 and is not checked. Dashes come out positive and gaps negative, in turn,
// so the result has as many elements as the row has bounds.
std::vector<double> LineFontElements(int Style, double& PatternLength)
{
    // One cell is 20000 / 46 / 1000, about 0.435 mm. Style 1 thus gives 14 cells = 6.087, a gap of
    // 4 = -1.739, the same pair again, and a length of 36 cells = 15.652.
    const double Pw = 20000.0 / 46 / 1000;
    const TFontRow& R = FontRows[Style - 1];
    std::vector<double> E;
    for (std::size_t I = 0; I < R.Bounds.size(); I += 2) {
        E.push_back((R.Bounds[I + 1] - R.Bounds[I]) * Pw);
        // The gap runs to the next dash, or to the period after the last one: in style 1 it is 18
        // - 14 = 4, then 36 - 32 = 4.
        const int Next = I + 2 < R.Bounds.size() ? R.Bounds[I + 2] : R.Period;
        E.push_back(-(Next - R.Bounds[I + 1]) * Pw);
    }
    PatternLength = R.Period * Pw;
    return E;
}

// The kind is set twice, as a type number and as a name; the caller has to pass two that belong
// together and fill Data itself.
TDbEntity Entity(int16 Type, const char* Kind, const THandleStr& Layer)
{
    TDbEntity E;
    E.Header.enttype = Type;
    E.KindName = QString::fromLatin1(Kind);
    E.Header.entlayerobjhandle = Layer;
    return E;
}

TDbEntity& Add(TACADDrawing& D, TDbEntity E, int BlockIndex)
{
    TDxfDatabase& Db = D.Database();
    // A negative index means model space. The entity arrives by value, so a caller may go on using
    // the one it passed.
    return Db.AddEntity(BlockIndex < 0 ? Db.ModelSpaceIndex() : BlockIndex, std::move(E));
}

std::unique_ptr<TACADDrawing> BuildSampleDrawing(TOpenDWGToolkit& Toolkit, int Version)
{
    auto D = Toolkit.NewDrawing(Version);
    TDxfDatabase& Db = D->Database();
    const THandleStr Wires = D->LayerList()->AddLayer(QStringLiteral("WIRES"), true, false);
    // AddLayer gives back a handle, but the colour is set on the database record; seeking the
    // handle yields the record's index.
    D->LayerList()->Seek(Wires);
    Db.Layers[std::size_t(D->LayerList()->Current())].Color = 1;
    const THandleStr Hidden =
        D->LayerList()->AddLayer(QStringLiteral("Hidden layer"), false, false);
    // The line types are named "1" to "10"; the line further down looks up "1" by name, so they
    // have to exist by then.
    for (int S = 1; S <= 10; ++S) {
        double Length = 0;
        const std::vector<double> E = LineFontElements(S, Length);
        D->LineTypeList()->AddLineType(QString::number(S), QStringLiteral("Line style %1").arg(S),
                                       int(E.size()), Length, E);
    }
    const THandleStr Iso =
        D->ShapefileList()->AddTextStyle(QStringLiteral("ISO"), QStringLiteral("isocp.shx"));
    D->ShapefileList()->AddTextStyle(QStringLiteral("Arial"), QStringLiteral("arial.ttf"));

    Db.AddBlockRecord(QStringLiteral("RELAY"), {0, 0, 0});
    // The index addresses the block while its entities are added, and later gives the handle that
    // the insert refers to.
    const int Relay = Db.FindBlockByName(QStringLiteral("RELAY"));
    TDbEntity L = Entity(AD_ENT_LINE, "LINE");
    L.Data = TLineData{{0, 0, 0}, {10, 0, 0}};
    Add(*D, L, Relay);
    for (const char* Tag : {"NAME", "TYPE"}) {
        TDbEntity A = Entity(AD_ENT_ATTDEF, "ATTDEF");
        TAttDefData Def;
        Def.tag = QString::fromLatin1(Tag);
        Def.prompt = QStringLiteral("Enter ") + Def.tag;
        Def.TextData.height = 2.5;
        Def.TextData.shapefileobjhandle = Iso;
        // The tag's first letter picks the height: NAME lies at Y 5, TYPE at Y 8.
        Def.pt0 = {0, Tag[0] == 'N' ? 5.0 : 8.0, 0};
        A.Data = Def;
        Add(*D, A, Relay);
    }

    TDbEntity Line = Entity(AD_ENT_LINE, "LINE", Wires);
    Line.Data = TLineData{{1.5, 2.25, 0}, {100, 50, 0}};
    Line.LineType = D->LineTypeList()->FindByName(QStringLiteral("1"));
    Add(*D, Line);
    TDbEntity C = Entity(AD_ENT_CIRCLE, "CIRCLE", Hidden);
    C.Data = TCircleData{{20, 30, 0}, 5};
    Add(*D, C);
    TDbEntity Arc = Entity(AD_ENT_ARC, "ARC");
    Arc.Data = TArcData{{40, 40, 0}, 10, 0, std::numbers::pi / 2};
    Arc.Header.entcolor = 3;
    Add(*D, Arc);
    TDbEntity Solid = Entity(AD_ENT_SOLID, "SOLID");
    Solid.Data = TSolidData{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {5, 5, 0}};
    Add(*D, Solid);
    TDbEntity Text = Entity(AD_ENT_TEXT, "TEXT");
    TTextRecData T;
    T.pt0 = {5, 6, 0};
    T.TextData.height = 3.5;
    T.TextData.shapefileobjhandle = Iso;
    T.textstr = QStringLiteral("Motor M1 \u00e5 \u20ac");
    Text.Data = T;
    Add(*D, Text);

    TDbEntity Ins = Entity(AD_ENT_INSERT, "INSERT");
    TInsertData I;
    I.pt0 = {50, 60, 0};
    // Announces that attributes follow. They belong to the insert only by their place in the list:
    // INSERT, two ATTRIBs, then SEQEND, with nothing in between.
    I.attribsfollow = 1;
    I.blockheaderobjhandle = Db.Blocks[std::size_t(Relay)].ObjHandle;
    Ins.Data = I;
    Add(*D, Ins);
    for (auto [Tag, Value] : {std::pair{"NAME", "-K1"}, std::pair{"TYPE", "Contactor"}}) {
        TDbEntity A = Entity(AD_ENT_ATTRIB, "ATTRIB");
        TAttribData At;
        At.tag = QString::fromLatin1(Tag);
        At.attval = QString::fromLatin1(Value);
        At.TextData.height = 2.5;
        At.pt0 = {50, 65, 0};
        A.Data = At;
        Add(*D, A);
    }
    Add(*D, Entity(AD_ENT_SEQEND, "SEQEND"));

    // Built like the insert: the vertices follow the polyline directly, and the SEQEND below ends
    // the run.
    TDbEntity Pl = Entity(AD_ENT_POLYLINE, "POLYLINE", Wires);
    Pl.Data = TPLineData{};
    Add(*D, Pl);
    for (auto [X, Y] : {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}, std::pair{10.0, 10.0}}) {
        TDbEntity V = Entity(AD_ENT_VERTEX, "VERTEX", Wires);
        TVertexData Vd;
        Vd.pt0 = {X, Y, 0};
        V.Data = Vd;
        Add(*D, V);
    }
    Add(*D, Entity(AD_ENT_SEQEND, "SEQEND", Wires));

    // These entity kinds do not exist in R12 files, so a drawing of that version ends with the
    // polyline.
    if (Version > AcadVerR12) {
        TDbEntity M = Entity(AD_ENT_MTEXT, "MTEXT");
        auto Md = TDWGMTextObj::CreateDefaults(D.get());
        Md->pt0 = {70, 80, 0};
        Md->ht = 2.5;
        Md->FullTextStr = QStringLiteral("First line\\PSecond \u00c5");
        // The cast copies just the data part of the text object into the entity; the object itself
        // goes at the end of the block.
        M.Data = static_cast<TMTextData&>(*Md);
        Add(*D, M);
        TDbEntity Sp = Entity(AD_ENT_SPLINE, "SPLINE");
        TSPLineData S;
        // Four control points and eight knots make a cubic, as 8 - 4 - 1 = 3.
        S.Knots = {0, 0, 0, 0, 1, 1, 1, 1};
        S.ControlPoints = {{{0, 0, 0}}, {{10, 10, 0}}, {{20, 0, 0}}, {{30, 10, 0}}};
        Sp.Data = S;
        Add(*D, Sp);
        TDbEntity El = Entity(AD_ENT_ELLIPSE, "ELLIPSE");
        El.Data = TEllipseData{{60, 60, 0}, {10, 0, 0}, 0.5, 0, 2 * std::numbers::pi};
        Add(*D, El);
        TDbEntity H = Entity(AD_ENT_HATCH_NO, "HATCH");
        THatchDbData Hd;
        THatchBoundaryData B;
        B.PathFlag = 1;
        // Each edge starts where the one before ends, and the third returns to (0, 0), so the
        // boundary is a closed triangle.
        B.Edges = {{1, {0, 0, 10, 0}}, {1, {10, 0, 10, 10}}, {1, {10, 10, 0, 0}}};
        Hd.Paths.push_back(B);
        H.Data = Hd;
        Add(*D, H);
        TDbEntity Lw = Entity(AD_ENT_LWPLINE_NO, "LWPOLYLINE");
        TLWPlineData Lwd;
        Lwd.Flag = 0x200 | 0x10;
        Lwd.Points = {{0, 0, 0.5, 0, 0}, {20, 0, 0, 0, 0}, {20, 20, 0, 0, 0}};
        Lw.Data = Lwd;
        Add(*D, Lw);
        TDbEntity Paper = Entity(AD_ENT_LINE, "LINE");
        Paper.Data = TLineData{{0, 0, 0}, {297, 210, 0}};
        // The flag and the block index go together: the line is marked as paper space and also
        // stored in that block.
        Paper.PaperSpace = true;
        Add(*D, Paper, Db.PaperSpaceIndex());
    }
    return D;
}

bool HasOutsideReader()
{
    QProcess P;
    P.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    // The import ends with a nonzero code when the module is missing, and the wait fails when
    // Python cannot start; both give false without a test failure.
    return P.waitForFinished(-1) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

namespace {

// Runs a reader script of the tests on the files to its end; true when it ended with 0.
bool RunScript(QProcess& P, const char* Script, const QStringList& Files)
{
    // The script's path hangs on MRL_SOURCE_DIR, which has to name the source root. The process
    // belongs to the caller, who can read its output after the run.
    P.start(QStringLiteral("/usr/bin/python3"),
            QStringList{qEnvironmentVariable("MRL_SOURCE_DIR") +
                        QStringLiteral("/main/dxf/tests/") + QLatin1String(Script)} +
                Files);
    const bool Done =
        P.waitForFinished(-1) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
    EXPECT_TRUE(Done) << P.readAllStandardError().toStdString();
    return Done;
}

// The JSON a reader script of the tests prints for a file.
QJsonObject RunReaderScript(const char* Script, const String& File)
{
    QProcess P;
    RunScript(P, Script, {File});
    // Output that is not valid JSON parses to a null document, whose object is empty.
    return QJsonDocument::fromJson(P.readAllStandardOutput()).object();
}

} // namespace

bool WriteShownEntities(const String& File, const String& Copy)
{
    QProcess P;
    return RunScript(P, "dxf_visible.py", {File, Copy});
}

QJsonObject OutsideSummary(const String& File)
{
    return RunReaderScript("dxf_summary.py", File);
}

QJsonObject OutsideEntities(const String& File, int Fixes)
{
    const QJsonObject O = RunReaderScript("dxf_entities.py", File);
    // After a failed script O is empty and both arrays count 0; such a failure shows through the
    // expectation in RunScript.
    EXPECT_EQ(O["errors"].toArray().size(), 0)
        << QJsonDocument(O["errors"].toArray()).toJson().toStdString();
    EXPECT_EQ(O["fixes"].toArray().size(), Fixes)
        << QJsonDocument(O["fixes"].toArray()).toJson().toStdString();
    return O;
}

QJsonObject OwnSummary(TACADDrawing& D)
{
    TDxfDatabase& Db = D.Database();
    QJsonObject Counts, Layers, LineTypes, Blocks, Points;
    QJsonArray Attribs, Texts;
    TBlockHeaderList* BL = D.BlockHeaderList();
    auto Walk = [&](bool Paper) {
        // The walk uses the list's own cursor: seek the block, reset, then one Read per entity
        // before its Current or As calls.
        Paper ? BL->SeekPaperSpaceBlock() : BL->SeekModelSpaceBlock();
        TDWGEntityList* L = BL->EntityList();
        L->Reset();
        for (int I = 0, N = L->Count(); I < N; ++I) {
            L->Read();
            const String K = KindName(L->CurrentType());
            // A kind not yet counted reads as 0, so its first entity gives 1.
            Counts[K] = Counts[K].toInt() + 1;
            if (K == QLatin1String("ATTRIB"))
                Attribs.append(QJsonArray{L->AsAttribObj()->tag, L->AsAttribObj()->attval});
            if (K == QLatin1String("TEXT"))
                Texts.append(L->AsTextObj()->textstr);
            if (K == QLatin1String("MTEXT"))
                Texts.append(L->AsMTextObj()->FullTextStr);
            auto Pt = [&](const TPoint3DDouble& P) {
                // Keeps the first point of a kind only. Model space is walked first, so the
                // sample's LINE shows (1.5, 2.25) and not the paper-space line's origin.
                if (!Points.contains(K))
                    Points[K] = QJsonArray{P.X, P.Y};
            };
            if (K == QLatin1String("LINE"))
                Pt(L->AsLineObj()->pt0);
            else if (K == QLatin1String("CIRCLE"))
                Pt(L->AsCircleObj()->pt0);
            else if (K == QLatin1String("ARC"))
                Pt(L->AsArcObj()->pt0);
            else if (K == QLatin1String("INSERT"))
                Pt(L->AsInsertObj()->pt0);
            else if (K == QLatin1String("TEXT"))
                Pt(L->AsTextObj()->pt0);
        }
    };
    Walk(false);
    Walk(true);
    for (const TLayerData& La : Db.Layers)
        Layers[La.Name] = La.Color;
    TLineTypeList* LT = D.LineTypeList();
    LT->Reset();
    for (int I = 0, N = LT->Count(); I < N; ++I) {
        LT->Read();
        const TLineTypeData& R = Db.LineTypes[std::size_t(LT->Current())];
        QJsonArray E;
        // Rounded to six decimals, so that tiny floating-point differences do not count: 14 cells
        // give 6.086957.
        for (int S = 0; S < R.NumLineTypeSegs; ++S)
            E.append(std::round(R.segdata_val[std::size_t(S)] * 1e6) / 1e6);
        LineTypes[R.Name] = E;
    }
    for (const TDbBlock& B : Db.Blocks) {
        // The layout blocks are already covered by the counts; the prefix test also catches
        // numbered names such as *Paper_Space0.
        if (B.Name.startsWith(QStringLiteral("*Model_Space"), Qt::CaseInsensitive) ||
            B.Name.startsWith(QStringLiteral("*Paper_Space"), Qt::CaseInsensitive))
            continue;
        QStringList Tags;
        for (const TDbEntity& E : B.Entities)
            if (const auto* A = EntityData<TAttDefData>(E))
                Tags << A->tag;
        // Sorted, so the order of the definitions in the block does not matter; a block without
        // any gets an empty array.
        Tags.sort();
        Blocks[B.Name] = QJsonArray::fromStringList(Tags);
    }
    return {{"counts", Counts},   {"layers", Layers}, {"linetypes", LineTypes}, {"blocks", Blocks},
            {"attribs", Attribs}, {"texts", Texts},   {"points", Points}};
}

} // namespace dxftest
