// The reader against its reference (the reader as it was before its tags stayed in the file's
// bytes): every DXF file of the sources' tests and LibreCAD's part library read alike, and files
// cut short or spoilt fail with the same message.

#include "DxfReferenceReader.h"

#include "dxf/tests/DxfTestSupport.h"

#include "dxf/DxfIO.h"
#include "dxf/DxfValues.h"
#include "tests/testmain/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Empty when both databases hold the same, else the first thing that differs.
std::string Difference(TDxfDatabase& A, TDxfDatabase& B)
{
    std::string Diff;
    auto Same = [&](const char* What, const auto& X, const auto& Y) {
        if (Diff.empty() && !(X == Y))
            Diff = What;
    };
    Same("version", A.AcadVersion, B.AcadVersion);
    Same("header", A.Header, B.Header);
    Same("line types", A.LineTypes, B.LineTypes);
    Same("layers", A.Layers, B.Layers);
    Same("styles", A.Styles, B.Styles);
    Same("views", A.Views, B.Views);
    Same("UCSs", A.UCSs, B.UCSs);
    Same("viewports", A.VPorts, B.VPorts);
    Same("applications", A.AppIds, B.AppIds);
    Same("dimension styles", A.DimStyles, B.DimStyles);
    Same("layouts", A.Layouts, B.Layouts);
    Same("classes", A.Classes, B.Classes);
    Same("objects", A.Objects, B.Objects);
    Same("dictionary entries", A.DictionaryEntries, B.DictionaryEntries);
    Same("table handles", A.TableHandles, B.TableHandles);
    Same("dictionaries",
         std::tie(A.RootDictionary, A.GroupDictionary, A.LayoutDictionary, A.MLineStyleDictionary,
                  A.StandardMLineStyle),
         std::tie(B.RootDictionary, B.GroupDictionary, B.LayoutDictionary, B.MLineStyleDictionary,
                  B.StandardMLineStyle));
    Same("block count", A.Blocks.size(), B.Blocks.size());
    for (std::size_t I = 0; Diff.empty() && I < A.Blocks.size(); ++I) {
        const TDbBlock& X = A.Blocks[I];
        const TDbBlock& Y = B.Blocks[I];
        Same("entity count", X.Entities.size(), Y.Entities.size());
        for (std::size_t E = 0; Diff.empty() && E < X.Entities.size(); ++E)
            if (!(X.Entities[E] == Y.Entities[E]))
                Diff = "entity " + std::to_string(E) + " (" +
                       X.Entities[E].KindName.Str().toStdString() + ")";
        Same("block", X, Y);
        if (!Diff.empty())
            Diff += " of block " + X.Name.toStdString();
    }
    // What the handles read left free.
    Same("next handle", A.NewHandle(), B.NewHandle());
    return Diff;
}

// Empty when the reference and the reader read the bytes alike: the same database or the same
// error.
std::string ReadDifference(const QByteArray& Bytes, const String& Name)
{
    std::unique_ptr<TDxfDatabase> Old, New;
    String OldError, NewError;
    try {
        Old = ReadDxfReference(Bytes, Name);
    } catch (const Exception& E) {
        OldError = E.Message();
    }
    try {
        New = ReadDxf(Bytes, Name);
    } catch (const Exception& E) {
        NewError = E.Message();
    }
    if (OldError != NewError)
        return "reference: \"" + OldError.toStdString() + "\", reader: \"" +
               NewError.toStdString() + '"';
    return Old ? Difference(*Old, *New) : std::string();
}

QByteArray Contents(const String& File)
{
    QFile F(File);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

QStringList DxfFilesUnder(const String& Folder)
{
    QStringList Files;
    QDirIterator It(Folder, {QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (It.hasNext())
        Files << It.next();
    Files.sort();
    return Files;
}

QStringList TestDrawings()
{
    QStringList Files;
    for (const char* Folder : {"main", "plugins", "tools", "fuzz", "tests", "data"})
        Files << DxfFilesUnder(mrltest::SourceDir() + u'/' + QLatin1String(Folder));
    return Files;
}

QByteArray Real(double D)
{
    return QByteArray(reinterpret_cast<const char*>(&D), 8);
}

// A binary DXF file of one line whose start's x is AX.
QByteArray BinaryLine(double AX)
{
    auto Tag = [](qint16 Code, const QByteArray& Value) {
        return QByteArray(reinterpret_cast<const char*>(&Code), 2) + Value;
    };
    auto Text = [](const char* S) { return QByteArray(S, qsizetype(std::strlen(S) + 1)); };
    return QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + Tag(0, Text("SECTION")) +
           Tag(2, Text("ENTITIES")) + Tag(0, Text("LINE")) + Tag(8, Text("0")) + Tag(10, Real(AX)) +
           Tag(20, Real(2)) + Tag(30, Real(0)) + Tag(11, Real(1)) + Tag(21, Real(1)) +
           Tag(31, Real(0)) + Tag(0, Text("ENDSEC")) + Tag(0, Text("EOF"));
}

} // namespace

TEST(ReaderAgainstReference, EveryDrawingOfTheTests)
{
    const QStringList Files = TestDrawings();
    ASSERT_GE(Files.size(), 20);
    for (const String& File : Files)
        EXPECT_EQ(ReadDifference(Contents(File), File), "") << File.toStdString();
    // The drawings the writer makes of the sample, in both versions.
    dxftest::TToolkitScope Toolkit;
    for (int Version : {AcadVerR12, AcadVerR2000}) {
        auto D = dxftest::BuildSampleDrawing(*Toolkit, Version);
        QStringList Messages;
        const QByteArray Bytes = WriteDxf(D->Database(), Version == AcadVerR12, Messages);
        EXPECT_EQ(ReadDifference(Bytes, QStringLiteral("sample.dxf")), "") << Version;
    }
}

// 1,335 drawings another program wrote: its part library and its hatch patterns.
TEST(ReaderAgainstReference, LibreCadPartLibrary)
{
    const QStringList Files = DxfFilesUnder(QStringLiteral("/usr/share/librecad"));
    ASSERT_GE(Files.size(), 1335) << "librecad-data is missing";
    for (const String& File : Files)
        EXPECT_EQ(ReadDifference(Contents(File), File), "") << File.toStdString();
}

// Files cut short, bytes changed one at a time and two at a time (an early and a late fault: the
// order in which the faults are told), ASCII and binary.
TEST(ReaderAgainstReference, SpoiltDrawingsFailAlike)
{
    const QStringList Files =
        DxfFilesUnder(mrltest::SourceDir() + QStringLiteral("/main/dxf/tests/fixtures"));
    ASSERT_FALSE(Files.isEmpty());
    const char Spoils[] = {'x', '\n', '\0', '9', '-', ' ', char(0xC3), char(0xFF)};
    for (const String& File : Files) {
        const QByteArray Bytes = Contents(File);
        const qsizetype N = Bytes.size();
        const std::string Name = File.toStdString();
        for (int Cut = 1; Cut < 40; ++Cut)
            EXPECT_EQ(ReadDifference(Bytes.left(N * Cut / 40), File), "") << Name << " cut " << Cut;
        for (int At = 0; At < 60; ++At) {
            const qsizetype P = 24 + (N - 30) * At / 60;
            QByteArray One = Bytes;
            One[P] = Spoils[std::size_t(At) % sizeof Spoils];
            EXPECT_EQ(ReadDifference(One, File), "") << Name << " byte " << P;
            QByteArray Two = One;
            const qsizetype Q = N - 1 - (N - 30) * At / 120;
            Two[Q] = Spoils[std::size_t(At + 3) % sizeof Spoils];
            EXPECT_EQ(ReadDifference(Two, File), "") << Name << " bytes " << P << ", " << Q;
        }
    }
}

// Reals of a binary file that no text form has, or only one the parser refuses.
TEST(ReaderAgainstReference, BinaryRealsAtTheEdges)
{
    for (double X :
         {0.0, -0.0, 1.5, 1e308, 1e-310, 5e-324, std::numeric_limits<double>::max(),
          std::numeric_limits<double>::min(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(ReadDifference(BinaryLine(X), QStringLiteral("edge.dxf")), "") << X;
}

// Blocks are found by name without regard to case, a name outside ASCII too (the Kelvin sign is
// a k), and the first of those that match.
TEST(ReaderAgainstReference, BlockNamesWithoutRegardToCase)
{
    auto Block = [](const char* Name) {
        return QByteArray("0\nBLOCK\n8\n0\n2\n") + Name +
               "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31"
               "\n0\n"
               "0\nENDBLK\n8\n0\n";
    };
    auto Insert = [](const char* Name) {
        return QByteArray("0\nINSERT\n8\n0\n2\n") + Name + "\n10\n0\n20\n0\n30\n0\n";
    };
    const QByteArray Bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                             "0\nSECTION\n2\nBLOCKS\n" +
                             Block("\\U+212AEY") + Block("key") + Block("KEY") + Block("Sym") +
                             Block("\\U+00C4RGER") + Block("\\U+00E4rger") +
                             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + Insert("Key") +
                             Insert("kEY") + Insert("SYM") + Insert("\\U+00E4RGER") +
                             Insert("none") + Insert("NONE") + "0\nENDSEC\n0\nEOF\n";
    EXPECT_EQ(ReadDifference(Bytes, QStringLiteral("names.dxf")), "");
    const auto Db = ReadDxf(Bytes, QStringLiteral("names.dxf"));
    EXPECT_GE(Db->FindBlockByName(QStringLiteral("none")), 0);
}

// The splitting looks at eight bytes at a time: a line end, an escape and a byte outside ASCII
// at every place of a word, with both line ends, and a last line without its end.
TEST(ReaderAgainstReference, EscapesAndLineEndsAtEveryPlaceOfAWord)
{
    for (const char* Eol : {"\n", "\r\n"}) {
        QByteArray Body;
        for (int K = 0; K < 18; ++K) {
            const QByteArray Pad(K, 'x');
            for (const QByteArray& Text :
                 {Pad, Pad + "\\U+00E5" + Pad, Pad + "\\U" + Pad, Pad + "\xe5" + Pad}) {
                Body += QByteArray("0\nTEXT\n8\n") + Pad + "L\n10\n" + QByteArray::number(K) +
                        "\n20\n0\n30\n0\n40\n2.5\n1\n" + Text + "\n";
            }
        }
        QByteArray Bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n" +
                           Body + "0\nENDSEC\n0\nEOF";
        Bytes.replace("\n", Eol);
        EXPECT_EQ(ReadDifference(Bytes, QStringLiteral("words.dxf")), "") << Eol;
        EXPECT_EQ(ReadDifference(Bytes + Eol, QStringLiteral("words.dxf")), "") << Eol;
    }
}

// Handles made anew (for what has none, and for layers, line types, styles and blocks the file
// lacks) come after every handle of the file, also one that comes later, one behind EOF and one
// from 2^63 on.
TEST(ReaderAgainstReference, HandlesMadeBeforeTheFilesLastHandle)
{
    const QByteArray Tables =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nL1\n70\n0\n62\n1\n6\nNOSUCHTYPE\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB1\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nATTDEF\n8\n0\n7\nST2\n10\n0\n20\n0\n30\n0\n40\n1\n1\nd\n2\nTAG\n3\np\n70\n0\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n";
    const QByteArray Loose =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nTEXT\n8\nNEWLAYER\n6\nDASHY\n7\nST1\n10\n0\n20\n0\n30\n0\n40\n1\n1\nt\n"
        "0\nMTEXT\n8\n0\n7\nST3\n10\n0\n20\n0\n30\n0\n40\n1\n1\nm\n"
        "0\nINSERT\n8\n0\n2\nB1\n66\n1\n10\n0\n20\n0\n30\n0\n"
        "0\nATTRIB\n8\n0\n7\nST4\n10\n0\n20\n0\n30\n0\n40\n1\n1\nv\n2\nTAG\n70\n0\n"
        "0\nSEQEND\n8\n0\n0\nINSERT\n8\n0\n2\nMISSING\n10\n0\n20\n0\n30\n0\n"
        "0\nVIEWPORT\n8\n0\n67\n1\n10\n0\n20\n0\n30\n0\n40\n1\n41\n1\n69\n2\n";
    const auto Owned = [](const char* Handle) {
        return QByteArray("0\nLINE\n5\n") + Handle +
               "\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    };
    const QByteArray Objects = "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n3\nX\n350\n4F1\n"
                               "0\nXRECORD\n1\nx\n0\nENDSEC\n0\nEOF\n";
    const struct {
        const char* Name;
        QByteArray Bytes;
    } Cases[] = {
        {"a handle after them", Tables + Loose + Owned("4F0") + Objects},
        {"a handle behind EOF", Tables + Loose + Objects + Owned("4F0")},
        {"a handle from 2^63 on", Tables + Loose + Owned("8000000000000000") + Objects},
        {"a handle used twice behind EOF", Tables + Owned("4F0") + Objects + Owned("4F0")},
        {"a section inside another behind them",
         Tables + Loose + "0\nSECTION\n2\nOBJECTS\n0\nSECTION\n2\nX\n0\nENDSEC\n0\nEOF\n"},
        {"the highest handle", Tables + Loose + Owned("FFFFFFFFFFFFFFFF") + Objects},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ReadDifference(C.Bytes, QStringLiteral("handles.dxf")), "") << C.Name;
    const auto Db = ReadDxf(Cases[0].Bytes, QStringLiteral("handles.dxf"));
    const TDbBlock& Model = Db->Blocks[std::size_t(Db->ModelSpaceIndex())];
    EXPECT_GT(HandleFromStr(Model.Entities.front().Header.enthandle), 0x4F0u);
    // The highest value stands for an entity's missing handle: the file's is refused, not lost.
    try {
        ReadDxf(Cases[std::size(Cases) - 1].Bytes, QStringLiteral("handles.dxf"));
        ADD_FAILURE() << "read";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("\"FFFFFFFFFFFFFFFF\" is no handle")))
            << E.Message().toStdString();
    }
}

// Short decimals take a quicker way than the standard parser and give its very bits: digits at
// every count up to where the quick way ends and beyond, dots at every place, signs and zeros.
TEST(ReaderValues, ShortDecimalsAsTheStandardParser)
{
    QList<QByteArray> Numbers = {"0",
                                 "-0",
                                 "-0.0",
                                 ".5",
                                 "5.",
                                 "-.5",
                                 "0.1",
                                 "0.3",
                                 "1e5",
                                 "+1",
                                 "1..2",
                                 "-",
                                 ".",
                                 "",
                                 " 1",
                                 "1 ",
                                 "--1",
                                 "1-",
                                 "0x10",
                                 "inf",
                                 "nan",
                                 "000000000000001.5",
                                 "123456789012345",
                                 "1234567890123456",
                                 "0.000000000000001",
                                 "-999999999999999.",
                                 "9007199254740993"};
    quint64 Seed = 12345;
    for (int I = 0; I < 20000; ++I) {
        Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
        const int Count = 1 + int((Seed >> 33) % 18);
        QByteArray N = QByteArray::number(quint64(Seed >> 7)).right(Count);
        N.insert(qsizetype((Seed >> 40) % quint64(N.size() + 1)), '.');
        if ((Seed >> 50) & 1)
            N.prepend('-');
        Numbers << N;
    }
    for (const QByteArray& N : Numbers) {
        double Standard = 0, Read = 0;
        const bool StandardOk = dxfvalues::ParseNumber(N, Standard) && std::isfinite(Standard);
        if (!dxfvalues::ParseShortDecimal(N, Read))
            continue;
        ASSERT_TRUE(StandardOk) << N.constData();
        EXPECT_EQ(std::memcmp(&Standard, &Read, sizeof Standard), 0) << N.constData();
    }
}

// A mapped file lets go of the pages it has read: read through the mapping, a file larger than
// what it lets go of at a time reads as its bytes do, and with a fault near its end (read again
// from its start, the pages let go of among them) fails telling the fault's line.
TEST(ReaderOfMappedFiles, LetGoOfPagesReadAsTheBytes)
{
    QByteArray Bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                       "0\nSECTION\n2\nENTITIES\n";
    for (int I = 0; I < 150000; ++I)
        Bytes += "0\nLINE\n5\n" + QByteArray::number(I + 0x100, 16) + "\n8\nL" +
                 QByteArray::number(I % 7) + "\n10\n" + QByteArray::number(I) +
                 ".25\n20\n1.5\n30\n0\n11\n2\n21\n3\n31\n0\n";
    const QByteArray Sound = Bytes + "0\nENDSEC\n0\nEOF\n";
    const QByteArray Spoilt = Bytes + "0\nLINE\n5\n100\n8\n0\n0\nENDSEC\n0\nEOF\n";
    ASSERT_GT(Sound.size(), 8 << 20);
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const String Name = Dir.filePath(QStringLiteral("large.dxf"));
    auto ReadFile = [&](const QByteArray& B) {
        QFile Out(Name);
        EXPECT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(Out.write(B), B.size());
        Out.close();
        QFile In(Name);
        EXPECT_TRUE(In.open(QIODevice::ReadOnly));
        return ReadDxfFile(In, Name);
    };
    const auto FromFile = ReadFile(Sound);
    const auto FromBytes = ReadDxf(Sound, Name);
    EXPECT_EQ(Difference(*FromBytes, *FromFile), "");
    const qsizetype Twice = Spoilt.lastIndexOf("LINE\n5\n100\n") + 7;
    const String Message = QStringLiteral("%1, line %2: the handle 100 is used twice")
                               .arg(Name)
                               .arg(1 + Spoilt.left(Twice).count('\n'));
    try {
        ReadFile(Spoilt);
        ADD_FAILURE() << "read";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), Message);
    }
}
