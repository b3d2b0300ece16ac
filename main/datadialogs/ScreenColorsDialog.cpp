#include "datadialogs/ScreenColorsDialog.h"

#include "datadialogs/DialogParts.h"
#include "foundation/ColorLists.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/graphics/Canvas.h"
#include "uikit/ColorPicker.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr std::array<Word, ScreenColorCount> ItemTexts{1408, 1410, 1411, 1412, 1413,
                                                       1414, 1678, 2544, 2814};
constexpr int PreviewWidth = 200;
constexpr int PreviewHeight = 120;

bool IsXorEntry(int AEntry)
{
    return AEntry == sc_HighLight || AEntry == sc_CrossHair;
}

QStringList SettingsCustomSlots()
{
    QStringList Slots;
    if (TDefsObject* D = Defs())
        for (TColor C : D->CustomColors())
            Slots << (C == NoColorSlot ? String() : ColorSlotText(C));
    return Slots;
}

} // namespace

TUserColorDialog::TUserColorDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("UserColorDialog"));
    SetCaptionText(1407);
    auto* Group = new QGroupBox(this);
    auto* Items = new QVBoxLayout(Group);
    ColorGrp = new QButtonGroup(this);
    for (int i = 0; i < ScreenColorCount; ++i) {
        ColorItems[size_t(i)] = new QRadioButton(GetLanguageText(ItemTexts[size_t(i)]), Group);
        ColorGrp->addButton(ColorItems[size_t(i)], i);
        Items->addWidget(ColorItems[size_t(i)]);
    }
    // Gradient bars and hot-track marks are drawn only with the themes of old systems.
    ColorItems[sc_GradientBars]->setEnabled(false);
    ColorItems[sc_HotTrack]->setEnabled(false);
    ColorBtn = new QPushButton(GetLanguageText(1407) + QStringLiteral("..."), this);
    Image1 = new QLabel(this);
    Image1->setFixedSize(PreviewWidth, PreviewHeight);
    Image1->setFrameShape(QFrame::Panel);
    Image1->setFrameShadow(QFrame::Sunken);
    OkBtn = new QPushButton(GetLanguageText(119), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);

    auto* Right = new QVBoxLayout;
    Right->addWidget(Image1);
    Right->addWidget(ColorBtn);
    Right->addStretch();
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);
    Right->addLayout(Buttons);
    auto* Row = new QHBoxLayout(this);
    Row->addWidget(Group);
    Row->addLayout(Right);

    connect(ColorGrp, &QButtonGroup::idClicked, this, [this] { DrawPreview(); });
    connect(ColorBtn, &QPushButton::clicked, this, &TUserColorDialog::ColorBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    datadlg::RememberDialogPos(this, QStringLiteral("UserColorDialog"));
}

int TUserColorDialog::Chosen() const
{
    return ColorGrp->checkedId();
}

void TUserColorDialog::Choose(int AEntry)
{
    ColorItems[size_t(AEntry)]->setChecked(true);
    DrawPreview();
}

void TUserColorDialog::ColorBtnClick()
{
    const int Entry = Chosen();
    if (Entry < 0 || (WinColorBlack && Entry == sc_Window))
        return;
    const TColor Mask = IsXorEntry(Entry) ? Colors[sc_Window] : 0;
    TColor Seen = Colors[size_t(Entry)] ^ Mask;
    QStringList Slots = SettingsCustomSlots();
    if (!RunColorDialog(Seen, Slots, false))
        return;
    Colors[size_t(Entry)] = Seen ^ Mask;
    DrawPreview();
}

void TUserColorDialog::DrawPreview()
{
    const int Entry = Chosen();
    ColorBtn->setEnabled(Entry >= 0 && !(WinColorBlack && Entry == sc_Window));
    QImage Image(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
    const int W = Image.width(), H = Image.height(), S = W / 10;
    const auto Col = [this](int AIndex) { return ToQColor(Colors[size_t(AIndex)] & 0xFFFFFF); };
    QPainter P(&Image);
    if (Entry == sc_GradientBars) {
        QLinearGradient Gradient(0, 0, W, 0);
        Gradient.setColorAt(0, palette().color(QPalette::Base));
        Gradient.setColorAt(1, Col(sc_GradientBars));
        P.fillRect(Image.rect(), Gradient);
    } else {
        P.fillRect(Image.rect(), Col(Entry == sc_HotTrack ? sc_HotTrack : sc_Window));
    }
    switch (Entry) {
    case sc_Dots:
        for (int i = 1; i <= 9; ++i)
            for (int j = 1; j <= 5; ++j)
                Image.setPixelColor(i * S, j * S, Col(sc_Dots));
        break;
    case sc_Grid:
    case sc_Grid10:
        P.setPen(Col(sc_Grid));
        for (int i = 1; i <= 9; ++i)
            P.drawLine(i * S, 0, i * S, H);
        for (int j = 1; j <= 5; ++j)
            P.drawLine(0, j * S, W, j * S);
        P.setPen(Col(sc_Grid10));
        P.drawLine(5 * S, 0, 5 * S, H);
        P.drawLine(0, 3 * S, W, 3 * S);
        break;
    case sc_Help: {
        P.setPen(QPen(Col(sc_Help), 1, Qt::DotLine));
        P.drawRect(S, S, W - 2 * S, H - 2 * S);
        P.setPen(Col(sc_Help));
        const int Half = S / 2, Short = int(0.7 * Half);
        const QPoint C(3 * S, 3 * S);
        P.drawLine(C.x() - Half, C.y(), C.x() + Half, C.y());
        P.drawLine(C.x(), C.y() - Half, C.x(), C.y() + Half);
        P.drawLine(C.x() - Short, C.y() - Short, C.x() + Short, C.y() + Short);
        P.drawLine(C.x() - Short, C.y() + Short, C.x() + Short, C.y() - Short);
        break;
    }
    case sc_HighLight: {
        P.setPen(QPen(WinColorBlack ? Qt::white : Qt::black, 2));
        P.drawRect(2 * S, 2 * S, 4 * S, 3 * S);
        P.drawLine(2 * S, 2 * S, 6 * S, 5 * S);
        P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        P.setPen(Col(sc_HighLight));
        P.setBrush(Col(sc_HighLight));
        const QPoint Quad[] = {{3 * S, S}, {8 * S, 2 * S}, {7 * S, 5 * S}, {4 * S, 4 * S}};
        P.drawPolygon(Quad, 4);
        break;
    }
    case sc_CrossHair:
        P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        P.setPen(Col(sc_CrossHair));
        P.drawLine(0, H / 2, W, H / 2);
        P.drawLine(W / 2, 0, W / 2, H);
        break;
    default:
        break;
    }
    P.end();
    Image1->setPixmap(QPixmap::fromImage(Image));
}

bool ShowUserColorDialog(TColor& ADot, TColor& AGrid, TColor& AGrid10, TColor& AWindow,
                         TColor& AHelp, TColor& AHighLight, TColor& ACrossHair, TColor& AGradient,
                         TColor& AHotTrack, bool AWinColorBlack)
{
    bool Ok = false;
    {
        TUserColorDialog Form;
        Form.WinColorBlack = AWinColorBlack;
        Form.Colors = {AWinColorBlack ? clBlack : AWindow,
                       ADot,
                       AGrid,
                       AGrid10,
                       AHelp,
                       AHighLight,
                       ACrossHair,
                       AGradient,
                       AHotTrack};
        Form.Choose(AWinColorBlack ? sc_Dots : sc_Window);
        Ok = RunForm(&Form, QStringLiteral("TUserColorDialog"));
        if (Ok) {
            if (!AWinColorBlack)
                AWindow = Form.Colors[sc_Window];
            ADot = Form.Colors[sc_Dots];
            AGrid = Form.Colors[sc_Grid];
            AGrid10 = Form.Colors[sc_Grid10];
            AHelp = Form.Colors[sc_Help];
            AHighLight = Form.Colors[sc_HighLight];
            ACrossHair = Form.Colors[sc_CrossHair];
            AGradient = Form.Colors[sc_GradientBars];
            AHotTrack = Form.Colors[sc_HotTrack];
        }
    }
    ProcessMessagesGuarded();
    return Ok;
}
