#include "printing/PDFExport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageDataLink.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/graphics/Canvas.h"
#include "printing/PrintingServices.h"
#include "printing/tests/PdfTestSupport.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

using printtest::PdfObjects;
using printtest::RunTool;

namespace {

// Sets the printing services for a test and puts them back.
struct TServicesScope {
    explicit TServicesScope(TPrintingServices S) : Old(PrintingServices())
    {
        SetPrintingServices(std::move(S));
    }
    ~TServicesScope() { SetPrintingServices(Old); }
    TPrintingServices Old;
};

TLayControl AllLayers()
{
    TLayControl L;
    L.LaysModes.fill(3);
    return L;
}

class PDFExportTest : public printtest::SampleTest {
protected:
    // Exports with the settings of the test's own file; the PDF's path.
    QString Export(TDrawing& ADrawing, TPDFExport& AExport, const QString& AName = "out.pdf")
    {
        AExport.OpenPDFFile = false;
        const QString Path = FDir.File(AName);
        EXPECT_TRUE(AExport.ExecuteDrawing(Path, ADrawing, AllLayers()))
            << Boxes.join(u'\n').toStdString();
        return Path;
    }
    QByteArray Info(const QString& APath, const QStringList& AMore = {})
    {
        return RunTool(QStringLiteral("pdfinfo"), AMore + QStringList{APath});
    }
};

// What each page of a PDF holds as qpdf reads it: its content streams decoded and joined, then
// its annotations' dictionaries, where a page is named by its number and any other object only
// as a reference (the files number their objects each in their own way).
QByteArrayList PdfPages(const QString& AFile)
{
    const QJsonObject Doc =
        QJsonDocument::fromJson(
            RunTool(QStringLiteral("qpdf"),
                    {QStringLiteral("--json=2"), QStringLiteral("--json-key=pages"),
                     QStringLiteral("--json-key=qpdf"), QStringLiteral("--json-stream-data=inline"),
                     QStringLiteral("--decode-level=generalized"), AFile}))
            .object();
    const QJsonObject All = Doc.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    const auto Object = [&All](const QJsonValue& ARef) {
        return All.value(QStringLiteral("obj:") + ARef.toString()).toObject();
    };
    const QJsonArray PageList = Doc.value(QStringLiteral("pages")).toArray();
    QHash<QString, int> PageNumbers;
    for (const QJsonValue& P : PageList)
        PageNumbers.insert(P.toObject().value(QStringLiteral("object")).toString(),
                           PageNumbers.size() + 1);
    const QRegularExpression Ref(QStringLiteral("\"(\\d+ \\d+ R)\""));
    QByteArrayList Pages;
    for (const QJsonValue& P : PageList) {
        QByteArray Page;
        for (const QJsonValue& C : P.toObject().value(QStringLiteral("contents")).toArray())
            Page += QByteArray::fromBase64(Object(C)
                                               .value(QStringLiteral("stream"))
                                               .toObject()
                                               .value(QStringLiteral("data"))
                                               .toString()
                                               .toLatin1());
        const QJsonObject Dict = Object(P.toObject().value(QStringLiteral("object")))
                                     .value(QStringLiteral("value"))
                                     .toObject();
        QJsonValue Annots = Dict.value(QStringLiteral("/Annots"));
        if (Annots.isString())
            Annots = Object(Annots).value(QStringLiteral("value"));
        for (const QJsonValue& A : Annots.toArray()) {
            QString Text =
                QString::fromUtf8(QJsonDocument(Object(A)).toJson(QJsonDocument::Compact));
            QString Named;
            qsizetype At = 0;
            for (auto It = Ref.globalMatch(Text); It.hasNext();) {
                const QRegularExpressionMatch M = It.next();
                Named += Text.mid(At, M.capturedStart() - At);
                const int Number = PageNumbers.value(M.captured(1));
                Named += Number ? QStringLiteral("page %1").arg(Number) : QStringLiteral("ref");
                At = M.capturedEnd();
            }
            Page += "\n" + (Named + Text.mid(At)).toUtf8();
        }
        Pages << Page;
    }
    return Pages;
}

} // namespace

TEST(PDFExportSettings, PaperNamesAndResolutions)
{
    modeltest::TTestSettings Settings;
    TPDFExport E;
    EXPECT_TRUE(E.AutoPaperSize()); // stored default "Automatic"
    EXPECT_EQ(E.PaperSize(), PdfPaperCustom);
    E.SetPaperSizeName(QStringLiteral("a4"));
    EXPECT_FALSE(E.AutoPaperSize());
    EXPECT_EQ(E.PaperSize(), 8);
    EXPECT_EQ(E.PaperSizeName(), QStringLiteral("A4"));
    E.SetPaperSizeName(QStringLiteral("XYZ"));
    EXPECT_EQ(E.PaperSize(), 8);
    E.SetPaperSizeName(QStringLiteral("Automatic"));
    EXPECT_TRUE(E.AutoPaperSize());
    EXPECT_EQ(E.PaperSize(), 40);
    const std::pair<Integer, Integer> Res[] = {{50, 96}, {3000, 2400}, {300, 300}, {96, 96}};
    for (const auto& [In, Out] : Res) {
        E.SetInputRes(In);
        EXPECT_EQ(E.InputRes(), Out) << In;
    }
    EXPECT_EQ(PdfPaperName(0), QStringLiteral("Letter"));
    EXPECT_EQ(PdfPaperName(39), QStringLiteral("ISOB4"));
    EXPECT_EQ(PdfPaperIndex(QStringLiteral("custom")), 40);
}

TEST(PDFExportSettings, StoredUnderTheExportsKeys)
{
    modeltest::TTestSettings Settings(QStringLiteral("[PDFExport]\r\nResolution=600\r\n"
                                                     "PaperSize=Custom\r\nBlackAndWhite=Yes\r\n"));
    TPDFExport E;
    EXPECT_EQ(E.InputRes(), 600);
    EXPECT_EQ(E.PaperSize(), 40);
    EXPECT_FALSE(E.AutoPaperSize());
    EXPECT_TRUE(E.UseBlackColors);
    E.SetInputRes(150);
    E.InsertUrls = true; // read only: never written
    E.SaveSetup();
    const QByteArray File = Settings.Folder.Read(QFileInfo(Settings->UserFileName()).fileName());
    EXPECT_TRUE(File.contains("Resolution=150")) << File.toStdString();
    EXPECT_FALSE(File.contains("InsertComponentUrls")) << File.toStdString();
}

TEST(PDFExportScript, PopUpItemsAreEscaped)
{
    const std::pair<QStringList, const char*> Cases[] = {
        {{"-K1", "Contactor"},
         R"(var strResult = app.popUpMenuEx({cName: "-K1"},{cName: "Contactor"});)"},
        {{"Say \"hi\" & go"},
         R"(var strResult = app.popUpMenuEx({cName: "Say \u0022hi\u0022 && go"});)"},
        {{"a\\b\tc\r\nd"}, R"(var strResult = app.popUpMenuEx({cName: "a\u005cb\u0009cd"});)"},
        {{"it's"}, R"(var strResult = app.popUpMenuEx({cName: "it\u0027s"});)"},
    };
    for (const auto& [Lines, Script] : Cases)
        EXPECT_EQ(PdfPopUpScript(Lines), QString::fromUtf8(Script));
}

TEST_F(PDFExportTest, PagesDrawnInRunsOnThePoolGiveTheBytesOfOneWriter)
{
    modeltest::StrokeFont();
    // Runs of pages in writers of their own, references between pages of different runs.
    TGeneratedProjectShape Shape;
    Shape.Pages = 20;
    Shape.SymbolsPerPage = 20;
    Shape.WiresPerPage = 20;
    Shape.TextsPerPage = 10;
    Shape.RelayGroups = 20;
    Shape.Signals = 8;
    Shape.SizeName = QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000");
    auto D = MakeGeneratedProject(Shape);
    D->FileName = FDir.File(QStringLiteral("Large.PRO"));
    TPrintingServices S;
    S.SymbolHint = [](TDocWindow*, TGdrSymbol*) { return QStringLiteral("Contactor\rCoil"); };
    S.LineHint = [](TDocWindow*, TGdrLine*) { return QStringLiteral("Wire"); };
    const TServicesScope Services(S);
    // One writer for all pages as the reference, then runs of pages one after another on this
    // thread and on the pool.
    QByteArrayList Pages[3];
    QByteArray Texts[3];
    for (int Way = 0; Way < 3; ++Way) {
        TPDFExport E;
        E.SetPaperSizeName(QStringLiteral("Automatic"));
        E.InsertLinks = E.InsertInfo = E.InsertLineInfo = true;
        E.PagesPerWriter = Way == 0 ? 1000 : 0;
        E.DrawOnPool = Way == 2;
        const QString Path = Export(*D, E, QStringLiteral("way%1.pdf").arg(Way));
        int Code = -1;
        const QByteArray Check =
            RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path}, &Code);
        EXPECT_EQ(Code, 0) << Check.toStdString();
        Pages[Way] = PdfPages(Path);
        Texts[Way] = RunTool(QStringLiteral("pdftotext"), {Path, QStringLiteral("-")});
    }
    for (int Way = 0; Way < 3; ++Way)
        ASSERT_EQ(Pages[Way].size(), 20) << "way " << Way;
    for (int i = 0; i < 20; ++i) {
        EXPECT_GT(Pages[0][i].size(), 1000) << "page " << i + 1;
        EXPECT_TRUE(Pages[1][i] == Pages[0][i]) << "page " << i + 1 << " in runs";
        EXPECT_TRUE(Pages[2][i] == Pages[0][i]) << "page " << i + 1 << " on the pool";
    }
    // Go-to links and pop-ups on pages of the first and the last run.
    for (const auto& [From, To] : {std::pair{0, 8}, std::pair{16, 20}}) {
        int Links = 0, Popups = 0;
        for (int i = From; i < To; ++i) {
            Links += Pages[1][i].count("/FitR");
            Popups += Pages[1][i].count("popUpMenuEx");
        }
        EXPECT_GT(Links, 0) << "pages " << From + 1 << " to " << To;
        EXPECT_GT(Popups, 0) << "pages " << From + 1 << " to " << To;
    }
    EXPECT_EQ(Texts[1], Texts[0]);
    EXPECT_EQ(Texts[2], Texts[0]);
    EXPECT_TRUE(Texts[2].contains("-K12") && Texts[2].contains("Text"))
        << Texts[1].left(400).toStdString();
}

TEST_F(PDFExportTest, TheSampleWithOutlineAndReferenceLinks)
{
    auto D = Sample();
    TPDFExport E;
    E.SetPaperSizeName(QStringLiteral("Automatic"));
    E.InsertLinks = true;
    const QString Path = Export(*D, E);
    int Code = -1;
    const QByteArray Check =
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path}, &Code);
    EXPECT_EQ(Code, 0) << Check.toStdString();
    const QByteArray I = Info(Path);
    EXPECT_TRUE(I.contains("Pages:           5")) << I.toStdString();
    EXPECT_TRUE(I.contains("Creator:")) << I.toStdString();
    // The project keeps its name.
    EXPECT_EQ(D->FileName, FDir.File(QStringLiteral("MotorStarter.PRO")));

    QStringList Titles, Actions;
    int FitR = 0;
    for (const QJsonObject& O : PdfObjects(Path)) {
        if (O.contains(QStringLiteral("/Parent")) && O.contains(QStringLiteral("/Title")))
            Titles << O.value(QStringLiteral("/Title")).toString().mid(2);
        if (O.value(QStringLiteral("/Subtype")).toString() == QLatin1String("/Link")) {
            const QJsonObject A = O.value(QStringLiteral("/A")).toObject();
            Actions << A.value(QStringLiteral("/S")).toString();
            FitR +=
                A.value(QStringLiteral("/D")).toArray().at(1).toString() == QLatin1String("/FitR");
        }
    }
    Titles.sort();
    ASSERT_EQ(Titles.size(), 5) << Titles.join(u',').toStdString();
    for (const QString& T : Titles)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+: \\S")).match(T).hasMatch())
            << T.toStdString();
    // The contact figure of the coil and the single references lead to their pages.
    EXPECT_GT(FitR, 0) << Actions.join(u',').toStdString();
    EXPECT_EQ(FitR, Actions.count(QStringLiteral("/GoTo")));
}

TEST_F(PDFExportTest, PaperSizesAndTheLastUsedPageMark)
{
    auto D = Sample();
    D->Pages()->Page(0)->SetVertical(true);
    D->Pages()->Page(2)->SetMarkedAsLastUsedPage(true);
    TPDFExport E;
    E.SetPaperSizeName(QStringLiteral("Automatic"));
    const QString Path = Export(*D, E);
    const QByteArray I = Info(Path, {QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("3")});
    EXPECT_TRUE(I.contains("Pages:           3")) << I.toStdString();
    EXPECT_TRUE(I.contains("Page    1 size:  842 x 1191 pts (A3)")) << I.toStdString();
    EXPECT_TRUE(I.contains("Page    2 size:  1191 x 842 pts (A3)")) << I.toStdString();

    E.SetPaperSizeName(QStringLiteral("A4"));
    const QString A4 = Export(*D, E, QStringLiteral("a4.pdf"));
    const QByteArray I4 = Info(
        A4, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2")});
    EXPECT_TRUE(I4.contains("Page    1 size:  595 x 842 pts (A4)")) << I4.toStdString();
    EXPECT_TRUE(I4.contains("Page    2 size:  842 x 595 pts (A4)")) << I4.toStdString();
}

TEST_F(PDFExportTest, PopUpsFromTheHintsAndWebLinks)
{
    auto D = Sample();
    TPrintingServices S;
    S.SymbolHint = [](TDocWindow*, TGdrSymbol* ASymbol) {
        const String Name = ASymbol->SymbolNameSubName();
        if (Name == QLatin1String("-K1"))
            return QStringLiteral("Contactor \"main\"\rCoil 24 V");
        return QStringLiteral("Name:"); // the empty information: no pop-up
    };
    TServicesScope Scope(S);
    TPDFExport E;
    E.InsertInfo = true;
    E.InsertLinks = false;
    const QString Path = Export(*D, E);
    QStringList Scripts;
    for (const QJsonObject& O : PdfObjects(Path)) {
        const QJsonObject A = O.value(QStringLiteral("/A")).toObject();
        if (A.value(QStringLiteral("/S")).toString() == QLatin1String("/JavaScript"))
            Scripts << A.value(QStringLiteral("/JS")).toString();
    }
    ASSERT_FALSE(Scripts.isEmpty());
    Scripts.removeDuplicates();
    EXPECT_EQ(
        Scripts,
        QStringList{QStringLiteral(
            R"(u:var strResult = app.popUpMenuEx({cName: "Contactor \u0022main\u0022"},{cName: "Coil 24 V"});)")});
}

TEST_F(PDFExportTest, AFailedExportLeavesTheOldFile)
{
    auto D = Sample();
    FDir.Write(QStringLiteral("out.pdf"), "the old file");
    TPrintingServices S;
    S.SymbolHint = [](TDocWindow*, TGdrSymbol*) -> String {
        throw Exception(QStringLiteral("hint failed"));
    };
    TServicesScope Scope(S);
    TPDFExport E;
    E.OpenPDFFile = false;
    E.InsertInfo = true;
    EXPECT_FALSE(E.ExecuteDrawing(FDir.File(QStringLiteral("out.pdf")), *D, AllLayers()));
    EXPECT_EQ(FDir.Read(QStringLiteral("out.pdf")), QByteArray("the old file"));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("hint failed"))) << Boxes[0].toStdString();
    EXPECT_EQ(QDir(FDir.Path()).entryList(QDir::Files | QDir::Hidden).size(),
              2); // no temporary left
    EXPECT_EQ(D->FileName, FDir.File(QStringLiteral("MotorStarter.PRO")));
}

// A never-saved project proposes a file in a folder that may not exist yet: the export makes
// it; a folder that cannot be made is named in the one error.
TEST_F(PDFExportTest, TheTargetFolderIsMade)
{
    auto D = Sample();
    TPDFExport E;
    E.OpenPDFFile = false;
    const QString Made = FDir.File(QStringLiteral("no/such/out.pdf"));
    EXPECT_TRUE(E.ExecuteDrawing(Made, *D, AllLayers())) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Info(Made).contains("Pages:")) << Info(Made).toStdString();

    // Under a plain file no folder can be made: nothing is written beside it.
    FDir.Write(QStringLiteral("plain"), "a file");
    const QString Folder = FDir.File(QStringLiteral("plain/sub"));
    EXPECT_FALSE(E.ExecuteDrawing(Folder + QStringLiteral("/out.pdf"), *D, AllLayers()));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(Folder)) << Boxes[0].toStdString();
    EXPECT_FALSE(Boxes[0].contains(QStringLiteral("out.pdf"))) << Boxes[0].toStdString();
    EXPECT_EQ(FDir.Read(QStringLiteral("plain")), QByteArray("a file"));
}

TEST_F(PDFExportTest, TargetPaths)
{
    auto D = Sample();
    TPDFExport E;
    E.PDFOutputFolder = FDir.File(QStringLiteral("pdf"));
    EXPECT_EQ(E.TargetPath(String(), *D), FDir.File(QStringLiteral("MotorStarter.pdf")));
    EXPECT_EQ(E.TargetPath(QStringLiteral("/x/y.pdf"), *D), QStringLiteral("/x/y.pdf"));
    E.UsePDFOutputFolder = true;
    EXPECT_EQ(E.TargetPath(QStringLiteral("/x/y.pdf"), *D), FDir.File(QStringLiteral("pdf/y.pdf")));
    EXPECT_EQ(E.TargetPath(QStringLiteral("y.pdf"), *D), FDir.File(QStringLiteral("pdf/y.pdf")));
    EXPECT_EQ(E.TargetPath(FDir.File(QStringLiteral("pdf/z.pdf")), *D),
              FDir.File(QStringLiteral("pdf/z.pdf")));
    // An export without a target lands beside the project.
    E.UsePDFOutputFolder = false;
    E.OpenPDFFile = false;
    EXPECT_TRUE(E.ExecuteDrawing(String(), *D, AllLayers()));
    EXPECT_TRUE(QFile::exists(FDir.File(QStringLiteral("MotorStarter.pdf"))));
}

// The texts of a page come out of the PDF whole, one after the other, in the standard font; a
// text beyond its code page too, in a font of its own that maps back to Unicode.
TEST_F(PDFExportTest, TheTextsOfAPageAreFoundAsText)
{
    auto D = Sample();
    TDocPage* Page = D->Pages()->Page(2);
    ASSERT_TRUE(Page->Texts() && Page->Texts()->Count() > 0);
    Page->Texts()->Items(0)->SetTheText(QStringLiteral("Ωmega Ünit"));
    TPDFExport E;
    E.SetPaperSizeName(QStringLiteral("Automatic"));
    E.SetInputRes(150);
    const QString Path = Export(*D, E);
    // Drawn after the export, which brings the cross references up to date first.
    const QStringList Drawn = printtest::DrawnTexts(*Page);
    ASSERT_TRUE(Drawn.contains(QStringLiteral("Ωmega Ünit"))) << Drawn.join(u'|').toStdString();
    ASSERT_GT(Drawn.size(), 10);
    printtest::ExpectTextsFound(Path, 3, Drawn);
    const QByteArray Fonts = RunTool(QStringLiteral("pdffonts"), {Path});
    EXPECT_TRUE(Fonts.contains("Helvetica")) << Fonts.toStdString();
    EXPECT_TRUE(Fonts.contains("DejaVu")) << Fonts.toStdString();
    int Code = -1;
    const QByteArray Check =
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path}, &Code);
    EXPECT_EQ(Code, 0) << Check.toStdString();
}

// A project exported before any window painted it (a command file) draws with its own text
// settings: the column labels of its page references are on the page.
TEST_F(PDFExportTest, APageDrawsWithItsProjectsTextSettings)
{
    auto D = Sample();
    SetDrawingTextOptions(nullptr);
    TPDFExport E;
    E.InsertLinks = false;
    const QString Path = Export(*D, E);
    const QString Text =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                   QStringLiteral("1"), Path, QStringLiteral("-")}));
    EXPECT_TRUE(Text.simplified().startsWith(QStringLiteral("1 2 3 4 5 6 7 8 9 10")))
        << Text.toStdString();
}

// The window's screen markers (a diamond at every pin, a star at every insertion point, a box at
// every open end) are screen aids: installed as the program installs them, every page of the
// PDF renders as it does without them, with none of their red. At the export's 300 pixels per
// inch a sheet is fine enough for the markers' automatic hiding to show them.
TEST_F(PDFExportTest, ScreenMarkersStayOffThePages)
{
    auto D = Sample();
    TPDFExport E;
    E.SetPaperSizeName(QStringLiteral("Automatic"));
    E.SetInputRes(300);
    const std::vector<QImage> Plain = printtest::RenderedPages(
        Export(*D, E, QStringLiteral("plain.pdf")), FDir.File(QStringLiteral("plain")), 50);
    std::vector<QImage> Marked;
    {
        const printtest::TScreenMarkersScope Markers;
        Marked = printtest::RenderedPages(Export(*D, E, QStringLiteral("marked.pdf")),
                                          FDir.File(QStringLiteral("marked")), 50);
    }
    ASSERT_EQ(Plain.size(), 5u);
    ASSERT_EQ(Marked.size(), Plain.size());
    for (std::size_t i = 0; i < Plain.size(); ++i) {
        EXPECT_EQ(printtest::MarkerRedPixels(Marked[i]), printtest::MarkerRedPixels(Plain[i]))
            << "page " << i + 1;
        EXPECT_TRUE(Marked[i] == Plain[i]) << "page " << i + 1;
    }
}

// A page of the PDF rendered at 150 pixels per inch is the screen drawing of that page at the
// same scale. Both unsmoothed; an ink pixel (grey below 128) of either image matches when the
// other has ink within two pixels of it (the two round to device pixels apart), and at
// most 1 % of the ink pixels of each image may be without such a match.
TEST_F(PDFExportTest, APageMatchesItsScreenDrawing)
{
    auto D = Sample();
    TPDFExport E;
    E.SetPaperSizeName(QStringLiteral("Automatic"));
    E.SetInputRes(150);
    E.InsertLinks = false;
    E.EmbedLogos = false;
    const QString Path = Export(*D, E);
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("3"),
             QStringLiteral("-l"), QStringLiteral("3"), QStringLiteral("-aa"), QStringLiteral("no"),
             QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"), Path,
             FDir.File(QStringLiteral("page"))});
    const QImage Pdf =
        QImage(FDir.File(QStringLiteral("page-3.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Pdf.isNull());
    TDocPage* Page = D->Pages()->Page(2);
    TBitmap Screen(Pdf.width(), Pdf.height());
    TDrawControl DC(&Screen.Canvas(), &Screen.Canvas());
    DC.LayControl.LaysModes.fill(3);
    DC.SetUseOriginalColors(true);
    Page->ImageDraw(&DC, Pdf.width(), Pdf.height(), true, false, false);
    const QImage S = Screen.Image().convertToFormat(QImage::Format_RGB32);
    auto InkAt = [](const QImage& I, int X, int Y) {
        return X >= 0 && Y >= 0 && X < I.width() && Y < I.height() && qGray(I.pixel(X, Y)) < 128;
    };
    // The ink pixels of A without ink of B near them, and the ink of A.
    auto Unmatched = [&](const QImage& A, const QImage& B, int& AInk) {
        int Missing = 0;
        AInk = 0;
        for (int y = 0; y < A.height(); ++y)
            for (int x = 0; x < A.width(); ++x) {
                if (!InkAt(A, x, y))
                    continue;
                ++AInk;
                bool Near = false;
                for (int dy = -2; dy <= 2 && !Near; ++dy)
                    for (int dx = -2; dx <= 2 && !Near; ++dx)
                        Near = InkAt(B, x + dx, y + dy);
                Missing += Near ? 0 : 1;
            }
        return Missing;
    };
    int ScreenInk = 0, PdfInk = 0;
    const int NotInPdf = Unmatched(S, Pdf, ScreenInk);
    const int NotOnScreen = Unmatched(Pdf, S, PdfInk);
    ASSERT_GT(ScreenInk, 10000);
    EXPECT_LE(NotInPdf, ScreenInk / 100) << NotInPdf << " of " << ScreenInk;
    EXPECT_LE(NotOnScreen, PdfInk / 100) << NotOnScreen << " of " << PdfInk;
}

// A list page without a list master gets no outline entry; with the other layers dimmed only
// the symbols of the active layer get pop-ups.
TEST_F(PDFExportTest, OutlineOfListPagesAndPopUpsOfTheActiveLayer)
{
    auto D = Sample();
    D->Pages()->Page(3)->SetPageFunction(pf_Term);
    TPrintingServices S;
    S.SymbolHint = [](TDocWindow*, TGdrSymbol*) { return QStringLiteral("Info"); };
    TServicesScope Scope(S);
    auto Count = [&](const QString& APath, auto APredicate) {
        int N = 0;
        for (const QJsonObject& O : PdfObjects(APath))
            N += APredicate(O) ? 1 : 0;
        return N;
    };
    auto IsOutline = [](const QJsonObject& O) {
        return O.contains(QStringLiteral("/Parent")) && O.contains(QStringLiteral("/Title"));
    };
    auto IsPopUp = [](const QJsonObject& O) {
        return O.value(QStringLiteral("/A")).toObject().value(QStringLiteral("/S")).toString() ==
               QLatin1String("/JavaScript");
    };
    struct TCase {
        Byte ActiveLay;
        bool Dimmed;
        bool PopUps;
    };
    for (const TCase& C : {TCase{1, false, true}, TCase{1, true, true}, TCase{2, true, false}}) {
        TPDFExport E;
        E.OpenPDFFile = false;
        E.InsertInfo = true;
        E.NonActiveLayerDimmed = C.Dimmed;
        TLayControl L = AllLayers();
        L.ActiveLay = C.ActiveLay;
        const QString Path =
            FDir.File(QStringLiteral("layers%1%2.pdf").arg(C.ActiveLay).arg(C.Dimmed));
        ASSERT_TRUE(E.ExecuteDrawing(Path, *D, L));
        EXPECT_FALSE(D->Pages()->Page(3)->MasterPage()) << "the export made no master";
        EXPECT_EQ(Count(Path, IsOutline), 4);
        EXPECT_EQ(Count(Path, IsPopUp) > 0, C.PopUps) << int(C.ActiveLay) << C.Dimmed;
    }
}

namespace {

// The words of the texts the page's title block draws, with the project's current page set to
// the page: what the window shows in that block when the page is shown.
QStringList TitleBlockWords(TDrawing& ADrawing, int APageIndex)
{
    TDocPage& Page = *ADrawing.Pages()->Page(APageIndex);
    const int Shown = ADrawing.PageIndex();
    ADrawing.SetPageIndex(APageIndex + 1);
    TBitmap Screen(1200, 850);
    TDrawControl DC(&Screen.Canvas(), &Screen.Canvas());
    DC.LayControl.LaysModes.fill(3);
    // A text may be drawn in several strokes: once per place.
    QMap<std::pair<double, double>, QString> Texts;
    DC.SetOnTextDrawn([&Texts](const TDrawnText& T) { Texts[{T.StartX, T.StartY}] = T.Text; });
    Page.SetDrawControl(&DC, d_XY);
    DC.SetParms(TRect{0, 0, 1200, 850}, TLongPoint{Page.DisplayWidth(), Page.DisplayHeight()}, true,
                false);
    Page.GetPageHeaders(1)->Draw(&DC);
    ADrawing.SetPageIndex(Shown);
    QStringList Words;
    for (const QString& T : Texts)
        Words << T.split(u' ', Qt::SkipEmptyParts);
    Words.sort();
    return Words;
}

// The words pdftotext reads inside the title block's box on page APageIndex + 1 of APdf (the
// PDF page is the drawing page: 1/1000 mm to points, the top-left corner its origin).
QStringList PdfTitleBlockWords(const QString& APdf, TDocPage& APage)
{
    TLongRect Box;
    APage.GetPageHeaders(1)->SymbolLongRect(Box);
    const auto Pt = [](Int64 A) { return QString::number(qRound64(A * 72.0 / 25400.0)); };
    const Int64 Grow = 2000;
    const QString N = QString::number(APage.PageIndex() + 1);
    const QString Text = QString::fromUtf8(RunTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), N, QStringLiteral("-l"), N, QStringLiteral("-r"),
         QStringLiteral("72"), QStringLiteral("-x"), Pt(Box.Left - Grow), QStringLiteral("-y"),
         Pt(APage.DisplayHeight() - Box.Top - Grow), QStringLiteral("-W"),
         Pt(Int64(Box.Right) - Box.Left + 2 * Grow), QStringLiteral("-H"),
         Pt(Int64(Box.Top) - Box.Bottom + 2 * Grow), APdf, QStringLiteral("-")}));
    QStringList Words = Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    Words.sort();
    return Words;
}

} // namespace

// Every page of the PDF carries its own title block (title, number, "of" count, the project's
// values), whichever page the project shows: 20 pages drawn in runs on the pool, the shown page
// the first, one in the middle and the last.
TEST_F(PDFExportTest, EveryPageCarriesItsOwnTitleBlock)
{
    auto D = Sample();
    for (int i = 5; i < 20; ++i) {
        TDocPage* Copy = D->Pages()->Page(1 + i % 4)->Copy();
        Copy->SetPageNumber(QString::number(i + 1));
        Copy->SetTitle(QStringLiteral("Sheet %1 copied").arg(i + 1));
        D->AddPage(Copy);
    }
    ASSERT_EQ(D->Pages()->Count(), 20);
    // The fields bound to the project's evaluator, as a window binds them.
    const TServicePtr<TObject> Link = CreateDataLink(D.get());
    auto* Fields = dynamic_cast<IPageDataLink*>(Link.get());
    ASSERT_TRUE(Fields);
    for (int i = 0; i < 20; ++i)
        Fields->LinkPageDataFields(D->Pages()->Page(i));
    std::vector<QStringList> Own;
    for (int i = 0; i < 20; ++i) {
        Own.push_back(TitleBlockWords(*D, i));
        ASSERT_TRUE(Own.back().contains(QString::number(i + 1)))
            << Own.back().join(u' ').toStdString();
    }
    EXPECT_NE(Own[0], Own[2]);
    for (const int Shown : {1, 10, 20}) {
        D->SetPageIndex(Shown);
        TPDFExport E;
        E.SetPaperSizeName(QStringLiteral("Automatic"));
        E.InsertLinks = false;
        const QString Path = Export(*D, E, QStringLiteral("shown%1.pdf").arg(Shown));
        EXPECT_EQ(D->PageIndex(), Shown);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(PdfTitleBlockWords(Path, *D->Pages()->Page(i)), Own[std::size_t(i)])
                << "page " << i + 1 << " with page " << Shown << " shown";
    }
}
