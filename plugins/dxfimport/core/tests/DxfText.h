/*
 * Builds complete R12 DXF files in memory from a few pieces, so a test states just the part it
 * cares about. The static functions return single table entries, blocks or entities as group-code
 * text. The With functions put such text into a section of a copied drawing, Bytes joins the
 * sections in file order, and Open writes the result to a folder and reads it through the import's
 * source. Text passed in is inserted unchecked, so it must consist of whole code and value lines,
 * each ending in a line break.
 */
#pragma once
// Small R12 drawings written as group-code text for the import's tests.

#include "plugins/dxfimport/source/DxfSource.h"

#include "tests/testmain/TestSupport.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace dxftest {

// Seventeen significant digits are enough to read back the same double. Whole numbers stay short:
// 100 is written as "100", while 0.1 becomes 0.10000000000000001.
inline QByteArray N(double V)
{
    return QByteArray::number(V, 'g', 17);
}

struct TDxfText {
    // This text follows the $ACADVER line that Bytes writes, so it adds variables and does not
    // replace that one.
    QByteArray Header;        // header variables as group lines
    // Layer 0 is not listed here, because Bytes always writes it first.
    QList<QByteArray> Layers; // LAYER table entries (see Layer)
    QByteArray Styles;        // STYLE table entries
    QByteArray Blocks;        // BLOCK ... ENDBLK
    QByteArray Entities;      // model space

    // The line type should be one that Bytes defines, CONTINUOUS or DASHED.
    static QByteArray Layer(const QByteArray& AName, int AColor, const QByteArray& ALineType)
    {
        return "0\nLAYER\n2\n" + AName + "\n70\n0\n62\n" + QByteArray::number(AColor) + "\n6\n" +
               ALineType + "\n";
    }
    // AExtra goes between the layer and the start point and takes whole group lines, for example
    // "62\n1\n" for a colour.
    static QByteArray Line(const QByteArray& ALayer, double X0, double Y0, double X1, double Y1,
                           const QByteArray& AExtra = {})
    {
        return "0\nLINE\n8\n" + ALayer + "\n" + AExtra + "10\n" + N(X0) + "\n20\n" + N(Y0) +
               "\n30\n0\n11\n" + N(X1) + "\n21\n" + N(Y1) + "\n31\n0\n";
    }
    static QByteArray Text(const QByteArray& AText, const QByteArray& AStyle = "STANDARD")
    {
        return "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\n" + AText + "\n7\n" + AStyle + "\n";
    }
    static QByteArray Point(double X, double Y)
    {
        return "0\nPOINT\n8\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n30\n0\n";
    }
    static QByteArray Insert(const QByteArray& ABlock, double ASx, double ASy)
    {
        return "0\nINSERT\n8\n0\n2\n" + ABlock + "\n10\n0\n20\n0\n30\n0\n41\n" + N(ASx) + "\n42\n" +
               N(ASy) + "\n43\n1\n";
    }
    // AEntities is one or more finished entities joined together. ENDBLK is added here, so they
    // must not bring their own.
    static QByteArray Block(const QByteArray& AName, const QByteArray& AEntities)
    {
        return "0\nBLOCK\n8\n0\n2\n" + AName + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + AName + "\n" +
               AEntities + "0\nENDBLK\n8\n0\n";
    }

    // The With functions change a copy, so a base drawing can be varied without affecting other
    // tests. Calling the same one twice keeps the later text and does not append.
    TDxfText WithHeader(const QByteArray& A) const
    {
        auto R = *this;
        R.Header = A;
        return R;
    }
    TDxfText WithLayers(const QList<QByteArray>& A) const
    {
        auto R = *this;
        R.Layers = A;
        return R;
    }
    TDxfText WithStyles(const QByteArray& A) const
    {
        auto R = *this;
        R.Styles = A;
        return R;
    }
    TDxfText WithBlocks(const QByteArray& A) const
    {
        auto R = *this;
        R.Blocks = A;
        return R;
    }
    TDxfText WithEntities(const QByteArray& A) const
    {
        auto R = *this;
        R.Entities = A;
        return R;
    }

    QByteArray Bytes() const
    {
        QByteArray D = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n" + Header + "0\nENDSEC\n";
        D += "0\nSECTION\n2\nTABLES\n";
        // The dash pattern is 0.5 drawn and 0.25 blank, and its total length of 0.75 stands in
        // group 40.
        D += "0\nTABLE\n2\nLTYPE\n70\n2\n"
             "0\nLTYPE\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0\n"
             "0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n"
             "0\nENDTAB\n";
        // The entry count includes layer 0, which is why it is one more than the list: two added
        // layers give 3.
        D += "0\nTABLE\n2\nLAYER\n70\n" + QByteArray::number(Layers.size() + 1) + "\n" +
             Layer("0", 7, "CONTINUOUS");
        for (const QByteArray& L : Layers)
            D += L;
        D += "0\nENDTAB\n";
        // Group 4 is followed by an empty line, which is its value. Without that line the codes
        // and values after it would swap places.
        D += "0\nTABLE\n2\nSTYLE\n70\n1\n"
             "0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n" +
             Styles + "0\nENDTAB\n";
        D += "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + Blocks + "0\nENDSEC\n";
        D += "0\nSECTION\n2\nENTITIES\n" + Entities + "0\nENDSEC\n0\nEOF\n";
        return D;
    }

    // The file stays in ADir. A second call with the same name and folder writes to the same path,
    // so two drawings open side by side need different names.
    std::unique_ptr<TDxfSourceDocument> Open(mrltest::TempDir& ADir,
                                             const QString& AName = QStringLiteral("d.dxf")) const
    {
        ADir.Write(AName, Bytes());
        return TDxfSourceDocument::Open(ADir.File(AName));
    }
};

} // namespace dxftest
