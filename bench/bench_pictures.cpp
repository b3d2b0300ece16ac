// Pictures in a project: loading 500 embedded pictures (200 distinct images, about 40 MB of
// text blocks) from a project-like file; a page of 20 photos of 12 megapixels and 20 metafile
// logos drawn the first time and redrawn at three zooms; a compound file of 500 objects saved
// and opened again.

#include "files/CompoundFile.h"
#include "files/ExtFilerStorage.h"
#include "files/KvnFiles.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/EmfWriter.h"
#include "platform/graphics/Metafiles.h"
#include "symbols/DynBitPicture.h"

#include "BenchSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Writes the image through an in-memory buffer and hands back the encoded bytes. The default
// quality of -1 leaves the choice to the format's writer; only the photos pass their own, 85.
QByteArray Encoded(const QImage& AImage, const char* AFormat, int AQuality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, AFormat);
    writer.setQuality(AQuality);
    writer.write(AImage);
    return bytes;
}

// Noise compresses badly, as photos do: about 60 KB of PNG each.
QByteArray NoisePng(int ASeed)
{
    // The seed alone fixes the pixels, so equal seeds give equal images and 200 seeds give the 200
    // distinct ones. At three random bytes a pixel, 150 x 130 pixels hold 58,500 bytes that PNG
    // can hardly shrink.
    std::mt19937 random(ASeed);
    QImage image(150, 130, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random() & 0xFFFFFF);
    return Encoded(image, "png");
}

// A 12-megapixel photo-like JPEG.
QByteArray Photo(int ASeed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    // The remainder keeps the hue within 0 to 359, the range fromHsv takes: seed 19 gives 779 %
    // 360 = 59 for the far corner's 41-fold hue.
    gradient.setColorAt(0, QColor::fromHsv(ASeed * 17 % 360, 200, 250));
    gradient.setColorAt(1, QColor::fromHsv(ASeed * 41 % 360, 150, 90));
    painter.fillRect(image.rect(), gradient);
    std::mt19937 random(ASeed);
    // Corners stay below 3900 and 2900, so each square of 100 pixels lies wholly inside the image.
    for (int i = 0; i < 300; ++i)
        painter.fillRect(int(random() % 3900), int(random() % 2900), 100, 100,
                         QColor::fromRgb(random() & 0xFFFFFF));
    painter.end();
    return Encoded(image, "jpeg", 85);
}

// Records a small metafile: a row of ten rectangles in a colour picked by the seed, crossed by one
// diagonal line.
QByteArray Logo(int ASeed)
{
    TEmfWriter emf(QRect(0, 0, 299, 99), QRect(0, 0, 7937, 2645));
    // The unsigned product wraps instead of overflowing. Its factor is odd, so different small
    // seeds keep different low 24 bits, and thus different colours; seed 0 gives black.
    emf.CreateBrush(1, quint32(ASeed * 2654435761u) & 0xFFFFFF);
    emf.SelectObject(1);
    emf.CreatePen(2, 3, 0x000000);
    emf.SelectObject(2);
    for (int i = 0; i < 10; ++i)
        emf.Rectangle(QRect(10 + i * 28, 10 + (i + ASeed) % 5 * 8, 20, 40));
    emf.MoveTo(0, 99);
    emf.LineTo(299, 0);
    return emf.Finish();
}

// Builds a new picture from encoded bytes and marks it valid. The caller receives a bare pointer
// and hands it on to a TExtObjs list.
TDynBitPicture* EmbeddedPicture(const QByteArray& ABytes, const T3DLongPoint& APos = {})
{
    auto* picture = new TDynBitPicture(APos, {}, {}, false, false);
    picture->SetGraphic(TGraphic::FromBytes(ABytes));
    picture->SetValidPicture(true);
    return picture;
}

std::vector<IExtObjContent*> Contents(const TExtObjs& AList)
{
    std::vector<IExtObjContent*> contents;
    for (int i = 0; i < AList.Count(); ++i)
        contents.push_back(AList.Items(i));
    return contents;
}

// The project file is written once, before timing starts. Each pass then measures filling a fresh
// list, opening the file, loading and freeing the list again.
void BM_LoadProjectWith500Pictures(benchmark::State& AState)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("pictures.pro"));
    {
        std::vector<QByteArray> distinct;
        for (int i = 0; i < 200; ++i)
            distinct.push_back(NoisePng(i));
        TExtObjs list;
        // Images 0 to 99 are used three times and 100 to 199 twice, so the load meets repeated
        // content as well as new.
        for (int i = 0; i < 500; ++i)
            list.InsertPicture(EmbeddedPicture(distinct[size_t(i % 200)]));
        TKvnFile file;
        file.CreateFile(name);
        list.SaveObjectsToAsciiFile(file);
        file.CloseFile();
    }
    for (auto _ : AState) {
        TExtObjs list;
        // The list must already hold its pictures when the blocks are read, one empty picture for
        // each of the 500 saved.
        for (int i = 0; i < 500; ++i)
            list.InsertPicture(new TDynBitPicture({}, {}, {}, false, false));
        TKvnFile file;
        file.OpenFile(name);
        bool errors = false;
        list.LoadObjectsFromAsciiFile(file, errors);
        if (errors)
            AState.SkipWithError("a block failed");
    }
    AState.counters["MB"] = double(QFileInfo(name).size()) / (1 << 20);
}
BENCHMARK(BM_LoadProjectWith500Pictures)->Unit(benchmark::kMillisecond);

// The page: photos and logos side by side on an A3 page, drawn into a full-HD back buffer.
struct TPicturePage {
    TPicturePage()
    {
        for (int i = 0; i < 20; ++i) {
            // Photos fill a grid of five columns and four rows: photo 7 goes to column 2, row 1,
            // at 160000, 60000.
            Objects.InsertPicture(EmbeddedPicture(Photo(i), {(i % 5) * 80000, (i / 5) * 60000, 0}));
            auto* logo = EmbeddedPicture(Logo(i), {(i % 5) * 80000 + 5000, 250000, 0});
            logo->SetWidth(60000);
            logo->SetHeight(20000);
            Objects.InsertPicture(logo);
        }
        for (int i = 0; i < 20; ++i) {
            // Photos and logos were inserted in turn, so the photos sit at the even indexes.
            // Changing the insertion order above would resize the wrong objects.
            Objects.Items(i * 2)->SetWidth(75000);
            Objects.Items(i * 2)->SetHeight(56000);
        }
        DC.SetBackColor(0xFFFFFF);
    }
    void Zoom(int AZoom)
    {
        // Each zoom step halves the part of the page shown: 420000 x 297000, then 210000 x 148500,
        // then 105000 x 74250.
        const Integer width = 420000 >> AZoom, height = 297000 >> AZoom;
        DC.SetParms(TRect{0, 0, 1919, 1079}, TLongPoint{width, height}, true, false);
    }
    void Draw()
    {
        Bitmap.Canvas().Brush().SetColor(0xFFFFFF);
        Bitmap.Canvas().FillRect(TRect{0, 0, 1920, 1080});
        Objects.Draw(&DC);
    }

    // The bitmap must stay declared before the draw control, which is built with the address of
    // its canvas and is destroyed first.
    TBitmap Bitmap{1920, 1080};
    TDrawControl DC{nullptr, &Bitmap.Canvas()};
    TExtObjs Objects;
};

TPicturePage& Page()
{
    // Background conversions report to the event loop of an application.
    BenchApplication("bench_pictures");
    return BenchFixture<TPicturePage>();
}

void BM_FirstDrawPhotosAndLogos(benchmark::State& AState)
{
    TPicturePage& page = Page();
    int converted = 0;
    // The hook counts into a local variable, so it has to be cleared before this function returns.
    SetMetafileRedrawHook([&] { ++converted; });
    for (auto _ : AState) {
        page.Zoom(0);
        page.Draw();
        // The logos convert in the background meanwhile; the redraws below see them.
        AState.PauseTiming();
        QElapsedTimer waited;
        waited.start();
        // Conversions are reported through the event loop, so waiting must process events. The
        // wait ends after 20 reports or one minute; a logos counter below 20 shows that time ran
        // out.
        while (converted < 20 && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        AState.ResumeTiming();
    }
    SetMetafileRedrawHook({});
    AState.counters["logos"] = converted;
}
// A single iteration, because a second pass would find the pictures already decoded and converted
// and would no longer measure a first drawing.
BENCHMARK(BM_FirstDrawPhotosAndLogos)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RedrawPhotosAndLogos(benchmark::State& AState)
{
    TPicturePage& page = Page();
    page.Zoom(int(AState.range(0)));
    page.Draw(); // the first drawing at this zoom decodes at its size
    for (auto _ : AState)
        page.Draw();
}
BENCHMARK(BM_RedrawPhotosAndLogos)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CompoundFile500Objects(benchmark::State& AState)
{
    QTemporaryDir dir;
    TExtObjs list;
    for (int i = 0; i < 500; ++i)
        list.InsertPicture(EmbeddedPicture(NoisePng(i % 200)));
    const QString name = dir.filePath(QStringLiteral("objects.kvs"));
    for (auto _ : AState) {
        // SkipWithError does not leave the loop body: after a failed save the rest of this pass
        // still runs, and the loop stops at its next check.
        if (!list.SaveObjectsToFile(name))
            AState.SkipWithError("save failed");
        TExtObjs back;
        for (int i = 0; i < 500; ++i)
            back.InsertPicture(new TDynBitPicture({}, {}, {}, false, false));
        if (!back.LoadObjectsFromFile(name))
            AState.SkipWithError("load failed");
    }
    AState.counters["MB"] = double(QFileInfo(name).size()) / (1 << 20);
}
BENCHMARK(BM_CompoundFile500Objects)->Unit(benchmark::kMillisecond);

// The two halves of the compound file alone: the tree written into memory and read back.
void BM_CompoundTree500Streams(benchmark::State& AState)
{
    TCompoundElement root;
    root.Storage = true;
    for (int i = 0; i < 500; ++i) {
        TCompoundElement stream;
        stream.Name = QStringLiteral("IMG%1").arg(i);
        stream.Data = NoisePng(i % 200);
        root.Put(std::move(stream));
    }
    // Argument 0 times the writing, argument 1 the reading. The bytes are made beforehand in both
    // cases, so the reading run never includes the cost of writing.
    const bool write = AState.range(0) == 0;
    const QByteArray bytes = WriteCompound(root);
    for (auto _ : AState) {
        if (write)
            benchmark::DoNotOptimize(WriteCompound(root));
        else
            benchmark::DoNotOptimize(ReadCompound(bytes, QStringLiteral("bench"), 1 << 30));
    }
}
BENCHMARK(BM_CompoundTree500Streams)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
