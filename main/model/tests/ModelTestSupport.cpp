#include "ModelTestSupport.h"

#include <QtGlobal>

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

} // namespace modeltest
