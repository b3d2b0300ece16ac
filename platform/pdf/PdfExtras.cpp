#include "platform/pdf/PdfExtras.h"

#include "platform/rtl/Exceptions.h"

#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

using QH = QPDFObjectHandle;

struct TPageFrame {
    QH Page;
    double Height = 0; // media box height in points
    double X0 = 0, Y0 = 0;
    double Scale = 1; // points per canvas pixel
};

QH Real(double V)
{
    return QH::newReal(V, 3);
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

} // namespace

void WritePdfExtras(const String& AInput, const String& AOutput, const TPdfExtras& AExtras)
{
    try {
        // The writer keeps the name it is given until it is done.
        const QByteArray In = AInput.toLocal8Bit(), Out = AOutput.toLocal8Bit();
        QPDF Pdf;
        Pdf.processFile(In.constData());
        Apply(Pdf, AExtras);
        Pl_Flate::setCompressionLevel(9);
        QPDFWriter W(Pdf, Out.constData());
        W.setCompressStreams(true);
        W.setRecompressFlate(true);
        W.setObjectStreamMode(qpdf_o_generate);
        W.write();
    } catch (const std::exception& Ex) {
        throw Exception(QStringLiteral("%1: %2").arg(AInput, QString::fromLocal8Bit(Ex.what())));
    }
}
