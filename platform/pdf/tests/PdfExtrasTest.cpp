#include "platform/pdf/PdfExtras.h"

#include "platform/pdf/PdfDeflate.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace {

QByteArray RunTool(const QString& AProgram, const QStringList& AArgs, int* ACode = nullptr)
{
    QProcess P;
    P.start(AProgram, AArgs);
    EXPECT_TRUE(P.waitForFinished(mrltest::WaitLimitMs)) << AProgram.toStdString();
    if (ACode)
        *ACode = P.exitCode();
    return P.readAllStandardOutput() + P.readAllStandardError();
}

// Two A4 pages drawn at 100 pixels per inch.
void WriteTwoPages(const QString& AFile)
{
    QPdfWriter W(AFile);
    W.setResolution(100);
    W.setPageSize(QPageSize(QPageSize::A4));
    W.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter P(&W);
    P.drawText(100, 100, QStringLiteral("first"));
    W.newPage();
    P.drawText(100, 100, QStringLiteral("second"));
}

QJsonObject Objects(const QString& AFile)
{
    const QJsonDocument Doc = QJsonDocument::fromJson(
        RunTool(QStringLiteral("qpdf"),
                {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), AFile}));
    const QJsonArray Qpdf = Doc.object().value(QStringLiteral("qpdf")).toArray();
    return Qpdf.at(1).toObject();
}

// The dictionary of every object whose key /Subtype or /Type reads AType.
std::vector<QJsonObject> ObjectsOf(const QJsonObject& AAll, const QString& AKey,
                                   const QString& AType)
{
    std::vector<QJsonObject> Found;
    for (auto It = AAll.begin(); It != AAll.end(); ++It) {
        const QJsonObject V = It.value().toObject().value(QStringLiteral("value")).toObject();
        if (V.value(AKey).toString() == AType)
            Found.push_back(V);
    }
    return Found;
}

} // namespace

TEST(PdfExtras, OutlineLinksAndAuthorReadBack)
{
    mrltest::TempDir Dir;
    const QString In = Dir.File(QStringLiteral("in.pdf")),
                  Out = Dir.File(QStringLiteral("out.pdf"));
    WriteTwoPages(In);

    TPdfExtras E;
    E.Author = QStringLiteral("Jürgen");
    E.Outline = {{QStringLiteral("1: Chapter"), 0, {{QStringLiteral("2: Wiring"), 1, {}}}}};
    TPdfPageExtras P;
    P.PixelsPerInch = 100;
    TPdfLink Script;
    Script.Rect = {100, 100, 200, 200};
    Script.Action = TPdfAction::JavaScript;
    Script.Text = QStringLiteral("var strResult = app.popUpMenuEx({cName: \"A\\u0022\"});");
    TPdfLink Web;
    Web.Rect = {0, 0, 50, 50};
    Web.Action = TPdfAction::Uri;
    Web.Text = QStringLiteral("https://example.org/a");
    TPdfLink Jump;
    Jump.Rect = {300, 400, 350, 450};
    Jump.Highlight = TPdfHighlight::InvertBorder;
    Jump.DestPage = 1;
    Jump.DestRect = {0, 0, 100, 100};
    TPdfLink Nowhere = Jump;
    Nowhere.DestPage = 7; // not in the file: left out
    P.Links = {Script, Web, Jump, Nowhere};
    TPdfPageExtras Second;
    Second.PixelsPerInch = 100;
    E.Pages = {P, Second};
    WritePdfExtras(In, Out, E);

    int Code = -1;
    const QByteArray Check =
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Out}, &Code);
    EXPECT_EQ(Code, 0) << Check.toStdString();
    EXPECT_TRUE(Check.contains("No syntax or stream encoding errors")) << Check.toStdString();

    const QJsonObject All = Objects(Out);
    const auto Links = ObjectsOf(All, QStringLiteral("/Subtype"), QStringLiteral("/Link"));
    ASSERT_EQ(Links.size(), 3u);
    QStringList Seen;
    for (const QJsonObject& L : Links) {
        const QJsonObject A = L.value(QStringLiteral("/A")).toObject();
        const QString S = A.value(QStringLiteral("/S")).toString();
        Seen << S;
        if (S == QLatin1String("/JavaScript")) {
            EXPECT_EQ(A.value(QStringLiteral("/JS")).toString(),
                      QStringLiteral("u:") + Script.Text);
            EXPECT_EQ(L.value(QStringLiteral("/H")).toString(), QStringLiteral("/I"));
            // 100 px at 100 ppi is one inch: 72 points; Y up from the lower edge.
            const QJsonArray R = L.value(QStringLiteral("/Rect")).toArray();
            EXPECT_NEAR(R.at(0).toDouble(), 72, 0.01);
            EXPECT_NEAR(R.at(2).toDouble(), 144, 0.01);
            EXPECT_NEAR(R.at(3).toDouble(), 842 - 72, 0.5);
        } else if (S == QLatin1String("/GoTo")) {
            const QJsonArray D = A.value(QStringLiteral("/D")).toArray();
            EXPECT_EQ(D.at(1).toString(), QStringLiteral("/FitR"));
            EXPECT_NEAR(D.at(4).toDouble(), 72, 0.01);
            EXPECT_EQ(L.value(QStringLiteral("/H")).toString(), QStringLiteral("/O"));
        } else {
            EXPECT_EQ(A.value(QStringLiteral("/URI")).toString(), QStringLiteral("u:") + Web.Text);
        }
    }
    Seen.sort();
    EXPECT_EQ(Seen, QStringList({"/GoTo", "/JavaScript", "/URI"}));

    QStringList Titles;
    for (auto It = All.begin(); It != All.end(); ++It) {
        const QJsonObject V = It.value().toObject().value(QStringLiteral("value")).toObject();
        if (V.contains(QStringLiteral("/Title")) && V.contains(QStringLiteral("/Parent")))
            Titles << V.value(QStringLiteral("/Title")).toString();
    }
    Titles.sort();
    EXPECT_EQ(Titles, QStringList({"u:1: Chapter", "u:2: Wiring"}));

    const QByteArray Info = RunTool(QStringLiteral("pdfinfo"), {Out});
    EXPECT_TRUE(Info.contains("Author:          Jürgen")) << Info.toStdString();
    EXPECT_TRUE(Info.contains("Pages:           2")) << Info.toStdString();
}

// Two pages drawn at 100 pixels per inch with what a drawing names as objects of its own: an
// embedded font subset, a translucent pen (a graphics state) and an image.
void WriteTwoRichPages(const QString& AFile, const QString& AWord)
{
    QPdfWriter W(AFile);
    W.setResolution(100);
    W.setPageSize(QPageSize(QPageSize::A4));
    W.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter P(&W);
    QImage Image(8, 8, QImage::Format_RGB32);
    Image.fill(QColor(30, 120, 200));
    for (int Page = 0; Page < 2; ++Page) {
        if (Page > 0)
            W.newPage();
        P.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        P.drawText(100, 100 + Page * 50, AWord + QString::number(Page));
        P.setPen(QPen(QColor(200, 0, 0, 128), 8));
        P.drawLine(50, 300, 700, 400 + Page * 100);
        P.drawImage(QRect(300, 500, 160, 160), Image);
    }
}

// Every page rendered unsmoothed at 50 pixels per inch; what the renderer said beside it.
std::vector<QImage> Rendered(const QString& APdf, const QString& APrefix, QByteArray& ASaid)
{
    ASaid = RunTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-aa"),
                     QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                     QStringLiteral("-png"), APdf, APrefix});
    std::vector<QImage> Pages;
    for (int Page = 1; QFileInfo::exists(APrefix + QStringLiteral("-%1.png").arg(Page)); ++Page)
        Pages.push_back(QImage(APrefix + QStringLiteral("-%1.png").arg(Page))
                            .convertToFormat(QImage::Format_RGB32));
    return Pages;
}

// Joined (the first page of the second file left out as a lead-in), the pages read as they were
// drawn: each renders as its page of the input, the fonts are the inputs' and the readers meet
// nothing wrong, with a text layer on one page and links on another.
TEST(PdfExtras, JoinedPagesReadAsTheirInputs)
{
    mrltest::TempDir Dir;
    const QString A = Dir.File(QStringLiteral("a.pdf")), B = Dir.File(QStringLiteral("b.pdf")),
                  Out = Dir.File(QStringLiteral("out.pdf"));
    WriteTwoRichPages(A, QStringLiteral("alpha"));
    WriteTwoRichPages(B, QStringLiteral("beta"));
    TPdfExtras E;
    E.Outline = {{QStringLiteral("Last"), 2, {}}};
    E.Pages.resize(3);
    for (TPdfPageExtras& P : E.Pages)
        P.PixelsPerInch = 100;
    TPdfText T;
    ASSERT_TRUE(PdfWinAnsi(QStringLiteral("-K1"), T.WinAnsi));
    T.StartX = 100, T.StartY = 800, T.EndX = 200, T.EndY = 800, T.TopX = 100, T.TopY = 780;
    E.Pages[1].Texts = {T};
    TPdfLink Jump;
    Jump.Rect = {10, 10, 60, 60};
    Jump.DestPage = 0;
    E.Pages[2].Links = {Jump};
    WritePdfExtras({A, B}, Out, E, {}, true);

    int Code = -1;
    const QByteArray Check =
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Out}, &Code);
    EXPECT_EQ(Code, 0) << Check.toStdString();
    QByteArray Said;
    const std::vector<QImage> Joined = Rendered(Out, Dir.File(QStringLiteral("out")), Said);
    EXPECT_TRUE(Said.isEmpty()) << Said.toStdString();
    const std::vector<QImage> FromA = Rendered(A, Dir.File(QStringLiteral("a")), Said);
    const std::vector<QImage> FromB = Rendered(B, Dir.File(QStringLiteral("b")), Said);
    ASSERT_EQ(Joined.size(), 3u);
    ASSERT_EQ(FromA.size(), 2u);
    ASSERT_EQ(FromB.size(), 2u);
    EXPECT_TRUE(Joined[0] == FromA[0]);
    EXPECT_TRUE(Joined[1] == FromA[1]);
    EXPECT_TRUE(Joined[2] == FromB[1]);

    const QString Text =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {Out, QStringLiteral("-")}));
    EXPECT_EQ(Text.simplified(), QStringLiteral("alpha0 alpha1 -K1 beta1")) << Text.toStdString();
    const QByteArray Fonts = RunTool(QStringLiteral("pdffonts"), {Out});
    EXPECT_EQ(Fonts.count("DejaVu"), 2) << Fonts.toStdString();
    EXPECT_TRUE(Fonts.contains("Helvetica")) << Fonts.toStdString();
    EXPECT_FALSE(Fonts.contains("rror")) << Fonts.toStdString();

    const QJsonObject All = Objects(Out);
    const auto Links = ObjectsOf(All, QStringLiteral("/Subtype"), QStringLiteral("/Link"));
    ASSERT_EQ(Links.size(), 1u);
    EXPECT_EQ(ObjectsOf(All, QStringLiteral("/Type"), QStringLiteral("/Page")).size(), 3u);
}

TEST(PdfExtras, AFileThatIsNoPdfRaisesWithItsName)
{
    mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("bad.pdf"), "not a pdf");
    try {
        WritePdfExtras(Dir.File(QStringLiteral("bad.pdf")), Dir.File(QStringLiteral("o.pdf")), {});
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("bad.pdf"))) << E.Message().toStdString();
    }
}

// An output that cannot take the file raises with its name; one that cannot be made too.
TEST(PdfExtras, AnOutputThatCannotBeWrittenRaisesWithItsName)
{
    mrltest::TempDir Dir;
    const QString In = Dir.File(QStringLiteral("in.pdf"));
    WriteTwoPages(In);
    for (const QString& Out :
         {QStringLiteral("/dev/full"), Dir.File(QStringLiteral("no/out.pdf"))}) {
        try {
            WritePdfExtras(In, Out, {});
            ADD_FAILURE() << "no error for " << Out.toStdString();
        } catch (const Exception& E) {
            EXPECT_TRUE(E.Message().startsWith(Out + QStringLiteral(": ")))
                << E.Message().toStdString();
        }
    }
}

// Where pdftotext finds a word: its box in points from the page's top left.
QRectF WordBox(const QByteArray& ABoxes, const QString& AWord)
{
    const QString Html = QString::fromUtf8(ABoxes);
    const QRegularExpression Pattern(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">%1</word>")
            .arg(QRegularExpression::escape(AWord.toHtmlEscaped())));
    const QRegularExpressionMatch M = Pattern.match(Html);
    if (!M.hasMatch())
        return {};
    return QRectF(QPointF(M.captured(1).toDouble(), M.captured(2).toDouble()),
                  QPointF(M.captured(3).toDouble(), M.captured(4).toDouble()));
}

// The texts come out of the file as they were given, over the box they were given, and show
// nothing; the font is a standard one, named by pdffonts.
TEST(PdfExtras, TextLayerIsFoundWhereTheTextsWereDrawn)
{
    mrltest::TempDir Dir;
    const QString In = Dir.File(QStringLiteral("in.pdf")),
                  Out = Dir.File(QStringLiteral("out.pdf"));
    WriteTwoPages(In);
    TPdfPageExtras P;
    P.PixelsPerInch = 100;
    TPdfText Across, Up;
    ASSERT_TRUE(PdfWinAnsi(QStringLiteral("-K12 (Motor\\) Öl 5€"), Across.WinAnsi));
    // 100 pixels are 72 points: the base line from x 72 to 288 at 216 points from the top,
    // capitals 21.6 points high.
    Across.StartX = 100, Across.StartY = 300, Across.EndX = 400, Across.EndY = 300;
    Across.TopX = 100, Across.TopY = 270;
    // Turned a quarter to the left: the base line goes up the page.
    ASSERT_TRUE(PdfWinAnsi(QStringLiteral("-Q1"), Up.WinAnsi));
    Up.StartX = 500, Up.StartY = 900, Up.EndX = 500, Up.EndY = 800;
    Up.TopX = 470, Up.TopY = 900;
    P.Texts = {Across, Up};
    TPdfPageExtras Second;
    Second.PixelsPerInch = 100;
    TPdfExtras E;
    E.Pages = {P, Second};
    WritePdfExtras(In, Out, E);

    int Code = -1;
    const QByteArray Check =
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Out}, &Code);
    EXPECT_EQ(Code, 0) << Check.toStdString();
    const QString Text =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                   QStringLiteral("1"), Out, QStringLiteral("-")}));
    EXPECT_TRUE(Text.contains(QStringLiteral("-K12 (Motor\\) Öl 5€"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("-Q1"))) << Text.toStdString();

    const QByteArray Boxes =
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), Out, QStringLiteral("-")});
    const QRectF K = WordBox(Boxes, QStringLiteral("-K12"));
    ASSERT_FALSE(K.isNull()) << Boxes.toStdString();
    EXPECT_NEAR(K.left(), 72, 1);
    EXPECT_GT(K.bottom(), 210);
    EXPECT_LT(K.top(), 216 - 18);
    const QRectF Last = WordBox(Boxes, QStringLiteral("5€"));
    ASSERT_FALSE(Last.isNull()) << Boxes.toStdString();
    EXPECT_NEAR(Last.right(), 288, 2);
    const QRectF Q = WordBox(Boxes, QStringLiteral("-Q1"));
    ASSERT_FALSE(Q.isNull()) << Boxes.toStdString();
    // Up the page from 648 to 576 points from the top, left of x 360.
    EXPECT_NEAR(Q.bottom(), 648, 2);
    EXPECT_NEAR(Q.top(), 576, 2);
    EXPECT_LT(Q.left(), 360);
    EXPECT_GT(Q.right(), 340);

    const QByteArray Fonts = RunTool(QStringLiteral("pdffonts"), {Out});
    EXPECT_TRUE(Fonts.contains("Helvetica")) << Fonts.toStdString();

    // Invisible: the page shows only what was drawn ("first" at the top left).
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), Out,
             Dir.File(QStringLiteral("page"))});
    const QImage Page(Dir.File(QStringLiteral("page-1.png")));
    ASSERT_FALSE(Page.isNull());
    int Ink = 0;
    for (int y = 150; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            Ink += qGray(Page.pixel(x, y)) < 200 ? 1 : 0;
    EXPECT_EQ(Ink, 0);
}

TEST(PdfExtras, WinAnsiTakesTheCodePageOnly)
{
    const struct {
        const char16_t* Text;
        bool Fits;
        const char* Codes;
    } Cases[] = {
        {u"A-1 ÄÖÜß", true, "A-1 \xC4\xD6\xDC\xDF"},
        {u"€‚…–—™Ÿ", true, "\x80\x82\x85\x96\x97\x99\x9F"},
        {u"Ω", false, ""},
        {u"a\tb", false, ""},
        {u"\u0081", false, ""},
    };
    for (const auto& C : Cases) {
        std::string Out;
        const QString Text = QString::fromUtf16(C.Text);
        EXPECT_EQ(PdfWinAnsi(Text, Out), C.Fits) << Text.toStdString();
        if (C.Fits) {
            EXPECT_EQ(Out, std::string(C.Codes)) << Text.toStdString();
        }
    }
}

// Twelve pages of 400 lines and a text each.
void DrawTwelvePages(QPdfWriter& W)
{
    W.setResolution(300);
    QPainter P(&W);
    for (int Page = 0; Page < 12; ++Page) {
        if (Page > 0)
            W.newPage();
        for (int i = 0; i < 400; ++i)
            P.drawLine(i * 5, Page * 7, 2400 - i * 3, 3000 - i);
        P.drawText(100, 100, QStringLiteral("page %1").arg(Page));
    }
}

// The streams of a file as qpdf gives them, but those that carry the positions (cross
// references) or only packed objects, in an order of their own (whatever their objects'
// numbers): undecoded, dictionary and data; or decoded, their data alone.
std::vector<QByteArray> Streams(const QString& AFile, bool ADecoded, qint64* ABytes = nullptr)
{
    const QJsonDocument Doc = QJsonDocument::fromJson(RunTool(
        QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"),
                                 QStringLiteral("--json-stream-data=inline"),
                                 ADecoded ? QStringLiteral("--decode-level=generalized")
                                          : QStringLiteral("--decode-level=none"),
                                 AFile}));
    std::vector<QByteArray> S;
    if (ABytes)
        *ABytes = 0;
    const QJsonObject All = Doc.object().value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    for (auto It = All.begin(); It != All.end(); ++It) {
        const QJsonObject O = It.value().toObject().value(QStringLiteral("stream")).toObject();
        const QJsonObject D = O.value(QStringLiteral("dict")).toObject();
        if (O.isEmpty() || D.value(QStringLiteral("/Type")).toString() == QStringLiteral("/XRef") ||
            D.value(QStringLiteral("/Type")).toString() == QStringLiteral("/ObjStm"))
            continue;
        const QByteArray Data = O.value(QStringLiteral("data")).toString().toLatin1();
        S.push_back(ADecoded ? Data : QJsonDocument(O).toJson(QJsonDocument::Compact));
        if (ABytes)
            *ABytes += QByteArray::fromBase64(Data).size();
    }
    std::sort(S.begin(), S.end());
    return S;
}

// The streams come out the same, byte for byte, whether the pass packs them itself or takes them
// from the packer the writer wrote through, at the writer's level or its quick one; decoded they
// are the writer's, and packed at the pass's level they are smaller than qpdf's own
// recompression at zlib's level 5 makes them.
TEST(PdfExtras, StreamsAreTheSameWhoeverPacksThem)
{
    mrltest::TempDir Dir;
    const QString In = Dir.File(QStringLiteral("in.pdf")),
                  Ref = Dir.File(QStringLiteral("ref.pdf"));
    {
        QPdfWriter W(In);
        DrawTwelvePages(W);
    }
    int Code = -1;
    RunTool(QStringLiteral("qpdf"),
            {QStringLiteral("--recompress-flate"), QStringLiteral("--compression-level=5"),
             QStringLiteral("--object-streams=generate"), In, Ref},
            &Code);
    ASSERT_EQ(Code, 0);
    qint64 TheirBytes = 0;
    Streams(Ref, false, &TheirBytes);
    const auto Decoded = Streams(Ref, true);

    const QString Out = Dir.File(QStringLiteral("out.pdf"));
    WritePdfExtras(In, Out, TPdfExtras());
    // Through the packer, the writer at its quick level first: the level ends with its scope.
    auto ThroughPacker = [&](const QString& AName, bool AQuick) {
        const QString Through = Dir.File(AName + QStringLiteral(".raw"));
        TPdfStreamPacker Packer(Through);
        EXPECT_TRUE(Packer.open(QIODevice::WriteOnly));
        {
            std::optional<TPdfWriterDeflate> Quick;
            if (AQuick)
                Quick.emplace(PdfWriterDeflateLevel);
            QPdfWriter W(&Packer);
            DrawTwelvePages(W);
        }
        Packer.close();
        EXPECT_FALSE(Packer.WriteFailed());
        WritePdfExtras(Through, Dir.File(AName), TPdfExtras(), &Packer);
        return QFileInfo(Through).size();
    };
    const qint64 QuickRaw = ThroughPacker(QStringLiteral("quick.pdf"), true);
    const qint64 DefaultRaw = ThroughPacker(QStringLiteral("packed.pdf"), false);
    EXPECT_GT(QuickRaw, DefaultRaw) << "the writer's level was not taken";

    qint64 OurBytes = 0;
    const auto Packed = Streams(Out, false, &OurBytes);
    ASSERT_GE(Packed.size(), 12u);
    EXPECT_EQ(Packed.size(), Decoded.size());
    EXPECT_LT(OurBytes, TheirBytes);
    for (const QString& File :
         {Out, Dir.File(QStringLiteral("packed.pdf")), Dir.File(QStringLiteral("quick.pdf"))}) {
        SCOPED_TRACE(File.toStdString());
        EXPECT_TRUE(Streams(File, false) == Packed);
        EXPECT_TRUE(Streams(File, true) == Decoded);
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), File}, &Code);
        EXPECT_EQ(Code, 0);
    }
}

// The packer finds streams however the writer cuts its output, passes every byte to the file
// and leaves what does not inflate to the pass. A stream of stored blocks (the writer's level 0,
// several blocks of at most 64 KB) is found by its blocks and packed the same; one whose blocks
// are damaged is inflated, fails and is left to the pass.
TEST(PdfStreamPacker, StreamsAreFoundAcrossAnyCutOfTheOutput)
{
    QByteArray Plain;
    for (int i = 0; i < 3000; ++i)
        Plain += QByteArray::number(i % 97) + " 12 m 40 50 l S\n";
    QByteArray Large;
    while (Large.size() < 150000)
        Large += Plain;
    const auto Compressed = [](const QByteArray& AData, int ALevel) {
        uLongf Size = compressBound(uLong(AData.size()));
        QByteArray Out(qsizetype(Size), '\0');
        compress2(reinterpret_cast<Bytef*>(Out.data()), &Size,
                  reinterpret_cast<const Bytef*>(AData.constData()), uLong(AData.size()), ALevel);
        Out.resize(qsizetype(Size));
        return Out;
    };
    const QByteArray Deflated = Compressed(Plain, 6);
    const QByteArray Stored = Compressed(Large, 0);
    ASSERT_EQ(Stored.at(2) & 6, 0) << "stored blocks";
    QByteArray Damaged = Compressed(Plain, 0);
    Damaged[4] = char(Damaged[4] ^ 1); // the first block's LEN no longer matches its complement
    const auto Object = [](int ANumber, const QByteArray& AData) {
        return QByteArray::number(ANumber) + " 0 obj\n<<\n/Filter /FlateDecode\n>>\nstream\n" +
               AData + "\nendstream\nendobj\n";
    };
    const QByteArray Bytes = Object(1, Deflated) + Object(2, Stored) + Object(3, Damaged) +
                             "4 0 obj\n<<\n>>\nstream\nnot deflated\nendstream\nendobj\n" +
                             Object(5, Stored.left(Stored.size() / 2));
    mrltest::TempDir Dir;
    for (const int Cut : {1, 2, 9, 10, 11, 4096, int(Bytes.size())}) {
        SCOPED_TRACE(Cut);
        const QString File = Dir.File(QStringLiteral("cut%1.pdf").arg(Cut));
        TPdfStreamPacker Packer(File);
        ASSERT_TRUE(Packer.open(QIODevice::WriteOnly));
        for (qsizetype At = 0; At < Bytes.size(); At += Cut)
            ASSERT_EQ(Packer.write(Bytes.mid(At, Cut)),
                      std::min<qsizetype>(Cut, Bytes.size() - At));
        Packer.close();
        QFile Back(File);
        ASSERT_TRUE(Back.open(QIODevice::ReadOnly));
        EXPECT_EQ(Back.readAll(), Bytes);
        // Found by the bytes the writer wrote.
        const std::string* Packed =
            Packer.Packed(reinterpret_cast<const unsigned char*>(Deflated.constData()),
                          std::size_t(Deflated.size()));
        ASSERT_NE(Packed, nullptr);
        // Deflated as the pass deflates (qUncompress wants the plain size in front).
        std::string Expected;
        ASSERT_TRUE(PdfDeflate(reinterpret_cast<const unsigned char*>(Plain.constData()),
                               std::size_t(Plain.size()), Expected));
        EXPECT_EQ(*Packed, Expected);
        QByteArray Sized(4, '\0');
        qToBigEndian(quint32(Plain.size()), Sized.data());
        EXPECT_EQ(qUncompress(Sized + QByteArray::fromStdString(*Packed)), Plain);
        const QByteArray Text = "not deflated";
        EXPECT_EQ(Packer.Packed(reinterpret_cast<const unsigned char*>(Text.constData()),
                                std::size_t(Text.size())),
                  nullptr);
        const std::string* Walked = Packer.Packed(
            reinterpret_cast<const unsigned char*>(Stored.constData()), std::size_t(Stored.size()));
        ASSERT_NE(Walked, nullptr);
        std::string Want;
        ASSERT_TRUE(PdfDeflate(reinterpret_cast<const unsigned char*>(Large.constData()),
                               std::size_t(Large.size()), Want));
        EXPECT_TRUE(*Walked == Want);
        EXPECT_EQ(Packer.Packed(reinterpret_cast<const unsigned char*>(Damaged.constData()),
                                std::size_t(Damaged.size())),
                  nullptr);
    }
}

TEST(PdfStreamPacker, AFileThatCannotBeWrittenIsReported)
{
    TPdfStreamPacker Packer(QStringLiteral("/dev/full"));
    ASSERT_TRUE(Packer.open(QIODevice::WriteOnly));
    {
        QPdfWriter W(&Packer);
        DrawTwelvePages(W);
    }
    Packer.close();
    EXPECT_TRUE(Packer.WriteFailed());
}
