/*
 * Builds and checks a drawing in memory: it hands out handles, fills a new drawing with its
 * standard records, finds records by name or handle and audits the links between them. Records
 * refer to one another by handle, and NewHandle and ClaimHandle share one counter and one set of
 * used handles so that no number is given twice. A reader can defer new handles, claim those of
 * the file and then settle the placeholders. Look-ups scan a table from the front and give an
 * index or -1, so an index holds only while the table keeps its order.
 */
#include "dxf/DxfDatabase.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QSet>

namespace {

struct TCodePageRow {
    const char* Name;
    int CodePage;
};

// Index 0 is the system's code page; the rest as files name them.
constexpr TCodePageRow CodePageRows[] = {
    {"undefined", 0},     {"ascii", 20127},     {"iso8859-1", 28591}, {"iso8859-2", 28592},
    {"iso8859-3", 28593}, {"iso8859-4", 28594}, {"iso8859-5", 28595}, {"iso8859-6", 28596},
    {"iso8859-7", 28597}, {"iso8859-8", 28598}, {"iso8859-9", 28599}, {"dos437", 437},
    {"dos850", 850},      {"dos852", 852},      {"dos855", 855},      {"dos857", 857},
    {"dos860", 860},      {"dos861", 861},      {"dos863", 863},      {"dos864", 864},
    {"dos865", 865},      {"dos869", 869},      {"dos932", 932},      {"mac-roman", 10000},
    {"big5", 950},        {"ksc5601", 949},     {"johab", 1361},      {"dos866", 866},
    {"ansi_1250", 1250},  {"ansi_1251", 1251},  {"ansi_1252", 1252},  {"gb2312", 20936},
    {"ansi_1253", 1253},  {"ansi_1254", 1254},  {"ansi_1255", 1255},  {"ansi_1256", 1256},
    {"ansi_1257", 1257},  {"ansi_874", 874},    {"ansi_932", 932},    {"ansi_936", 936},
    {"ansi_949", 949},    {"ansi_950", 950},    {"ansi_1361", 1361},  {"ansi_1200", 1200},
    {"ansi_1258", 1258},
};

bool SameName(const String& A, const String& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// When several rows have names that differ only in case, the first one is found.
template <class T> int FindName(const std::vector<T>& Rows, const String& Name)
{
    for (std::size_t I = 0; I < Rows.size(); ++I)
        if (SameName(Rows[I].Name, Name))
            return int(I);
    return -1;
}

template <class T> int FindHandle(const std::vector<T>& Rows, const THandleStr& Handle)
{
    // An empty handle means that nothing was found or set; without this test it would match a row
    // whose own handle is still empty.
    if (Handle.isEmpty())
        return -1;
    for (std::size_t I = 0; I < Rows.size(); ++I)
        if (Rows[I].ObjHandle == Handle)
            return int(I);
    return -1;
}

} // namespace

// ---- kind names -----------------------------------------------------------------------------

namespace {

// The kinds the reader models, then from POINT on those it keeps as proxies, in the order of
// their proxy types.
constexpr const char* KnownKindNames[] = {"LINE",
                                          "CIRCLE",
                                          "ARC",
                                          "ELLIPSE",
                                          "SOLID",
                                          "TRACE",
                                          "TEXT",
                                          "ATTDEF",
                                          "ATTRIB",
                                          "INSERT",
                                          "POLYLINE",
                                          "VERTEX",
                                          "SEQEND",
                                          "LWPOLYLINE",
                                          "SPLINE",
                                          "HATCH",
                                          "MTEXT",
                                          "VIEWPORT",
                                          "BLOCK",
                                          "ENDBLK",
                                          "POINT",
                                          "3DFACE",
                                          "DIMENSION",
                                          "MLINE",
                                          "LEADER",
                                          "IMAGE",
                                          "OLE2FRAME",
                                          "SHAPE",
                                          "REGION",
                                          "3DSOLID",
                                          "BODY",
                                          "RAY",
                                          "XLINE",
                                          "TOLERANCE",
                                          "MLEADER",
                                          "WIPEOUT",
                                          "ACAD_PROXY_ENTITY",
                                          "ARC_DIMENSION",
                                          "MULTILEADER",
                                          "MESH",
                                          "SURFACE",
                                          "UNDERLAY",
                                          "PDFUNDERLAY",
                                          "DWFUNDERLAY",
                                          "DGNUNDERLAY",
                                          "SECTION",
                                          "HELIX",
                                          "LIGHT",
                                          "TABLE",
                                          "OLEFRAME",
                                          "RTEXT",
                                          "ARCALIGNEDTEXT"};
constexpr int KnownKindCount = int(std::size(KnownKindNames));
// POINT is entry 20, counted from 0. A kind inserted before it shifts this number, and the
// assertion below then stops the build.
constexpr int FirstKnownProxy = 20;
static_assert(std::string_view(KnownKindNames[FirstKnownProxy]) == "POINT");

// Built once, on the first call. TKindName::Str returns references into this array, so the strings
// have to stay in place until the program ends.
const std::array<String, KnownKindCount>& KnownKindStrings()
{
    static const std::array<String, KnownKindCount> Names = [] {
        std::array<String, KnownKindCount> N;
        for (int I = 0; I < KnownKindCount; ++I)
            N[std::size_t(I)] = QString::fromLatin1(KnownKindNames[I]);
        return N;
    }();
    return Names;
}

} // namespace

// One shared empty list lets Tags return a reference even when a proxy has allocated no list of
// its own.
const TProxyTags::TList& TProxyTags::Empty()
{
    static const TList None;
    return None;
}

// The self test is needed because Release would free the very string about to be copied. An odd
// FBits is an index and is copied as a number. An even one other than 0 points to an owned string,
// so a new string is made; copying the pointer would have two objects delete it.
TKindName& TKindName::operator=(const TKindName& AOther)
{
    if (this != &AOther) {
        Release();
        if (AOther.FBits & 1)
            FBits = AOther.FBits;
        else if (AOther.FBits)
            FBits = reinterpret_cast<std::uintptr_t>(new String(AOther.Str()));
    }
    return *this;
}

// An index is stored as an odd number: 20 (POINT) becomes 41, and 41 >> 1 gives 20 again. The
// address of a String from new is even, so the lowest bit tells the two apart. The index is not
// checked here and must lie from 0 to KnownCount() - 1.
TKindName TKindName::Known(int AIndex)
{
    TKindName K;
    K.FBits = std::uintptr_t(AIndex) * 2 + 1;
    return K;
}

// Compares the bytes as they are, so case matters, and no String has to be made for the look-up.
int TKindName::KnownIndex(QByteArrayView AName)
{
    for (int I = 0; I < KnownKindCount; ++I)
        if (AName == QByteArrayView(KnownKindNames[I]))
            return I;
    return -1;
}

int TKindName::KnownProxy() const
{
    // DIMENSION has index 22 and gives 2, LINE has index 0 and gives -1, and a name held as an own
    // string gives -1 as well.
    const int I = (FBits & 1) ? int(FBits >> 1) : -1;
    return I >= FirstKnownProxy ? I - FirstKnownProxy : -1;
}

int TKindName::KnownCount()
{
    return KnownKindCount;
}

// For a known name or none the reference stays good until the program ends; for an own name it
// lasts only as long as the string this object owns.
const String& TKindName::Str() const
{
    static const String None;
    if (FBits & 1)
        return KnownKindStrings()[FBits >> 1];
    return FBits ? *reinterpret_cast<const String*>(FBits) : None;
}

// Looks for the name among the known ones first and allocates a string only when it is not there.
// The old value is released before AName is read, so AName must not be the string this object
// owns.
void TKindName::Set(const String& AName)
{
    Release();
    if (AName.isEmpty())
        return;
    const auto& Known = KnownKindStrings();
    for (std::size_t I = 0; I < Known.size(); ++I)
        if (Known[I] == AName) {
            FBits = I * 2 + 1;
            return;
        }
    FBits = reinterpret_cast<std::uintptr_t>(new String(AName));
}

void TKindName::Release()
{
    // Only an even value other than 0 is a pointer to delete. Setting FBits to 0 afterwards makes
    // a second call harmless.
    if (FBits && !(FBits & 1))
        delete reinterpret_cast<String*>(FBits);
    FBits = 0;
}

// ---- dimension styles -----------------------------------------------------------------------

TDimStyleData MetricDimStyle()
{
    // Fields not set here keep the defaults of TDimStyleData. The style has no name or handle yet;
    // the constructor below adds both.
    TDimStyleData D;
    D.ArrowSize = 2.5;
    D.ExtOffset = 0.625;
    D.ExtExtension = 1.25;
    D.TextHeight = 2.5;
    D.Gap = 0.625;
    D.TextHorizontal = false;
    D.ZeroSuppress = 8;
    D.AngleZeroSuppress = 2;
    D.Decimals = 2;
    D.DecimalSeparator = u',';
    return D;
}

// Built once in the order of the rows, so an index into the list is also an index into
// CodePageRows.
const QStringList& DwgCodePageList()
{
    static const QStringList List = [] {
        QStringList L;
        for (const TCodePageRow& R : CodePageRows)
            L << QString::fromLatin1(R.Name);
        return L;
    }();
    return List;
}

int DwgCodePageCount()
{
    // The list includes index 0, so its 45 names give 44 as the highest index.
    return int(DwgCodePageList().size()) - 1;
}

// "undefined" and a name that is not in the table both give 0, so a caller cannot tell them apart
// by the result.
int WindowsCodePageOfDwgName(const String& Name)
{
    for (const TCodePageRow& R : CodePageRows)
        if (SameName(QString::fromLatin1(R.Name), Name))
            return R.CodePage;
    return 0;
}

String DwgNameOfWindowsCodePage(int CodePage)
{
    // The ansi_ rows are searched first because a number can also belong to an earlier row: 932
    // gives ANSI_932 although dos932 comes before it. A number without such a row falls to the
    // second loop, so 850 gives DOS850.
    for (const TCodePageRow& R : CodePageRows)
        if (R.CodePage == CodePage && QByteArray(R.Name).startsWith("ansi_"))
            return QString::fromLatin1(R.Name).toUpper();
    for (const TCodePageRow& R : CodePageRows)
        if (R.CodePage == CodePage)
            return QString::fromLatin1(R.Name).toUpper();
    return {};
}

// Makes no handles either: TableHandles and the dictionary handles stay empty until
// MakeStructuralHandles is called.
TDxfDatabase::TDxfDatabase(EmptyTag) {}

TDxfDatabase::TDxfDatabase(int AcadVersion_) : AcadVersion(AcadVersion_)
{
    // Has to come first, since the records added below take their owner from TableHandles.
    MakeStructuralHandles();
    // Row is a copy, so the same LT can serve for three line types in turn while each stored row
    // gets a handle of its own.
    auto Add = [this](auto& Table, auto Row, TTableId Id) {
        Row.ObjHandle = NewHandle();
        Row.ownerobjhandle = TableHandles[Id];
        Table.push_back(Row);
        return Table.back().ObjHandle;
    };
    TVPortData Active;
    Active.Name = QStringLiteral("*ACTIVE");
    Active.center = {210, 148.5};
    Active.viewheight = 297;
    Active.aspect = 1.414;
    Add(VPorts, Active, tbVPort);
    TLineTypeData LT;
    for (const char* N : {"ByBlock", "ByLayer", "Continuous"}) {
        LT.Name = QString::fromLatin1(N);
        LT.text = LT.Name == QStringLiteral("Continuous") ? QStringLiteral("Solid line") : String();
        Add(LineTypes, LT, tbLType);
    }
    TLayerData L0;
    L0.Name = QStringLiteral("0");
    // Index 2 is Continuous, the third name added above.
    L0.linetypeobjhandle = LineTypes[2].ObjHandle;
    Add(Layers, L0, tbLayer);
    TShapeFileData Standard;
    Standard.Name = QStringLiteral("Standard");
    Standard.File_ = QStringLiteral("txt");
    Add(Styles, Standard, tbStyle);
    TNamedRecordData App;
    App.Name = QStringLiteral("ACAD");
    Add(AppIds, App, tbAppId);
    TDimStyleData Dim = MetricDimStyle();
    Dim.Name = QStringLiteral("Standard");
    Add(DimStyles, Dim, tbDimStyle);
    // Model space has to be block 0 and paper space block 1, because the loop below pairs them by
    // index with the layouts "Model" and "Layout1".
    AddBlockRecord(QStringLiteral("*Model_Space"), {});
    AddBlockRecord(QStringLiteral("*Paper_Space"), {});
    for (int I = 0; I < 2; ++I) {
        TDbLayout Lay;
        Lay.ObjHandle = NewHandle();
        Lay.Layout.Name = I == 0 ? QStringLiteral("Model") : QStringLiteral("Layout1");
        Lay.Layout.taborder = int16(I);
        Lay.Layout.pspaceblockrec = Blocks[std::size_t(I)].ObjHandle;
        // Block and layout refer to each other; this replaces the null handle that AddBlockRecord
        // set.
        Blocks[std::size_t(I)].layoutobjhandle = Lay.ObjHandle;
        Layouts.push_back(Lay);
    }
}

// In a new database the nine tables get handles 1 to 9 and the five members below 10 to 14. A
// second call would give them other numbers, and rows made earlier would still name the old tables
// as owners.
void TDxfDatabase::MakeStructuralHandles()
{
    for (THandleStr& H : TableHandles)
        H = NewHandle();
    RootDictionary = NewHandle();
    GroupDictionary = NewHandle();
    LayoutDictionary = NewHandle();
    MLineStyleDictionary = NewHandle();
    StandardMLineStyle = NewHandle();
}

// Handle 130 is bit 2 of word 2, as 130 / 64 and 130 % 64 are both 2. Beyond the bits only FFar
// has to be asked, because Insert keeps covered handles out of it.
bool THandleSet::Contains(THandleValue Value) const
{
    if (Value < Covered())
        return (FBits[std::size_t(Value / 64)] >> (Value % 64)) & 1;
    return FFar.count(Value) != 0;
}

// Puts a handle into the bits when it lies below a bound that rises with the number of handles
// held, and otherwise into the hash set. With up to 32,768 handles the bound is 2,097,152; with
// 100,000 it is 6,400,000. A handle that was once far can therefore come within the bits later.
bool THandleSet::Insert(THandleValue Value)
{
    // The bits grow to at most 8 bytes a handle held, and 256 KB for a few.
    const THandleValue Bound =
        std::max<THandleValue>(THandleValue(1) << 21, THandleValue(FCount) * 64);
    if (Value >= Covered() && Value < Bound) {
        // Doubling keeps growth rare, Value + 1 makes sure the handle itself fits, and Bound
        // limits the size. Inserting 1 into an empty set asks for 2 bits, rounded up to one word
        // that covers 0 to 63.
        FBits.resize(std::size_t(std::min(Bound, std::max(Covered() * 2, Value + 1)) + 63) / 64);
        // Far handles that the grown bits now cover move over; left in FFar they would be missed
        // by Contains and could be inserted twice.
        for (auto It = FFar.begin(); It != FFar.end();) {
            if (*It < Covered()) {
                FBits[std::size_t(*It / 64)] |= quint64(1) << (*It % 64);
                // erase gives the next element, as the erased iterator may no longer be advanced.
                It = FFar.erase(It);
            } else {
                ++It;
            }
        }
    }
    // Covered is asked again because the growth above may have taken the handle in.
    if (Value < Covered()) {
        quint64& Held = FBits[std::size_t(Value / 64)];
        const quint64 Bit = quint64(1) << (Value % 64);
        if (Held & Bit)
            return false;
        Held |= Bit;
    } else if (!FFar.insert(Value).second) {
        return false;
    }
    // Reached only for a handle that is new to the set, so duplicates do not raise the bound.
    ++FCount;
    return true;
}

THandleStr TDxfDatabase::NewHandle()
{
    return HandleToStr(NewHandleValue());
}

THandleValue TDxfDatabase::NewHandleValue()
{
    // A placeholder neither enters FUsed nor moves FNextHandle, so the file can still claim the
    // low numbers. The first one is DeferredHandleBase itself.
    if (FDeferring)
        return DeferredHandleBase + FDeferred++;
    while (FUsed.Contains(FNextHandle))
        ++FNextHandle;
    // Marked as used so that a later claim of the same number is refused.
    FUsed.Insert(FNextHandle);
    return FNextHandle++;
}

// 0 is the null handle and the highest value stands for none in TDbHandle, so neither can name an
// object. Insert is tried last, so a value refused by the earlier tests is not marked as used.
bool TDxfDatabase::ClaimHandle(THandleValue Value)
{
    // A file's handle among the placeholders would stand for two objects.
    if (Value == 0 || Value == TDbHandle::None || (FDeferring && Value >= DeferredHandleBase) ||
        !FUsed.Insert(Value))
        return false;
    // Keeps the counter above the claimed handles: with 15 next, claiming 100 makes 101 next,
    // while claiming 7 leaves it at 15.
    if (Value >= FNextHandle)
        FNextHandle = Value + 1;
    return true;
}

std::vector<THandleStr> TDxfDatabase::SettleNewHandles()
{
    FDeferring = false;
    std::vector<THandleStr> Handles;
    Handles.reserve(std::size_t(FDeferred));
    for (THandleValue I = 0; I < FDeferred; ++I)
        Handles.push_back(NewHandle());
    // The next deferral counts its placeholders from 0 again.
    FDeferred = 0;
    return Handles;
}

int TDxfDatabase::ModelSpaceIndex() const
{
    // Found by name, so the result does not depend on the order of the blocks.
    return FindBlockByName(QStringLiteral("*Model_Space"));
}

int TDxfDatabase::PaperSpaceIndex() const
{
    return FindBlockByName(QStringLiteral("*Paper_Space"));
}

int TDxfDatabase::FindBlockByHandle(const THandleStr& Handle) const
{
    return FindHandle(Blocks, Handle);
}

int TDxfDatabase::FindBlockByName(const String& Name) const
{
    return FindName(Blocks, Name);
}

int TDxfDatabase::FindLayerByName(const String& Name) const
{
    return FindName(Layers, Name);
}

int TDxfDatabase::FindLayerByHandle(const THandleStr& Handle) const
{
    return FindHandle(Layers, Handle);
}

int TDxfDatabase::FindLineTypeByName(const String& Name) const
{
    return FindName(LineTypes, Name);
}

int TDxfDatabase::FindLineTypeByHandle(const THandleStr& Handle) const
{
    return FindHandle(LineTypes, Handle);
}

int TDxfDatabase::FindStyleByName(const String& Name) const
{
    return FindName(Styles, Name);
}

int TDxfDatabase::FindStyleByHandle(const THandleStr& Handle) const
{
    return FindHandle(Styles, Handle);
}

int TDxfDatabase::FindLayoutByHandle(const THandleStr& Handle) const
{
    return FindHandle(Layouts, Handle);
}

// The pointer leads into DictionaryEntries and must not be kept while that vector changes. nullptr
// means that nothing is recorded for the dictionary.
const std::vector<std::pair<String, THandleStr>>*
TDxfDatabase::ExtraEntries(const THandleStr& Dict) const
{
    for (const TDbDictionaryEntries& D : DictionaryEntries)
        if (D.Dictionary == Dict)
            return &D.Entries;
    return nullptr;
}

// The reference returned points into Blocks, and adding another block may move the vector's
// contents and leave it dangling. Whether the name is already taken is not checked.
TDbBlock& TDxfDatabase::AddBlockRecord(const String& Name, const TPoint3DDouble& Base, int16 Flags)
{
    TDbBlock B;
    B.Name = Name;
    B.Base = Base;
    B.Flags = Flags;
    B.ObjHandle = NewHandle();
    B.BeginHandle = NewHandle();
    B.EndHandle = NewHandle();
    B.layoutobjhandle = NullHandle();
    // Only the start of the name is compared, so "*Paper_Space0" also counts as paper space and
    // gets no start entity.
    if (!Name.startsWith(QStringLiteral("*Model_Space"), Qt::CaseInsensitive) &&
        !Name.startsWith(QStringLiteral("*Paper_Space"), Qt::CaseInsensitive)) {
        TDbEntity Begin;
        Begin.KindName = QStringLiteral("BLOCK");
        Begin.Header.enttype = AD_ENT_BLOCK;
        // The start entity uses the handle already held in BeginHandle instead of taking another.
        Begin.Header.enthandle = B.BeginHandle;
        Begin.Header.ownerobjhandle = B.ObjHandle;
        Begin.Header.entcolor = 0;
        // The first layer is taken as the default; in a new drawing that is "0". With no layers
        // yet the field keeps its default.
        if (!Layers.empty())
            Begin.Header.entlayerobjhandle = Layers[0].ObjHandle;
        Begin.Data = TBlockBeginData{Base, Name, Flags};
        B.Entities.push_back(std::move(Begin));
    }
    Blocks.push_back(std::move(B));
    return Blocks.back();
}

// The reference returned lasts only until the block's list grows again. An index outside Blocks,
// -1 included, makes at() throw std::out_of_range.
TDbEntity& TDxfDatabase::AddEntity(int BlockIndex, TDbEntity Entity)
{
    TDbBlock& B = Blocks.at(std::size_t(BlockIndex));
    // A handle the entity brings along is kept and is not marked as used here, so the caller has
    // to have claimed it.
    if (Entity.Header.enthandle.isEmpty())
        Entity.Header.enthandle = NewHandle();
    Entity.Header.ownerobjhandle = B.ObjHandle;
    if (Entity.Header.entlayerobjhandle.isEmpty() && !Layers.empty())
        Entity.Header.entlayerobjhandle = Layers[0].ObjHandle;
    B.Entities.push_back(std::move(Entity));
    return B.Entities.back();
}

namespace {

// Lists the kinds that are refused; any other number passes, proxy types included.
bool AllowedInR12(int T)
{
    switch (T) {
    case AD_ENT_ELLIPSE:
    case AD_ENT_SPLINE:
    case AD_ENT_MTEXT:
    case AD_ENT_LWPLINE_NO:
    case AD_ENT_HATCH_NO:
        return false;
    default:
        return true;
    }
}

} // namespace

// Goes through the whole drawing without changing it and collects messages instead of stopping at
// the first. Seen is shared by all the checks, so a handle used by both a layer and an entity is
// noticed too.
QStringList TDxfDatabase::Audit() const
{
    QStringList Messages;
    QSet<THandleValue> Seen;
    auto Handle = [&](const THandleStr& H, const String& What) {
        // An empty or malformed handle gives 0 just as the null handle does, so all three are
        // reported as missing. A repeated handle is reported for the later holder, with its number
        // in hexadecimal.
        const THandleValue V = HandleFromStr(H);
        if (V == 0)
            Messages << QStringLiteral("%1 has no handle").arg(What);
        else if (Seen.contains(V))
            Messages << QStringLiteral("%1 reuses the handle %2").arg(What).arg(V, 0, 16);
        else
            Seen.insert(V);
    };
    for (const THandleStr& H : TableHandles)
        Handle(H, QStringLiteral("A table"));
    for (const THandleStr& H : {RootDictionary, GroupDictionary, LayoutDictionary,
                                MLineStyleDictionary, StandardMLineStyle})
        Handle(H, QStringLiteral("A dictionary"));
    // Works for a table whose rows have Name, ObjHandle and ownerobjhandle; Id tells which table
    // has to be the owner.
    auto Rows = [&](const auto& Table, const char* Kind, TTableId Id) {
        for (const auto& R : Table) {
            const String What = QStringLiteral("%1 \"%2\"").arg(QLatin1String(Kind), R.Name);
            Handle(R.ObjHandle, What);
            if (R.ownerobjhandle != TableHandles[Id])
                Messages << What + QStringLiteral(" is not owned by its table");
        }
    };
    Rows(LineTypes, "Line type", tbLType);
    Rows(Layers, "Layer", tbLayer);
    Rows(Styles, "Text style", tbStyle);
    Rows(Views, "View", tbView);
    Rows(UCSs, "UCS", tbUcs);
    Rows(VPorts, "Viewport", tbVPort);
    Rows(AppIds, "Application", tbAppId);
    Rows(DimStyles, "Dimension style", tbDimStyle);
    if (FindLayerByName(QStringLiteral("0")) < 0)
        Messages << QStringLiteral("The layer \"0\" is missing");
    if (ModelSpaceIndex() < 0 || PaperSpaceIndex() < 0)
        Messages << QStringLiteral("Model space or paper space is missing");
    if (Header.DWGCodepage < 0 || Header.DWGCodepage > DwgCodePageCount())
        Messages << QStringLiteral("The code page %1 is not known").arg(Header.DWGCodepage);
    for (const TDbLayout& L : Layouts) {
        Handle(L.ObjHandle, QStringLiteral("Layout \"%1\"").arg(L.Layout.Name));
        if (FindBlockByHandle(L.Layout.pspaceblockrec) < 0)
            Messages << QStringLiteral("Layout \"%1\" has no block").arg(L.Layout.Name);
    }
    for (const TDbObject& O : Objects)
        Handle(O.Handle, O.KindName);
    for (const TDbBlock& B : Blocks) {
        const String Block = QStringLiteral("Block \"%1\"").arg(B.Name);
        Handle(B.ObjHandle, Block);
        Handle(B.BeginHandle, Block + QStringLiteral(" start"));
        Handle(B.EndHandle, Block + QStringLiteral(" end"));
        // Remembers which followers are expected: vertices after a polyline, or attributes after
        // an insert that announces them, in both cases up to a SEQEND. It starts afresh for each
        // block, as a sequence cannot run on into the next one.
        enum {
            Free,
            InPolyline,
            InAttribs
        } Seq = Free;
        for (const TDbEntity& E : B.Entities) {
            const String What = QStringLiteral("%1 %2 in %3")
                                    .arg(E.KindName)
                                    .arg(HandleFromStr(E.Header.enthandle), 0, 16)
                                    .arg(Block);
            // The start entity shares BeginHandle, which was recorded above; checking it again
            // would report a reuse in a sound block.
            if (E.Header.enttype != AD_ENT_BLOCK)
                Handle(E.Header.enthandle, What);
            if (E.Header.ownerobjhandle != B.ObjHandle)
                Messages << What + QStringLiteral(" is not owned by its block");
            if (FindLayerByHandle(E.Header.entlayerobjhandle) < 0)
                Messages << What + QStringLiteral(" has no layer");
            // An empty line type means by layer and needs no record.
            if (!E.LineType.isEmpty() && FindLineTypeByHandle(E.LineType) < 0)
                Messages << What + QStringLiteral(" has an unknown line type");
            if (AcadVersion <= AcadVerR12 && !AllowedInR12(E.Header.enttype))
                Messages << What + QStringLiteral(" cannot be stored in this version");
            // TInsertData is held in the variant without a box, so get_if can ask for it directly.
            if (const auto* I = std::get_if<TInsertData>(&E.Data))
                if (FindBlockByHandle(I->blockheaderobjhandle) < 0)
                    Messages << What + QStringLiteral(" inserts an unknown block");
            const int T = E.Header.enttype;
            // These tests use the state left by the entities before this one, so they have to run
            // before Seq is updated below. In POLYLINE, VERTEX, LINE, SEQEND the LINE is reported,
            // but Seq stays InPolyline and the SEQEND still closes the sequence without a second
            // message.
            if (Seq == InPolyline && T != AD_ENT_VERTEX && T != AD_ENT_SEQEND)
                Messages << What + QStringLiteral(" interrupts the vertices of a polyline");
            if (Seq == InAttribs && T != AD_ENT_ATTRIB && T != AD_ENT_SEQEND)
                Messages << What + QStringLiteral(" interrupts the attributes of an insert");
            if (Seq == Free && (T == AD_ENT_VERTEX || T == AD_ENT_SEQEND || (T == AD_ENT_ATTRIB)))
                Messages << What + QStringLiteral(" stands outside a sequence");
            // An insert without attribsfollow leaves Seq as it is, so an attribute right after it
            // is reported as outside a sequence.
            if (T == AD_ENT_SEQEND)
                Seq = Free;
            else if (T == AD_ENT_POLYLINE)
                Seq = InPolyline;
            else if (const auto* I = std::get_if<TInsertData>(&E.Data); I && I->attribsfollow)
                Seq = InAttribs;
        }
        // Catches a sequence still open when the list ends, such as a polyline whose SEQEND is
        // missing.
        if (Seq != Free)
            Messages << Block + QStringLiteral(" ends inside a sequence without its end");
    }
    return Messages;
}
