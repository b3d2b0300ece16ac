#pragma once
// The sample project loaded for printing tests, outside tools run on what they write, and the
// message boxes collected.

#include "cadfile/tests/CadFileTestSupport.h"
#include "document/DocPage.h"
#include "model/DrawControl.h"
#include "model/Markers.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/graphics/Canvas.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace printtest {

inline QByteArray RunTool(const QString& AProgram, const QStringList& AArgs, int* ACode = nullptr)
{
    QProcess P;
    P.start(AProgram, AArgs);
    EXPECT_TRUE(P.waitForFinished(mrltest::WaitLimitMs)) << AProgram.toStdString();
    if (ACode)
        *ACode = P.exitCode();
    return P.readAllStandardOutput() + P.readAllStandardError();
}

// The objects of a PDF as qpdf's JSON shows them: their dictionaries by object key.
inline std::vector<QJsonObject> PdfObjects(const QString& AFile)
{
    const QJsonDocument Doc = QJsonDocument::fromJson(
        RunTool(QStringLiteral("qpdf"),
                {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), AFile}));
    const QJsonObject All = Doc.object().value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    std::vector<QJsonObject> Objects;
    for (auto It = All.begin(); It != All.end(); ++It) {
        const QJsonObject O = It.value().toObject();
        Objects.push_back(O.contains(QStringLiteral("value"))
                              ? O.value(QStringLiteral("value")).toObject()
                              : O.value(QStringLiteral("stream"))
                                    .toObject()
                                    .value(QStringLiteral("dict"))
                                    .toObject());
    }
    return Objects;
}

// The texts APage draws in the program's stroke font, each line once, white space simplified.
inline QStringList DrawnTexts(TDocPage& APage)
{
    TBitmap Screen(1200, 850);
    TDrawControl DC(&Screen.Canvas(), &Screen.Canvas());
    DC.LayControl.LaysModes.fill(3);
    DC.SetUseOriginalColors(true);
    QStringList Texts;
    DC.SetOnTextDrawn([&Texts](const TDrawnText& T) {
        const QString S = T.Text.simplified();
        if (!S.isEmpty())
            Texts << S;
    });
    APage.ImageDraw(&DC, 1200, 850, true, false, false);
    return Texts;
}

// Every text of ATexts is found whole in what pdftotext reads from the page of APdf.
inline void ExpectTextsFound(const QString& APdf, int APage, const QStringList& ATexts)
{
    const QString N = QString::number(APage);
    const QString Found = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"),
                                                    {QStringLiteral("-f"), N, QStringLiteral("-l"),
                                                     N, APdf, QStringLiteral("-")}))
                              .simplified();
    for (const QString& T : ATexts)
        EXPECT_TRUE(Found.contains(T))
            << "\"" << T.toStdString() << "\" in " << Found.toStdString();
}

// Every page of APdf rendered unsmoothed at AResolution pixels per inch, into files beginning
// with APrefix.
inline std::vector<QImage> RenderedPages(const QString& APdf, const QString& APrefix,
                                         int AResolution)
{
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(AResolution), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
             QStringLiteral("-png"), APdf, APrefix});
    const QFileInfo Prefix(APrefix);
    std::vector<QImage> Pages;
    for (const QString& F :
         QDir(Prefix.path())
             .entryList({Prefix.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        Pages.push_back(QImage(Prefix.path() + u'/' + F).convertToFormat(QImage::Format_RGB32));
    return Pages;
}

// The pixels in the red of the screen markers (pure red, as the pins' diamonds are drawn).
inline int MarkerRedPixels(const QImage& AImage)
{
    int N = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            const QRgb P = AImage.pixel(x, y);
            N += qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60 ? 1 : 0;
        }
    return N;
}

// The screen markers as the main window's start-up installs them, for the life of the scope.
struct TScreenMarkersScope {
    TScreenMarkersScope() { SetMarkers(std::make_unique<TMarkers>()); }
    ~TScreenMarkersScope() { SetMarkers(nullptr); }
    TScreenMarkersScope(const TScreenMarkersScope&) = delete;
    TScreenMarkersScope& operator=(const TScreenMarkersScope&) = delete;
};

class SampleTest : public cadtest::ProjectFileTest {
protected:
    SampleTest()
    {
        SetDialogAnswerer([this](TDialogRequest& R) {
            Boxes << R.Caption + u'|' + R.Text;
            R.Result = 1;
        });
    }
    ~SampleTest() override { SetDialogAnswerer(nullptr); }

    std::unique_ptr<TDrawing> Sample()
    {
        modeltest::StrokeFont();
        QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                      QStringLiteral("/data/Samples/MotorStarter.PRO"));
        EXPECT_TRUE(Shipped.open(QIODevice::ReadOnly));
        FDir.Write(QStringLiteral("MotorStarter.PRO"), Shipped.readAll());
        auto D = LoadProject(QStringLiteral("MotorStarter.PRO"), String());
        D->FileName = FDir.File(QStringLiteral("MotorStarter.PRO"));
        return D;
    }
    QStringList Boxes;
};

} // namespace printtest
