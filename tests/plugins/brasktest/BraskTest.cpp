// The import plug-in of the tests. It reads the ASCII DXF entities its drawings use (LINE, ARC,
// CIRCLE, TEXT, POINT, INSERT with ATTRIBs, blocks) and writes them into the project through the
// automation interfaces the host hands over, then calls the host's after-import callback, as the
// real plug-in does. Blocks become library types: the converted library symbol of the block
// name in the mapping file's folder [Symbols] SymbolConvPath when there is one, else the block's
// own geometry (POINTs as pins); the mapping file beside the drawing (<name>.MAP) gives their
// kinds by its [SymbolTypes] lists RELAY, TERMINAL, SIGNAL and HEAD. An insert's attribute NAME
// becomes the symbol's name, TYPE its type text; other attributes stay free texts. What the host
// does goes, one line each, to the file named by MRL_BRASK_LOG; with MRL_BRASK_DIALOG=cancel an
// interactive load is cancelled in the "dialog". With MRL_BRASK_REPORT=1 the plug-in also logs
// what the host's conversion made of the drawing, read back through the same interfaces, so a
// script driving the real program can check it.

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace kvn;

namespace {

// Set by KvnPluginInit and not owned here. It stays null until then, so HostError tests it before
// each use.
const TKvnHostServices* HostServices = nullptr;

// The host's description of its last failed call, for the plug-in's own message.
std::string HostError()
{
    KvnBStr Description = nullptr;
    KvnBStr Source = nullptr;
    // Without services, or when the host cannot describe its error, the message is left empty and
    // the caller's own text stands alone.
    if (!HostServices || Failed(HostServices->GetErrorInfo(&Description, &Source)))
        return {};
    const std::string Text =
        Description ? QString::fromUtf16(Description).toStdString() : std::string();
    // Both strings belong to this side after the call, the unused Source too. Text is already a
    // copy, so freeing here does not touch the result.
    KvnFreeString(Description);
    KvnFreeString(Source);
    return Text;
}

// Opens the file in append mode and closes it again for each line, so a line is on file as soon as
// the call returns and a reader can follow while the host runs. No stream is kept between calls,
// which lets Unloaded still log while the library goes away. Without MRL_BRASK_LOG, or with a file
// that cannot be opened, the line is dropped silently.
void Log(const std::string& ALine)
{
    const char* File = std::getenv("MRL_BRASK_LOG");
    if (!File || !*File)
        return;
    if (FILE* F = std::fopen(File, "a")) {
        std::fprintf(F, "%s\n", ALine.c_str());
        std::fclose(F);
    }
}

// Goes by the length and not by a terminator, both ways, so the size of the result counts UTF-16
// units.
std::u16string FromUtf8(const std::string& AText)
{
    const QString S = QString::fromUtf8(AText.data(), qsizetype(AText.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(S.utf16()), size_t(S.size()));
}

// Reads up to the terminator; a null pointer counts as empty text.
std::string ToUtf8(const char16_t* AText)
{
    return AText ? QString::fromUtf16(AText).toStdString() : std::string();
}

// The caller owns the returned string: TBStr frees it for calls into the host, while the getters
// of the plug-in hand it over to theirs. The length passed is in UTF-16 units, not bytes: "ä" is
// two bytes in AText but one unit in W.
KvnBStr Wide(const std::string& AText)
{
    const std::u16string W = FromUtf8(AText);
    return KvnAllocString(W.data(), uint32_t(W.size()));
}

// A string handed to the host: a BSTR with its length in front, freed afterwards.
class TBStr {
public:
    explicit TBStr(const std::string& AText) : FText(Wide(AText)) {}
    ~TBStr() { KvnFreeString(FText); }
    // Not copyable, since two objects with the same FText would free it twice.
    TBStr(const TBStr&) = delete;
    TBStr& operator=(const TBStr&) = delete;
    const char16_t* Get() const { return FText; }

private:
    KvnBStr FText;
};

// Works byte by byte. The cast is needed because toupper is undefined for negative values, which
// the bytes of non-ASCII letters have where char is signed.
std::string Upper(std::string S)
{
    for (char& C : S)
        C = char(std::toupper(static_cast<unsigned char>(C)));
    return S;
}

// Also removes the "\r" left by getline in files with Windows line ends. For "  10 " B is 2 and E
// is 3, so two characters from position 2 remain; a blank string has no B and gives an empty one.
std::string Trim(const std::string& S)
{
    const size_t B = S.find_first_not_of(" \t\r\n");
    const size_t E = S.find_last_not_of(" \t\r\n");
    return B == std::string::npos ? std::string() : S.substr(B, E - B + 1);
}

// One entity of the file: its kind and its groups in file order.
struct TEntity {
    std::string Kind;
    // A list and not a map, because a DXF entity may repeat a group code.
    std::vector<std::pair<int, std::string>> Groups;
    // Filled only for an INSERT that announces attributes with group 66; see ReadDxf.
    std::vector<TEntity> Attributes;

    // The first group with the code wins. The default stands in only for a missing group: one that
    // is there but empty returns the empty text.
    std::string Text(int ACode, const std::string& ADefault = {}) const
    {
        for (const auto& [Code, Value] : Groups)
            if (Code == ACode)
                return Value;
        return ADefault;
    }
    // Here a missing and an empty group both give the default. Text that is no number becomes 0,
    // as atof does not report errors.
    double Real(int ACode, double ADefault = 0) const
    {
        const std::string V = Text(ACode);
        return V.empty() ? ADefault : std::atof(V.c_str());
    }
};

struct TBlock {
    std::string Name;
    std::vector<TEntity> Entities;
};

struct TDxf {
    std::vector<TBlock> Blocks;
    std::vector<TEntity> Entities;
};

// Reads the pairs of an ASCII DXF file into blocks and model-space entities.
bool ReadDxf(const std::string& AFile, TDxf& ADxf, std::string& AError)
{
    std::ifstream In(AFile);
    if (!In) {
        AError = "Cannot open " + AFile;
        return false;
    }
    std::vector<std::pair<int, std::string>> Pairs;
    std::string CodeLine, Value;
    // A pair takes two lines, the code and then its value, so a single line left at the end is
    // dropped. Trimming matters: codes and numbers are often padded with blanks, and the
    // comparisons below are exact.
    while (std::getline(In, CodeLine) && std::getline(In, Value))
        Pairs.emplace_back(std::atoi(Trim(CodeLine).c_str()), Trim(Value));
    std::string Section;
    // Block, Insert and Target point into vectors that grow during the loop. Each is set again, or
    // no longer used, once a push_back may have moved what it points to; keep it so when adding
    // cases.
    TBlock* Block = nullptr;
    TEntity* Insert = nullptr;
    std::vector<TEntity>* Target = nullptr;
    for (size_t I = 0; I < Pairs.size(); ++I) {
        const auto& [Code, Text] = Pairs[I];
        // Only code 0 starts a record. Each case below looks ahead for the groups it needs up to
        // the next 0, and the loop then passes over them here.
        if (Code != 0)
            continue;
        // The pair after SECTION holds the section's name. ENTITIES opens the model-space list at
        // once; in BLOCKS the target comes only with each BLOCK, and in other sections it stays
        // null, so their records are skipped.
        if (Text == "SECTION" && I + 1 < Pairs.size()) {
            Section = Pairs[I + 1].second;
            Target = Section == "ENTITIES" ? &ADxf.Entities : nullptr;
            continue;
        }
        if (Text == "ENDSEC" || Text == "EOF") {
            Section.clear();
            Target = nullptr;
            continue;
        }
        // The entities up to ENDBLK go to the new block. Target is taken from the block just
        // added, so it stays valid until the next BLOCK grows the list and replaces it.
        if (Section == "BLOCKS" && Text == "BLOCK") {
            ADxf.Blocks.push_back({});
            Block = &ADxf.Blocks.back();
            for (size_t K = I + 1; K < Pairs.size() && Pairs[K].first != 0; ++K)
                if (Pairs[K].first == 2)
                    Block->Name = Pairs[K].second;
            Target = &Block->Entities;
            continue;
        }
        if (Text == "ENDBLK") {
            Target = nullptr;
            continue;
        }
        // Outside a block or the ENTITIES section there is nowhere to put a record.
        if (!Target)
            continue;
        TEntity E{Text, {}, {}};
        for (size_t K = I + 1; K < Pairs.size() && Pairs[K].first != 0; ++K)
            E.Groups.push_back(Pairs[K]);
        // An attribute joins the INSERT that is still open. With none open it falls through and is
        // kept as an entity of its own, which the writer later treats like a TEXT.
        if (Text == "ATTRIB" && Insert) {
            Insert->Attributes.push_back(E);
            continue;
        }
        if (Text == "SEQEND") {
            Insert = nullptr;
            continue;
        }
        Target->push_back(E);
        // Group 66 equal to 1 says that ATTRIB records follow, closed by SEQEND. The push_back
        // above may have moved the entities, so Insert is renewed or cleared right after it; the
        // attributes themselves do not go to Target and leave the pointer valid.
        Insert = Text == "INSERT" && E.Text(66) == "1" ? &Target->back() : nullptr;
    }
    return true;
}

// The mapping file's keys by upper-cased section and key; the [SymbolTypes] lists upper-cased
// and ";"-terminated as the host reads them.
using TMapFile = std::map<std::string, std::map<std::string, std::string>>;

// A file that cannot be opened gives an empty map, not an error: the drawing is then imported
// without converted symbols and without kinds.
TMapFile ReadMapFile(const std::string& AMapFile)
{
    TMapFile Map;
    std::ifstream In(AMapFile);
    std::string Line, Section;
    while (std::getline(In, Line)) {
        Line = Trim(Line);
        if (Line.size() > 1 && Line.front() == '[') {
            // For "[SymbolTypes]" the bracket is found at 12, so 11 characters from position 1 are
            // taken. Without a closing bracket the rest of the line becomes the name.
            Section = Upper(Line.substr(1, Line.find(']') - 1));
            continue;
        }
        // Lines without "=" are ignored. Only the first "=" splits, so a value may contain more of
        // them.
        const size_t Eq = Line.find('=');
        if (Eq == std::string::npos)
            continue;
        std::string Value = Trim(Line.substr(Eq + 1));
        // The added ";" gives the last name of a list an end mark like the others: "K1;K2" becomes
        // "K1;K2;", and KindOf can look for "K2;".
        if (Section == "SYMBOLTYPES")
            Value = Upper(Value) + ";";
        // A key repeated in its section keeps the last value.
        Map[Section][Upper(Trim(Line.substr(0, Eq)))] = Value;
    }
    return Map;
}

// The search is exact and the map's names are upper-cased, so ASection and AKey must be given in
// upper case. A missing section or key gives an empty string.
std::string MapValue(const TMapFile& AMap, const char* ASection, const char* AKey)
{
    const auto S = AMap.find(ASection);
    if (S == AMap.end())
        return {};
    const auto K = S->second.find(AKey);
    return K == S->second.end() ? std::string() : K->second;
}

// The converted library symbol of a block: <SymbolConvPath>/<name>.SYM (or .sym).
std::string ConvertedSymbolFile(const TMapFile& AMap, const std::string& ABlock)
{
    std::string Folder = MapValue(AMap, "SYMBOLS", "SYMBOLCONVPATH");
    // Trailing separators of either style go, as one "/" is put in below. What is left empty means
    // no folder is set; without the check after this loop the search would look in the root
    // directory.
    while (!Folder.empty() && (Folder.back() == '\\' || Folder.back() == '/'))
        Folder.pop_back();
    if (Folder.empty())
        return {};
    // Both spellings are tried because file names may be case-sensitive; the upper-case one wins
    // when both exist. The block name is used as the drawing writes it.
    for (const char* Ext : {".SYM", ".sym"}) {
        const std::string File = Folder + "/" + ABlock + Ext;
        if (std::ifstream(File).good())
            return File;
    }
    return {};
}

// Millimetres to thousandths, the scale used for coordinates and radii: 2.54 gives 2540. Rounding
// is needed because products can fall just short: 1.005 * 1000 is 1004.9999999999999 in a double,
// which a plain cast would turn into 1004.
int32_t Units(double AMillimetres)
{
    return int32_t(std::lround(AMillimetres * 1000));
}

// Degrees to tenths of a degree, the scale used for angles: 22.5 gives 225.
int32_t Tenths(double ADegrees)
{
    return int32_t(std::lround(ADegrees * 10));
}

// For objects received through an out parameter, which arrive with a reference the caller must
// release. Pointers that are merely passed in, such as the arguments of LoadToDrawing, go through
// the constructor of KvnPtr instead; mixing the two upsets the reference count.
template <class T> KvnPtr<T> Take(T* AObject)
{
    return KvnPtr<T>::Adopt(AObject);
}

// The project layer of a DXF layer name: "0" stays on layer 0, the others take the layers from
// 2 on in the order they are met and give them their names.
class TLayerMap {
public:
    explicit TLayerMap(KvnPtr<IKvnDrawing> ADrawing) : FDrawing(std::move(ADrawing)) {}
    KvnPtr<IKvnLayer> Layer(const std::string& AName)
    {
        // An empty result means that the object stays on the layer it was created on, so callers
        // test it before Set_Layer.
        if (AName.empty() || AName == "0" || !FDrawing)
            return {};
        auto Found = FLayers.find(AName);
        if (Found != FLayers.end())
            return Found->second;
        IKvnLayers* Layers = nullptr;
        IKvnLayer* Layer = nullptr;
        if (Failed(FDrawing->Get_Layers(&Layers)))
            return {};
        const auto L = Take(Layers);
        // The number of names met so far gives the next layer: the first name takes 2, the second
        // 3. A name is added only after its layer was obtained, so a failed call uses up no
        // number.
        if (Failed(L->Item(int32_t(FLayers.size()) + 2, &Layer)) || !Layer)
            return {};
        const auto Result = Take(Layer);
        const TBStr Name(AName);
        Result->Set_Name(Name.Get());
        FLayers[AName] = Result;
        return Result;
    }

private:
    KvnPtr<IKvnDrawing> FDrawing;
    std::map<std::string, KvnPtr<IKvnLayer>> FLayers;
};

// Writes entities into a figure (a page or a library type); page objects keep their layers.
class TFigureWriter {
public:
    // ALayers is borrowed and must outlive the writer. Library types pass none, and LayerOf then
    // gives no layer for their entities.
    explicit TFigureWriter(const KvnPtr<IKvnFigure>& AFigure, TLayerMap* ALayers = nullptr)
        : FFigure(AFigure), FLayers(ALayers)
    {}

    // Returns false only when the host refuses a collection or a new object. A kind with no branch
    // here, an INSERT inside a block included, is passed over and counts as success, so an unknown
    // entity does not stop the import.
    bool Entity(const TEntity& E)
    {
        if (E.Kind == "LINE") {
            IKvnLines* Lines = nullptr;
            IKvnLine* Line = nullptr;
            if (Failed(FFigure->Get_Lines(&Lines)))
                return false;
            const auto L = Take(Lines);
            if (Failed(L->Add(&Line)))
                return false;
            const auto N = Take(Line);
            // Groups 10 and 20 are the start and 11 and 21 the end. The line is created empty and
            // gets its shape from these two points.
            N->AddPoint(Units(E.Real(10)), Units(E.Real(20)), 0);
            N->AddPoint(Units(E.Real(11)), Units(E.Real(21)), 0);
            N->Set_Electrical(-1);
            if (const auto Layer = LayerOf(E))
                N->Set_Layer(Layer.Get());
            return true;
        }
        if (E.Kind == "ARC" || E.Kind == "CIRCLE") {
            IKvnArcs* Arcs = nullptr;
            IKvnArc* Arc = nullptr;
            if (Failed(FFigure->Get_Arcs(&Arcs)))
                return false;
            const auto A = Take(Arcs);
            const bool Circle = E.Kind == "CIRCLE";
            // Both kinds go through the arc call: a circle has no groups 50 and 51 and is written
            // as the full turn from 0 to 3600 tenths.
            if (Failed(A->AddXYZ(Units(E.Real(10)), Units(E.Real(20)), 0, Units(E.Real(40)),
                                 Circle ? 0 : Tenths(E.Real(50)),
                                 Circle ? 3600 : Tenths(E.Real(51)), &Arc)))
                return false;
            // Nothing more is set on the new object, so its reference is taken and released at
            // once. The pin of a POINT is handled alike.
            Take(Arc);
            return true;
        }
        if (E.Kind == "TEXT" || E.Kind == "ATTRIB")
            return Text(E.Text(1), E);
        if (E.Kind == "POINT") {
            IKvnLibTypeConnections* Pins = nullptr;
            IKvnConnection* Pin = nullptr;
            if (Failed(FFigure->Get_Connections(&Pins)))
                return false;
            const auto P = Take(Pins);
            if (Failed(P->Add(Units(E.Real(10)), Units(E.Real(20)), 0, &Pin)))
                return false;
            Take(Pin);
            return true;
        }
        return true;
    }

    // The string comes separately from the entity, which supplies position, angle, layer and
    // height. Write calls this directly for attributes that stay texts.
    bool Text(const std::string& AString, const TEntity& E)
    {
        IKvnTexts* Texts = nullptr;
        IKvnText* Text = nullptr;
        if (Failed(FFigure->Get_Texts(&Texts)))
            return false;
        const auto T = Take(Texts);
        const TBStr S(AString);
        if (Failed(T->AddXYZ(Units(E.Real(10)), Units(E.Real(20)), 0, S.Get(), &Text)))
            return false;
        const auto N = Take(Text);
        // An angle of 0 or a missing one leaves the direction as the host created it.
        if (const double Angle = E.Real(50))
            N->Set_Direction(Tenths(Angle));
        if (const auto Layer = LayerOf(E))
            N->Set_Layer(Layer.Get());
        // Heights go in tenths of a millimetre.
        IKvnTextFont* Font = nullptr;
        // Note the other scale than in Units: a height of 2.5 gives 25 here, not 2500. A missing
        // or zero height keeps the host's font size, and a font that cannot be had does not fail
        // the text.
        if (const double Height = E.Real(40); Height > 0 && Succeeded(N->Get_Font(&Font)) && Font)
            Take(Font)->Set_Height(int32_t(std::lround(Height * 10)));
        return true;
    }

private:
    KvnPtr<IKvnLayer> LayerOf(const TEntity& E)
    {
        return FLayers ? FLayers->Layer(E.Text(8)) : KvnPtr<IKvnLayer>();
    }

    KvnPtr<IKvnFigure> FFigure;
    TLayerMap* FLayers;
};

// Takes over the string and frees it, so the caller must not use it afterwards. A getter that left
// its pointer at null shows up as empty text in the log.
std::string Utf8Of(KvnBStr AText)
{
    const std::string S = ToUtf8(AText);
    KvnFreeString(AText);
    return S;
}

// "Page <n> title <title>", one "Text <string>" per free text and one "Symbol <library type>
// <name> pins <names>" per symbol of each page, and "LibType <name>" per library type of the
// drawing.
void LogConverted(const KvnPtr<IKvnDrawing>& ADrawing)
{
    IKvnPages* RawPages = nullptr;
    // The counts here start at 0, so a Get_Count that fails without setting one gives no items
    // instead of a loop over a random number.
    int32_t PageCount = 0;
    if (Failed(ADrawing->Get_Pages(&RawPages)) || !RawPages)
        return Log("Converted: no pages");
    const auto Pages = Take(RawPages);
    Pages->Get_Count(&PageCount);
    for (int32_t P = 0; P < PageCount; ++P) {
        IKvnPage* RawPage = nullptr;
        // A page that cannot be read is left out but keeps its number, since the log counts from
        // the index: item 0 is "Page 1".
        if (Failed(Pages->Get_Item(P, &RawPage)) || !RawPage)
            continue;
        const auto Page = Take(RawPage);
        KvnBStr Title = nullptr;
        Page.Query<IKvnFigure>()->Get_Title(&Title);
        Log("Page " + std::to_string(P + 1) + " title " + Utf8Of(Title));
        IKvnTexts* RawTexts = nullptr;
        int32_t TextCount = 0;
        if (Succeeded(Page.Query<IKvnFigure>()->Get_Texts(&RawTexts)) && RawTexts) {
            const auto Texts = Take(RawTexts);
            Texts->Get_Count(&TextCount);
            for (int32_t I = 0; I < TextCount; ++I) {
                IKvnText* RawText = nullptr;
                KvnBStr String = nullptr;
                if (Succeeded(Texts->Get_Item(I, &RawText)) && RawText)
                    Take(RawText)->Get_Text(&String);
                // Logged even when the item could not be read, so the number of lines matches the
                // count the host reported. Pins and library types are handled the same way.
                Log("Text " + Utf8Of(String));
            }
        }
        IKvnSymbols* RawSymbols = nullptr;
        int32_t SymbolCount = 0;
        // Goes on with the next page; the title and texts of this one are already logged.
        if (Failed(Page->Get_Symbols(&RawSymbols)) || !RawSymbols)
            continue;
        const auto Symbols = Take(RawSymbols);
        Symbols->Get_Count(&SymbolCount);
        for (int32_t I = 0; I < SymbolCount; ++I) {
            IKvnSymbol* RawSymbol = nullptr;
            if (Failed(Symbols->Get_Item(I, &RawSymbol)) || !RawSymbol)
                continue;
            const auto Symbol = Take(RawSymbol);
            IKvnLibType* RawType = nullptr;
            KvnBStr TypeName = nullptr, Name = nullptr;
            if (Succeeded(Symbol->Get_LibType(&RawType)) && RawType)
                Take(RawType)->Get_Name(&TypeName);
            Symbol->Get_Name(&Name);
            std::string Line = "Symbol " + Utf8Of(TypeName) + " " + Utf8Of(Name) + " pins";
            IKvnConnections* RawPins = nullptr;
            int32_t PinCount = 0;
            if (Succeeded(Symbol->Get_Connections(&RawPins)) && RawPins) {
                const auto Pins = Take(RawPins);
                Pins->Get_Count(&PinCount);
                for (int32_t K = 0; K < PinCount; ++K) {
                    IKvnConnection* RawPin = nullptr;
                    KvnBStr PinName = nullptr;
                    if (Succeeded(Pins->Get_Item(K, &RawPin)) && RawPin)
                        Take(RawPin)->Get_PinName(&PinName);
                    // A blank before the first pin and commas after it: "pins A1,A2". A symbol
                    // without pins ends with the bare word "pins".
                    Line += (K ? "," : " ") + Utf8Of(PinName);
                }
            }
            Log(Line);
        }
    }
    IKvnLibTypes* RawTypes = nullptr;
    int32_t TypeCount = 0;
    if (Failed(ADrawing->Get_LibTypes(&RawTypes)) || !RawTypes)
        return;
    const auto Types = Take(RawTypes);
    Types->Get_Count(&TypeCount);
    for (int32_t I = 0; I < TypeCount; ++I) {
        IKvnLibType* RawType = nullptr;
        KvnBStr Name = nullptr;
        if (Succeeded(Types->Get_Item(I, &RawType)) && RawType)
            Take(RawType)->Get_Name(&Name);
        Log("LibType " + Utf8Of(Name));
    }
}

// What the callback gets to see of a finished import. It holds its own references to the drawing,
// page and data link, so they live as long as the host keeps this object. LoadToDrawing creates it
// on the heap and the last Release deletes it; it must not be put on the stack.
class TImportedData final : public IImportedDrawingData {
public:
    TImportedData(KvnPtr<IKvnDrawing> ADrawing, KvnPtr<IKvnPage> APage,
                  KvnPtr<IKvnDataLink> ADataLink, std::string AMapFile)
        : FDrawing(std::move(ADrawing)), FPage(std::move(APage)), FDataLink(std::move(ADataLink)),
          FMapFile(std::move(AMapFile))
    {}
    HResult QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        *AObject = nullptr;
        if (!(AIid == IImportedDrawingData::IID || AIid == IUnknownK::IID))
            return E_NOINTERFACE;
        *AObject = static_cast<IImportedDrawingData*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() noexcept override { return ++FRefs; }
    uint32_t Release() noexcept override
    {
        if (--FRefs)
            return FRefs;
        delete this;
        return 0;
    }
    // Success with a null object: the host has to test the pointer, not just the result.
    // GetAcadDocument does the same.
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
    // The temporary copy takes a further reference and Detach passes that one to the caller, who
    // must release it. FDrawing keeps its own. GetPage and GetDataLink follow the same pattern.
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
    HResult GetMapFile(KvnBStr* Value) noexcept override
    {
        *Value = Wide(FMapFile);
        return S_OK;
    }
    HResult GetDataLink(IKvnDataLink** Value) noexcept override
    {
        *Value = KvnPtr<IKvnDataLink>(FDataLink).Detach();
        return S_OK;
    }
    HResult GetAppID(int32_t* Value) noexcept override
    {
        *Value = 0;
        return S_OK;
    }

private:
    // Starts at zero, as the KvnPtr around the new object in LoadToDrawing takes the first
    // reference. TBrask starts at one instead.
    uint32_t FRefs = 0;
    KvnPtr<IKvnDrawing> FDrawing;
    KvnPtr<IKvnPage> FPage;
    KvnPtr<IKvnDataLink> FDataLink;
    std::string FMapFile;
};

// One object with two faces: the wide IBrask that does the work and the member FAnsi for IPlugIn.
// Both share one reference count and the same settings. The host first sets the application, the
// callback and the options, then calls LoadToDrawing, which reads, writes and reports back;
// GetLastError gives the reason when that failed.
class TBrask final : public IBrask {
public:
    HResult QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        *AObject = nullptr;
        // IUnknownK is answered with the same pointer whichever face is asked, since FAnsi
        // forwards its queries here. That keeps the COM rule that an object is recognised by this
        // pointer.
        if (AIid == IBrask::IID || AIid == IPlugInU::IID || AIid == IUnknownK::IID)
            *AObject = static_cast<IBrask*>(this);
        else if (AIid == IPlugIn::IID)
            *AObject = &FAnsi;
        if (!*AObject)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() noexcept override { return ++FRefs; }
    uint32_t Release() noexcept override
    {
        if (--FRefs)
            return FRefs;
        // Logged for the last reference only, so the line shows that the host has let go of the
        // plug-in completely.
        Log("Release");
        delete this;
        return 0;
    }
    // IPlugInU
    HResult Get_ParamString(KvnBStr* Value) noexcept override
    {
        *Value = Wide(FParams);
        return S_OK;
    }
    HResult Set_ParamString(const char16_t* Value) noexcept override
    {
        FParams = ToUtf8(Value);
        Log("ParamString " + FParams);
        return S_OK;
    }
    HResult Get_OnProgress(KvnPluginProgressU* Value) noexcept override
    {
        *Value = {};
        return S_OK;
    }
    HResult Set_OnProgress(KvnPluginProgressU) noexcept override { return S_OK; }
    // Booleans of these interfaces are 16-bit with -1 for true. The setter accepts every value but
    // 0 as true.
    HResult Get_UIInteractive(int16_t* Value) noexcept override
    {
        *Value = FInteractive ? -1 : 0;
        return S_OK;
    }
    HResult Set_UIInteractive(int16_t Value) noexcept override
    {
        FInteractive = Value != 0;
        Log(std::string("UIInteractive=") + (FInteractive ? "true" : "false"));
        return S_OK;
    }
    HResult Set_MainWindowHandle(uint32_t) noexcept override
    {
        Log("MainWindowHandle");
        return S_OK;
    }
    // Replaces the application held so far; null just lets it go, after which LoadToDrawing
    // refuses to work.
    HResult Set_KvnApplication(IKvnApplication* App) noexcept override
    {
        FApplication = KvnPtr<IKvnApplication>(App);
        Log(std::string("KvnApplication") + (App ? "" : "=nil"));
        return S_OK;
    }
    HResult SetDirectories(const char16_t*, const char16_t*) noexcept override { return S_OK; }
    // FError is emptied at the start of each LoadToDrawing, so the text belongs to the latest load
    // and is empty after a success or a cancelled dialog.
    HResult GetLastError(KvnBStr* Value) noexcept override
    {
        *Value = Wide(FError);
        return S_OK;
    }
    HResult Execute(int16_t* Value) noexcept override
    {
        *Value = 0;
        return S_OK;
    }
    // IBrask
    HResult GetImportMapFile(KvnBStr* Value) noexcept override
    {
        *Value = Wide(FMapFile);
        return S_OK;
    }
    HResult SetImportMapFile(const char16_t* Value) noexcept override
    {
        FMapFile = ToUtf8(Value);
        return S_OK;
    }
    // With null the callback is dropped; a later load then writes the drawing but runs neither the
    // conversion nor the report.
    HResult SetImportCallBack(IBraskCallback* CallBack) noexcept override
    {
        FCallback = KvnPtr<IBraskCallback>(CallBack);
        Log(std::string("SetImportCallBack") + (CallBack ? "" : "=nil"));
        return S_OK;
    }
    HResult GetAppID(int32_t* Value) noexcept override
    {
        *Value = 0;
        return S_OK;
    }
    HResult PrepareImport(const char16_t*, int16_t* Value) noexcept override
    {
        *Value = -1;
        return S_OK;
    }
    HResult OpenDocument(const char16_t*, IKvnDocument** Value) noexcept override
    {
        *Value = nullptr;
        return E_NOTIMPL;
    }
    // The result has three outcomes: S_OK with -1 for a finished import, S_OK with 0 for a
    // cancelled one, and an error code with the reason in FError. Value is therefore 0 from the
    // start and set to -1 only at the very end. TreatAsSymbol only shows in the log, and DataLink
    // is passed on to the callback's data.
    HResult LoadToDrawing(const char16_t* FileName, IKvnDrawing* Drawing, IKvnPage* Page,
                          int16_t TreatAsSymbol, IKvnDataLink* DataLink,
                          int16_t* Value) noexcept override
    {
        *Value = 0;
        FError.clear();
        const std::string File = ToUtf8(FileName);
        Log("LoadToDrawing " + File + (TreatAsSymbol ? " symbol" : ""));
        if (!FApplication) {
            FError = "KvnApplication not set";
            return E_FAIL;
        }
        if (!Drawing || !Page) {
            FError = "No drawing to load into";
            return E_INVALIDARG;
        }
        const char* Dialog = std::getenv("MRL_BRASK_DIALOG");
        // Comes before any reading or writing, so a cancelled load leaves the drawing untouched. A
        // load that is not interactive ignores the setting.
        if (FInteractive && Dialog && std::string(Dialog) == "cancel") {
            Log("Dialog cancelled");
            return S_OK;
        }
        // Worked out once, so that Write and the callback's data name the same mapping file.
        const std::string Map = MapFileOf(File);
        TDxf Dxf;
        // ReadDxf puts its message straight into FError, and Write does so through Fail, so both
        // returns need no text of their own.
        if (!ReadDxf(File, Dxf, FError))
            return E_FAIL;
        if (!Write(Dxf, KvnPtr<IKvnDrawing>(Drawing), KvnPtr<IKvnPage>(Page), Map))
            return E_FAIL;
        if (FCallback) {
            Log("AfterImportEvent");
            KvnPtr<IImportedDrawingData> Data(
                new TImportedData(KvnPtr<IKvnDrawing>(Drawing), KvnPtr<IKvnPage>(Page),
                                  KvnPtr<IKvnDataLink>(DataLink), Map));
            // Runs after everything is written, since the host converts what it finds on the page.
            // Data gives up its reference at the end of this block; a host that wants to keep the
            // object must add its own.
            if (Failed(FCallback->AfterImportEvent(Data.Get()))) {
                FError = "The conversion after the import failed";
                return E_FAIL;
            }
            // Only after the callback succeeded, as the report is to show the converted drawing.
            // Only the first character of the setting is compared.
            if (const char* Report = std::getenv("MRL_BRASK_REPORT"); Report && *Report == '1')
                LogConverted(KvnPtr<IKvnDrawing>(Drawing));
        }
        *Value = -1;
        return S_OK;
    }
    HResult LoadToPage(const char16_t*, IKvnDrawing*, IKvnPage*, int16_t* Value) noexcept override
    {
        *Value = 0;
        return E_NOTIMPL;
    }
    HResult LoadToLibtype(const char16_t*, IKvnDrawing*, IKvnLibType*,
                          int16_t* Value) noexcept override
    {
        *Value = 0;
        return E_NOTIMPL;
    }
    HResult LoadToSymbol(const char16_t*, IKvnDrawing*, IKvnSymbol*,
                         int16_t* Value) noexcept override
    {
        *Value = 0;
        return E_NOTIMPL;
    }
    HResult SaveDocument(IKvnDocument*, const char16_t*, int16_t* Value) noexcept override
    {
        *Value = 0;
        return E_NOTIMPL;
    }

private:
    // The ANSI face the loader asks for first; the host drives the plug-in through the wide one.
    struct TAnsi final : IPlugIn {
        // Lives inside its TBrask and has no count of its own: AddRef and Release go to the owner,
        // so holding either face keeps both alive.
        explicit TAnsi(TBrask& AOwner) : FOwner(AOwner) {}
        TBrask& Owner() { return FOwner; }
        TBrask& FOwner;
        HResult QueryInterface(const KvnGuid& A, void** O) noexcept override
        {
            return Owner().QueryInterface(A, O);
        }
        uint32_t AddRef() noexcept override { return Owner().AddRef(); }
        uint32_t Release() noexcept override { return Owner().Release(); }
        // Gives an empty string by setting the length to 0; the parameter text is kept only by the
        // wide face. The interactive flag and the application, in contrast, are forwarded to the
        // owner and shared.
        HResult Get_ParamString(KvnShortString* V) noexcept override
        {
            V->Length = 0;
            return S_OK;
        }
        HResult Set_ParamString(const KvnShortString*) noexcept override { return S_OK; }
        HResult Get_OnProgress(KvnPluginProgress* V) noexcept override
        {
            *V = {};
            return S_OK;
        }
        HResult Set_OnProgress(KvnPluginProgress) noexcept override { return S_OK; }
        HResult Get_UIInteractive(int16_t* V) noexcept override
        {
            return Owner().Get_UIInteractive(V);
        }
        HResult Set_UIInteractive(int16_t V) noexcept override
        {
            return Owner().Set_UIInteractive(V);
        }
        HResult Set_MainWindowHandle(uint32_t) noexcept override { return S_OK; }
        HResult Set_KvnApplication(IKvnApplication* A) noexcept override
        {
            return Owner().Set_KvnApplication(A);
        }
        HResult SetDirectories(const KvnShortString*, const KvnShortString*) noexcept override
        {
            return S_OK;
        }
        HResult GetLastError(KvnShortString* V) noexcept override
        {
            V->Length = 0;
            return S_OK;
        }
        HResult Execute(int16_t* V) noexcept override
        {
            *V = 0;
            return S_OK;
        }
    };

    // A file set by SetImportMapFile wins. Otherwise the drawing's extension is replaced, so
    // "plan.dxf" gives "plan.MAP"; a name without a dot gets the extension appended.
    std::string MapFileOf(const std::string& AFile) const
    {
        if (!FMapFile.empty())
            return FMapFile;
        const size_t Dot = AFile.find_last_of('.');
        return (Dot == std::string::npos ? AFile : AFile.substr(0, Dot)) + ".MAP";
    }

    // Works in two passes: first every usable block becomes a library type in ByName, then the
    // entities go to the page, where each INSERT needs its type to exist already. The first
    // failure ends the work with a message in FError, and objects written up to then stay in the
    // drawing.
    bool Write(const TDxf& ADxf, const KvnPtr<IKvnDrawing>& ADrawing, const KvnPtr<IKvnPage>& APage,
               const std::string& AMapFile)
    {
        const TMapFile Map = ReadMapFile(AMapFile);
        // Gives the number of the first list that holds the name, in the order HEAD, RELAY,
        // SIGNAL, TERMINAL, or -1 for none. With RELAY=K1;K2 the stored list is "K1;K2;", so block
        // "k2" is looked up as "K2;" and gives 3. A list missing from the file is empty and
        // matches nothing.
        auto KindOf = [&](const std::string& AName) {
            static const std::pair<const char*, int32_t> Lists[] = {
                {"HEAD", 1}, {"RELAY", 3}, {"SIGNAL", 10}, {"TERMINAL", 11}};
            for (const auto& [List, Kind] : Lists)
                if (MapValue(Map, "SYMBOLTYPES", List).find(Upper(AName) + ";") !=
                    std::string::npos)
                    return Kind;
            return -1;
        };
        IKvnLibTypes* RawTypes = nullptr;
        if (Failed(ADrawing->Get_LibTypes(&RawTypes)))
            return Fail("No library types");
        const auto Types = Take(RawTypes);
        std::map<std::string, KvnPtr<IKvnLibType>> ByName;
        for (const TBlock& Block : ADxf.Blocks) {
            // DXF gives names with a leading "*" to its layout and anonymous blocks, for example
            // *Model_Space. They get no library type, so an INSERT of one ends below with "No
            // block".
            if (Block.Name.empty() || Block.Name[0] == '*')
                continue;
            IKvnLibType* RawType = nullptr;
            const std::string Converted = ConvertedSymbolFile(Map, Block.Name);
            if (!Converted.empty()) {
                const TBStr File(Converted);
                if (Failed(Types->Load(File.Get(), &RawType)) || !RawType)
                    return Fail("Cannot load the symbol " + Converted + ": " + HostError());
            } else {
                const TBStr Name(Block.Name);
                if (Failed(Types->Add(Name.Get(), &RawType)))
                    return Fail("Cannot add the block " + Block.Name);
            }
            const auto Type = Take(RawType);
            // Applies to loaded symbols as well as to new types. Without an entry in the mapping
            // file the type keeps the kind it has.
            if (const int32_t Kind = KindOf(Block.Name); Kind >= 0)
                Type->Set_SymbolType1(Kind);
            // A converted symbol brings its own graphics and pins; writing the block's entities
            // too would put them on top.
            if (Converted.empty()) {
                TFigureWriter Writer(Type.Query<IKvnFigure>());
                for (const TEntity& E : Block.Entities)
                    if (E.Kind != "ATTDEF" && !Writer.Entity(E))
                        return Fail("Cannot write the block " + Block.Name);
            }
            // Keyed by the block's name in the drawing, not by that of a loaded symbol, because
            // the inserts refer to the former.
            ByName[Block.Name] = Type;
        }
        // Declared before PageWriter, which keeps its address. One map serves the whole page, so
        // entities with the same layer name share a layer.
        TLayerMap Layers(ADrawing);
        TFigureWriter PageWriter(APage.Query<IKvnFigure>(), &Layers);
        IKvnSymbols* RawSymbols = nullptr;
        if (Failed(APage->Get_Symbols(&RawSymbols)))
            return Fail("No symbols of the page");
        const auto Symbols = Take(RawSymbols);
        for (const TEntity& E : ADxf.Entities) {
            if (E.Kind != "INSERT") {
                if (!PageWriter.Entity(E))
                    return Fail("Cannot write a " + E.Kind);
                continue;
            }
            // The name is compared as written, upper and lower case included. An unknown block
            // fails the import instead of being skipped.
            const auto Type = ByName.find(E.Text(2));
            if (Type == ByName.end())
                return Fail("No block " + E.Text(2));
            IKvnSymbol* RawSymbol = nullptr;
            if (Failed(Symbols->Add(Type->second.Get(), &RawSymbol)))
                return Fail("Cannot place the block " + E.Text(2));
            const auto Symbol = Take(RawSymbol);
            // The position is set through the symbol's IKvnStatusPoint interface. Of the insert's
            // placement only groups 10, 20 and the angle in 50 are used.
            const TKvnPoint3D At{Units(E.Real(10)), Units(E.Real(20)), 0};
            Symbol.Query<IKvnStatusPoint>()->Set_Position(&At);
            if (const double Angle = E.Real(50))
                Symbol->Set_Direction(Tenths(Angle));
            // Group 2 holds the tag and group 1 the value; tags are compared in upper case.
            // Attributes other than NAME and TYPE become page texts at their own coordinates, with
            // their own layer and height.
            for (const TEntity& A : E.Attributes) {
                const std::string Tag = Upper(A.Text(2));
                const TBStr Value(A.Text(1));
                if (Tag == "NAME") {
                    Symbol->Set_Name(Value.Get());
                } else if (Tag == "TYPE") {
                    IKvnSymbolTexts* Texts = nullptr;
                    IKvnText* TypeText = nullptr;
                    // A symbol without a type text just loses the value; this does not fail the
                    // import.
                    if (Succeeded(Symbol->Get_SymbolTexts(&Texts))) {
                        const auto T = Take(Texts);
                        if (Succeeded(T->Get_TypeText(&TypeText)) && TypeText)
                            Take(TypeText)->Set_Text(Value.Get());
                    }
                } else if (!PageWriter.Text(A.Text(1), A)) {
                    return Fail("Cannot write the attribute " + Tag);
                }
            }
        }
        return true;
    }

    // Records the message and returns false, so Write can leave with a single statement.
    bool Fail(const std::string& AMessage)
    {
        FError = AMessage;
        return false;
    }

    // The one reference belongs to the creator; LoadKorvanePlugin2 gives it back once the host has
    // its own.
    uint32_t FRefs = 1;
    // Only stores the reference to the object still being built and does not call into it.
    TAnsi FAnsi{*this};
    std::string FParams;
    std::string FError;
    std::string FMapFile;
    // Interactive until the host says otherwise, so MRL_BRASK_DIALOG takes effect without a call
    // to Set_UIInteractive.
    bool FInteractive = true;
    KvnPtr<IKvnApplication> FApplication;
    KvnPtr<IBraskCallback> FCallback;
};

// Runs when the library is unloaded or the process ends normally. A "Release" line before it in
// the log shows that the object was gone before its code.
__attribute__((destructor)) void Unloaded()
{
    Log("Unload");
}

} // namespace

extern "C" {

// Returns the plug-in's own tag when the host's services carry the same one, otherwise 0, also for
// null. The pointer is kept, not copied, so the services must stay valid while the plug-in is in
// use.
__attribute__((visibility("default"))) int32_t KvnPluginInit(const TKvnHostServices* AServices)
{
    HostServices = AServices;
    return AServices && AServices->AbiTag == KvnAbiTag ? int32_t(KvnAbiTag) : 0;
}

__attribute__((visibility("default"))) void LoadKorvanePlugin2(IPlugIn** APlugIn)
{
    Log("LoadKorvanePlugin2");
    auto* Plugin = new TBrask;
    // The count goes from 1 to 2 here and back to 1 with the Release below, which leaves the host
    // as the only owner. Without that Release the object would never be deleted and the log would
    // lack its "Release" line.
    Plugin->QueryInterface(IPlugIn::IID, reinterpret_cast<void**>(APlugIn));
    Plugin->Release();
}
}
