/*
 * Turns metafile bytes into SVG by running an outside converter and paints that SVG. A request
 * looks up its entry by content hash; on a miss it converts on the calling thread when the caller
 * waits, or else queues the work on the global thread pool and hands back an unfinished entry. A
 * finished result replaces the entry under the cache lock, and after a background run the redraw
 * hook is called through the application's event loop. A failure is stored as text in the entry,
 * so later requests report it without running the converter again.
 */
#include "platform/graphics/Metafiles.h"

#include "platform/graphics/Pictures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <map>
#include <memory>
#include <mutex>

namespace {

// Applied to the start and to the run separately, so one conversion can hold its thread for about
// 20 s.
constexpr int ConverterTimeoutMs = 10000;
constexpr qint64 MaxSvgBytes = 64LL * 1024 * 1024;

// An entry is filled completely before it enters the cache as done and its result does not change
// after that, so holders of the pointer read Svg and Error without the cache lock. An unfinished
// entry is a placeholder: it is replaced by another object, not completed.
struct TConversion {
    bool Done = false;
    QByteArray Svg;
    String Error;
    // Made at the first draw; it draws one picture at a time (tiles of one page may draw the
    // same metafile at once).
    std::mutex DrawLock;
    std::shared_ptr<QSvgRenderer> Renderer;
};

struct TCache {
    QMutex Lock;
    std::map<QByteArray, std::shared_ptr<TConversion>> Entries;
    std::function<void()> RedrawHook;
};

TCache& Cache()
{
    static TCache cache;
    return cache;
}

QByteArray ContentKey(const QByteArray& AMetafile)
{
    return QCryptographicHash::hash(AMetafile, QCryptographicHash::Sha256);
}

// Runs the converter of the metafile's kind; the SVG or the reason it failed.
void Convert(const QByteArray& AMetafile, TConversion& AResult)
{
    const bool enhanced = IsEnhancedMetafile(AMetafile);
    const String program = enhanced ? QStringLiteral("emf2svg-conv") : QStringLiteral("wmf2svg");
    const String package = enhanced ? QStringLiteral("emf2svg") : QStringLiteral("libwmf-bin");
    const String path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        AResult.Error =
            QStringLiteral("Metafile converter %1 missing (package %2)").arg(program, package);
        return;
    }
    // The folder and its files are removed when this object goes, on each return below.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        AResult.Error = QStringLiteral("No temporary folder for the metafile converter");
        return;
    }
    const String input =
        dir.filePath(enhanced ? QStringLiteral("in.emf") : QStringLiteral("in.wmf"));
    const String output = dir.filePath(QStringLiteral("out.svg"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(AMetafile) != AMetafile.size()) {
            AResult.Error = QStringLiteral("Cannot write %1").arg(input);
            return;
        }
    }
    const QStringList arguments =
        enhanced ? QStringList{QStringLiteral("-i"), input, QStringLiteral("-o"), output}
                 : QStringList{QStringLiteral("--inline"), QStringLiteral("-o"), output, input};
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted(ConverterTimeoutMs)) {
        AResult.Error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return;
    }
    if (!process.waitForFinished(ConverterTimeoutMs)) {
        process.kill();
        // This wait has no limit: the killed process must be gone before its folder is removed.
        process.waitForFinished(-1);
        AResult.Error = QStringLiteral("%1 took too long").arg(program);
        return;
    }
    QFile svg(output);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !svg.open(QIODevice::ReadOnly)) {
        AResult.Error = QStringLiteral("%1 could not convert the metafile").arg(program);
        return;
    }
    if (svg.size() > MaxSvgBytes) {
        AResult.Error = QStringLiteral("%1 made more than %2 bytes").arg(program).arg(MaxSvgBytes);
        return;
    }
    AResult.Svg = svg.readAll();
    if (AResult.Svg.isEmpty())
        AResult.Error = QStringLiteral("%1 could not convert the metafile").arg(program);
}

// The cache entry of the metafile; starts the conversion (now or in the background) when new.
std::shared_ptr<TConversion> Conversion(const QByteArray& AMetafile, bool AWait)
{
    TCache& cache = Cache();
    const QByteArray key = ContentKey(AMetafile);
    std::shared_ptr<TConversion> entry;
    bool start = false;
    {
        // Finding and inserting happen under one lock, so when several threads ask for new content
        // one of them gets start set. The lock is released before converting, and other pictures
        // can be drawn meanwhile.
        QMutexLocker lock(&cache.Lock);
        auto& slot = cache.Entries[key];
        if (!slot) {
            slot = std::make_shared<TConversion>();
            start = true;
        }
        entry = slot;
        // A failed conversion is done too; it is not tried again until the cache is cleared.
        if (entry->Done)
            return entry;
    }
    if (AWait) {
        // Converted here; a background run of the same content may finish later with the same
        // result.
        auto result = std::make_shared<TConversion>();
        Convert(AMetafile, *result);
        result->Done = true;
        QMutexLocker lock(&cache.Lock);
        cache.Entries[key] = result;
        return result;
    }
    if (start) {
        QThreadPool::globalInstance()->start([AMetafile, key] {
            auto result = std::make_shared<TConversion>();
            Convert(AMetafile, *result);
            result->Done = true;
            TCache& done = Cache();
            {
                QMutexLocker lock(&done.Lock);
                done.Entries[key] = result;
            }
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [] {
                        // The hook is copied under the lock and called after it is released: a
                        // hook that draws a metafile or replaces itself takes the same lock, which
                        // is not recursive.
                        std::function<void()> hook;
                        {
                            QMutexLocker lock(&Cache().Lock);
                            hook = Cache().RedrawHook;
                        }
                        if (hook)
                            hook();
                    },
                    Qt::QueuedConnection);
        });
    }
    // This entry stays unfinished even after the background run, so the next draw has to look the
    // content up again.
    return entry;
}

} // namespace

TMetafileState DrawMetafile(QPainter& APainter, const QRectF& ARect, const QByteArray& AMetafile,
                            bool AWait)
{
    const std::shared_ptr<TConversion> entry = Conversion(AMetafile, AWait);
    if (!entry->Done)
        return TMetafileState::Pending;
    if (!entry->Error.isEmpty())
        throw EGraphicError(entry->Error);
    const std::lock_guard lock(entry->DrawLock);
    if (!entry->Renderer) {
        // Parsed once per entry. When the SVG is invalid Renderer stays empty, so the next draw
        // parses again and raises the same error.
        auto renderer = std::make_shared<QSvgRenderer>(entry->Svg);
        if (!renderer->isValid())
            throw EGraphicError(QStringLiteral("The metafile's drawing cannot be read"));
        // Made on a drawing thread, it belongs to the main thread, which frees it.
        if (QCoreApplication* app = QCoreApplication::instance();
            app && renderer->thread() != app->thread())
            renderer->moveToThread(app->thread());
        entry->Renderer = std::move(renderer);
    }
    entry->Renderer->render(&APainter, ARect);
    return TMetafileState::Ready;
}

QByteArray MetafileToSvg(const QByteArray& AMetafile)
{
    const std::shared_ptr<TConversion> entry = Conversion(AMetafile, true);
    if (!entry->Error.isEmpty())
        throw EGraphicError(entry->Error);
    return entry->Svg;
}

QSize MetafileDrawingSize(const QByteArray& AMetafile)
{
    // A failure gives an empty size instead of an exception. The renderer below is a local one, so
    // DrawLock is not needed.
    const std::shared_ptr<TConversion> entry = Conversion(AMetafile, true);
    if (!entry->Error.isEmpty())
        return {};
    return QSvgRenderer(entry->Svg).defaultSize();
}

void SetMetafileRedrawHook(std::function<void()> AHook)
{
    // A notification already queued uses the hook set at the time it runs, not the one set when
    // its conversion began.
    QMutexLocker lock(&Cache().Lock);
    Cache().RedrawHook = std::move(AHook);
}

bool HasMetafileRedrawHook()
{
    QMutexLocker lock(&Cache().Lock);
    return static_cast<bool>(Cache().RedrawHook);
}

void ClearMetafileCache()
{
    // Drawings in progress keep their entries alive, and a conversion still running stores its
    // result after the clearing.
    QMutexLocker lock(&Cache().Lock);
    Cache().Entries.clear();
}

THookList PlatformGraphicsHooks()
{
    return {{"redraw after a metafile was converted", "docwindow", &HasMetafileRedrawHook}};
}
