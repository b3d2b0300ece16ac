// Fuzzing of the loader of the program's own files on data/SYM.DEF: the bytes of an input are
// a project file (plain, or a zip archive) or, with bit 0 of the first byte, a symbol file,
// loaded as a library type or, with bit 2, laid out on a page; bit 1 loads pages 2 and 5 alone.
// A project that loads is saved, loaded and saved again: the two saves must be the same bytes
// (a project is stable after one load), and the first the same as one saved with every page on
// the saving thread. A symbol load leaves no library type in the project.
// The lines are read and cut ahead on a thread of their own unless bit 3 is set.

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PackedTimeClock.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "files/ProjectData.h"
#include "foundation/ProgramState.h"
#include "model/TextFont.h"
#include "platform/rtl/SysUtils.h"
#include "startup/RegisterAll.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

QTemporaryDir* Folder = nullptr;
TIoCadFile* Reader = nullptr;

std::unique_ptr<TDrawing> NewDrawing()
{
    TStringList none;
    return std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
}

void WriteFile(const QString& AName, const uint8_t* AData, size_t ASize)
{
    QFile file(AName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(AData), qint64(ASize));
}

QByteArray ReadFile(const QString& AName)
{
    QFile file(AName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Load(const QString& AName, TDrawing& ADrawing, bool ASymbol, TFigurObject*& AType,
          int AMode = 0, TDocPage* APage = nullptr)
{
    bool paint = false;
    AType = nullptr;
    return Reader->LoadDataFile(AName, &ADrawing, true, 2500, paint, AMode, !ASymbol, ASymbol,
                                nullptr, AType, APage);
}

// A symbol as a library type (the result is the caller's) or laid out on a page of the project.
void LoadSymbol(const QString& AName, bool AOnPage)
{
    auto drawing = NewDrawing();
    TDocPage* page = nullptr;
    if (AOnPage) {
        page = new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500,
                            0, 0, nullptr);
        drawing->AddPage(page);
        drawing->SetPageIndex(1);
    }
    TFigurObject* type = nullptr;
    const bool loaded = Load(AName, *drawing, true, type, AOnPage ? 0 : 1, page);
    const std::unique_ptr<TFigurObject> owned(Reader->LibTypeShared ? nullptr : type);
    if (drawing->LibTypes()->Count() != 0) {
        fprintf(stderr, "the symbol load left %d library types in the project\n",
                drawing->LibTypes()->Count());
        std::abort();
    }
    if (AOnPage ? type != nullptr : loaded != (type != nullptr)) {
        fprintf(stderr, "symbol load %s with%s a library type\n", loaded ? "true" : "false",
                type ? "" : "out");
        std::abort();
    }
}

QByteArray Save(TDrawing& ADrawing, const QString& AName)
{
    String name = AName;
    TDocPage* page = ADrawing.PageIndex() >= 1 && ADrawing.PageIndex() <= ADrawing.Pages()->Count()
                         ? ADrawing.Pages()->Page(ADrawing.PageIndex() - 1)
                         : nullptr;
    if (!Reader->SaveADataFile(name, &ADrawing, true, false, nullptr, page)) {
        fprintf(stderr, "not saved: I/O %d, data %d, message %d, %s\n", Reader->IoErrorNo(),
                int(Reader->IoDataError()), int(Reader->ErrorMessage()),
                qUtf8Printable(Reader->LastFileError));
        return QByteArray();
    }
    return ReadFile(name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAll();
    SetMaxUnpackedSize(64 << 20);
    // Messages and warnings are not the point here (MRL_FUZZ_VERBOSE shows the messages).
    TIoUserInterface quiet;
    const bool verbose = qEnvironmentVariableIsSet("MRL_FUZZ_VERBOSE");
    quiet.MessageBox = [verbose](const String& AText) {
        if (verbose)
            fprintf(stderr, "message: %s\n", qUtf8Printable(AText));
    };
    quiet.ShowWarnings = [](const String&, const TStrings*) {};
    SetIoUserInterface(quiet);
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(14, 30, 0, 0); });
    // A page or project without its creation record takes the time of its load: the loads
    // compared here run at different moments, so they read one pinned time.
    SetPackedTimeClock(
        [] { return DateTimeToFileDate(EncodeDate(2026, 3, 4) + EncodeTime(14, 0, 0, 0)); });
    SetProgramFolder(QStringLiteral(MRL_SOURCE_DIR "/data/"));
    // Library types and symbols measure their texts with the stroke font, as in the program.
    auto font = std::make_unique<TTextFont>();
    if (!font->Load())
        std::abort();
    SetTextFont(std::move(font));
    Folder = new QTemporaryDir();
    if (verbose) {
        Folder->setAutoRemove(false);
        fprintf(stderr, "files in %s\n", qUtf8Printable(Folder->path()));
    }
    Reader = new TIoCadFile(QStringLiteral("DEF.SYM"), true, false, ProgramFolder(), String());
    // Every project's pages may go to the workers, however small.
    TIoCadFile::SetPageLoadFrom(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    if (ASize < 1)
        return 0;
    const bool symbol = AData[0] & 1;
    TkvnCustomFile::SetReadAheadFrom(AData[0] & 8 ? std::numeric_limits<Int64>::max() : 1);
    Reader->SetLoadPageNumbers(AData[0] & 2 ? QStringLiteral("[2][5]") : QStringLiteral("#0#"));
    const QString input = Folder->filePath(symbol ? "input.SYM" : "input.PRO");
    WriteFile(input, AData + 1, ASize - 1);
    if (symbol) {
        LoadSymbol(input, AData[0] & 4);
        Reader->SetLoadPageNumbers(QStringLiteral("#0#"));
        return 0;
    }
    auto drawing = NewDrawing();
    TFigurObject* type = nullptr;
    // The pages read on the loading thread alone, then decoded on worker threads: the same
    // result, the same message.
    TIoCadFile::SetPageLoadThreads(1);
    const bool loaded = Load(input, *drawing, false, type);
    const String message = Reader->LastErrorMessage;
    const int pages = drawing->Pages()->Count();
    TIoCadFile::SetPageLoadThreads(AData[0] & 16 ? 3 : 0);
    // Bit 5: the pages go into the project after every page of a run, not at its end.
    TIoCadFile::SetPageLoadWindow(AData[0] & 32 ? 1 : Int64(8) << 20);
    auto onWorkers = NewDrawing();
    const bool loadedToo = Load(input, *onWorkers, false, type);
    Reader->SetLoadPageNumbers(QStringLiteral("#0#"));
    if (loadedToo != loaded || Reader->LastErrorMessage != message ||
        onWorkers->Pages()->Count() != pages) {
        fprintf(stderr, "pages on workers: loaded %d / %d, %d / %d pages, %s / %s\n", loaded,
                loadedToo, pages, onWorkers->Pages()->Count(), qUtf8Printable(message),
                qUtf8Printable(Reader->LastErrorMessage));
        std::abort();
    }
    if (!loaded || drawing->Pages()->Count() == 0)
        return 0;
    const QString first = Folder->filePath("first.PRO");
    const QByteArray fromWorkers = Save(*onWorkers, first);
    const QByteArray saved = Save(*drawing, first);
    if (saved.isEmpty())
        std::abort();
    if (fromWorkers != saved) {
        QFile kept(Folder->filePath("first-from-workers.PRO"));
        if (kept.open(QIODevice::WriteOnly))
            kept.write(fromWorkers);
        kept.close();
        std::abort();
    }
    // Pages formatted on worker threads give the bytes of the saving thread alone.
    TIoCadFile::SetPageSaveThreads(1);
    const QByteArray alone = Save(*drawing, first);
    TIoCadFile::SetPageSaveThreads(0);
    if (alone != saved) {
        QFile kept(Folder->filePath("first-on-workers.PRO"));
        if (kept.open(QIODevice::WriteOnly))
            kept.write(saved);
        kept.close();
        std::abort();
    }
    // The saved header carries the project's open password: the second load gives it.
    const String password = drawing->OpenPassWord();
    SetFilePasswordQuery([password](const String&, int, String& ATyped) {
        ATyped = password;
        return true;
    });
    auto again = NewDrawing();
    const bool reloaded = Load(first, *again, false, type);
    SetFilePasswordQuery(nullptr);
    if (!reloaded) {
        fprintf(stderr, "not loaded again: I/O %d, data %d, message %d, %s\n", Reader->IoErrorNo(),
                int(Reader->IoDataError()), int(Reader->ErrorMessage()),
                qUtf8Printable(Reader->LastErrorMessage));
        std::abort();
    }
    // The project record names the file: the second save goes to the same name.
    if (Save(*again, first) != saved) {
        QFile kept(Folder->filePath("first-before.PRO"));
        if (kept.open(QIODevice::WriteOnly))
            kept.write(saved);
        kept.close();
        std::abort();
    }
    return 0;
}
