#include "dxf/DxfIO.h"
#include "dxf/DxfValues.h"

#include "foundation/CodePage.h"

#include <QHash>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <unordered_set>

namespace {

constexpr double RadToDeg = 180.0 / std::numbers::pi;

String Hex(const THandleStr& H)
{
    return QString::number(HandleFromStr(H), 16).toUpper();
}
String Hex(const TDbHandle& H)
{
    return QString::number(H.Value(), 16).toUpper();
}

// Writes tags straight into the output bytes: a file of many entities makes millions of them.
class TEmitter {
public:
    explicit TEmitter(QByteArray& Out) : FOut(Out) {}
    void Tag(int Code, QStringView Value)
    {
        CodeLine(Code);
        for (QChar C : Value) {
            const ushort U = C.unicode();
            if (U >= 32 && U < 128) {
                FOut.append(char(U));
            } else if (U >= 128) {
                char B[8] = {'\\', 'U', '+'};
                for (int I = 0; I < 4; ++I)
                    B[3 + I] = "0123456789ABCDEF"[(U >> (12 - 4 * I)) & 0xF];
                FOut.append(B, 7);
            } else {
                FOut.append('^');
                FOut.append(char(U + 64));
            }
        }
        FOut.append('\n');
    }
    // Our own literals and checked numbers: plain ASCII.
    void Tag(int Code, QByteArrayView Value)
    {
        CodeLine(Code);
        FOut.append(Value);
        FOut.append('\n');
    }
    void Int(int Code, long long Value)
    {
        CodeLine(Code);
        char B[24];
        FOut.append(B, std::to_chars(B, B + sizeof B, Value).ptr - B);
        FOut.append('\n');
    }
    // The shortest text that reads back as the same number, always with a point or an exponent.
    void Real(int Code, double Value)
    {
        if (!std::isfinite(Value) || Value == 0)
            Value = 0;
        CodeLine(Code);
        char B[40];
        std::size_t N = 0;
        // Up to 2^53 the standard shortest form is Qt's; beyond, Qt pads its digits with zeros.
        if (std::abs(Value) < 9007199254740992.0) {
            N = std::size_t(std::to_chars(B, B + sizeof B, Value).ptr - B);
        } else {
            const QByteArray Q = QByteArray::number(Value, 'g', QLocale::FloatingPointShortest);
            N = std::size_t(std::min<qsizetype>(Q.size(), qsizetype(sizeof B)));
            std::memcpy(B, Q.constData(), N);
        }
        FOut.append(B, qsizetype(N));
        if (!std::memchr(B, '.', N) && !std::memchr(B, 'e', N))
            FOut.append(".0", 2);
        FOut.append('\n');
    }
    void Point(int Code, const TPoint3DDouble& P)
    {
        Real(Code, P.X);
        Real(Code + 10, P.Y);
        Real(Code + 20, P.Z);
    }
    void Point2(int Code, const TPointDouble& P)
    {
        Real(Code, P.X);
        Real(Code + 10, P.Y);
    }
    void Handle(int Code, const THandleStr& H) { Handle(Code, HandleFromStr(H)); }
    void Handle(int Code, const TDbHandle& H) { Handle(Code, H.Value()); }
    void Handle(int Code, THandleValue H)
    {
        CodeLine(Code);
        char B[24];
        char* End = std::to_chars(B, B + sizeof B, H, 16).ptr;
        for (char* C = B; C != End; ++C)
            if (*C >= 'a')
                *C = char(*C - 'a' + 'A');
        FOut.append(B, End - B);
        FOut.append('\n');
    }

private:
    void CodeLine(int Code)
    {
        char B[16];
        char* End = std::to_chars(B, B + sizeof B, Code).ptr;
        for (auto Pad = 3 - (End - B); Pad > 0; --Pad)
            FOut.append(' ');
        FOut.append(B, End - B);
        FOut.append('\n');
    }

    QByteArray& FOut;
};

// Names as R12 takes them: at most 31 characters of A-Z, 0-9, $, _ and -, mapped once per table
// in the order they are met, so the same drawing always maps the same way.
class TR12Names {
public:
    String Map(const String& Table, const String& Name, QStringList& Messages)
    {
        const String Key = Table + QChar(0) + Name;
        if (auto It = FMapped.find(Key); It != FMapped.end())
            return *It;
        String M;
        for (int I = 0; I < Name.size(); ++I) {
            const QChar C = Name[I].toUpper();
            const bool Ok = (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '$' ||
                            C == '_' || C == '-' || (I == 0 && C == '*');
            M += Ok ? C : QChar('_');
        }
        if (M.isEmpty())
            M = QStringLiteral("_");
        if (M.size() > 31)
            M = M.left(31);
        String Unique = M;
        for (int N = 1; FTaken.contains(Table + QChar(0) + Unique); ++N) {
            const String Suffix = QStringLiteral("~%1").arg(N);
            Unique = M.left(31 - Suffix.size()) + Suffix;
        }
        FTaken.insert(Table + QChar(0) + Unique);
        FMapped.insert(Key, Unique);
        if (Unique != Name && Unique != Name.toUpper())
            Messages << QStringLiteral("%1 name \"%2\" written as \"%3\"").arg(Table, Name, Unique);
        return Unique;
    }

private:
    QHash<String, String> FMapped;
    QSet<String> FTaken;
};

class TWriter {
public:
    TWriter(const TDxfDatabase& Db, bool R12, QByteArray& Out, QStringList& Messages)
        : FDb(Db), FR12(R12), E(Out), FMessages(Messages)
    {}
    void Write();

private:
    String Name(const char* Table, const String& N)
    {
        if (!FR12)
            return N;
        if (N.compare(QStringLiteral("ByLayer"), Qt::CaseInsensitive) == 0 ||
            N.compare(QStringLiteral("ByBlock"), Qt::CaseInsensitive) == 0)
            return N.toUpper();
        return FNames.Map(QString::fromLatin1(Table), N, FMessages);
    }
    // Most entities in a row share their layer.
    String LayerName(const TDbHandle& H)
    {
        if (FLastLayer.has_value() && H == FLastLayer->first)
            return FLastLayer->second;
        const int I = FDb.FindLayerByHandle(H);
        FLastLayer.emplace(
            H, Name("Layer", I >= 0 ? FDb.Layers[std::size_t(I)].Name : QStringLiteral("0")));
        return FLastLayer->second;
    }
    String LineTypeName(const TDbHandle& H)
    {
        if (FLastLineType.has_value() && H == FLastLineType->first)
            return FLastLineType->second;
        const int I = FDb.FindLineTypeByHandle(H);
        FLastLineType.emplace(H, I >= 0 ? Name("Line type", FDb.LineTypes[std::size_t(I)].Name)
                                        : String());
        return FLastLineType->second;
    }
    String StyleName(const THandleStr& H)
    {
        const int I = FDb.FindStyleByHandle(H);
        return Name("Text style",
                    I >= 0 ? FDb.Styles[std::size_t(I)].Name : QStringLiteral("Standard"));
    }
    String BlockName(const THandleStr& H)
    {
        const int I = FDb.FindBlockByHandle(H);
        return I >= 0 ? Name("Block", FDb.Blocks[std::size_t(I)].Name) : String();
    }

    void Header();
    void Tables();
    template <class T, class F>
    void Table(const char* Kind, TDxfDatabase::TTableId Id, const std::vector<T>& Rows,
               const char* Subclass, F&& Body);
    void Blocks();
    void Entities();
    void Objects();
    void Entity(const TDbEntity& Ent, const THandleStr& Owner);
    void EntityHead(const char* Kind, const TDbEntity& Ent, const THandleStr& Owner,
                    const char* Subclass);
    void TextBody(const TPoint3DDouble& P, const TTextData& T, const String& Value);
    void Extrusion(const TEntityHeaderData& H);
    void Hatch(const THatchDbData& D);
    void Proxy(const TDbEntity& Ent, const THandleStr& Owner);
    void Kept(const TDxfTag& T, const String& Whose);
    void ViewportR12(const TViewportEntData& D, const TDbEntity& Ent);
    bool CarriesProxy(const TDbEntity& Ent) const;
    void Written(const THandleStr& H)
    {
        if (!FDb.Objects.empty())
            FWritten.insert(HandleFromStr(H));
    }

    const TDxfDatabase& FDb;
    bool FR12;
    TEmitter E;
    QStringList& FMessages;
    TR12Names FNames;
    THandleStr FSequenceOwner; // the polyline or insert whose sequence runs
    int FLeftOut = 0;
    std::unordered_set<THandleValue> FWritten; // entities, for the owners of kept objects
    std::optional<std::pair<TDbHandle, String>> FLastLayer, FLastLineType;
};

// Kinds kept as read that each version carries; a kind the database does not know at all goes
// into R2000 only when it came from a file no newer.
constexpr const char* R12ProxyKinds[] = {"POINT", "3DFACE", "DIMENSION", "SHAPE"};
constexpr const char* R2000ProxyKinds[] = {
    "POINT",    "3DFACE",    "DIMENSION",     "SHAPE",
    "MLINE",    "LEADER",    "IMAGE",         "OLE2FRAME",
    "REGION",   "3DSOLID",   "BODY",          "RAY",
    "XLINE",    "TOLERANCE", "WIPEOUT",       "ACAD_PROXY_ENTITY",
    "OLEFRAME", "RTEXT",     "ARCALIGNEDTEXT"};

template <std::size_t N> bool KindIn(const String& Kind, const char* const (&Kinds)[N])
{
    for (const char* K : Kinds)
        if (Kind == QLatin1String(K))
            return true;
    return false;
}

void TWriter::Header()
{
    const THeaderVars& H = FDb.Header;
    E.Tag(0, "SECTION");
    E.Tag(2, "HEADER");
    E.Tag(9, "$ACADVER");
    E.Tag(1, FR12 ? "AC1009" : "AC1015");
    E.Tag(9, "$DWGCODEPAGE");
    String Cp = H.DWGCodepage > 0 && H.DWGCodepage <= DwgCodePageCount()
                    ? DwgCodePageList()[H.DWGCodepage].toUpper()
                    : DwgNameOfWindowsCodePage(SystemAnsiCodePage());
    E.Tag(3, Cp.isEmpty() ? QStringLiteral("ANSI_1252") : Cp);
    if (!FR12) {
        E.Tag(9, "$HANDSEED");
        E.Tag(5, QString::number(FDb.HandSeed(), 16).toUpper());
        E.Tag(9, "$MEASUREMENT");
        E.Int(70, 1);
        E.Tag(9, "$INSUNITS");
        E.Int(70, 4);
    }
    E.Tag(9, "$INSBASE");
    E.Point(10, H.InsertionBasePoint);
    E.Tag(9, "$EXTMIN");
    E.Point(10, H.extmin);
    E.Tag(9, "$EXTMAX");
    E.Point(10, H.extmax);
    if (!FR12) {
        E.Tag(9, "$PEXTMIN");
        E.Point(10, H.PaperspaceExtMin);
        E.Tag(9, "$PEXTMAX");
        E.Point(10, H.PaperspaceExtMax);
    }
    E.Tag(9, "$SNAPMODE");
    E.Int(70, H.SnapOn ? 1 : 0);
    E.Tag(9, "$SNAPUNIT");
    E.Point2(10, H.SnapSpaceXY);
    E.Tag(9, "$PDMODE");
    E.Int(70, H.pdmode);
    E.Tag(9, "$PDSIZE");
    E.Real(40, H.pdsize);
    E.Tag(9, "$VIEWCTR");
    E.Point2(10, {H.viewcenter.X, H.viewcenter.Y});
    E.Tag(9, "$VIEWSIZE");
    E.Real(40, H.ViewSize);
    E.Tag(9, "$MENU");
    E.Tag(1, H.Menu.isEmpty() ? QStringLiteral(".") : H.Menu);
    const String CeLType = LineTypeName(H.LinetypeHandle);
    E.Tag(9, "$CELTYPE");
    E.Tag(6, CeLType.isEmpty() ? QStringLiteral("BYLAYER") : CeLType);
    if (FR12) {
        E.Tag(9, "$HANDLING");
        E.Int(70, 0);
    }
    E.Tag(0, "ENDSEC");
}

template <class T, class F>
void TWriter::Table(const char* Kind, TDxfDatabase::TTableId Id, const std::vector<T>& Rows,
                    const char* Subclass, F&& Body)
{
    E.Tag(0, "TABLE");
    E.Tag(2, Kind);
    if (!FR12) {
        E.Handle(5, FDb.TableHandles[Id]);
        E.Tag(330, "0");
        E.Tag(100, "AcDbSymbolTable");
    }
    E.Int(70, qint64(Rows.size()));
    if (!FR12 && Id == TDxfDatabase::tbDimStyle)
        E.Tag(100, "AcDbDimStyleTable");
    for (const T& R : Rows) {
        E.Tag(0, Kind);
        if (!FR12) {
            E.Handle(Id == TDxfDatabase::tbDimStyle ? 105 : 5, R.ObjHandle);
            E.Handle(330, FDb.TableHandles[Id]);
            E.Tag(100, "AcDbSymbolTableRecord");
            E.Tag(100, Subclass);
        }
        Body(R);
    }
    E.Tag(0, "ENDTAB");
}

void TWriter::Tables()
{
    using DB = TDxfDatabase;
    E.Tag(0, "SECTION");
    E.Tag(2, "TABLES");
    Table("VPORT", DB::tbVPort, FDb.VPorts, "AcDbViewportTableRecord", [&](const TVPortData& V) {
        E.Tag(2, FR12 ? V.Name.toUpper() : V.Name);
        E.Int(70, V.Flag & ~64);
        E.Point2(10, V.ll);
        E.Point2(11, V.ur);
        E.Point2(12, V.center);
        E.Point2(13, V.snapbase);
        E.Point2(14, V.snapdist);
        E.Point2(15, V.griddist);
        E.Point(16, V.viewdir);
        E.Point(17, V.target);
        E.Real(40, V.viewheight);
        E.Real(41, V.aspect);
        E.Real(42, V.lenslength);
        E.Real(43, V.frontclip);
        E.Real(44, V.backclip);
        E.Real(50, V.snaprot);
        E.Real(51, V.viewtwist);
        E.Int(71, V.viewmode);
        E.Int(72, V.zoomperc);
        E.Int(73, V.fastzoom);
        E.Int(74, V.ucsicon);
        E.Int(75, V.snapmode);
        E.Int(76, V.gridmode);
        E.Int(77, V.snapstyle);
        E.Int(78, V.snapisopair);
    });
    Table("LTYPE", DB::tbLType, FDb.LineTypes, "AcDbLinetypeTableRecord",
          [&](const TLineTypeData& L) {
              E.Tag(2, Name("Line type", L.Name));
              E.Int(70, L.Flag);
              E.Tag(3, L.text);
              E.Int(72, 65);
              const int N = std::clamp<int>(L.NumLineTypeSegs, 0, 16);
              E.Int(73, N);
              E.Real(40, L.PatternLength);
              for (int I = 0; I < N; ++I) {
                  E.Real(49, L.segdata_val[std::size_t(I)]);
                  if (!FR12)
                      E.Int(74, 0);
              }
          });
    Table("LAYER", DB::tbLayer, FDb.Layers, "AcDbLayerTableRecord", [&](const TLayerData& L) {
        E.Tag(2, Name("Layer", L.Name));
        E.Int(70, L.Flag);
        E.Int(62, L.Color == 0 ? 7 : L.Color);
        const String LT = LineTypeName(L.linetypeobjhandle);
        E.Tag(6, LT.isEmpty() ? QStringLiteral("Continuous") : LT);
        if (!FR12) {
            if (!L.PlotFlag)
                E.Int(290, 0);
            E.Int(370, L.LineWeight);
        }
    });
    Table("STYLE", DB::tbStyle, FDb.Styles, "AcDbTextStyleTableRecord",
          [&](const TShapeFileData& S) {
              E.Tag(2, Name("Text style", S.Name));
              E.Int(70, S.Flag);
              E.Real(40, S.height);
              E.Real(41, S.width);
              E.Real(50, S.angle * RadToDeg);
              E.Int(71, S.Flag2);
              E.Real(42, S.lastshapeheight);
              E.Tag(3, S.File_);
              E.Tag(4, S.bigfontname);
          });
    Table("VIEW", DB::tbView, FDb.Views, "AcDbViewTableRecord", [&](const TViewData& V) {
        E.Tag(2, FR12 ? Name("View", V.Name) : V.Name);
        E.Int(70, V.Flag & ~64);
        E.Real(40, V.ht);
        E.Point2(10, V.center);
        E.Real(41, V.width);
        E.Point(11, V.dir);
        E.Point(12, V.target);
        E.Real(42, V.lenslength);
        E.Real(43, V.frontclip);
        E.Real(44, V.backclip);
        E.Real(50, V.twist);
        E.Int(71, V.viewmode);
    });
    Table("UCS", DB::tbUcs, FDb.UCSs, "AcDbUCSTableRecord", [&](const TUCSData& U) {
        E.Tag(2, FR12 ? Name("UCS", U.Name) : U.Name);
        E.Int(70, U.Flag);
        E.Point(10, U.org);
        E.Point(11, U.xdir);
        E.Point(12, U.ydir);
    });
    Table("APPID", DB::tbAppId, FDb.AppIds, "AcDbRegAppTableRecord",
          [&](const TNamedRecordData& A) {
              E.Tag(2, FR12 ? Name("Application", A.Name) : A.Name);
              E.Int(70, A.Flag);
          });
    Table("DIMSTYLE", DB::tbDimStyle, FDb.DimStyles, "AcDbDimStyleTableRecord",
          [&](const TDimStyleData& D) {
              E.Tag(2, FR12 ? Name("Dimension style", D.Name) : D.Name);
              E.Int(70, D.Flag);
              E.Real(40, D.Scale);
              E.Real(41, D.ArrowSize);
              E.Real(42, D.ExtOffset);
              E.Real(44, D.ExtExtension);
              E.Int(73, D.TextHorizontal ? 1 : 0);
              E.Int(78, D.ZeroSuppress);
              if (!FR12)
                  E.Int(79, D.AngleZeroSuppress);
              E.Real(140, D.TextHeight);
              E.Real(144, D.LinearFactor);
              E.Real(147, D.Gap);
              if (!FR12) {
                  E.Int(179, D.AngleDecimals);
                  E.Int(271, D.Decimals);
                  E.Int(278, D.DecimalSeparator);
              }
          });
    if (!FR12) {
        std::vector<TNamedRecordData> Records;
        for (const TDbBlock& B : FDb.Blocks)
            Records.push_back({B.Name, 0, B.ObjHandle, FDb.TableHandles[DB::tbBlockRecord]});
        std::size_t I = 0;
        Table("BLOCK_RECORD", DB::tbBlockRecord, Records, "AcDbBlockTableRecord",
              [&](const TNamedRecordData& R) {
                  E.Tag(2, R.Name);
                  const TDbBlock& B = FDb.Blocks[I++];
                  if (!IsNullHandle(B.layoutobjhandle))
                      E.Handle(340, B.layoutobjhandle);
              });
    }
    E.Tag(0, "ENDSEC");
}

void TWriter::Blocks()
{
    E.Tag(0, "SECTION");
    E.Tag(2, "BLOCKS");
    const int Model = FDb.ModelSpaceIndex();
    const int Paper = FDb.PaperSpaceIndex();
    for (std::size_t I = 0; I < FDb.Blocks.size(); ++I) {
        const TDbBlock& B = FDb.Blocks[I];
        const bool Layout = int(I) == Model || int(I) == Paper;
        if (FR12 && Layout)
            continue;
        // The block's start and end entities.
        auto Mark = [&](const char* Kind, const THandleStr& Handle) {
            E.Tag(0, Kind);
            if (!FR12) {
                E.Handle(5, Handle);
                E.Handle(330, B.ObjHandle);
                E.Tag(100, "AcDbEntity");
                if (int(I) == Paper)
                    E.Int(67, 1);
            }
            E.Tag(8, "0");
        };
        Mark("BLOCK", B.BeginHandle);
        if (!FR12)
            E.Tag(100, "AcDbBlockBegin");
        const String N = Name("Block", B.Name);
        E.Tag(2, N);
        E.Int(70, B.Flags);
        E.Point(10, B.Base);
        E.Tag(3, N);
        E.Tag(1, B.XRefPath);
        if (!Layout)
            for (std::size_t K = 0; K < B.Entities.size(); ++K)
                if (B.Entities[K].Header.enttype != AD_ENT_BLOCK)
                    Entity(B.Entities[K], B.ObjHandle);
        Mark("ENDBLK", B.EndHandle);
        if (!FR12)
            E.Tag(100, "AcDbBlockEnd");
    }
    E.Tag(0, "ENDSEC");
}

void TWriter::Entities()
{
    E.Tag(0, "SECTION");
    E.Tag(2, "ENTITIES");
    for (int Index : {FDb.ModelSpaceIndex(), FDb.PaperSpaceIndex()}) {
        if (Index < 0)
            continue;
        const TDbBlock& B = FDb.Blocks[std::size_t(Index)];
        for (const TDbEntity& Ent : B.Entities)
            Entity(Ent, B.ObjHandle);
    }
    E.Tag(0, "ENDSEC");
}

void TWriter::EntityHead(const char* Kind, const TDbEntity& Ent, const THandleStr& Owner,
                         const char* Subclass)
{
    const TEntityHeaderData& H = Ent.Header;
    E.Tag(0, Kind);
    if (!FR12) {
        E.Handle(5, H.enthandle);
        E.Handle(330, Owner);
        E.Tag(100, "AcDbEntity");
        Written(H.enthandle);
    }
    if (Ent.PaperSpace)
        E.Int(67, 1);
    E.Tag(8, LayerName(H.entlayerobjhandle));
    const String LT = LineTypeName(Ent.LineType);
    if (!LT.isEmpty())
        E.Tag(6, LT);
    if (H.entcolor != 256)
        E.Int(62, H.entcolor);
    if (!FR12) {
        if (H.LineWeight != -1)
            E.Int(370, H.LineWeight);
        if (H.entltscale != 1)
            E.Real(48, H.entltscale);
        if (H.entflags & 4)
            E.Int(60, 1);
    }
    if (H.entthickness != 0)
        E.Real(39, H.entthickness);
    if (!FR12 && Subclass)
        E.Tag(100, Subclass);
}

void TWriter::Extrusion(const TEntityHeaderData& H)
{
    if (H.extrusion[0] != 0 || H.extrusion[1] != 0 || H.extrusion[2] != 1)
        E.Point(210, {H.extrusion[0], H.extrusion[1], H.extrusion[2]});
}

void TWriter::TextBody(const TPoint3DDouble& P, const TTextData& T, const String& Value)
{
    E.Point(10, P);
    E.Real(40, T.height);
    E.Tag(1, Value);
    if (T.rotang != 0)
        E.Real(50, T.rotang * RadToDeg);
    if (T.widthfactor != 1)
        E.Real(41, T.widthfactor);
    if (T.oblique != 0)
        E.Real(51, T.oblique * RadToDeg);
    E.Tag(7, StyleName(T.shapefileobjhandle));
    if (T.generationflag)
        E.Int(71, T.generationflag);
    if (T.justification)
        E.Int(72, T.justification);
    if (T.justification || T.vertalignment)
        E.Point(11, {T.secondtextloc.X, T.secondtextloc.Y, P.Z});
}

void TWriter::Hatch(const THatchDbData& D)
{
    E.Point(10, {0, 0, D.pt0.Z});
    E.Point(210, {0, 0, 1});
    E.Tag(2, D.Name);
    E.Int(70, D.Solidfill);
    E.Int(71, D.Associative);
    E.Int(91, qint64(D.Paths.size()));
    for (const THatchBoundaryData& P : D.Paths) {
        const bool Poly = P.PathFlag & 2;
        E.Int(92, P.PathFlag);
        if (Poly) {
            bool Bulges = false;
            for (const TLWPLinePoint& V : P.Vertices)
                Bulges |= V.Bulge != 0;
            E.Int(72, Bulges ? 1 : 0);
            E.Int(73, P.Closed ? 1 : 0);
            E.Int(93, qint64(P.Vertices.size()));
            for (const TLWPLinePoint& V : P.Vertices) {
                E.Point2(10, {V.X, V.Y});
                if (Bulges)
                    E.Real(42, V.Bulge);
            }
        } else {
            E.Int(93, qint64(P.Edges.size()));
            for (const THatchEdge& Ed : P.Edges) {
                E.Int(72, Ed.Type);
                auto V = [&](std::size_t I) { return I < Ed.Values.size() ? Ed.Values[I] : 0.0; };
                if (Ed.Type == 1) {
                    E.Point2(10, {V(0), V(1)});
                    E.Point2(11, {V(2), V(3)});
                } else if (Ed.Type == 2) {
                    E.Point2(10, {V(0), V(1)});
                    E.Real(40, V(2));
                    E.Real(50, V(3));
                    E.Real(51, V(4));
                    E.Int(73, V(5) != 0 ? 1 : 0);
                } else if (Ed.Type == 3) {
                    E.Point2(10, {V(0), V(1)});
                    E.Point2(11, {V(2), V(3)});
                    E.Real(40, V(4));
                    E.Real(50, V(5));
                    E.Real(51, V(6));
                    E.Int(73, V(7) != 0 ? 1 : 0);
                }
            }
        }
        E.Int(97, qint64(P.Boundaries.size()));
        for (const THandleStr& B : P.Boundaries)
            E.Handle(330, B);
    }
    E.Int(75, D.Style);
    E.Int(76, D.PatternType);
    if (!D.Solidfill) {
        E.Real(52, D.angle * RadToDeg);
        E.Real(41, D.ScaleOrSpacing);
        E.Int(77, D.DoubleHatch);
        E.Int(78, qint64(D.PatternLines.size()));
        for (const THatchPatternLine& L : D.PatternLines) {
            E.Real(53, L.Angle);
            E.Real(43, L.Base.X);
            E.Real(44, L.Base.Y);
            E.Real(45, L.Offset.X);
            E.Real(46, L.Offset.Y);
            E.Int(79, qint64(L.Dashes.size()));
            for (const double Dash : L.Dashes)
                E.Real(49, Dash);
        }
    }
    E.Int(98, qint64(D.SeedPoints.size()));
    for (const TPointDouble& S : D.SeedPoints)
        E.Point2(10, S);
}

void TWriter::Entity(const TDbEntity& Ent, const THandleStr& Owner)
{
    const TEntityHeaderData& H = Ent.Header;
    const THandleStr SeqOwner = FSequenceOwner.isEmpty() ? Owner : FSequenceOwner;
    auto LeaveOut = [&] {
        ++FLeftOut;
        FMessages << QStringLiteral("%1 %2 left out: the version cannot carry it")
                         .arg(Ent.KindName.isEmpty() ? QStringLiteral("Entity")
                                                     : Ent.KindName.Str())
                         .arg(Hex(H.enthandle));
    };
    VisitEntityData(
        [&](const auto& D) {
            using T = std::decay_t<decltype(D)>;
            if constexpr (std::is_same_v<T, TLineData>) {
                EntityHead("LINE", Ent, Owner, "AcDbLine");
                E.Point(10, D.pt0);
                E.Point(11, D.pt1);
                Extrusion(H);
            } else if constexpr (std::is_same_v<T, TCircleData>) {
                EntityHead("CIRCLE", Ent, Owner, "AcDbCircle");
                E.Point(10, D.pt0);
                E.Real(40, D.radius);
                Extrusion(H);
            } else if constexpr (std::is_same_v<T, TArcData>) {
                EntityHead("ARC", Ent, Owner, "AcDbCircle");
                E.Point(10, D.pt0);
                E.Real(40, D.radius);
                if (!FR12)
                    E.Tag(100, "AcDbArc");
                E.Real(50, D.stang * RadToDeg);
                E.Real(51, D.endang * RadToDeg);
                Extrusion(H);
            } else if constexpr (std::is_same_v<T, TSolidData>) {
                const bool Trace = H.enttype == AD_ENT_TRACE;
                EntityHead(Trace ? "TRACE" : "SOLID", Ent, Owner, "AcDbTrace");
                E.Point(10, D.pt0);
                E.Point(11, D.pt1);
                E.Point(12, D.pt2);
                E.Point(13, D.pt3);
                Extrusion(H);
            } else if constexpr (std::is_same_v<T, TTextRecData>) {
                EntityHead("TEXT", Ent, Owner, "AcDbText");
                TextBody(D.pt0, D.TextData, D.textstr);
                if (!FR12)
                    E.Tag(100, "AcDbText");
                if (D.TextData.vertalignment)
                    E.Int(73, D.TextData.vertalignment);
            } else if constexpr (std::is_same_v<T, TAttDefData>) {
                EntityHead("ATTDEF", Ent, Owner, "AcDbText");
                TextBody(D.pt0, D.TextData, D.defaultval);
                if (!FR12)
                    E.Tag(100, "AcDbAttributeDefinition");
                E.Tag(3, D.prompt);
                E.Tag(2, Name("Tag", D.tag));
                E.Int(70, D.attflag);
                if (D.fieldwidth)
                    E.Int(73, D.fieldwidth);
                if (D.TextData.vertalignment)
                    E.Int(74, D.TextData.vertalignment);
            } else if constexpr (std::is_same_v<T, TAttribData>) {
                EntityHead("ATTRIB", Ent, SeqOwner, "AcDbText");
                TextBody(D.pt0, D.TextData, D.attval);
                if (!FR12)
                    E.Tag(100, "AcDbAttribute");
                E.Tag(2, Name("Tag", D.tag));
                E.Int(70, D.attflag);
                if (D.fieldwidth)
                    E.Int(73, D.fieldwidth);
                if (D.TextData.vertalignment)
                    E.Int(74, D.TextData.vertalignment);
            } else if constexpr (std::is_same_v<T, TInsertData>) {
                EntityHead("INSERT", Ent, Owner, "AcDbBlockReference");
                if (D.attribsfollow)
                    E.Int(66, 1);
                E.Tag(2, BlockName(D.blockheaderobjhandle));
                E.Point(10, D.pt0);
                if (D.xscale != 1)
                    E.Real(41, D.xscale);
                if (D.yscale != 1)
                    E.Real(42, D.yscale);
                if (D.zscale != 1)
                    E.Real(43, D.zscale);
                if (D.rotang != 0)
                    E.Real(50, D.rotang * RadToDeg);
                if (D.numcols > 1 || D.numrows > 1) {
                    E.Int(70, D.numcols);
                    E.Int(71, D.numrows);
                    E.Real(44, D.coldist);
                    E.Real(45, D.rowdist);
                }
                Extrusion(H);
                if (D.attribsfollow)
                    FSequenceOwner = H.enthandle;
            } else if constexpr (std::is_same_v<T, TPLineData>) {
                const bool ThreeD = D.polyflag & (8 | 16 | 64);
                EntityHead("POLYLINE", Ent, Owner, ThreeD ? "AcDb3dPolyline" : "AcDb2dPolyline");
                if (FR12)
                    E.Int(66, 1);
                E.Point(10, {0, 0, D.z1});
                E.Int(70, D.polyflag);
                if (D.StartWidth != 0)
                    E.Real(40, D.StartWidth);
                if (D.EndWidth != 0)
                    E.Real(41, D.EndWidth);
                if (D.meshm)
                    E.Int(71, D.meshm);
                if (D.meshn)
                    E.Int(72, D.meshn);
                if (D.fittype)
                    E.Int(75, D.fittype);
                Extrusion(H);
                FSequenceOwner = H.enthandle;
            } else if constexpr (std::is_same_v<T, TVertexData>) {
                EntityHead("VERTEX", Ent, SeqOwner, "AcDbVertex");
                if (!FR12)
                    E.Tag(100, D.vertexflag & 32 ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
                E.Point(10, D.pt0);
                if (D.StartWidth != 0)
                    E.Real(40, D.StartWidth);
                if (D.EndWidth != 0)
                    E.Real(41, D.EndWidth);
                if (D.Bulge != 0)
                    E.Real(42, D.Bulge);
                E.Int(70, D.vertexflag);
                if (D.tangentdir != 0)
                    E.Real(50, D.tangentdir * RadToDeg);
            } else if constexpr (std::is_same_v<T, TMTextData>) {
                if (FR12)
                    return LeaveOut();
                EntityHead("MTEXT", Ent, Owner, "AcDbMText");
                E.Point(10, D.pt0);
                E.Real(40, D.ht);
                E.Real(41, D.refrectwid);
                E.Int(71, D.attachpt);
                E.Int(72, D.drawdir);
                const String Text = D.FullTextStr;
                int Pos = 0;
                // Values above 250 characters go out in pieces; escapes stay whole.
                while (Text.size() - Pos > 250) {
                    int Len = 250;
                    const int Slash = Text.lastIndexOf('\\', Pos + Len - 1);
                    if (Slash > Pos + 240)
                        Len = Slash - Pos;
                    E.Tag(3, Text.mid(Pos, Len));
                    Pos += Len;
                }
                E.Tag(1, Text.mid(Pos));
                E.Tag(7, StyleName(D.shapefileobjhandle));
                E.Point(11, D.xdir);
                E.Int(73, D.linespacingstyle);
                E.Real(44, D.linespacingfactor);
                Extrusion(H);
            } else if constexpr (std::is_same_v<T, TEllipseData>) {
                if (FR12)
                    return LeaveOut();
                EntityHead("ELLIPSE", Ent, Owner, "AcDbEllipse");
                E.Point(10, D.pt0);
                E.Point(11, D.pt1offset);
                Extrusion(H);
                E.Real(40, D.minortomajorration);
                E.Real(41, D.startparam);
                E.Real(42, D.endparam);
            } else if constexpr (std::is_same_v<T, TLWPlineData>) {
                if (FR12)
                    return LeaveOut();
                EntityHead("LWPOLYLINE", Ent, Owner, "AcDbPolyline");
                E.Int(90, qint64(D.Points.size()));
                E.Int(70, ((D.Flag & 0x200) ? 1 : 0) | ((D.Flag & 0x100) ? 128 : 0));
                const bool Widths = D.Flag & 0x20;
                if (!Widths && D.constantwidth != 0)
                    E.Real(43, D.constantwidth);
                if (D.elevation != 0)
                    E.Real(38, D.elevation);
                for (const TLWPLinePoint& P : D.Points) {
                    E.Point2(10, {P.X, P.Y});
                    if (Widths) {
                        E.Real(40, P.StartWidth);
                        E.Real(41, P.EndWidth);
                    }
                    if ((D.Flag & 0x10) && P.Bulge != 0)
                        E.Real(42, P.Bulge);
                }
                Extrusion(H);
            } else if constexpr (std::is_same_v<T, TSPLineData>) {
                if (FR12)
                    return LeaveOut();
                EntityHead("SPLINE", Ent, Owner, "AcDbSpline");
                E.Int(70, D.Flag | 8);
                E.Int(71, D.degree);
                E.Int(72, qint64(D.Knots.size()));
                E.Int(73, qint64(D.ControlPoints.size()));
                E.Int(74, qint64(D.FitPoints.size()));
                E.Real(42, D.knottol);
                E.Real(43, D.ctltol);
                E.Real(44, D.fittol);
                for (double K : D.Knots)
                    E.Real(40, K);
                for (const TControlPoint& C : D.ControlPoints) {
                    E.Point(10, C.Pt);
                    if (D.Flag & 4)
                        E.Real(41, C.Weight);
                }
                for (const TPoint3DDouble& F : D.FitPoints)
                    E.Point(11, F);
            } else if constexpr (std::is_same_v<T, THatchDbData>) {
                if (FR12)
                    return LeaveOut();
                EntityHead("HATCH", Ent, Owner, "AcDbHatch");
                Hatch(D);
            } else if constexpr (std::is_same_v<T, TViewportEntData>) {
                const TViewportEntData& V = D;
                if (FR12) {
                    // R12 viewports live in paper space only.
                    if (!Ent.PaperSpace)
                        return LeaveOut();
                    return ViewportR12(V, Ent);
                }
                EntityHead("VIEWPORT", Ent, Owner, "AcDbViewport");
                E.Point(10, V.cen);
                E.Real(40, V.width);
                E.Real(41, V.height);
                E.Int(68, V.stackval);
                E.Int(69, V.Id);
                E.Point2(12, V.viewcenter);
                E.Point2(13, V.viewsnapbase);
                E.Point2(14, V.viewsnapdist);
                E.Point2(15, V.viewgriddist);
                E.Point(16, V.viewdir);
                E.Point(17, V.viewtarget);
                E.Real(42, V.viewlenslength);
                E.Real(43, V.viewfrontclip);
                E.Real(44, V.viewbackclip);
                E.Real(45, V.viewheight);
                E.Real(50, V.viewsnapangle);
                E.Real(51, V.viewtwist);
                E.Int(72, V.viewcirclezoom);
                E.Int(90, V.statusflags);
                E.Tag(1, V.stylesheet);
                E.Int(281, V.rendermode);
                E.Int(71, V.ucsvp);
                E.Int(74, V.ucsiconatucsorigin);
                E.Point(110, V.ucsorg);
                E.Point(111, V.ucsxdir);
                E.Point(112, V.ucsydir);
                E.Int(79, V.ucsorthoviewtype);
                E.Real(146, V.ucselevation);
            } else if constexpr (std::is_same_v<T, TBlockBeginData>) {
                // written by the block
            } else {
                if (H.enttype == AD_ENT_SEQEND) {
                    E.Tag(0, "SEQEND");
                    if (!FR12) {
                        E.Handle(5, H.enthandle);
                        E.Handle(330, SeqOwner);
                        E.Tag(100, "AcDbEntity");
                    }
                    if (Ent.PaperSpace)
                        E.Int(67, 1);
                    E.Tag(8, LayerName(H.entlayerobjhandle));
                    FSequenceOwner.clear();
                } else if (IsProxyEntityType(H.enttype) && CarriesProxy(Ent)) {
                    Proxy(Ent, Owner);
                } else {
                    LeaveOut();
                }
            }
        },
        Ent);
}

bool TWriter::CarriesProxy(const TDbEntity& Ent) const
{
    if (Ent.ProxyTags.empty())
        return false;
    const String& K = Ent.KindName;
    bool Subclassed = false;
    for (const TDxfTag& T : Ent.ProxyTags)
        Subclassed |= T.Code == 100;
    if (FR12)
        return KindIn(K, R12ProxyKinds);
    // A dimension of R12 lacks the subclasses R2000 needs to tell its kind.
    if (!Subclassed && K == QLatin1String("DIMENSION"))
        return false;
    if (IsGenericProxyEntityType(Ent.Header.enttype))
        return FDb.AcadVersion <= AcadVerR2000;
    return KindIn(K, R2000ProxyKinds);
}

// A kept entity as it was read, with its handle, owner, layer and names as this file has them.
// R12 takes only its own group codes; an R12 entity going to R2000 gets the subclass markers.
void TWriter::Proxy(const TDbEntity& Ent, const THandleStr& Owner)
{
    const TEntityHeaderData& H = Ent.Header;
    const String& K = Ent.KindName;
    E.Tag(0, K);
    bool Subclassed = false;
    for (const TDxfTag& T : Ent.ProxyTags)
        Subclassed |= T.Code == 100;
    if (!FR12) {
        E.Handle(5, H.enthandle);
        E.Handle(330, Owner);
        Written(H.enthandle);
        if (!Subclassed)
            E.Tag(100, "AcDbEntity");
    }
    const bool Dimension = K == QLatin1String("DIMENSION");
    bool OwnerSeen = false, SubclassDue = !FR12 && !Subclassed;
    for (std::size_t I = 1; I < Ent.ProxyTags.size(); ++I) {
        const TDxfTag& T = Ent.ProxyTags[I];
        const int C = T.Code;
        if (C == 5 || (C == 330 && !OwnerSeen)) {
            OwnerSeen |= C == 330;
            continue;
        }
        if (FR12 &&
            (C == 48 || C == 60 || (C >= 90 && C <= 99) || (C >= 100 && !(C >= 210 && C <= 239))))
            continue;
        const bool Common =
            C == 8 || C == 6 || C == 62 || C == 67 || C == 370 || C == 48 || C == 60;
        if (SubclassDue && !Common) {
            SubclassDue = false;
            E.Tag(100, K == QLatin1String("POINT")    ? "AcDbPoint"
                       : K == QLatin1String("3DFACE") ? "AcDbFace"
                                                      : "AcDbShape");
        }
        if (C == 8)
            E.Tag(8, LayerName(H.entlayerobjhandle));
        else if (C == 6 && !LineTypeName(Ent.LineType).isEmpty())
            E.Tag(6, LineTypeName(Ent.LineType));
        else if (Dimension && C == 2)
            E.Tag(2, Name("Block", T.Value));
        else if (Dimension && C == 3)
            E.Tag(3, FR12 ? Name("Dimension style", T.Value) : T.Value);
        else
            Kept(T, K + QLatin1Char(' ') + Hex(H.enthandle));
    }
}

// A kept value of a number group goes out as the reader will take it: the number the file's
// text gave ("7" and a NUL byte is 7, which the NUL escaped would not be); what is no number of
// its group's type is left out and said.
void TWriter::Kept(const TDxfTag& T, const String& Whose)
{
    using namespace dxfvalues;
    const TValueKind Kind = Kinds()(T.Code);
    if (!IsNumberKind(Kind))
        return E.Tag(T.Code, T.Value);
    const QByteArray Bytes = T.Value.toLatin1();
    const QByteArrayView Number = Trimmed(Bytes);
    if (Kind == TValueKind::Real) {
        double D = 0;
        if (ParseNumber(Number, D) && std::isfinite(D))
            return E.Tag(T.Code, Number);
        if (ParseReal(Number, D))
            return E.Real(T.Code, D);
    } else {
        qint64 V = 0;
        if (ParseNumber(Number, V) && FitsKind(Kind, V))
            return E.Tag(T.Code, Number);
        if (ParseInteger(Number, V) && FitsKind(Kind, V))
            return E.Int(T.Code, V);
    }
    FMessages << QStringLiteral("%1: the value \"%2\" of group code %3 left out: it is no number "
                                "of its group")
                     .arg(Whose, EncodeDxfUnicode(T.Value.left(40)))
                     .arg(T.Code);
}

// R12 keeps a viewport's view in the extended data of the application ACAD.
void TWriter::ViewportR12(const TViewportEntData& D, const TDbEntity& Ent)
{
    E.Tag(0, "VIEWPORT");
    E.Tag(8, LayerName(Ent.Header.entlayerobjhandle));
    E.Int(67, 1);
    E.Point(10, D.cen);
    E.Real(40, D.width);
    E.Real(41, D.height);
    E.Int(68, D.stackval);
    E.Int(69, D.Id);
    E.Tag(1001, "ACAD");
    E.Tag(1000, "MVIEW");
    E.Tag(1002, "{");
    E.Int(1070, 16);
    E.Point(1010, D.viewtarget);
    E.Point(1010, D.viewdir);
    E.Real(1040, D.viewtwist);
    E.Real(1040, D.viewheight);
    E.Real(1040, D.viewcenter.X);
    E.Real(1040, D.viewcenter.Y);
    E.Real(1040, D.viewlenslength);
    E.Real(1040, D.viewfrontclip);
    E.Real(1040, D.viewbackclip);
    E.Int(1070, 0);
    E.Int(1070, D.viewcirclezoom);
    E.Int(1070, 1);
    E.Int(1070, 3);
    E.Int(1070, 0);
    E.Int(1070, 0);
    E.Int(1070, 0);
    E.Int(1070, 0);
    E.Real(1040, D.viewsnapangle);
    E.Real(1040, D.viewsnapbase.X);
    E.Real(1040, D.viewsnapbase.Y);
    E.Real(1040, D.viewsnapdist.X);
    E.Real(1040, D.viewsnapdist.Y);
    E.Real(1040, D.viewgriddist.X);
    E.Real(1040, D.viewgriddist.Y);
    E.Int(1070, 0);
    E.Tag(1002, "{");
    E.Tag(1002, "}");
    E.Tag(1002, "}");
}

void TWriter::Objects()
{
    E.Tag(0, "SECTION");
    E.Tag(2, "OBJECTS");
    // Kept objects go out while their owner does; an object owned by one left out goes too.
    std::unordered_set<THandleValue> Known = FWritten;
    for (const THandleStr& H : FDb.TableHandles)
        Known.insert(HandleFromStr(H));
    for (const THandleStr& H : {FDb.RootDictionary, FDb.GroupDictionary, FDb.LayoutDictionary,
                                FDb.MLineStyleDictionary, FDb.StandardMLineStyle})
        Known.insert(HandleFromStr(H));
    auto Rows = [&](const auto& Table) {
        for (const auto& R : Table)
            Known.insert(HandleFromStr(R.ObjHandle));
    };
    Rows(FDb.LineTypes), Rows(FDb.Layers), Rows(FDb.Styles), Rows(FDb.Views), Rows(FDb.UCSs);
    Rows(FDb.VPorts), Rows(FDb.AppIds), Rows(FDb.DimStyles), Rows(FDb.Layouts), Rows(FDb.Blocks);
    for (const TDbBlock& B : FDb.Blocks)
        Known.insert({HandleFromStr(B.BeginHandle), HandleFromStr(B.EndHandle)});
    std::vector<bool> Keep(FDb.Objects.size(), false);
    for (bool Grew = true; Grew;) {
        Grew = false;
        for (std::size_t I = 0; I < FDb.Objects.size(); ++I) {
            const TDbObject& O = FDb.Objects[I];
            if (Keep[I] || (!IsNullHandle(O.Owner) && !O.Owner.isEmpty() &&
                            !Known.contains(HandleFromStr(O.Owner))))
                continue;
            Keep[I] = Grew = true;
            Known.insert(HandleFromStr(O.Handle));
        }
    }
    auto Dict = [&](const THandleStr& H, const THandleStr& Owner,
                    const std::vector<std::pair<String, THandleStr>>& Entries) {
        E.Tag(0, "DICTIONARY");
        E.Handle(5, H);
        E.Handle(330, Owner);
        E.Tag(100, "AcDbDictionary");
        E.Int(281, 1);
        for (const auto& [Key, Value] : Entries) {
            E.Tag(3, Key);
            E.Handle(350, Value);
        }
        if (const auto* Extra = FDb.ExtraEntries(H))
            for (const auto& [Key, Value] : *Extra)
                if (Known.contains(HandleFromStr(Value))) {
                    E.Tag(3, Key);
                    E.Handle(350, Value);
                }
    };
    Dict(FDb.RootDictionary, NullHandle(),
         {{QStringLiteral("ACAD_GROUP"), FDb.GroupDictionary},
          {QStringLiteral("ACAD_LAYOUT"), FDb.LayoutDictionary},
          {QStringLiteral("ACAD_MLINESTYLE"), FDb.MLineStyleDictionary}});
    Dict(FDb.GroupDictionary, FDb.RootDictionary, {});
    std::vector<std::pair<String, THandleStr>> Layouts;
    for (const TDbLayout& L : FDb.Layouts)
        Layouts.push_back({L.Layout.Name, L.ObjHandle});
    Dict(FDb.LayoutDictionary, FDb.RootDictionary, Layouts);
    Dict(FDb.MLineStyleDictionary, FDb.RootDictionary,
         {{QStringLiteral("Standard"), FDb.StandardMLineStyle}});
    E.Tag(0, "MLINESTYLE");
    E.Handle(5, FDb.StandardMLineStyle);
    E.Handle(330, FDb.MLineStyleDictionary);
    E.Tag(100, "AcDbMlineStyle");
    E.Tag(2, "Standard");
    E.Int(70, 0);
    E.Tag(3, "");
    E.Int(62, 256);
    E.Real(51, 90);
    E.Real(52, 90);
    E.Int(71, 2);
    for (double Offset : {0.5, -0.5}) {
        E.Real(49, Offset);
        E.Int(62, 256);
        E.Tag(6, "BYLAYER");
    }
    for (const TDbLayout& L : FDb.Layouts) {
        const TPlotSettingsData& P = L.Plot;
        const TLayoutData& D = L.Layout;
        E.Tag(0, "LAYOUT");
        E.Handle(5, L.ObjHandle);
        E.Handle(330, FDb.LayoutDictionary);
        E.Tag(100, "AcDbPlotSettings");
        E.Tag(1, P.pagesetupname);
        E.Tag(2, P.printerorconfigfilename);
        E.Tag(4, P.papersize);
        E.Tag(6, P.plotviewname);
        E.Real(40, P.leftmargin);
        E.Real(41, P.bottommargin);
        E.Real(42, P.rightmargin);
        E.Real(43, P.topmargin);
        E.Real(44, P.paperwidth);
        E.Real(45, P.paperheight);
        E.Real(46, P.origin.X);
        E.Real(47, P.origin.Y);
        E.Real(48, P.windowmin.X);
        E.Real(49, P.windowmin.Y);
        E.Real(140, P.windowmax.X);
        E.Real(141, P.windowmax.Y);
        E.Real(142, P.realworldunits);
        E.Real(143, P.drawingunits);
        E.Int(70, P.plotlayoutflag);
        E.Int(72, P.plotpaperunits);
        E.Int(73, P.plotrotation);
        E.Int(74, P.plottype);
        E.Tag(7, P.currentstylesheet);
        E.Int(75, P.scaletype);
        E.Real(147, P.scalefactor);
        E.Real(148, P.paperimageorigin.X);
        E.Real(149, P.paperimageorigin.Y);
        E.Tag(100, "AcDbLayout");
        E.Tag(1, D.Name);
        E.Int(70, D.Flag);
        E.Int(71, D.taborder);
        E.Point2(10, {D.limmin.X, D.limmin.Y});
        E.Point2(11, {D.limmax.X, D.limmax.Y});
        E.Point(12, D.inspt);
        E.Point(14, {D.extmin.X, D.extmin.Y, 0});
        E.Point(15, {D.extmax.X, D.extmax.Y, 0});
        E.Real(146, D.elev);
        E.Point(13, D.ucsorg);
        E.Point(16, D.ucsxdir);
        E.Point(17, D.ucsydir);
        E.Int(76, D.ucsorthoviewtype);
        E.Handle(330, D.pspaceblockrec);
        if (!D.lastactivevport.isEmpty() && !IsNullHandle(D.lastactivevport))
            E.Handle(331, D.lastactivevport);
    }
    for (std::size_t I = 0; I < FDb.Objects.size(); ++I)
        if (Keep[I])
            for (const TDxfTag& T : FDb.Objects[I].Tags)
                Kept(T, FDb.Objects[I].KindName + QLatin1Char(' ') + Hex(FDb.Objects[I].Handle));
    E.Tag(0, "ENDSEC");
}

void TWriter::Write()
{
    Header();
    if (!FR12) {
        E.Tag(0, "SECTION");
        E.Tag(2, "CLASSES");
        for (const TDxfTag& T : FDb.Classes)
            Kept(T, QStringLiteral("CLASS"));
        E.Tag(0, "ENDSEC");
    }
    Tables();
    Blocks();
    Entities();
    if (!FR12)
        Objects();
    E.Tag(0, "EOF");
}

} // namespace

String EncodeDxfUnicode(const String& S)
{
    String R;
    R.reserve(S.size());
    for (QChar C : S) {
        const ushort U = C.unicode();
        if (U >= 128)
            R += QStringLiteral("\\U+") + QString::number(U, 16).toUpper().rightJustified(4, '0');
        else if (U < 32)
            R += QStringLiteral("^") + QChar(ushort(U + 64));
        else
            R += C;
    }
    return R;
}

QByteArray WriteDxf(const TDxfDatabase& Db, bool R12, QStringList& Messages)
{
    QByteArray Out;
    Out.reserve(1 << 16);
    TWriter(Db, R12, Out, Messages).Write();
    return Out;
}
