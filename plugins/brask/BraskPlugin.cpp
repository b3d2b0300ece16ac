// The DWG/DXF import plug-in. It reads a DXF drawing with the drawing database's reader (ASCII
// of every version and binary) and writes its model space into the page the host hands over,
// through the automation interfaces, then calls the host's after-import callback. Blocks become
// library types: the converted library symbol of the block name in the mapping file's folder
// [Symbols] SymbolConvPath when there is one, else the block's own geometry (POINTs as pins);
// the mapping file beside the drawing (<name>.MAP) gives their kinds by its [SymbolTypes] lists
// RELAY, TERMINAL, SIGNAL and HEAD. An insert's attribute NAME (SN in this program's own
// drawings) becomes the symbol's name, TYPE (ST) its type text; other visible attributes stay
// free texts.
//
// Built with MRL_BRASK_TEST_HOOKS it is the tests' plug-in: what the host does goes, one line
// each, to the file named by MRL_BRASK_LOG; with MRL_BRASK_DIALOG=cancel an interactive load is
// cancelled as a closed import dialog; with MRL_BRASK_REPORT=1 it also logs what the host's
// conversion made of the drawing, read back through the same interfaces.

#include "plugins/base/CustomPlugin.h"

#include "dxf/DxfIO.h"
#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>

using namespace kvn;

namespace {

#ifdef MRL_BRASK_TEST_HOOKS
// The file is opened and closed for each line, so lines already written survive a crash and the
// tests can read them while the plug-in is still loaded. Without the variable, or if the file
// cannot be opened, the line is dropped.
void Log(const String& ALine)
{
    const QByteArray File = qgetenv("MRL_BRASK_LOG");
    if (File.isEmpty())
        return;
    if (FILE* F = std::fopen(File.constData(), "a")) {
        std::fprintf(F, "%s\n", ALine.toUtf8().constData());
        std::fclose(F);
    }
}
bool HookSet(const char* AName, const char* AValue)
{
    // A variable that is not set compares as empty, so it matches no hook value.
    return qgetenv(AName) == AValue;
}
#else
// Lets the rest of the code call Log without conditional compilation.
void Log(const String&) {}
#endif

// Drawing millimetres to the host's whole thousandths, rounded to the nearest: 12.3456 becomes
// 12346.
int32_t Units(double AMillimetres)
{
    return int32_t(std::lround(AMillimetres * 1000));
}

// Angles go to the host in whole tenths of a degree, so 90 degrees are 900 and a full circle is
// 3600.
int32_t Tenths(double ADegrees)
{
    return int32_t(std::lround(ADegrees * 10));
}

double Degrees(double ARadians)
{
    return ARadians * 180 / std::numbers::pi;
}

// The text of a multi-line text without its formatting codes; its lines joined by blanks.
String PlainMText(String AText)
{
    // Done before the loop, which would otherwise drop the paragraph mark like any bare switch and
    // join the two lines without a blank.
    AText.replace(QLatin1String("\\P"), QLatin1String(" "));
    String Result;
    // Example: "{\fArial;Pump} {\H2.5;M1}" gives "Pump M1". The braces are skipped, "\f" and "\H"
    // each jump to their semicolon, and the rest is copied.
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const QChar C = AText[I];
        if (C == u'{' || C == u'}')
            continue;
        if (C == u'\\' && I + 1 < AText.size()) {
            const QChar Code = AText[I + 1];
            // An escaped backslash or brace is text. The index steps over it here, or the next
            // round would take a brace for grouping and lose it.
            if (Code == u'\\' || Code == u'{' || Code == u'}') {
                Result += Code;
                ++I;
                continue;
            }
            // A code with a value runs to its ";"; a bare switch is one letter.
            const qsizetype End = AText.indexOf(u';', I);
            // The index is left on the last character of the code, as the loop adds one more. If
            // no semicolon follows, a code with a value is treated like a bare switch and just its
            // letter goes.
            I = String(QStringLiteral("ACcFfHhQqTWp")).contains(Code) && End > 0 ? End : I + 1;
            continue;
        }
        // A single backslash at the very end of the text also gets here and is kept.
        Result += C;
    }
    return Result.trimmed();
}

// A mapping file's value; the [SymbolTypes] lists upper-cased and ";"-terminated as the host
// reads them.
class TMapFile {
public:
    // Whether the file exists is settled once, here. Having none is normal: Value then gives empty
    // texts, Kind gives -1 and no converted symbol is found.
    explicit TMapFile(const String& AFile) : FFile(AFile), FExists(QFileInfo(AFile).isFile()) {}

    String Value(const String& ASection, const String& AKey)
    {
        if (!FExists)
            return {};
        TIniFile Ini(FFile);
        return Ini.ReadString(ASection, AKey, String()).trimmed();
    }
    // The symbol kind the [SymbolTypes] lists give a block; -1 when none names it.
    int32_t Kind(const String& ABlock)
    {
        // The order decides when a block stands in more than one list: the first list that names
        // it wins, so HEAD goes before RELAY.
        static const std::pair<const char*, int32_t> Lists[] = {
            {"HEAD", 1}, {"RELAY", 3}, {"SIGNAL", 10}, {"TERMINAL", 11}};
        // The added ";" lets the last entry match in a list that does not end with one.
        for (const auto& [List, Kind] : Lists)
            if ((Value(QStringLiteral("SymbolTypes"), QLatin1String(List)).toUpper() + u';')
                    .contains(ABlock.toUpper() + u';'))
                return Kind;
        return -1;
    }
    // The converted library symbol of a block: <SymbolConvPath>/<name>.SYM (or .sym).
    String ConvertedSymbol(const String& ABlock)
    {
        String Folder = Value(QStringLiteral("Symbols"), QStringLiteral("SymbolConvPath"));
        // Either kind of separator may end the folder. They are removed before the test for an
        // empty folder, so a value made of separators alone counts as not set.
        while (Folder.endsWith(u'\\') || Folder.endsWith(u'/'))
            Folder.chop(1);
        if (Folder.isEmpty())
            return {};
        // Both spellings are tried because file names may be case-sensitive here; the upper-case
        // one wins if both exist.
        for (const char* Ext : {".SYM", ".sym"}) {
            const String File = Folder + u'/' + ABlock + QLatin1String(Ext);
            if (QFileInfo(File).isFile())
                return File;
        }
        return {};
    }

private:
    String FFile;
    bool FExists;
};

// The project layer of a DXF layer name: "0" stays on layer 0, the others take the layers from
// 2 on in the order they are met and give them their names.
class TLayerMap {
public:
    explicit TLayerMap(KvnPtr<IKvnDrawing> ADrawing) : FDrawing(std::move(ADrawing)) {}
    KvnPtr<IKvnLayer> Layer(const String& AName)
    {
        // A null layer tells the caller to leave the object on the layer it has.
        if (AName.isEmpty() || AName == u"0" || !FDrawing)
            return {};
        const auto Found = FLayers.find(AName);
        if (Found != FLayers.end())
            return Found->second;
        const safe::IKvnLayers Layers(safe::IKvnDrawing(FDrawing).Get_Layers());
        // The number comes from the count of names met so far, so this must run before the name is
        // stored: the first name gets layer 2, the second 3.
        KvnPtr<IKvnLayer> Result = Layers.Item(int32_t(FLayers.size()) + 2);
        if (Result)
            safe::IKvnLayer(Result).Set_Name(AName);
        // A null result is stored too, so the name is not looked up again and still uses up its
        // number.
        FLayers[AName] = Result;
        return Result;
    }

private:
    KvnPtr<IKvnDrawing> FDrawing;
    std::map<String, KvnPtr<IKvnLayer>> FLayers;
};

// Writes entities into a figure (a page or a library type), shifted by the block's base point;
// page objects keep their layers.
class TFigureWriter {
public:
    // The database and the layer map are only referred to and must outlive the writer. Without a
    // layer map, as for blocks, objects are written but get no layer.
    TFigureWriter(const TDxfDatabase& ADb, KvnPtr<IKvnFigure> AFigure, TPoint3DDouble ABase,
                  TLayerMap* ALayers)
        : FDb(ADb), FFigure(std::move(AFigure)), FBase(ABase), FLayers(ALayers)
    {}

    // The entity at AIndex of the list; the index moves past the vertices of a polyline.
    void Entity(const std::vector<TDbEntity>& AList, size_t& AIndex)
    {
        // One branch per kind of entity; a kind that matches none of them leaves nothing in the
        // figure and raises no error.
        const TDbEntity& E = AList[AIndex];
        if (const auto* L = std::get_if<TLineData>(&E.Data))
            return Line(E, {L->pt0, L->pt1});
        if (const auto* A = std::get_if<TArcData>(&E.Data))
            return Arc(A->pt0, A->radius, Tenths(Degrees(A->stang)), Tenths(Degrees(A->endang)));
        // A circle is an arc over the full 3600 tenths of a degree.
        if (const auto* C = std::get_if<TCircleData>(&E.Data))
            return Arc(C->pt0, C->radius, 0, 3600);
        if (const auto* T = EntityData<TTextRecData>(E))
            return Text(E, T->textstr, T->pt0, T->TextData.rotang, T->TextData.height);
        if (const auto* T = EntityData<TAttribData>(E))
            return Attribute(E, *T);
        // The direction of a multi-line text is taken from its X axis vector: (0, 1) gives a
        // quarter turn, which Text passes on as 900.
        if (const auto* T = EntityData<TMTextData>(E))
            return Text(E, PlainMText(T->FullTextStr), T->pt0, std::atan2(T->xdir.Y, T->xdir.X),
                        T->ht);
        if (const auto* P = std::get_if<TLWPlineData>(&E.Data)) {
            std::vector<TPoint3DDouble> Points;
            for (const TLWPLinePoint& V : P->Points)
                Points.push_back({V.X, V.Y, 0});
            // Bit 1 marks a closed polyline. The host's line is an open list of points, so the
            // first point is added again at the end.
            if ((P->Flag & 1) && !Points.empty())
                Points.push_back(Points.front());
            return Line(E, Points);
        }
        if (const auto* P = std::get_if<TPLineData>(&E.Data)) {
            std::vector<TPoint3DDouble> Points;
            // The vertices of this kind of polyline are entities of their own that follow it in
            // the list. The index ends on the last vertex, and the caller's loop then steps to the
            // next entity; without this the vertices would be visited once more.
            while (AIndex + 1 < AList.size()) {
                const auto* V = std::get_if<TVertexData>(&AList[AIndex + 1].Data);
                if (!V)
                    break;
                Points.push_back(V->pt0);
                ++AIndex;
            }
            if ((P->polyflag & 1) && !Points.empty())
                Points.push_back(Points.front());
            return Line(E, Points);
        }
        // A point has no data type of its own here, so it is recognised by its kind name and read
        // from its raw tags.
        if (E.KindName == u"POINT")
            return Pin(E);
    }

    void Attribute(const TDbEntity& E, const TAttribData& A)
    {
        // Bit 1 of the flags marks an invisible attribute, which is left out.
        if (!(A.attflag & 1))
            Text(E, A.attval, A.pt0, A.TextData.rotang, A.TextData.height);
    }

private:
    void Line(const TDbEntity& E, const std::vector<TPoint3DDouble>& APoints)
    {
        // Tested before the host is asked for a new line, so that a polyline with one vertex or
        // none leaves no empty line behind.
        if (APoints.size() < 2)
            return;
        const safe::IKvnLine Line(safe::IKvnLines(safe::IKvnFigure(FFigure).Get_Lines()).Add());
        for (const TPoint3DDouble& P : APoints)
            Line.AddPoint(X(P), Y(P), 0);
        // Set for every line, whatever its layer or kind.
        Line.Set_Electrical(true);
        if (const auto Layer = LayerOf(E))
            Line.Set_Layer(Layer);
    }

    void Arc(const TPoint3DDouble& ACentre, double ARadius, int32_t AStart, int32_t AEnd)
    {
        safe::IKvnArcs(safe::IKvnFigure(FFigure).Get_Arcs())
            .AddXYZ(X(ACentre), Y(ACentre), 0, Units(ARadius), AStart, AEnd);
    }

    void Text(const TDbEntity& E, const String& AText, const TPoint3DDouble& AAt, double ARadians,
              double AHeight)
    {
        // An empty text would be an object on the page that nobody can see.
        if (AText.isEmpty())
            return;
        const safe::IKvnText Text(safe::IKvnTexts(safe::IKvnFigure(FFigure).Get_Texts())
                                      .AddXYZ(X(AAt), Y(AAt), 0, AText));
        // Zero means unturned, the case in which the direction is left as the host made it.
        if (const int32_t Direction = Tenths(Degrees(ARadians)))
            Text.Set_Direction(Direction);
        if (const auto Layer = LayerOf(E))
            Text.Set_Layer(Layer);
        // Heights go in tenths of a millimetre.
        if (AHeight > 0)
            if (const auto Font = Text.Get_Font())
                safe::IKvnTextFont(Font).Set_Height(int32_t(std::lround(AHeight * 10)));
    }

    void Pin(const TDbEntity& E)
    {
        // Group codes 10 and 20 hold X and Y; a coordinate that is not given stays 0.
        double PX = 0, PY = 0;
        for (const TDxfTag& Tag : E.ProxyTags) {
            if (Tag.Code == 10)
                PX = Tag.Value.toDouble();
            else if (Tag.Code == 20)
                PY = Tag.Value.toDouble();
        }
        safe::IKvnLibTypeConnections(safe::IKvnFigure(FFigure).Get_Connections())
            .Add(X({PX, PY, 0}), Y({PX, PY, 0}), 0);
    }

    // Moves the block's base point to the origin of its library type. With a base at 10 mm, a
    // point at 12.5 mm gets 2500. The page writer has a zero base, so its coordinates are only
    // converted.
    int32_t X(const TPoint3DDouble& P) const { return Units(P.X - FBase.X); }
    int32_t Y(const TPoint3DDouble& P) const { return Units(P.Y - FBase.Y); }

    KvnPtr<IKvnLayer> LayerOf(const TDbEntity& E)
    {
        if (!FLayers)
            return {};
        // A handle that belongs to no layer gives a negative index, and the object then keeps its
        // layer.
        const int L = FDb.FindLayerByHandle(E.Header.entlayerobjhandle);
        return L < 0 ? KvnPtr<IKvnLayer>() : FLayers->Layer(FDb.Layers[size_t(L)].Name);
    }

    const TDxfDatabase& FDb;
    KvnPtr<IKvnFigure> FFigure;
    TPoint3DDouble FBase;
    TLayerMap* FLayers;
};

// The import source the drawing names: this program's own drawings carry its application.
int32_t AppIdOf(const TDxfDatabase& ADb)
{
    constexpr int32_t Acad = 0;
    constexpr int32_t Korvane = 1;
    // One matching entry is enough, in any spelling of case and among any number of others.
    for (const TNamedRecordData& App : ADb.AppIds)
        if (App.Name.compare(QLatin1String("Korvane"), Qt::CaseInsensitive) == 0)
            return Korvane;
    return Acad;
}

// Writes the drawing's blocks as library types and its model space (paper space when the model
// is empty) into the page.
void WriteDrawing(const TDxfDatabase& ADb, const KvnPtr<IKvnDrawing>& ADrawing,
                  const KvnPtr<IKvnPage>& APage, TMapFile& AMap)
{
    const safe::IKvnLibTypes Types(safe::IKvnDrawing(ADrawing).Get_LibTypes());
    // From the handle of a block to its library type; inserts name their block by this handle.
    std::map<THandleStr, KvnPtr<IKvnLibType>> ByBlock;
    // Either index may be negative when the drawing lacks that space, so both are tested before
    // use.
    const int Model = ADb.ModelSpaceIndex();
    const int Paper = ADb.PaperSpaceIndex();
    for (int B = 0; B < int(ADb.Blocks.size()); ++B) {
        const TDbBlock& Block = ADb.Blocks[size_t(B)];
        // The two spaces are not symbols, and a leading "*" marks an anonymous block. None of them
        // gets a library type, so an insert of one finds no entry later on.
        if (B == Model || B == Paper || Block.Name.isEmpty() || Block.Name.startsWith(u'*'))
            continue;
        const String Converted = AMap.ConvertedSymbol(Block.Name);
        KvnPtr<IKvnLibType> Type;
        // The host's error is raised again with the block's name, since its own description need
        // not say which block failed.
        try {
            Type = Converted.isEmpty() ? Types.Add(Block.Name) : Types.Load(Converted);
        } catch (const EOleException& E) {
            throw Exception(QStringLiteral("Cannot make the block %1 a symbol: %2")
                                .arg(Block.Name, E.Description()));
        }
        const safe::IKvnLibType Safe(Type);
        // Without an entry in the mapping file the kind stays as the host or the loaded symbol has
        // it.
        if (const int32_t Kind = AMap.Kind(Block.Name); Kind >= 0)
            Safe.Set_SymbolType1(Kind);
        // A converted symbol brings its own geometry; writing the block's into it as well would
        // draw everything twice.
        if (Converted.isEmpty()) {
            TFigureWriter Writer(ADb, Type.Query<IKvnFigure>(), Block.Base, nullptr);
            // Entity may move the index on past vertices. Attribute definitions are left out
            // because the actual values come with each insert.
            for (size_t I = 0; I < Block.Entities.size(); ++I)
                if (!EntityData<TAttDefData>(Block.Entities[I]))
                    Writer.Entity(Block.Entities, I);
        }
        // Blocks are all entered before the first insert is handled, so an insert finds its type
        // wherever its block stands in the drawing.
        ByBlock[Block.ObjHandle] = Type;
    }

    int Space = Model;
    // Paper space is taken only if it exists and the model is missing or empty. An empty model
    // without paper space stays chosen and leaves the page as it was.
    if ((Space < 0 || ADb.Blocks[size_t(Space)].Entities.empty()) && Paper >= 0)
        Space = Paper;
    if (Space < 0)
        return;
    // Declared before the page writer, which keeps a pointer to it.
    TLayerMap Layers(ADrawing);
    TFigureWriter Page(ADb, APage.Query<IKvnFigure>(), {}, &Layers);
    const safe::IKvnSymbols Symbols(safe::IKvnPage(APage).Get_Symbols());
    const std::vector<TDbEntity>& List = ADb.Blocks[size_t(Space)].Entities;
    // The index is shared: Entity moves it past vertices, and the inner loop below moves it past
    // the attributes of an insert.
    for (size_t I = 0; I < List.size(); ++I) {
        const auto* Insert = std::get_if<TInsertData>(&List[I].Data);
        if (!Insert) {
            Page.Entity(List, I);
            continue;
        }
        const auto Type = ByBlock.find(Insert->blockheaderobjhandle);
        // The index stays on the insert, so the attributes behind it come up in the next rounds as
        // ordinary entities, and Entity writes them as free texts.
        if (Type == ByBlock.end()) {
            // An insert of model space, paper space or an anonymous block: its attributes
            // stay texts.
            continue;
        }
        const safe::IKvnSymbol Symbol(Symbols.Add(Type->second));
        // No base point is subtracted here, as the library type has already been shifted by it.
        const TKvnPoint3D At{Units(Insert->pt0.X), Units(Insert->pt0.Y), 0};
        // The position belongs to another interface of the same symbol, so that one is asked for
        // first.
        safe::IKvnStatusPoint(Symbol.Ptr().Query<IKvnStatusPoint>()).Set_Position(At);
        if (const int32_t Direction = Tenths(Degrees(Insert->rotang)))
            Symbol.Set_Direction(Direction);
        // The attributes of an insert follow it in the list. The loop looks one entry ahead and
        // stops before the first that is no attribute, which the outer loop then handles.
        for (; I + 1 < List.size(); ++I) {
            const auto* A = EntityData<TAttribData>(List[I + 1]);
            if (!A)
                break;
            const String Tag = A->tag.toUpper();
            if (Tag == u"NAME" || Tag == u"SN") {
                // Name and type are taken over even from invisible attributes; the test for
                // visibility applies only to those that become free texts.
                Symbol.Set_Name(A->attval);
            } else if (Tag == u"TYPE" || Tag == u"ST") {
                const safe::IKvnSymbolTexts Texts(Symbol.Get_SymbolTexts());
                if (const auto TypeText = Texts.Get_TypeText())
                    safe::IKvnText(TypeText).Set_Text(A->attval);
            } else {
                Page.Attribute(List[I + 1], *A);
            }
        }
    }
}

#ifdef MRL_BRASK_TEST_HOOKS
// "Page <n> title <title>", one "Text <string>" per free text and one "Symbol <library type>
// <name> pins <names>" per symbol of each page, and "LibType <name>" per library type of the
// drawing.
void LogConverted(const KvnPtr<IKvnDrawing>& ADrawing)
{
    // The host counts from 0; the log numbers the pages from 1.
    const safe::IKvnPages Pages(safe::IKvnDrawing(ADrawing).Get_Pages());
    for (int32_t P = 0; P < Pages.Get_Count(); ++P) {
        const KvnPtr<IKvnPage> Page = Pages.Get_Item(P);
        const safe::IKvnFigure Figure(Page.Query<IKvnFigure>());
        Log(QStringLiteral("Page %1 title %2").arg(P + 1).arg(Figure.Get_Title()));
        const safe::IKvnTexts Texts(Figure.Get_Texts());
        for (int32_t I = 0; I < Texts.Get_Count(); ++I)
            Log(QStringLiteral("Text ") + safe::IKvnText(Texts.Get_Item(I)).Get_Text());
        const safe::IKvnSymbols Symbols(safe::IKvnPage(Page).Get_Symbols());
        for (int32_t I = 0; I < Symbols.Get_Count(); ++I) {
            const safe::IKvnSymbol Symbol(Symbols.Get_Item(I));
            const KvnPtr<IKvnLibType> Type = Symbol.Get_LibType();
            String Line =
                QStringLiteral("Symbol %1 %2 pins")
                    .arg(Type ? safe::IKvnLibType(Type).Get_Name() : String(), Symbol.Get_Name());
            const safe::IKvnConnections Pins(Symbol.Get_Connections());
            // A blank goes before the first pin and a comma before the others, as in "pins 1,2".
            for (int32_t K = 0; K < Pins.Get_Count(); ++K)
                Line += (K ? u',' : u' ') + safe::IKvnConnection(Pins.Get_Item(K)).Get_PinName();
            Log(Line);
        }
    }
    const safe::IKvnLibTypes Types(safe::IKvnDrawing(ADrawing).Get_LibTypes());
    for (int32_t I = 0; I < Types.Get_Count(); ++I)
        Log(QStringLiteral("LibType ") + safe::IKvnLibType(Types.Get_Item(I)).Get_Name());
}
#endif

// What the callback receives: a counted object that hands out the drawing, the page and the
// settings of one import. It holds its own references, so it stays usable if the host keeps it
// after the load has returned.
class TImportedData final : public IImportedDrawingData {
public:
    TImportedData(KvnPtr<IKvnDrawing> ADrawing, KvnPtr<IKvnPage> APage,
                  KvnPtr<IKvnDataLink> ADataLink, String AMapFile, int32_t AAppId)
        : FDrawing(std::move(ADrawing)), FPage(std::move(APage)), FDataLink(std::move(ADataLink)),
          FMapFile(std::move(AMapFile)), FAppId(AAppId)
    {}
    HResult QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        *AObject = nullptr;
        // One object pointer serves both interfaces; for others the result stays null and no
        // reference is counted.
        if (!(AIid == IImportedDrawingData::IID || AIid == IUnknownK::IID))
            return E_NOINTERFACE;
        *AObject = static_cast<IImportedDrawingData*>(this);
        AddRef();
        return S_OK;
    }
    // The count starts at 0, so the first smart pointer that takes the object brings it to 1. It
    // is a plain number, so references must be taken and released on one thread.
    uint32_t AddRef() noexcept override { return ++FRefs; }
    uint32_t Release() noexcept override
    {
        if (--FRefs)
            return FRefs;
        // Nothing may touch a member after this, hence the literal 0 below.
        delete this;
        return 0;
    }
    // Success with a null result: there is no such list, and the caller has to test the pointer.
    // GetAcadDocument answers in the same way.
    HResult GetAkiaSymbolList(IKvnSymbols** Value) noexcept override
    {
        *Value = nullptr;
        return S_OK;
    }
    HResult GetAcadDocument(IUnknownK** Value) noexcept override
    {
        *Value = nullptr;
        return S_OK;
    }
    // The copy takes a reference of its own and Detach passes it to the caller, who must release
    // it. GetPage and GetDataLink do the same.
    HResult GetDrawing(IKvnDrawing** Value) noexcept override
    {
        *Value = KvnPtr<IKvnDrawing>(FDrawing).Detach();
        return S_OK;
    }
    HResult GetPage(IKvnPage** Value) noexcept override
    {
        *Value = KvnPtr<IKvnPage>(FPage).Detach();
        return S_OK;
    }
    // Makes a new string at each call.
    HResult GetMapFile(KvnBStr* Value) noexcept override
    {
        *Value = KvnFromQString(FMapFile);
        return S_OK;
    }
    HResult GetDataLink(IKvnDataLink** Value) noexcept override
    {
        *Value = KvnPtr<IKvnDataLink>(FDataLink).Detach();
        return S_OK;
    }
    HResult GetAppID(int32_t* Value) noexcept override
    {
        *Value = FAppId;
        return S_OK;
    }

private:
    uint32_t FRefs = 0;
    KvnPtr<IKvnDrawing> FDrawing;
    KvnPtr<IKvnPage> FPage;
    KvnPtr<IKvnDataLink> FDataLink;
    String FMapFile;
    int32_t FAppId;
};

// The plug-in object. The host sets it up through the plug-in part, gets the import interface from
// QueryFace, and there may set a mapping file and a callback before it calls LoadToDrawing. These
// settings last until they are replaced, so they serve later loads too.
class TBraskPlugin final : public TCustomPlugin {
public:
    TBraskPlugin() : FBrask(this) { Log(QStringLiteral("LoadKorvanePlugin2")); }
    ~TBraskPlugin() override { Log(QStringLiteral("Release")); }

    bool Get_UIInteractive() override { return FInteractive; }
    void Set_UIInteractive(bool AValue) override
    {
        FInteractive = AValue;
        Log(QStringLiteral("UIInteractive=") + QLatin1String(AValue ? "true" : "false"));
    }
    void Set_ParamString(const String& AValue) override
    {
        TCustomPlugin::Set_ParamString(AValue);
        Log(QStringLiteral("ParamString ") + AValue);
    }
    void Set_MainWindowHandle(uint32_t AToken) override
    {
        TCustomPlugin::Set_MainWindowHandle(AToken);
        // A zero token takes the window away and is not logged.
        if (AToken)
            Log(QStringLiteral("MainWindowHandle"));
    }
    // Shipped and loaded with the program itself, so no type-library check; it reads no folder
    // settings either.
    void Set_KvnApplication(IKvnApplication* AApplication) override
    {
        FKvnApplication = KvnPtr<IKvnApplication>(AApplication);
        Log(AApplication ? QStringLiteral("KvnApplication") : QStringLiteral("KvnApplication=nil"));
    }

protected:
    // Returns the address of a member, so the interface lives just as long as the plug-in. For
    // other identifiers null says that there is no such face.
    void* QueryFace(const KvnGuid& AIid) override
    {
        return AIid == IBrask::IID ? static_cast<IBrask*>(&FBrask) : nullptr;
    }

private:
    // False: the import dialog was closed and nothing loaded.
    bool LoadToDrawing(const String& AFile, IKvnDrawing* ADrawing, IKvnPage* APage,
                       IKvnDataLink* ADataLink, bool ASymbol)
    {
        Log(QStringLiteral("LoadToDrawing ") + AFile + QLatin1String(ASymbol ? " symbol" : ""));
        // These checks come before the file is opened, so a wrong call fails without reading
        // anything or touching the page.
        RequireKvnApplication();
        if (!ADrawing || !APage)
            throw Exception(QStringLiteral("No drawing to load into"));
#ifdef MRL_BRASK_TEST_HOOKS
        // Only an interactive load can be cancelled; it returns before the file is read.
        if (FInteractive && HookSet("MRL_BRASK_DIALOG", "cancel")) {
            Log(QStringLiteral("Dialog cancelled"));
            return false;
        }
#endif
        QFile F(AFile);
        if (!F.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open %1: %2").arg(AFile, F.errorString()));
        // The whole drawing is in memory before the first object is written, so a file that cannot
        // be read leaves the page as it was.
        const std::unique_ptr<TDxfDatabase> Db = ReadDxf(F.readAll(), AFile);
        // A mapping file set by the host wins. Otherwise only the last ending is replaced:
        // /d/plan.v2.dxf looks for /d/plan.v2.MAP.
        const String MapFile = FMapFile.isEmpty() ? QFileInfo(AFile).path() + u'/' +
                                                        QFileInfo(AFile).completeBaseName() +
                                                        QStringLiteral(".MAP")
                                                  : FMapFile;
        TMapFile Map(MapFile);
        const KvnPtr<IKvnDrawing> Drawing(ADrawing);
        const KvnPtr<IKvnPage> Page(APage);
        WriteDrawing(*Db, Drawing, Page, Map);
        // Set once the drawing is written and before the callback, so the host can already ask for
        // it there. After a failed read or write the value of the previous load remains.
        FAppId = AppIdOf(*Db);
        // Without a callback the load ends here with what was written.
        if (FCallback) {
            Log(QStringLiteral("AfterImportEvent"));
            const KvnPtr<IImportedDrawingData> Data(
                new TImportedData(Drawing, Page, KvnPtr<IKvnDataLink>(ADataLink), MapFile, FAppId));
            // A failing callback makes the whole load fail, although the page has already been
            // written at this point and is not emptied again.
            if (Failed(FCallback->AfterImportEvent(Data.Get())))
                throw Exception(QStringLiteral("The conversion after the import failed"));
#ifdef MRL_BRASK_TEST_HOOKS
            // After the callback, since it is the host's conversion in there whose outcome is to
            // be logged.
            if (HookSet("MRL_BRASK_REPORT", "1"))
                LogConverted(Drawing);
#endif
        }
        return true;
    }

    // Exceptions must not leave through the interface, so they become E_FAIL plus a stored
    // message. StoreError is called inside the handler, where the current exception can still be
    // examined. The message is cleared first, so after a success no older error is left to be
    // read.
    template <class F> HResult Guarded(F&& AWork) noexcept
    {
        try {
            FLastError.clear();
            AWork();
            return S_OK;
        } catch (...) {
            StoreError();
            return E_FAIL;
        }
    }

    // The IBrask face: its plug-in part answers as the wide face does.
    struct TBraskFace final : TPluginFace<IBrask> {
        explicit TBraskFace(TBraskPlugin* AOwner) : TPluginFace<IBrask>(AOwner), Owner(AOwner) {}
        // Points back to the plug-in that contains this face, so it cannot outlive it.
        TBraskPlugin* Owner;
        HResult GetImportMapFile(KvnBStr* V) noexcept override
        {
            *V = KvnFromQString(Owner->FMapFile);
            return S_OK;
        }
        // Holds for all later loads; an empty name brings back the file beside the drawing.
        HResult SetImportMapFile(const char16_t* V) noexcept override
        {
            Owner->FMapFile = KvnToQString(V);
            return S_OK;
        }
        // A null pointer removes the callback, and later loads then skip the step after the
        // import.
        HResult SetImportCallBack(IBraskCallback* CallBack) noexcept override
        {
            Owner->FCallback = KvnPtr<IBraskCallback>(CallBack);
            Log(CallBack ? QStringLiteral("SetImportCallBack")
                         : QStringLiteral("SetImportCallBack=nil"));
            return S_OK;
        }
        // 0 until a load has written a drawing.
        HResult GetAppID(int32_t* V) noexcept override
        {
            *V = Owner->FAppId;
            return S_OK;
        }
        // Answers yes for any file without looking at it; -1 is the automation value for true.
        HResult PrepareImport(const char16_t*, int16_t* V) noexcept override
        {
            *V = -1;
            return S_OK;
        }
        // The result is set to null even though the call is refused, so a caller that looks at it
        // finds no stray pointer. The refused calls below set their results to 0 for the same
        // reason.
        HResult OpenDocument(const char16_t*, IKvnDocument** V) noexcept override
        {
            *V = nullptr;
            return E_NOTIMPL;
        }
        // The result is 0 from the start, so it also reads as false when the work raises. The
        // return code separates the cases: S_OK with 0 is a cancelled dialog, E_FAIL with 0 an
        // error whose message was stored.
        HResult LoadToDrawing(const char16_t* FileName, IKvnDrawing* Drawing, IKvnPage* Page,
                              int16_t TreatAsSymbol, IKvnDataLink* DataLink,
                              int16_t* V) noexcept override
        {
            *V = 0;
            return Owner->Guarded([&] {
                *V = Owner->LoadToDrawing(KvnToQString(FileName), Drawing, Page, DataLink,
                                          TreatAsSymbol != 0)
                         ? -1
                         : 0;
            });
        }
        HResult LoadToPage(const char16_t*, IKvnDrawing*, IKvnPage*, int16_t* V) noexcept override
        {
            *V = 0;
            return E_NOTIMPL;
        }
        HResult LoadToLibtype(const char16_t*, IKvnDrawing*, IKvnLibType*,
                              int16_t* V) noexcept override
        {
            *V = 0;
            return E_NOTIMPL;
        }
        HResult LoadToSymbol(const char16_t*, IKvnDrawing*, IKvnSymbol*,
                             int16_t* V) noexcept override
        {
            *V = 0;
            return E_NOTIMPL;
        }
        HResult SaveDocument(IKvnDocument*, const char16_t*, int16_t* V) noexcept override
        {
            *V = 0;
            return E_NOTIMPL;
        }
    };

    TBraskFace FBrask;
    // Interactive until the host says otherwise.
    bool FInteractive = true;
    int32_t FAppId = 0;
    String FMapFile;
    KvnPtr<IBraskCallback> FCallback;
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TBraskPlugin)
