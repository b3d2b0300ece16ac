#include "platform/pdf/PdfPassRoutines.h"

#include "platform/pdf/PdfDeflate.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using QH = QPDFObjectHandle;

// V with ADecimals decimals at most, without trailing zeros ("12.5", "-3", "0"). Formatted
// with integers: printf's conversion was a tenth of the pass's time.
void AppendFixed(std::string& S, double V, int ADecimals)
{
    static constexpr long long Scales[] = {1, 10, 100, 1000, 10000};
    const int Decimals = std::clamp(ADecimals, 0, 4);
    const long long Scale = Scales[Decimals];
    if (!std::isfinite(V)) {
        S += '0';
        return;
    }
    if (std::abs(V) >= 1e14) {
        char B[400];
        S.append(B, std::size_t(std::max(0, std::snprintf(B, sizeof B, "%.0f", V))));
        return;
    }
    long long N = std::llround(V * double(Scale));
    if (N == 0) {
        S += '0';
        return;
    }
    if (N < 0) {
        S += '-';
        N = -N;
    }
    char B[32];
    S.append(B, std::to_chars(B, B + sizeof B, N / Scale).ptr);
    long long Frac = N % Scale;
    int Digits = Decimals;
    while (Digits > 0 && Frac % 10 == 0) {
        Frac /= 10;
        --Digits;
    }
    if (Digits == 0)
        return;
    S += '.';
    const std::size_t At = S.size();
    S.append(std::size_t(Digits), '0');
    for (int i = Digits - 1; i >= 0; --i, Frac /= 10)
        S[At + std::size_t(i)] = char('0' + Frac % 10);
}

void AppendInt(std::string& S, long long V)
{
    char B[24];
    S.append(B, std::to_chars(B, B + sizeof B, V).ptr);
}

void AppendRef(std::string& S, int ANumber)
{
    AppendInt(S, ANumber);
    S += " 0 R";
}

// A text string as libqpdf writes it (PDFDocEncoding where it fits, else UTF-16).
void AppendText(std::string& S, const String& AText)
{
    S += QH::newUnicodeString(AText.toStdString()).unparse();
}

// AWork(0) ... AWork(ACount - 1) on up to PdfDeflateThreads() threads, this one among them;
// the error of the lowest index that failed is raised here.
template <class F> void ForEachOnThreads(std::size_t ACount, F AWork)
{
    std::atomic<std::size_t> Next{0};
    std::mutex Lock;
    std::exception_ptr Error;
    std::size_t ErrorAt = ACount;
    auto Work = [&] {
        for (std::size_t i = Next++; i < ACount; i = Next++) {
            try {
                AWork(i);
            } catch (...) {
                const std::lock_guard Guard(Lock);
                if (i < ErrorAt) {
                    Error = std::current_exception();
                    ErrorAt = i;
                }
            }
        }
    };
    const std::size_t Threads = std::min(PdfDeflateThreads(), ACount);
    std::vector<std::thread> Pool;
    for (std::size_t t = 1; t < Threads; ++t)
        Pool.emplace_back(Work);
    Work();
    for (std::thread& T : Pool)
        T.join();
    if (Error)
        std::rethrow_exception(Error);
}

// Advance widths of the standard sans-serif font, 1/1000 of the font size, by Windows-1252 code
// from 0x20: the text is stretched to its drawing with them.
constexpr short Widths[224] = {
    278,  278, 355, 556, 556,  889, 667, 191, 333, 333, 389, 584,  278, 333,  278,  278,  556, 556,
    556,  556, 556, 556, 556,  556, 556, 556, 278, 278, 584, 584,  584, 556,  1015, 667,  667, 722,
    722,  667, 611, 778, 722,  278, 500, 667, 556, 833, 722, 778,  667, 778,  722,  667,  611, 722,
    667,  944, 667, 667, 611,  278, 278, 278, 469, 556, 333, 556,  556, 500,  556,  556,  278, 556,
    556,  222, 222, 500, 222,  833, 556, 556, 556, 556, 333, 500,  278, 556,  500,  722,  500, 500,
    500,  334, 260, 334, 584,  350, 556, 350, 222, 556, 333, 1000, 556, 556,  333,  1000, 667, 333,
    1000, 350, 611, 350, 350,  222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500,  333,  944, 350,
    500,  667, 278, 333, 556,  556, 556, 556, 260, 556, 333, 737,  370, 556,  584,  333,  737, 333,
    400,  584, 333, 333, 333,  556, 537, 278, 333, 333, 365, 556,  834, 834,  834,  611,  667, 667,
    667,  667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278,  278, 278,  722,  722,  778, 778,
    778,  778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611,  556, 556,  556,  556,  556, 556,
    889,  500, 556, 556, 556,  556, 278, 278, 278, 278, 556, 556,  556, 556,  556,  556,  556, 584,
    611,  556, 556, 556, 556,  500, 556, 500,
};

// Text space: the capitals' height of that font.
constexpr double CapHeight = 0.718;

// A page of the output: its object, its media box and the canvas it was drawn on.
struct TPageFrame {
    int Number = 0;
    double Height = 0; // media box height in points
    double X0 = 0, Y0 = 0;
    double Scale = 1; // points per canvas pixel
};

void AppendNumber(std::string& S, double V)
{
    AppendFixed(S, V, 4);
    S += ' ';
}

// The page's text layer: invisible (render mode 3), each text's matrix laid on its drawing.
std::string TextLayer(const TPageFrame& F, const std::vector<TPdfText>& ATexts)
{
    std::string S = "Q\nBT\n3 Tr\n/FTextLayer 1 Tf\n";
    for (const TPdfText& T : ATexts) {
        double Units = 0;
        for (const char C : T.WinAnsi) {
            const unsigned char U = static_cast<unsigned char>(C);
            Units += U >= 0x20 ? Widths[U - 0x20] : 0;
        }
        const auto X = [&](double V) { return F.X0 + V * F.Scale; };
        const auto Y = [&](double V) { return F.Y0 + F.Height - V * F.Scale; };
        const double EX = X(T.EndX) - X(T.StartX), EY = Y(T.EndY) - Y(T.StartY);
        const double UX = X(T.TopX) - X(T.StartX), UY = Y(T.TopY) - Y(T.StartY);
        if (Units <= 0 || std::hypot(EX, EY) < 1e-3 || std::hypot(UX, UY) < 1e-3)
            continue;
        const double W = Units / 1000;
        for (const double V :
             {EX / W, EY / W, UX / CapHeight, UY / CapHeight, X(T.StartX), Y(T.StartY)})
            AppendNumber(S, V);
        S += "Tm (";
        for (const char C : T.WinAnsi) {
            const unsigned char U = static_cast<unsigned char>(C);
            if (C == '(' || C == ')' || C == '\\') {
                S += '\\';
                S += C;
            } else if (U < 0x20 || U >= 0x7F) {
                char B[8];
                std::snprintf(B, sizeof B, "\\%03o", unsigned(U));
                S += B;
            } else {
                S += C;
            }
        }
        S += ") Tj\n";
    }
    S += "ET\n";
    return S;
}

// [left bottom right top] in points.
void AppendPointRect(std::string& S, const TPageFrame& F, const TPdfRect& R)
{
    const double L = F.X0 + R.Left * F.Scale, Rt = F.X0 + R.Right * F.Scale;
    const double B = F.Y0 + F.Height - R.Bottom * F.Scale, T = F.Y0 + F.Height - R.Top * F.Scale;
    S += '[';
    for (const double V : {std::min(L, Rt), std::min(B, T), std::max(L, Rt), std::max(B, T)}) {
        AppendFixed(S, V, 3);
        S += ' ';
    }
    S.back() = ']';
}

bool LinkWritten(const TPdfLink& L, std::size_t APages)
{
    return L.Action != TPdfAction::GoTo || (L.DestPage >= 0 && std::size_t(L.DestPage) < APages);
}

void AppendAnnotation(std::string& S, const TPdfLink& L, const TPageFrame& AOn,
                      const std::vector<TPageFrame>& Frames)
{
    S += "<< /Type /Annot /Subtype /Link /Rect ";
    AppendPointRect(S, AOn, L.Rect);
    S += " /Border [0 0 0] /H ";
    S += L.Highlight == TPdfHighlight::InvertContent ? "/I" : "/O";
    S += " /A << ";
    switch (L.Action) {
    case TPdfAction::JavaScript:
        S += "/S /JavaScript /JS ";
        AppendText(S, L.Text);
        break;
    case TPdfAction::Uri:
        S += "/S /URI /URI ";
        S += QH::newString(L.Text.toStdString()).unparse();
        break;
    case TPdfAction::GoTo: {
        const TPageFrame& To = Frames.at(std::size_t(L.DestPage));
        S += "/S /GoTo /D [";
        AppendRef(S, To.Number);
        S += " /FitR ";
        std::string R;
        AppendPointRect(R, To, L.DestRect);
        S.append(R, 1, R.size() - 2);
        S += ']';
        break;
    }
    }
    S += " >> /P ";
    AppendRef(S, AOn.Number);
    S += " >>";
}

// The outline's items, numbered from ANext on in the order they are written; answers the number
// of visible descendants.
int AppendOutline(std::vector<std::pair<int, std::string>>& AObjects, int AParent,
                  const std::vector<TPdfOutlineItem>& AItems, const std::vector<TPageFrame>& Frames,
                  int& ANext, int& AFirst, int& ALast)
{
    std::vector<int> Numbers;
    for (std::size_t i = 0; i < AItems.size(); ++i)
        Numbers.push_back(ANext++);
    int Count = 0;
    for (std::size_t i = 0; i < AItems.size(); ++i) {
        const TPdfOutlineItem& Item = AItems[i];
        std::string S = "<< /Title ";
        AppendText(S, Item.Title);
        S += " /Parent ";
        AppendRef(S, AParent);
        if (Item.Page >= 0 && std::size_t(Item.Page) < Frames.size()) {
            S += " /Dest [";
            AppendRef(S, Frames[std::size_t(Item.Page)].Number);
            S += " /Fit]";
        }
        if (i > 0) {
            S += " /Prev ";
            AppendRef(S, Numbers[i - 1]);
        }
        if (i + 1 < AItems.size()) {
            S += " /Next ";
            AppendRef(S, Numbers[i + 1]);
        }
        ++Count;
        if (!Item.Children.empty()) {
            int First = 0, Last = 0;
            const int Inner =
                AppendOutline(AObjects, Numbers[i], Item.Children, Frames, ANext, First, Last);
            S += " /First ";
            AppendRef(S, First);
            S += " /Last ";
            AppendRef(S, Last);
            S += " /Count ";
            AppendInt(S, Inner);
            Count += Inner;
        }
        S += " >>";
        AObjects.emplace_back(Numbers[i], std::move(S));
    }
    AFirst = Numbers.empty() ? 0 : Numbers.front();
    ALast = Numbers.empty() ? 0 : Numbers.back();
    return Count;
}

bool IsFlateOnly(QH ADict)
{
    QH F = ADict.getKey("/Filter");
    if (F.isArray() && F.getArrayNItems() == 1)
        F = F.getArrayItem(0);
    if (!F.isName() || F.getName() != "/FlateDecode")
        return false;
    QH P = ADict.getKey("/DecodeParms");
    return P.isNull() || (P.isArray() && P.getArrayNItems() == 1 && P.getArrayItem(0).isNull());
}

// How a stream's data is written.
enum class TStreamForm {
    Deflated, // deflated anew at the pass's level: /Filter /FlateDecode, no parameters
    Kept      // as it was, with its own filters
};

// The objects of one input that the pages it gives reach, in the order they are met, and what
// its streams become.
struct TInput {
    String Name;
    std::unique_ptr<QPDF> Pdf;
    std::vector<QH> Pages;           // the pages it gives, in their order
    std::vector<QH> Objects;         // every indirect object they reach, pages included
    std::map<QPDFObjGen, int> Index; // its place in Objects
    std::set<QPDFObjGen> PageSet;
    std::vector<std::vector<QH>> OldAnnots; // each page's own annotations
    std::vector<TStreamForm> Forms;         // by object, for streams
    std::vector<std::string> Data;          // by object, for streams
    int Base = 0;                           // the output number of Objects[0]
    std::string Error;

    int Number(const QPDFObjGen& AObj) const
    {
        const auto It = Index.find(AObj);
        return It == Index.end() ? 0 : Base + It->second;
    }
};

// Keys a page is written with of its own, not as read.
bool OwnPageKey(const std::string& AKey)
{
    return AKey == "/Parent" || AKey == "/Annots" || AKey == "/Contents";
}

void Walk(TInput& In, QH O)
{
    if (O.isIndirect()) {
        const QPDFObjGen Id = O.getObjGen();
        // A page the input does not give (the lead-in) is not written: a reference to it
        // becomes null.
        if (O.isPageObject() && !In.PageSet.count(Id))
            return;
        if (!In.Index.emplace(Id, int(In.Objects.size())).second)
            return;
        In.Objects.push_back(O);
    }
    switch (O.getTypeCode()) {
    case ot_array:
        for (QH& Item : O.getArrayAsVector())
            Walk(In, Item);
        break;
    case ot_dictionary: {
        const bool Page = O.isIndirect() && In.PageSet.count(O.getObjGen()) > 0;
        for (auto& [Key, Value] : O.getDictAsMap()) {
            if (Page && Key == "/Parent")
                continue;
            if (Page && Key == "/Annots") {
                if (Value.isArray())
                    for (QH& A : Value.getArrayAsVector())
                        Walk(In, A);
                continue;
            }
            Walk(In, Value);
        }
        break;
    }
    case ot_stream:
        for (auto& [Key, Value] : O.getDict().getDictAsMap())
            if (Key != "/Length")
                Walk(In, Value);
        break;
    default:
        break;
    }
}

// Reads the input, finds what its pages reach and packs its streams (APacked gives those the
// writer's device packed already).
void ReadInput(TInput& In, TPdfPackedStreams* APacked, bool ASkipFirst)
{
    In.Pdf = std::make_unique<QPDF>();
    In.Pdf->processFile(In.Name.toLocal8Bit().constData());
    QPDFPageDocumentHelper Doc(*In.Pdf);
    // What a page inherits from its tree is its own: the tree is written anew.
    Doc.pushInheritedAttributesToPage();
    std::vector<QPDFPageObjectHelper> All = Doc.getAllPages();
    for (std::size_t p = ASkipFirst ? 1 : 0; p < All.size(); ++p) {
        In.Pages.push_back(All[p].getObjectHandle());
        In.PageSet.insert(In.Pages.back().getObjGen());
    }
    for (QH& P : In.Pages) {
        Walk(In, P);
        std::vector<QH> Old;
        QH A = P.getKey("/Annots");
        if (A.isArray())
            for (QH& Item : A.getArrayAsVector())
                if (Item.isIndirect() && In.Index.count(Item.getObjGen()))
                    Old.push_back(Item);
        In.OldAnnots.push_back(std::move(Old));
    }
    In.Forms.assign(In.Objects.size(), TStreamForm::Kept);
    In.Data.resize(In.Objects.size());
    for (std::size_t i = 0; i < In.Objects.size(); ++i) {
        QH& O = In.Objects[i];
        if (!O.isStream())
            continue;
        QH Dict = O.getDict();
        const std::shared_ptr<Buffer> Raw = O.getRawStreamData();
        const auto* RawBytes = Raw->getBuffer();
        const std::size_t RawSize = Raw->getSize();
        std::shared_ptr<Buffer> Plain;
        if (IsFlateOnly(Dict)) {
            if (const std::string* Packed =
                    APacked ? APacked->Packed(RawBytes, RawSize) : nullptr) {
                In.Data[i] = *Packed;
                In.Forms[i] = TStreamForm::Deflated;
                continue;
            }
            try {
                Plain = O.getStreamData(qpdf_dl_generalized);
            } catch (const std::exception&) {
                Plain.reset(); // kept as it is
            }
        } else if (Dict.getKey("/Filter").isNull() &&
                   !Dict.getKey("/Type").isNameAndEquals("/Metadata")) {
            // Unfiltered streams are deflated; metadata stays readable.
            Plain = Raw;
        }
        std::string Packed;
        if (Plain && PdfDeflate(Plain->getBuffer(), Plain->getSize(), Packed)) {
            In.Data[i] = std::move(Packed);
            In.Forms[i] = TStreamForm::Deflated;
        } else {
            In.Data[i].assign(reinterpret_cast<const char*>(RawBytes), RawSize);
        }
    }
}

void Unparse(const TInput& In, QH O, std::string& S);

// The body of AObj in PDF syntax, its references in the output's numbering.
void UnparseBody(const TInput& In, QH O, std::string& S)
{
    switch (O.getTypeCode()) {
    case ot_array: {
        S += '[';
        bool First = true;
        for (QH& Item : O.getArrayAsVector()) {
            if (!First)
                S += ' ';
            First = false;
            Unparse(In, Item, S);
        }
        S += ']';
        break;
    }
    case ot_dictionary:
        S += "<<";
        for (auto& [Key, Value] : O.getDictAsMap()) {
            if (Value.isNull())
                continue;
            S += ' ';
            S += QH::newName(Key).unparse();
            S += ' ';
            Unparse(In, Value, S);
        }
        S += " >>";
        break;
    default:
        S += O.unparse();
        break;
    }
}

// AObj as a value: a reference to it in the output's numbering when it is an object of its own
// (null when it is not written), else its body.
void Unparse(const TInput& In, QH O, std::string& S)
{
    if (!O.isIndirect()) {
        UnparseBody(In, O, S);
        return;
    }
    const int N = In.Number(O.getObjGen());
    if (N > 0)
        AppendRef(S, N);
    else
        S += "null";
}

// The dictionary's entries but those of ASkip, each after a blank.
template <class TSkip> void AppendEntries(const TInput& In, QH ADict, std::string& S, TSkip ASkip)
{
    for (auto& [Key, Value] : ADict.getDictAsMap()) {
        if (Value.isNull() || ASkip(Key))
            continue;
        S += ' ';
        S += QH::newName(Key).unparse();
        S += ' ';
        Unparse(In, Value, S);
    }
}

// A stream object written whole: "N 0 obj ... endobj".
void AppendStreamObject(std::string& S, int ANumber, const std::string& ADict,
                        const std::string& AData)
{
    AppendInt(S, ANumber);
    S += " 0 obj\n<<";
    S += ADict;
    S += " /Length ";
    AppendInt(S, static_cast<long long>(AData.size()));
    S += " >>\nstream\n";
    S += AData;
    S += "\nendstream\nendobj\n";
}

// What one part of the output holds: whole stream objects with their places in Bytes, and the
// bodies of the objects that go into object streams.
struct TPart {
    std::string Bytes;
    std::vector<std::pair<int, std::size_t>> Streams; // number, offset in Bytes
    std::vector<std::pair<int, std::string>> Objects; // number, body
    void AddStream(int ANumber, const std::string& ADict, const std::string& AData)
    {
        Streams.emplace_back(ANumber, Bytes.size());
        AppendStreamObject(Bytes, ANumber, ADict, AData);
    }
};

// Objects of an object stream at most. libqpdf packs 100; 200 pack the 500 pages' 93,500
// annotations and pages 0.2 MB smaller, and a reader still inflates only some 40 KB for one.
constexpr std::size_t ObjectsPerStream = 200;

// The file as written: a whole-object entry (offset) or a packed one (object stream, index).
struct TXref {
    int Type = 0; // 0 free, 1 at an offset, 2 in an object stream
    std::uint64_t Field2 = 0;
    std::uint32_t Field3 = 0;
};

class TOutput {
public:
    explicit TOutput(const String& AName) : FFile(AName) {}
    bool Open() { return FFile.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    void Write(std::string_view S)
    {
        if (FFile.write(S.data(), qint64(S.size())) != qint64(S.size()))
            throw std::runtime_error(FFile.errorString().toStdString());
        FAt += S.size();
    }
    std::uint64_t At() const { return FAt; }
    void Close()
    {
        if (!FFile.flush())
            throw std::runtime_error(FFile.errorString().toStdString());
        FFile.close();
    }

private:
    QFile FFile;
    std::uint64_t FAt = 0;
};

int BytesFor(std::uint64_t V)
{
    int N = 1;
    while (N < 8 && (V >> (8 * N)) != 0)
        ++N;
    return N;
}

// The object numbers of the parts the pass writes itself (the text layers' after them).
constexpr int CatalogNumber = 1, PagesNumber = 2, InfoNumber = 3, FirstFreeNumber = 4;

// Where a page with a text layer names the layer's font beside its own.
enum class TFontHolder {
    Fonts,     // the page's font dictionary, an object of its own
    Resources, // the page's resources, an object of its own
    Page       // the page itself (its resources written in it, or none)
};

// A dictionary's entries with the layer's font (AFont) added: a font dictionary's, or with
// AResources a resource dictionary's (null: none yet).
void AppendWithLayerFont(const TInput& In, QH ADict, bool AResources, int AFont, std::string& S)
{
    S += "<<";
    if (AResources) {
        QH Fonts = QH::newNull();
        if (ADict.isDictionary()) {
            AppendEntries(In, ADict, S, [](const std::string& K) { return K == "/Font"; });
            Fonts = ADict.getKey("/Font");
        }
        S += " /Font ";
        if (Fonts.isIndirect()) {
            Unparse(In, Fonts, S); // that dictionary names the font itself
        } else {
            AppendWithLayerFont(In, Fonts, false, AFont, S);
        }
    } else {
        if (ADict.isDictionary())
            AppendEntries(In, ADict, S, [](const std::string& K) { return K == "/FTextLayer"; });
        S += " /FTextLayer ";
        AppendRef(S, AFont);
    }
    S += " >>";
}

// The numbers of the output's objects: the pass's own first, then each input's, then each
// page's text layer and annotations, then the outline (numbered as it is written).
struct TLayout {
    std::vector<TPageFrame> Frames;                       // by output page
    std::vector<std::size_t> FirstPage;                   // by input: its first output page
    std::vector<int> LayerNumber, FirstAnnot, AnnotCount; // by output page; 0: no layer
    int OpenStateNumber = 0, FontNumber = 0;              // 0: no page has a layer
    int Next = FirstFreeNumber;
};

TLayout Number(std::vector<TInput>& AInputs, const TPdfExtras& E)
{
    TLayout L;
    bool AnyLayer = false;
    for (const TPdfPageExtras& X : E.Pages)
        AnyLayer = AnyLayer || !X.Texts.empty();
    // The opening of every layer (it closes the drawing's state) and its font.
    if (AnyLayer) {
        L.OpenStateNumber = L.Next++;
        L.FontNumber = L.Next++;
    }
    for (TInput& In : AInputs) {
        In.Base = L.Next;
        L.Next += int(In.Objects.size());
        L.FirstPage.push_back(L.Frames.size());
        for (QH& Page : In.Pages) {
            TPageFrame F;
            F.Number = In.Number(Page.getObjGen());
            const QPDFObjectHandle::Rectangle Box =
                QPDFPageObjectHelper(Page).getMediaBox().getArrayAsRectangle();
            F.X0 = Box.llx;
            F.Y0 = Box.lly;
            F.Height = Box.ury - Box.lly;
            const std::size_t g = L.Frames.size();
            const double Ppi = g < E.Pages.size() ? E.Pages[g].PixelsPerInch : 72;
            F.Scale = 72.0 / (Ppi > 0 ? Ppi : 72);
            L.Frames.push_back(F);
        }
    }
    const std::size_t Pages = L.Frames.size();
    L.LayerNumber.assign(Pages, 0);
    L.FirstAnnot.assign(Pages, 0);
    L.AnnotCount.assign(Pages, 0);
    for (std::size_t g = 0; g < Pages && g < E.Pages.size(); ++g) {
        if (!E.Pages[g].Texts.empty())
            L.LayerNumber[g] = L.Next++;
        L.FirstAnnot[g] = L.Next;
        for (const TPdfLink& Link : E.Pages[g].Links)
            L.AnnotCount[g] += LinkWritten(Link, Pages) ? 1 : 0;
        L.Next += L.AnnotCount[g];
    }
    return L;
}

// A page's text layer and its annotations.
void MakePagePart(std::size_t g, const TPdfPageExtras& X, const TLayout& L, TPart& Part)
{
    if (L.LayerNumber[g]) {
        const std::string Plain = TextLayer(L.Frames[g], X.Texts);
        std::string Data;
        if (PdfDeflate(reinterpret_cast<const unsigned char*>(Plain.data()), Plain.size(), Data))
            Part.AddStream(L.LayerNumber[g], " /Filter /FlateDecode", Data);
        else
            Part.AddStream(L.LayerNumber[g], std::string(), Plain);
    }
    int N = L.FirstAnnot[g];
    for (const TPdfLink& Link : X.Links) {
        if (!LinkWritten(Link, L.Frames.size()))
            continue;
        std::string S;
        AppendAnnotation(S, Link, L.Frames[g], L.Frames);
        Part.Objects.emplace_back(N++, std::move(S));
    }
}

// The page dictionary of the input's page p (output page g): its own entries, the new tree as
// its parent, the layer's opening and the layer around its contents, its annotations.
void AppendPage(const TInput& In, std::size_t p, std::size_t g, const TLayout& L,
                bool AOwnResources, std::string& S)
{
    QH O = In.Pages[p];
    S += "<<";
    AppendEntries(In, O, S, [AOwnResources](const std::string& K) {
        return OwnPageKey(K) || (AOwnResources && K == "/Resources");
    });
    S += " /Parent ";
    AppendRef(S, PagesNumber);
    if (AOwnResources) {
        S += " /Resources ";
        AppendWithLayerFont(In, O.getKey("/Resources"), true, L.FontNumber, S);
    }
    QH Contents = O.getKey("/Contents");
    if (L.LayerNumber[g]) {
        // The drawing's own state is closed first, so the layer starts in the page's own space.
        S += " /Contents [";
        AppendRef(S, L.OpenStateNumber);
        for (QH& C : Contents.isArray() ? Contents.getArrayAsVector() : std::vector<QH>{Contents}) {
            S += ' ';
            Unparse(In, C, S);
        }
        S += ' ';
        AppendRef(S, L.LayerNumber[g]);
        S += ']';
    } else if (!Contents.isNull()) {
        S += " /Contents ";
        Unparse(In, Contents, S);
    }
    if (!In.OldAnnots[p].empty() || L.AnnotCount[g] > 0) {
        S += " /Annots [";
        for (const QH& A : In.OldAnnots[p]) {
            Unparse(In, A, S);
            S += ' ';
        }
        for (int a = 0; a < L.AnnotCount[g]; ++a) {
            AppendRef(S, L.FirstAnnot[g] + a);
            S += ' ';
        }
        S.back() = ']';
    }
    S += " >>";
}

// Every object of an input in the output's numbering; the pages with a text layer name its font
// where they name their own.
void MakeInputPart(TInput& In, std::size_t AFirstPage, const TLayout& L, TPart& Part)
{
    std::map<QPDFObjGen, std::size_t> PageIndex;
    std::map<QPDFObjGen, TFontHolder> Holders;
    for (std::size_t p = 0; p < In.Pages.size(); ++p) {
        QH Page = In.Pages[p];
        PageIndex.emplace(Page.getObjGen(), p);
        if (!L.LayerNumber[AFirstPage + p])
            continue;
        QH Res = Page.getKey("/Resources");
        QH Fonts = Res.isDictionary() ? Res.getKey("/Font") : QH::newNull();
        if (Fonts.isIndirect() && Fonts.isDictionary() && In.Number(Fonts.getObjGen()))
            Holders.emplace(Fonts.getObjGen(), TFontHolder::Fonts);
        else if (Res.isIndirect() && Res.isDictionary() && In.Number(Res.getObjGen()))
            Holders.emplace(Res.getObjGen(), TFontHolder::Resources);
        else
            Holders.emplace(Page.getObjGen(), TFontHolder::Page);
    }
    for (std::size_t i = 0; i < In.Objects.size(); ++i) {
        QH& O = In.Objects[i];
        const int N = In.Base + int(i);
        if (O.isStream()) {
            std::string Dict;
            const bool Deflated = In.Forms[i] == TStreamForm::Deflated;
            AppendEntries(In, O.getDict(), Dict, [Deflated](const std::string& K) {
                return K == "/Length" || (Deflated && (K == "/Filter" || K == "/DecodeParms"));
            });
            if (Deflated)
                Dict += " /Filter /FlateDecode";
            Part.AddStream(N, Dict, In.Data[i]);
            In.Data[i] = std::string();
            continue;
        }
        std::string S;
        const auto Holder = Holders.find(O.getObjGen());
        const auto Page = PageIndex.find(O.getObjGen());
        if (Page != PageIndex.end())
            AppendPage(In, Page->second, AFirstPage + Page->second, L, Holder != Holders.end(), S);
        else if (Holder != Holders.end())
            AppendWithLayerFont(In, O, Holder->second == TFontHolder::Resources, L.FontNumber, S);
        else
            UnparseBody(In, O, S);
        Part.Objects.emplace_back(N, std::move(S));
    }
}

// The catalog, the page tree, the document's information (the first input's with the author),
// the layers' opening and font, the outline.
void MakeOwnPart(const TInput& AFirst, const TPdfExtras& E, TLayout& L, TPart& Part)
{
    std::string Tree = "<< /Type /Pages /Kids [";
    for (const TPageFrame& F : L.Frames) {
        AppendRef(Tree, F.Number);
        Tree += ' ';
    }
    Tree += "] /Count ";
    AppendInt(Tree, static_cast<long long>(L.Frames.size()));
    Tree += " >>";
    Part.Objects.emplace_back(PagesNumber, std::move(Tree));

    std::string Info = "<<";
    QH Old = AFirst.Pdf->getTrailer().getKey("/Info");
    if (Old.isDictionary())
        for (auto& [Key, Value] : Old.getDictAsMap()) {
            // Direct values only: nothing else of the input is written for them.
            if (Value.isNull() || Value.isIndirect() || (!E.Author.isEmpty() && Key == "/Author"))
                continue;
            Info += ' ';
            Info += QH::newName(Key).unparse();
            Info += ' ';
            Info += Value.unparse();
        }
    if (!E.Author.isEmpty()) {
        Info += " /Author ";
        AppendText(Info, E.Author);
    }
    Info += " >>";
    Part.Objects.emplace_back(InfoNumber, std::move(Info));

    if (L.OpenStateNumber) {
        Part.AddStream(L.OpenStateNumber, std::string(), "q\n");
        Part.Objects.emplace_back(L.FontNumber, "<< /Type /Font /Subtype /Type1 /BaseFont "
                                                "/Helvetica /Encoding /WinAnsiEncoding >>");
    }

    std::string Catalog = "<< /Type /Catalog /Pages ";
    AppendRef(Catalog, PagesNumber);
    if (!E.Outline.empty()) {
        const int Root = L.Next++;
        int First = 0, Last = 0;
        const int Count =
            AppendOutline(Part.Objects, Root, E.Outline, L.Frames, L.Next, First, Last);
        std::string O = "<< /Type /Outlines /First ";
        AppendRef(O, First);
        O += " /Last ";
        AppendRef(O, Last);
        O += " /Count ";
        AppendInt(O, Count);
        O += " >>";
        Part.Objects.emplace_back(Root, std::move(O));
        Catalog += " /Outlines ";
        AppendRef(Catalog, Root);
        Catalog += " /PageMode /UseOutlines";
    }
    Catalog += " >>";
    Part.Objects.emplace_back(CatalogNumber, std::move(Catalog));
}

// Every object that is not a stream of the parts, packed into object streams in the order of
// their numbers (numbered from L.Next on), deflated several at a time; their entries in AXref.
std::vector<TPart> PackObjects(std::vector<TPart*> AParts, TLayout& L, std::vector<TXref>& AXref)
{
    std::vector<std::pair<int, std::string>*> Packed;
    for (TPart* P : AParts)
        for (auto& O : P->Objects)
            Packed.push_back(&O);
    std::sort(Packed.begin(), Packed.end(),
              [](const auto* A, const auto* B) { return A->first < B->first; });
    const std::size_t Count = (Packed.size() + ObjectsPerStream - 1) / ObjectsPerStream;
    const int First = L.Next;
    L.Next += int(Count);
    AXref.resize(std::size_t(L.Next) + 1);
    std::vector<TPart> Streams(Count);
    ForEachOnThreads(Count, [&](std::size_t s) {
        const std::size_t From = s * ObjectsPerStream,
                          To = std::min(Packed.size(), From + ObjectsPerStream);
        std::string Head, Body;
        for (std::size_t i = From; i < To; ++i) {
            AppendInt(Head, Packed[i]->first);
            Head += ' ';
            AppendInt(Head, static_cast<long long>(Body.size()));
            Head += ' ';
            Body += Packed[i]->second;
            Body += '\n';
            AXref[std::size_t(Packed[i]->first)] = {2, std::uint64_t(First + int(s)),
                                                    std::uint32_t(i - From)};
            Packed[i]->second = std::string();
        }
        const std::string Plain = Head + Body;
        std::string Dict = " /Type /ObjStm /N ";
        AppendInt(Dict, static_cast<long long>(To - From));
        Dict += " /First ";
        AppendInt(Dict, static_cast<long long>(Head.size()));
        std::string Data;
        if (PdfDeflate(reinterpret_cast<const unsigned char*>(Plain.data()), Plain.size(), Data))
            Streams[s].AddStream(First + int(s), Dict + " /Filter /FlateDecode", Data);
        else
            Streams[s].AddStream(First + int(s), Dict, Plain);
    });
    return Streams;
}

// The cross-reference stream of AXref (its own entry ANumber at AAt), each row the difference
// to the row before (PNG up), with the trailer's entries.
std::string CrossReferences(std::vector<TXref>& AXref, int ANumber, std::uint64_t AAt)
{
    AXref[0] = {0, 0, 0};
    AXref[std::size_t(ANumber)] = {1, AAt, 0};
    std::uint32_t MaxIndex = 0;
    for (const TXref& X : AXref)
        MaxIndex = std::max(MaxIndex, X.Field3);
    const int W2 = BytesFor(AAt), W3 = BytesFor(MaxIndex);
    const std::size_t Row = std::size_t(1 + W2 + W3);
    std::string Rows(AXref.size() * (Row + 1), '\0');
    std::string Previous(Row, '\0'), Current(Row, '\0');
    for (std::size_t n = 0; n < AXref.size(); ++n) {
        const TXref& X = AXref[n];
        Current[0] = char(X.Type);
        for (int b = 0; b < W2; ++b)
            Current[std::size_t(1 + b)] = char((X.Field2 >> (8 * (W2 - 1 - b))) & 0xFF);
        for (int b = 0; b < W3; ++b)
            Current[std::size_t(1 + W2 + b)] = char((X.Field3 >> (8 * (W3 - 1 - b))) & 0xFF);
        char* To = Rows.data() + n * (Row + 1);
        To[0] = 2;
        for (std::size_t b = 0; b < Row; ++b)
            To[1 + b] = char(Current[b] - Previous[b]);
        std::swap(Previous, Current);
    }
    // The file's identity from where its objects stand.
    const std::string Id =
        QCryptographicHash::hash(QByteArray::fromRawData(Rows.data(), qsizetype(Rows.size())),
                                 QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    std::string Dict = " /Type /XRef /Size ";
    AppendInt(Dict, static_cast<long long>(AXref.size()));
    Dict += " /Root ";
    AppendRef(Dict, CatalogNumber);
    Dict += " /Info ";
    AppendRef(Dict, InfoNumber);
    Dict += " /ID [<" + Id + "> <" + Id + ">] /W [1 ";
    AppendInt(Dict, W2);
    Dict += ' ';
    AppendInt(Dict, W3);
    Dict += "] /DecodeParms << /Columns ";
    AppendInt(Dict, static_cast<long long>(Row));
    Dict += " /Predictor 12 >> /Filter /FlateDecode";
    std::string Data;
    if (!PdfDeflate(reinterpret_cast<const unsigned char*>(Rows.data()), Rows.size(), Data))
        throw std::runtime_error("the cross references cannot be compressed");
    std::string S;
    AppendStreamObject(S, ANumber, Dict, Data);
    S += "startxref\n";
    AppendInt(S, static_cast<long long>(AAt));
    S += "\n%%EOF\n";
    return S;
}

void Join(std::vector<TInput>& AInputs, const String& AOutput, const TPdfExtras& E,
          const std::vector<TPdfPackedStreams*>& APacked, bool ALeadIns, String& ACurrent)
{
    ForEachOnThreads(AInputs.size(), [&](std::size_t i) {
        TInput& In = AInputs[i];
        try {
            ReadInput(In, i < APacked.size() ? APacked[i] : nullptr, ALeadIns && i > 0);
        } catch (const std::exception& Ex) {
            In.Error = Ex.what();
        }
    });
    for (TInput& In : AInputs)
        if (!In.Error.empty()) {
            ACurrent = In.Name;
            throw std::runtime_error(In.Error);
        }
    ACurrent = AInputs.front().Name;

    TLayout L = Number(AInputs, E);
    const std::size_t Pages = L.Frames.size();
    // Each input's objects and each page's layer and annotations, several at a time.
    std::vector<TPart> InputParts(AInputs.size()), PageParts(Pages);
    ForEachOnThreads(AInputs.size() + Pages, [&](std::size_t t) {
        if (t < AInputs.size())
            MakeInputPart(AInputs[t], L.FirstPage[t], L, InputParts[t]);
        else if (t - AInputs.size() < E.Pages.size())
            MakePagePart(t - AInputs.size(), E.Pages[t - AInputs.size()], L,
                         PageParts[t - AInputs.size()]);
    });
    TPart Own;
    MakeOwnPart(AInputs.front(), E, L, Own);
    std::vector<TPart*> All;
    for (std::vector<TPart>* Parts : {&InputParts, &PageParts})
        for (TPart& P : *Parts)
            All.push_back(&P);
    All.push_back(&Own);
    std::vector<TXref> Xref;
    std::vector<TPart> ObjStms = PackObjects(All, L, Xref);
    const int XrefNumber = L.Next++;
    for (TPart& P : ObjStms)
        All.push_back(&P);

    ACurrent = AOutput;
    TOutput Out(AOutput);
    if (!Out.Open())
        throw std::runtime_error("cannot be created");
    Out.Write("%PDF-1.5\n%\xbf\xf7\xa2\xfe\n");
    for (TPart* P : All) {
        const std::uint64_t At = Out.At();
        for (const auto& [N, Offset] : P->Streams)
            Xref[std::size_t(N)] = {1, At + Offset, 0};
        Out.Write(P->Bytes);
        P->Bytes = std::string();
    }
    Out.Write(CrossReferences(Xref, XrefNumber, Out.At()));
    Out.Close();
}

// Reads AInputs, the pages of each after those before (with ALeadIns without the first page of
// each input after the first), adds the extras and writes AOutput; false with AError
// "<input>: <cause>".
bool WriteJoined(const std::vector<String>& AInputs, const String& AOutput,
                 const TPdfExtras& AExtras, const std::vector<TPdfPackedStreams*>& APacked,
                 bool ALeadIns, String& AError) noexcept
{
    String Current = AInputs.empty() ? AOutput : AInputs.front();
    std::vector<TInput> Inputs(AInputs.size());
    bool Done = false;
    try {
        if (AInputs.empty())
            throw std::runtime_error("no input");
        for (std::size_t i = 0; i < AInputs.size(); ++i)
            Inputs[i].Name = AInputs[i];
        Join(Inputs, AOutput, AExtras, APacked, ALeadIns, Current);
        Done = true;
    } catch (const std::exception& Ex) {
        AError = QStringLiteral("%1: %2").arg(Current, QString::fromLocal8Bit(Ex.what()));
    } catch (...) {
        AError = QStringLiteral("%1: the PDF pass failed").arg(Current);
    }
    // libqpdf's objects are many: freed several inputs at a time.
    try {
        ForEachOnThreads(Inputs.size(), [&Inputs](std::size_t i) {
            Inputs[i].Objects.clear();
            Inputs[i].Pages.clear();
            Inputs[i].OldAnnots.clear();
            Inputs[i].Pdf.reset();
        });
    } catch (...) {
        // freeing raised nothing worth reporting
    }
    return Done;
}

bool WriteExtras(const String& AInput, const String& AOutput, const TPdfExtras& AExtras,
                 TPdfPackedStreams* APacked, String& AError) noexcept
{
    return WriteJoined({AInput}, AOutput, AExtras, {APacked}, false, AError);
}

const TPdfPassRoutines Routines{PdfPassVersion, &WriteExtras, &WriteJoined};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* MrlPdfPassRoutines()
{
    return &Routines;
}
