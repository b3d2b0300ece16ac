#include "ModelTestSupport.h"

#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace modeltest {

TTextFont& StrokeFont()
{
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
    DC = std::make_unique<TDrawControl>(&Bitmap.Canvas(), &Bitmap.Canvas());
    DC->SetBackColor(clWhite);
    DC->SetParms(TRect{0, 0, W - 1, H - 1}, PageSize, true, false);
}

int InkCount(const QImage& Image)
{
    int N = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if ((Image.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF)
                ++N;
    return N;
}

TRect InkBox(const QImage& Image)
{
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
    SetHomeFolder(Folder.Path() + QLatin1Char('/'));
    SetProgramFolder(Folder.Path() + QLatin1Char('/'));
    bool Failed = false;
    CreateGlobalSettings(Failed);
    EXPECT_FALSE(Failed);
    EXPECT_NE(Defs(), nullptr);
}

TTestSettings::~TTestSettings()
{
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
    SetProgramFolder(OldProgram);
    UnloadLanguageLibraries();
}

} // namespace modeltest
