/*
 * Lends the model tests a stroke font, a drawing fixture, picture checks and replacements for
 * process-wide state. A picture is drawn through the fixture's context and then judged against
 * banded drawings, a stored PNG or its count and box of inked pixels. The settings and text
 * objects remember the folders they replace and put them back when destroyed, so nested ones must
 * end in reverse order. MRL_SOURCE_DIR must name the repository for the font and the golden
 * images, MRL_PROGRAM_DIR the program folder for the English texts.
 */
#include "ModelTestSupport.h"

#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"

#include "platform/graphics/BandPool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace modeltest {

TTextFont& StrokeFont()
{
    // A text font that is already set is returned as it is; the file is read only when there is
    // none.
    if (!TextFont()) {
        auto Font = std::make_unique<TTextFont>();
        Font->FontData()->LoadFromFile(qEnvironmentVariable("MRL_SOURCE_DIR") +
                                       "/data/KVNFONT.DAT");
        Font->FontChanged();
        SetTextFont(std::move(Font));
    }
    return *TextFont();
}

TDrawFixture::TDrawFixture(int W, int H, TLongPoint PageSize) : Bitmap(W, H)
{
    // The context keeps working on the bitmap's canvas. Bitmap is declared before DC and so is
    // destroyed after it.
    DC = std::make_unique<TDrawControl>(&Bitmap.Canvas(), &Bitmap.Canvas());
    DC->SetBackColor(clWhite);
    DC->SetParms(TRect{0, 0, W - 1, H - 1}, PageSize, true, false);
}

void DrawAndExpectSameInBands(TDrawFixture& AFix, const std::function<void(TDrawControl&)>& ADraw)
{
    // Context, font and picture are copied before the first drawing, because ADraw may change all
    // three and the bands must start from the same state.
    const std::unique_ptr<TDrawControl> Before = AFix.DC->BandCopy(nullptr);
    const std::unique_ptr<TTextFont> FontBefore = StrokeFont().BandCopy();
    const QImage Start = AFix.Bitmap.Image().copy();
    ADraw(*AFix.DC);
    const QImage& Whole = AFix.Bitmap.Image();
    for (const int Count : {1, 2, 3, 8}) {
        SCOPED_TRACE(Count);
        // Each band count starts from the untouched picture; ink left by an earlier count would
        // hide a band that draws nothing.
        QImage Banded = Start.copy();
        // Holds the font copies until DrawInBands is done, since the band gets only a bare
        // pointer. It is filled without a lock, so the bands must run one after another.
        std::vector<std::unique_ptr<TTextFont>> Fonts;
        DrawInBands(Banded, TRect{0, 0, Whole.width(), Whole.height()}, Count, nullptr,
                    [&](TCanvas& ACanvas, int) {
                        const std::unique_ptr<TDrawControl> DC = Before->BandCopy(&ACanvas);
                        Fonts.push_back(FontBefore->BandCopy());
                        const TBandTextFont Font(Fonts.back().get());
                        ADraw(*DC);
                    });
        EXPECT_TRUE(Banded == Whole);
    }
}

void ExpectGolden(const QImage& Image, const QString& Name, const QString& AFolder)
{
    const QString Path =
        qEnvironmentVariable("MRL_SOURCE_DIR") + "/" + AFolder + "/" + Name + ".png";
    const QImage Actual = Image.convertToFormat(QImage::Format_RGB32);
    // A run with the value 1 writes the file and returns before any comparison, so it says nothing
    // about the picture.
    if (qEnvironmentVariableIntValue("MRL_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(Path).absolutePath());
        ASSERT_TRUE(Actual.save(Path)) << qPrintable(Path);
        std::printf("golden image written: %s\n", qPrintable(Path));
        return;
    }
    QImage Expected(Path);
    ASSERT_FALSE(Expected.isNull())
        << "missing " << qPrintable(Path) << " (MRL_UPDATE_GOLDEN=1 writes it)";
    Expected = Expected.convertToFormat(QImage::Format_RGB32);
    // The loops below read Expected at the coordinates of Actual, so a different size must end the
    // function here.
    ASSERT_EQ(Expected.size(), Actual.size());
    // Qt's blending and scaling round differently on other CPUs' vector paths (one grey
    // level seen); a drawing fault moves whole colours, so a channel may differ by two.
    const auto Near = [](QRgb A, QRgb B) {
        return std::abs(qRed(A) - qRed(B)) <= 2 && std::abs(qGreen(A) - qGreen(B)) <= 2 &&
               std::abs(qBlue(A) - qBlue(B)) <= 2;
    };
    int Differ = 0;
    for (int Y = 0; Y < Actual.height(); ++Y)
        for (int X = 0; X < Actual.width(); ++X)
            if (!Near(Actual.pixel(X, Y), Expected.pixel(X, Y)))
                ++Differ;
    EXPECT_EQ(Differ, 0) << "pixels differ from " << qPrintable(Path);
}

int InkCount(const QImage& Image)
{
    int N = 0;
    // The mask drops the alpha byte: 0xFFFFFFFF and 0x00FFFFFF both count as white.
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if ((Image.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF)
                ++N;
    return N;
}

TRect InkBox(const QImage& Image)
{
    // Starts inside out, so the first inked pixel sets all four edges. A white image of 100 x 100
    // returns {100, 100, -1, -1}.
    TRect R{Image.width(), Image.height(), -1, -1};
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if ((Image.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF) {
                R.Left = std::min(R.Left, X);
                R.Top = std::min(R.Top, Y);
                R.Right = std::max(R.Right, X);
                R.Bottom = std::max(R.Bottom, Y);
            }
    return R;
}

TTestSettings::TTestSettings(const QString& UserIni)
    : OldHome(HomeFolder()), OldProgram(ProgramFolder())
{
    if (!UserIni.isEmpty())
        Folder.Write(QStringLiteral("KvnCad.INI"), UserIni.toUtf8());
    // Both folders must be in place before the settings are created.
    SetHomeFolder(Folder.Path() + QLatin1Char('/'));
    SetProgramFolder(Folder.Path() + QLatin1Char('/'));
    bool Failed = false;
    CreateGlobalSettings(Failed);
    EXPECT_FALSE(Failed);
    EXPECT_NE(Defs(), nullptr);
}

QString TTestSettings::FilesFingerprint() const
{
    QString Print;
    QDirIterator It(Folder.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList Names;
    while (It.hasNext())
        Names << It.next();
    // The directory iterator promises no order; without sorting, unchanged files could give
    // another fingerprint.
    Names.sort();
    for (const QString& Name : Names) {
        struct stat St {};
        QFile F(Name);
        // A file that cannot be opened counts as empty, and a failed stat leaves the inode at 0.
        const QByteArray Content = F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
        ::stat(QFile::encodeName(Name).constData(), &St);
        Print += QStringLiteral("%1 %2 %3\n")
                     .arg(Name)
                     .arg(qulonglong(St.st_ino))
                     .arg(QString::fromLatin1(Content.toHex()));
    }
    return Print;
}

TTestSettings::~TTestSettings()
{
    // Saving comes first, while the home folder is still the temporary one; after the next line it
    // would be the real one.
    SaveAndFreeGlobalSettings();
    SetHomeFolder(OldHome);
    SetProgramFolder(OldProgram);
    SetPenColors(DefaultPenColors()); // the settings put the screen colours in the table
}

TEnglishTexts::TEnglishTexts() : OldProgram(ProgramFolder())
{
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    ReloadLanguage(Settings.Path());
}

TEnglishTexts::~TEnglishTexts()
{
    // Nothing is loaded again here: the folder is put back and the libraries are unloaded.
    SetProgramFolder(OldProgram);
    UnloadLanguageLibraries();
}

} // namespace modeltest
