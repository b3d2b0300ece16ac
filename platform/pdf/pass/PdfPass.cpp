#include "platform/pdf/PdfPassRoutines.h"

#include "platform/pdf/PdfDeflate.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using QH = QPDFObjectHandle;

struct TPageFrame {
    QH Page;
    double Height = 0; // media box height in points
    double X0 = 0, Y0 = 0;
    double Scale = 1; // points per canvas pixel
};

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

QH Real(double V)
{
    std::string S;
    AppendFixed(S, V, 3);
    return QH::newReal(S);
}

QH Text(const String& S)
{
    return QH::newUnicodeString(S.toStdString());
}

// [left bottom right top] in points.
QH PointRect(const TPageFrame& F, const TPdfRect& R)
{
    const double L = F.X0 + R.Left * F.Scale, Rt = F.X0 + R.Right * F.Scale;
    const double B = F.Y0 + F.Height - R.Bottom * F.Scale, T = F.Y0 + F.Height - R.Top * F.Scale;
    QH A = QH::newArray();
    A.appendItem(Real(std::min(L, Rt)));
    A.appendItem(Real(std::min(B, T)));
    A.appendItem(Real(std::max(L, Rt)));
    A.appendItem(Real(std::max(B, T)));
    return A;
}

QH Action(const TPdfLink& L, const std::vector<TPageFrame>& Frames)
{
    QH A = QH::newDictionary();
    switch (L.Action) {
    case TPdfAction::JavaScript:
        A.replaceKey("/S", QH::newName("/JavaScript"));
        A.replaceKey("/JS", Text(L.Text));
        break;
    case TPdfAction::Uri:
        A.replaceKey("/S", QH::newName("/URI"));
        A.replaceKey("/URI", QH::newString(L.Text.toStdString()));
        break;
    case TPdfAction::GoTo: {
        const TPageFrame& F = Frames.at(std::size_t(L.DestPage));
        QH R = PointRect(F, L.DestRect);
        QH D = QH::newArray();
        D.appendItem(F.Page);
        D.appendItem(QH::newName("/FitR"));
        for (int i = 0; i < 4; ++i)
            D.appendItem(R.getArrayItem(i));
        A.replaceKey("/S", QH::newName("/GoTo"));
        A.replaceKey("/D", D);
        break;
    }
    }
    return A;
}

// Adds the items as children of AParent; answers the number of visible descendants.
int AddOutlineItems(QPDF& Pdf, QH AParent, const std::vector<TPdfOutlineItem>& AItems,
                    const std::vector<TPageFrame>& Frames)
{
    QH Prev;
    int Count = 0;
    for (const TPdfOutlineItem& Item : AItems) {
        QH O = Pdf.makeIndirectObject(QH::newDictionary());
        O.replaceKey("/Title", Text(Item.Title));
        O.replaceKey("/Parent", AParent);
        QH D = QH::newArray();
        if (Item.Page >= 0 && std::size_t(Item.Page) < Frames.size()) {
            D.appendItem(Frames[std::size_t(Item.Page)].Page);
            D.appendItem(QH::newName("/Fit"));
            O.replaceKey("/Dest", D);
        }
        if (Prev.isInitialized()) {
            Prev.replaceKey("/Next", O);
            O.replaceKey("/Prev", Prev);
        } else {
            AParent.replaceKey("/First", O);
        }
        AParent.replaceKey("/Last", O);
        ++Count;
        if (!Item.Children.empty()) {
            const int Inner = AddOutlineItems(Pdf, O, Item.Children, Frames);
            O.replaceKey("/Count", QH::newInteger(Inner));
            Count += Inner;
        }
        Prev = O;
    }
    return Count;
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
// AWork(0) ... AWork(ACount - 1) on up to PdfDeflateThreads() threads, this one among them.
template <class F> void ForEachOnThreads(std::size_t ACount, F AWork)
{
    std::atomic<std::size_t> Next{0};
    auto Work = [&] {
        for (std::size_t i = Next++; i < ACount; i = Next++)
            AWork(i);
    };
    const std::size_t Threads = std::min(PdfDeflateThreads(), ACount);
    std::vector<std::thread> Pool;
    for (std::size_t t = 1; t < Threads; ++t)
        Pool.emplace_back(Work);
    Work();
    for (std::thread& T : Pool)
        T.join();
}

QH TextFont(QPDF& Pdf)
{
    QH F = QH::newDictionary();
    F.replaceKey("/Type", QH::newName("/Font"));
    F.replaceKey("/Subtype", QH::newName("/Type1"));
    F.replaceKey("/BaseFont", QH::newName("/Helvetica"));
    F.replaceKey("/Encoding", QH::newName("/WinAnsiEncoding"));
    return Pdf.makeIndirectObject(F);
}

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

// A page's text layer, deflated when that succeeded.
struct TLayerData {
    std::string Data;
    bool Deflated = false;
};

void AddTextLayer(QPDF& Pdf, const TPageFrame& F, const TLayerData& ALayer, QH& AFont)
{
    if (ALayer.Data.empty())
        return;
    if (!AFont.isInitialized())
        AFont = TextFont(Pdf);
    QH Page = F.Page;
    QPDFPageObjectHelper P(Page);
    // The resources may be inherited or shared: the page gets its own font entry either way.
    QH Res = P.getAttribute("/Resources", true);
    if (!Res.isDictionary()) {
        Res = QH::newDictionary();
        Page.replaceKey("/Resources", Res);
    }
    QH Fonts = Res.getKey("/Font");
    if (!Fonts.isDictionary()) {
        Fonts = QH::newDictionary();
        Res.replaceKey("/Font", Fonts);
    }
    Fonts.replaceKey("/FTextLayer", AFont);
    // The drawing's own state is closed first, so the layer starts in the page's own space.
    P.addPageContents(QH::newStream(&Pdf, "q\n"), true);
    QH Layer = QH::newStream(&Pdf);
    Layer.replaceStreamData(
        ALayer.Data, ALayer.Deflated ? QH::newName("/FlateDecode") : QH::newNull(), QH::newNull());
    P.addPageContents(Layer, false);
}

void Apply(QPDF& Pdf, const TPdfExtras& E)
{
    std::vector<TPageFrame> Frames;
    for (QPDFPageObjectHelper& P : QPDFPageDocumentHelper(Pdf).getAllPages()) {
        TPageFrame F;
        F.Page = P.getObjectHandle();
        const QPDFObjectHandle::Rectangle Box = P.getMediaBox().getArrayAsRectangle();
        F.X0 = Box.llx;
        F.Y0 = Box.lly;
        F.Height = Box.ury - Box.lly;
        const std::size_t i = Frames.size();
        const double Ppi = i < E.Pages.size() ? E.Pages[i].PixelsPerInch : 72;
        F.Scale = 72.0 / (Ppi > 0 ? Ppi : 72);
        Frames.push_back(F);
    }

    if (!E.Author.isEmpty()) {
        QH Trailer = Pdf.getTrailer();
        QH Info = Trailer.getKey("/Info");
        if (!Info.isDictionary()) {
            Info = Pdf.makeIndirectObject(QH::newDictionary());
            Trailer.replaceKey("/Info", Info);
        }
        Info.replaceKey("/Author", Text(E.Author));
    }

    for (std::size_t i = 0; i < E.Pages.size() && i < Frames.size(); ++i) {
        if (E.Pages[i].Links.empty())
            continue;
        QH Page = Frames[i].Page;
        QH Annots = Page.getKey("/Annots");
        if (!Annots.isArray()) {
            Annots = QH::newArray();
            Page.replaceKey("/Annots", Annots);
        }
        for (const TPdfLink& L : E.Pages[i].Links) {
            if (L.Action == TPdfAction::GoTo &&
                (L.DestPage < 0 || std::size_t(L.DestPage) >= Frames.size()))
                continue;
            QH A = QH::newDictionary();
            A.replaceKey("/Type", QH::newName("/Annot"));
            A.replaceKey("/Subtype", QH::newName("/Link"));
            A.replaceKey("/Rect", PointRect(Frames[i], L.Rect));
            QH Border = QH::newArray();
            for (int k = 0; k < 3; ++k)
                Border.appendItem(QH::newInteger(0));
            A.replaceKey("/Border", Border);
            A.replaceKey("/H",
                         QH::newName(L.Highlight == TPdfHighlight::InvertContent ? "/I" : "/O"));
            A.replaceKey("/A", Action(L, Frames));
            A.replaceKey("/P", Page);
            Annots.appendItem(Pdf.makeIndirectObject(A));
        }
    }

    // The layers are formatted and deflated several at a time (as the writer would deflate them);
    // libqpdf's objects are touched by this thread only.
    const std::size_t Layered = std::min(E.Pages.size(), Frames.size());
    std::vector<TLayerData> Layers(Layered);
    ForEachOnThreads(Layered, [&](std::size_t i) {
        if (E.Pages[i].Texts.empty())
            return;
        std::string Plain = TextLayer(Frames[i], E.Pages[i].Texts);
        TLayerData& L = Layers[i];
        L.Deflated =
            PdfDeflate(reinterpret_cast<const unsigned char*>(Plain.data()), Plain.size(), L.Data);
        if (!L.Deflated)
            L.Data = std::move(Plain);
    });
    QH Font;
    for (std::size_t i = 0; i < Layered; ++i)
        AddTextLayer(Pdf, Frames[i], Layers[i], Font);

    if (!E.Outline.empty()) {
        QH Root = Pdf.getRoot();
        QH Outlines = Pdf.makeIndirectObject(QH::newDictionary());
        Outlines.replaceKey("/Type", QH::newName("/Outlines"));
        Outlines.replaceKey("/Count",
                            QH::newInteger(AddOutlineItems(Pdf, Outlines, E.Outline, Frames)));
        Root.replaceKey("/Outlines", Outlines);
        Root.replaceKey("/PageMode", QH::newName("/UseOutlines"));
    }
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

struct TDeflateJob {
    QH Stream;
    std::shared_ptr<Buffer> Plain;
    std::string Packed;
    bool Done = false;
};

void DeflateAll(std::vector<TDeflateJob>& AJobs)
{
    ForEachOnThreads(AJobs.size(), [&AJobs](std::size_t i) {
        TDeflateJob& J = AJobs[i];
        J.Done = PdfDeflate(J.Plain->getBuffer(), J.Plain->getSize(), J.Packed);
    });
    for (TDeflateJob& J : AJobs)
        if (J.Done)
            J.Stream.replaceStreamData(J.Packed, QH::newName("/FlateDecode"), QH::newNull());
    AJobs.clear();
}

// The flate streams compressed anew at the pass's level several at a time, where the writer
// would recompress them one after the other; those APacked holds are taken from it. Only the
// deflating runs in other threads; libqpdf's objects are touched by this one. The plain data is
// held a batch at a time.
void CompressFlateStreams(QPDF& Pdf, TPdfPackedStreams* APacked)
{
    constexpr std::size_t BatchBytes = 64 << 20;
    std::vector<TDeflateJob> Jobs;
    std::size_t Held = 0;
    for (QH& O : Pdf.getAllObjects()) {
        if (!O.isStream() || !IsFlateOnly(O.getDict()))
            continue;
        if (APacked) {
            const std::shared_ptr<Buffer> Raw = O.getRawStreamData();
            if (const std::string* Packed = APacked->Packed(Raw->getBuffer(), Raw->getSize())) {
                O.replaceStreamData(*Packed, QH::newName("/FlateDecode"), QH::newNull());
                continue;
            }
        }
        TDeflateJob J;
        J.Stream = O;
        try {
            J.Plain = O.getStreamData(qpdf_dl_generalized);
        } catch (const std::exception&) {
            continue; // left as it is
        }
        Held += J.Plain->getSize();
        Jobs.push_back(std::move(J));
        if (Held >= BatchBytes) {
            DeflateAll(Jobs);
            Held = 0;
        }
    }
    DeflateAll(Jobs);
}

// Reads AInputs, the pages of each after those before (with ALeadIns without the first page of
// each input after the first), adds the extras and writes AOutput; false with AError
// "<input>: <cause>".
bool WriteJoined(const std::vector<String>& AInputs, const String& AOutput,
                 const TPdfExtras& AExtras, TPdfPackedStreams* APacked, bool ALeadIns,
                 String& AError) noexcept
{
    String Current = AInputs.empty() ? AOutput : AInputs.front();
    try {
        if (AInputs.empty())
            throw std::runtime_error("no input");
        // The writer keeps the name it is given until it is done.
        const QByteArray Out = AOutput.toLocal8Bit();
        QPDF Pdf;
        Pdf.processFile(AInputs.front().toLocal8Bit().constData());
        // The later files' pages are copied in when written: their files stay open until then.
        std::vector<std::unique_ptr<QPDF>> Others;
        QPDFPageDocumentHelper Pages(Pdf);
        for (std::size_t i = 1; i < AInputs.size(); ++i) {
            Current = AInputs[i];
            Others.push_back(std::make_unique<QPDF>());
            Others.back()->processFile(Current.toLocal8Bit().constData());
            std::vector<QPDFPageObjectHelper> Theirs =
                QPDFPageDocumentHelper(*Others.back()).getAllPages();
            for (std::size_t p = ALeadIns ? 1 : 0; p < Theirs.size(); ++p)
                Pages.addPage(Theirs[p], false);
        }
        Current = AInputs.front();
        Apply(Pdf, AExtras);
        CompressFlateStreams(Pdf, APacked);
        Pl_Flate::setCompressionLevel(PdfCompressionLevel);
        QPDFWriter W(Pdf, Out.constData());
        // The flate streams are compressed already; the writer compresses the rest.
        W.setCompressStreams(true);
        W.setRecompressFlate(false);
        W.setObjectStreamMode(qpdf_o_generate);
        W.write();
        return true;
    } catch (const std::exception& Ex) {
        AError = QStringLiteral("%1: %2").arg(Current, QString::fromLocal8Bit(Ex.what()));
    } catch (...) {
        AError = QStringLiteral("%1: the PDF pass failed").arg(Current);
    }
    return false;
}

bool WriteExtras(const String& AInput, const String& AOutput, const TPdfExtras& AExtras,
                 TPdfPackedStreams* APacked, String& AError) noexcept
{
    return WriteJoined({AInput}, AOutput, AExtras, APacked, false, AError);
}

const TPdfPassRoutines Routines{PdfPassVersion, &WriteExtras, &WriteJoined};

} // namespace

extern "C" __attribute__((visibility("default"))) const void* MrlPdfPassRoutines()
{
    return &Routines;
}
