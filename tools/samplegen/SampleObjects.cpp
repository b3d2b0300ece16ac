#include "tools/samplegen/SampleObjects.h"

#include "document/DocPage.h"
#include "files/CompoundFile.h"
#include "files/OleStorage.h"
#include "symbols/DynBitPicture.h"
#include "symbols/OleObj.h"

#include <QtEndian>

#include <functional>
#include <initializer_list>

namespace samplegen {

namespace {

// Shapes are tested on a grid four times finer than the pixels, in whole numbers only, so the
// pixels do not depend on the floating-point code of a build.
constexpr int Sub = 4;

using TInside = std::function<bool(int, int)>;

void Fill(QImage& AImage, QRgb AColour, const TInside& AInside)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            int hits = 0;
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx)
                    hits += AInside(x * Sub + sx, y * Sub + sy) ? 1 : 0;
            if (hits == 0)
                continue;
            const QRgb was = AImage.pixel(x, y);
            const auto mix = [hits](int AFrom, int ATo) {
                return (AFrom * (Sub * Sub - hits) + ATo * hits) / (Sub * Sub);
            };
            AImage.setPixel(x, y,
                            qRgb(mix(qRed(was), qRed(AColour)), mix(qGreen(was), qGreen(AColour)),
                                 mix(qBlue(was), qBlue(AColour))));
        }
}

// Shapes in pixel coordinates (Y down), tested at the fine grid's points.
TInside Box(int ALeft, int ATop, int ARight, int ABottom)
{
    return [=](int X, int Y) {
        return X >= ALeft * Sub && X < ARight * Sub && Y >= ATop * Sub && Y < ABottom * Sub;
    };
}

TInside Disc(int ACx, int ACy, int AR)
{
    return [=](int X, int Y) {
        const int dx = 2 * X + 1 - 2 * ACx * Sub;
        const int dy = 2 * Y + 1 - 2 * ACy * Sub;
        return dx * dx + dy * dy <= 4 * AR * AR * Sub * Sub;
    };
}

TInside Ring(int ACx, int ACy, int AOuter, int AInner)
{
    const TInside outer = Disc(ACx, ACy, AOuter);
    const TInside inner = Disc(ACx, ACy, AInner);
    return [=](int X, int Y) { return outer(X, Y) && !inner(X, Y); };
}

// A polygon by the even-odd rule.
TInside Polygon(std::initializer_list<QPoint> APoints)
{
    std::vector<QPoint> points;
    for (const QPoint& p : APoints)
        points.push_back(p * Sub);
    return [points](int X, int Y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const QPoint& a = points[i];
            const QPoint& b = points[j];
            if ((a.y() > Y) == (b.y() > Y))
                continue;
            // Left of the edge's crossing of row Y, with the division turned round.
            const bool left =
                Int64(X - a.x()) * (b.y() - a.y()) < Int64(b.x() - a.x()) * (Y - a.y());
            if (left == (b.y() > a.y()))
                inside = !inside;
        }
        return inside;
    };
}

TInside RoundedBox(int ALeft, int ATop, int ARight, int ABottom, int AR)
{
    const TInside across = Box(ALeft + AR, ATop, ARight - AR, ABottom);
    const TInside down = Box(ALeft, ATop + AR, ARight, ABottom - AR);
    const TInside corners[] = {Disc(ALeft + AR, ATop + AR, AR), Disc(ARight - AR, ATop + AR, AR),
                               Disc(ALeft + AR, ABottom - AR, AR),
                               Disc(ARight - AR, ABottom - AR, AR)};
    return [=](int X, int Y) {
        if (across(X, Y) || down(X, Y))
            return true;
        for (const TInside& corner : corners)
            if (corner(X, Y))
                return true;
        return false;
    };
}

void Put16(QByteArray& ABytes, quint16 AValue)
{
    ABytes.append(char(AValue & 0xFF)).append(char(AValue >> 8));
}

void Put32(QByteArray& ABytes, quint32 AValue)
{
    Put16(ABytes, quint16(AValue & 0xFFFF));
    Put16(ABytes, quint16(AValue >> 16));
}

// A length-prefixed text with its terminating zero, in single bytes or UTF-16.
void PutText(QByteArray& ABytes, const QString& AText, bool AWide)
{
    Put32(ABytes, quint32(AText.size() + 1));
    if (AWide)
        ABytes.append(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2)
            .append(2, '\0');
    else
        ABytes.append(AText.toLatin1()).append('\0');
}

TCompoundElement Stream(const QString& AName, QByteArray AData)
{
    TCompoundElement element;
    element.Name = AName;
    element.Data = std::move(AData);
    return element;
}

// A bottom-up 24-bit device-independent bitmap: info header and rows padded to four bytes.
QByteArray Dib(const QImage& AImage)
{
    QByteArray bytes;
    const int stride = (AImage.width() * 3 + 3) & ~3;
    Put32(bytes, 40);
    Put32(bytes, quint32(AImage.width()));
    Put32(bytes, quint32(AImage.height()));
    Put16(bytes, 1);
    Put16(bytes, 24);
    Put32(bytes, 0);
    Put32(bytes, quint32(stride * AImage.height()));
    Put32(bytes, 3780); // 96 dpi
    Put32(bytes, 3780);
    Put32(bytes, 0);
    Put32(bytes, 0);
    for (int y = AImage.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < AImage.width(); ++x) {
            const QRgb c = AImage.pixel(x, y);
            row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        }
        row.append(stride - row.size(), '\0');
        bytes += row;
    }
    return bytes;
}

const QString SketchUserType = QStringLiteral("MRL CAD Sketch");
const QString SketchProgID = QStringLiteral("MrlCad.Sketch.1");
// The sketch's extent in HIMETRIC: 80 by 50 mm.
constexpr quint32 SketchWidth = 8000;
constexpr quint32 SketchHeight = 5000;

} // namespace

QImage LogoImage()
{
    // A badge of 240 x 120 pixels: a gear wheel with a lightning bolt beside three bars.
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    Fill(image, qRgb(18, 52, 99), RoundedBox(2, 2, 238, 118, 18));
    const int cx = 62;
    const int cy = 60;
    Fill(image, qRgb(242, 153, 28), Ring(cx, cy, 38, 24));
    // Eight teeth around the ring.
    const QPoint teeth[][4] = {
        {{56, 12}, {68, 12}, {68, 24}, {56, 24}}, {{56, 96}, {68, 96}, {68, 108}, {56, 108}},
        {{14, 54}, {26, 54}, {26, 66}, {14, 66}}, {{98, 54}, {110, 54}, {110, 66}, {98, 66}},
        {{25, 31}, {33, 23}, {41, 31}, {33, 39}}, {{83, 31}, {91, 23}, {99, 31}, {91, 39}},
        {{25, 89}, {33, 81}, {41, 89}, {33, 97}}, {{83, 89}, {91, 81}, {99, 89}, {91, 97}}};
    for (const auto& t : teeth)
        Fill(image, qRgb(242, 153, 28), Polygon({t[0], t[1], t[2], t[3]}));
    Fill(image, qRgb(255, 255, 255),
         Polygon({{68, 30}, {48, 64}, {60, 64}, {54, 92}, {78, 54}, {65, 54}, {72, 30}}));
    // Three bars of falling length, the name's place on a letterhead.
    for (int i = 0; i < 3; ++i)
        Fill(image, i == 0 ? qRgb(255, 255, 255) : qRgb(150, 180, 220),
             RoundedBox(122, 30 + i * 24, 222 - i * 28, 44 + i * 24, 7));
    return image;
}

QImage ConveyorSketch()
{
    // 320 x 200 pixels: the belt with its two rollers and cartons, the motor at the head roller
    // and the cabinet beside the line.
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(qRgb(250, 250, 246));
    Fill(image, qRgb(205, 214, 222), Box(0, 160, 320, 200));
    // Stand legs.
    for (const int x : {60, 190})
        Fill(image, qRgb(120, 120, 120), Box(x, 120, x + 8, 162));
    Fill(image, qRgb(55, 55, 60), RoundedBox(20, 92, 250, 124, 16));
    Fill(image, qRgb(90, 90, 96), RoundedBox(26, 97, 244, 119, 11));
    for (const int x : {36, 234}) {
        Fill(image, qRgb(170, 170, 175), Disc(x, 108, 10));
        Fill(image, qRgb(70, 70, 75), Disc(x, 108, 3));
    }
    // Cartons on the belt.
    for (const int x : {52, 112, 172}) {
        Fill(image, qRgb(196, 150, 96), Box(x, 58, x + 38, 92));
        Fill(image, qRgb(170, 124, 72), Box(x, 58, x + 38, 64));
        Fill(image, qRgb(225, 200, 150), Box(x + 16, 58, x + 22, 92));
    }
    // The motor -M1 with its terminal box, at the head roller.
    Fill(image, qRgb(36, 92, 160), RoundedBox(236, 118, 282, 146, 6));
    Fill(image, qRgb(28, 72, 128), Box(250, 110, 268, 118));
    for (int i = 0; i < 4; ++i)
        Fill(image, qRgb(26, 64, 114), Box(240 + i * 10, 122, 244 + i * 10, 142));
    // The cabinet +CAB1: body, door line, a lamp and the main switch.
    Fill(image, qRgb(168, 172, 176), Box(284, 30, 316, 160));
    Fill(image, qRgb(120, 124, 128), Box(299, 30, 301, 160));
    Fill(image, qRgb(52, 170, 76), Disc(291, 44, 4));
    Fill(image, qRgb(200, 40, 40), Disc(308, 70, 6));
    Fill(image, qRgb(240, 200, 40), Ring(308, 70, 10, 6));
    // The cable -W1 from the cabinet to the motor.
    Fill(image, qRgb(30, 30, 30), Box(282, 150, 286, 153));
    Fill(image, qRgb(30, 30, 30), Box(270, 146, 273, 153));
    Fill(image, qRgb(30, 30, 30), Box(270, 150, 284, 153));
    return image;
}

QByteArray SketchStorage()
{
    QByteArray compObj;
    Put32(compObj, 0xFFFE0001);
    Put32(compObj, 0x00000A03);
    compObj.append(20, '\0');
    PutText(compObj, SketchUserType, false);
    Put32(compObj, 0); // no clipboard format
    PutText(compObj, SketchProgID, false);
    Put32(compObj, 0x71B239F4);
    PutText(compObj, SketchUserType, true);
    Put32(compObj, 0);
    PutText(compObj, SketchProgID, true);

    QByteArray ole;
    Put32(ole, 0x02000001);
    for (int i = 0; i < 4; ++i)
        Put32(ole, 0); // embedded, no update option, reserved

    const QByteArray dib = Dib(ConveyorSketch());
    QByteArray presentation;
    Put32(presentation, 0xFFFFFFFF);
    Put32(presentation, CF_DIB);
    Put32(presentation, 4); // no target device
    Put32(presentation, DVASPECT_CONTENT);
    Put32(presentation, 0xFFFFFFFF);
    Put32(presentation, 2);
    Put32(presentation, 0);
    Put32(presentation, SketchWidth);
    Put32(presentation, SketchHeight);
    Put32(presentation, quint32(dib.size()));
    presentation += dib;

    TCompoundElement root;
    root.Storage = true;
    root.ClassID = QByteArray(16, '\0');
    root.Put(Stream(QStringLiteral("\x01"
                                   "CompObj"),
                    compObj));
    root.Put(Stream(QStringLiteral("\x01"
                                   "Ole"),
                    ole));
    root.Put(Stream(QStringLiteral("\x02"
                                   "OlePres000"),
                    presentation));
    return WriteCompound(root);
}

void PlaceTitlePageObjects(TDocPage& APage)
{
    // The maker's logo in the upper left corner of the title frame, 48 x 24 mm.
    auto* logo = new TDynBitPicture({66000, 222000, 0}, QStringLiteral("SampleWorksLogo.png"), {},
                                    false, false);
    logo->SetGraphic(TGraphic::FromImage(LogoImage(), TPictureKind::Png));
    logo->SetValidPicture(true);
    logo->SetWidth(48000);
    logo->SetHeight(24000);
    APage.InsertPicture(logo);
    // The overview sketch in the lower right corner, 72 x 45 mm (its own aspect).
    auto* sketch = new TOleObj({299000, 96000, 0});
    sketch->SetFilename(QStringLiteral("ConveyorOverview"));
    sketch->SetStorage(SketchStorage());
    sketch->SetValidPicture(true);
    sketch->SetWidth(72000);
    sketch->SetHeight(45000);
    APage.InsertPicture(sketch);
}

} // namespace samplegen
