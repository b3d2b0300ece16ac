#include "CadFileTestSupport.h"
#include "DrawingTestSupport.h"
#include "RoundTripTestSupport.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PackedTimeClock.h"
#include "files/IoDataFields.h"
#include "files/KvnFiles.h"
#include "files/ProjectData.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Streams.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace cadtest;
using cadtest::ProjectFileTest;

namespace {

class RoundTripTest : public ProjectFileTest {
protected:
    RoundTripTest()
    {
        // Symbol boxes measure their texts; every project keeps database rows.
        modeltest::StrokeFont();
        SetDatabaseDataFactory([](TObject*) { return std::make_unique<TTestDatabaseData>(); });
    }
    ~RoundTripTest() override { SetDatabaseDataFactory({}); }

    // Twelve random projects on the test clocks, every third zipped, then a plain one of many
    // pages, each handed to ACompare; the rounds end at the first failure.
    void WorkerRounds(TRandom& ARandom, const std::function<void(TDrawing&)>& ACompare,
                      const std::function<void(TDrawing&)>& AMany);

    // The record kinds of a plain file's lines.
    void CountKinds(const QByteArray& AFile)
    {
        const QStringList lines = QString::fromUtf8(AFile).split(QStringLiteral("\r\n"));
        for (const QString& line : lines) {
            FIo->SetCurrentLine(line.startsWith(QChar(0xFEFF)) ? line.mid(1) : line);
            if (const TIODataType* kind = FIo->FindLineRecord())
                ++FKinds[kind->io_DataType()];
        }
    }

    // The loader's fuzz seeds are these files: with MRL_FUZZ_SEEDS set they go to that folder,
    // behind the fuzz program's first byte (bit 0: a symbol file).
    static void KeepAsSeed(const QByteArray& AFile, const QString& AName)
    {
        const QString folder = qEnvironmentVariable("MRL_FUZZ_SEEDS");
        if (folder.isEmpty())
            return;
        QFile seed(folder + u'/' + AName);
        if (seed.open(QIODevice::WriteOnly))
            seed.write(QByteArray(1, AName.startsWith(u's') ? '\1' : '\0') + AFile);
    }

    // Every record kind the save list of ARoot reaches, nested lists included or not.
    std::set<TIo_DataType> SavedKinds(TIo_DataType ARoot, bool ANested)
    {
        std::set<TIo_DataType> kinds;
        std::vector<std::pair<TIODataType*, int>> open = {{FIo->GetIoDataType(ARoot), 0}};
        while (!open.empty()) {
            auto [record, depth] = open.back();
            open.pop_back();
            if (!kinds.insert(record->io_DataType()).second || (!ANested && depth > 0))
                continue;
            const TSaveFormat* list = record->SaveFormat();
            for (int i = 0; list && i < list->Count(); ++i)
                open.push_back({list->Items(i), depth + 1});
        }
        return kinds;
    }
    // Each kind of the save lists was written, or is one the writer does not write yet (each
    // with its reason). A symbol file's own list counts; what nests in its records is the
    // project's, which the project test covers.
    void ExpectEveryKindWritten(TIo_DataType ARoot)
    {
        static const std::map<TIo_DataType, const char*> notYet = {
            {io_ReferenceText, "written as a signal, single or multi-reference text (counted)"},
            {io_CircleData, "full circles are arcs unless SaveCircleAsArc is off"},
        };
        const bool symbolFile = ARoot == io_LibTypeData;
        for (TIo_DataType kind : SavedKinds(ARoot, !symbolFile)) {
            if (notYet.count(kind))
                continue;
            const TIoDecodeData* codes = FIo->GetIoDataType(kind)->IoDecodeData();
            EXPECT_GT(FKinds[kind], 0) << (codes ? codes->CommandStartCode().toStdString() : "")
                                       << " (kind " << int(kind) << ") never written";
        }
    }

    std::map<TIo_DataType, int> FKinds;
};

// The first entry of an archive as an outside reader unpacks it.
[[maybe_unused]] QByteArray UnzippedByPython(const QString& AArchive)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                                 "    sys.stdout.buffer.write(z.read(z.namelist()[0]))\n"),
                  AArchive});
    const bool finished = python.waitForFinished(-1);
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

struct TClock {
    Word Hour;
    Word Minute;
};
// 14:30 gives coordinate order 2: the writer must switch back before anything with coordinates.
const TClock Clocks[] = {{14, 30}, {0, 5}, {5, 59}, {11, 11}, {23, 45}, {9, 0}};

// 60 pages of a few lines and a text each added to the project.
void AddPlainPages(TDrawing& AProject, TRandom& ARandom)
{
    for (int p = 0; p < 60; ++p) {
        auto* page = new TDocPage(String::number(p + 100), QStringLiteral("A3"), pt_Schematic, 1.0,
                                  0, 2500, 0, 0, nullptr);
        for (int l = 0; l <= p % 7; ++l) {
            auto* line = new TGdrLine(l + 1, ls_Solid, 250 + p, 0, 0);
            line->AddLinePoint({p * 1000, l * 500, 0});
            line->AddLinePoint({p * 1000 + 5000, l * 500, 0});
            page->InsertLine(line);
        }
        auto* text = new TGdrText(RandomText(ARandom, 3), 0, 250, 0, to_LB, 0, {p, 100000, 0});
        text->SetTextType(tt_FreeText);
        page->InsertText(text);
        AProject.AddPage(page);
    }
}

void RoundTripTest::WorkerRounds(TRandom& ARandom, const std::function<void(TDrawing&)>& ACompare,
                                 const std::function<void(TDrawing&)>& AMany)
{
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "project " << round);
        const TClock clock = Clocks[round % std::size(Clocks)];
        SetSaveClock([clock] { return At(clock.Hour, clock.Minute); });
        FSettings->SetCompressProjectFiles(round % 3 == 2);
        ACompare(*RandomProject(ARandom));
        if (HasFailure())
            return;
    }
    FSettings->SetCompressProjectFiles(false);
    auto many = RandomProject(ARandom);
    AddPlainPages(*many, ARandom);
    AMany(*many);
}

} // namespace

// Random projects through the model: saved, loaded, saved again give the same bytes, plain and
// zipped, and the loaded project equals the generated one property by property.
TEST_F(RoundTripTest, RandomProjectsRoundTripByteForByte)
{
    TRandom random(31);
    QStringList plainHeader;
    QByteArray plainFile;
    const Int64 readAheadFrom = TkvnCustomFile::ReadAheadFrom();
    const auto restore = qScopeGuard([&] { TkvnCustomFile::SetReadAheadFrom(readAheadFrom); });
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(testing::Message() << "project " << round);
        // Every other project is read with its lines read and cut ahead on a thread.
        TkvnCustomFile::SetReadAheadFrom(round % 2 == 1 ? 1 : readAheadFrom);
        const TClock clock = Clocks[round % std::size(Clocks)];
        SetSaveClock([clock] { return At(clock.Hour, clock.Minute); });
        auto project = RandomProject(random);
        for (const bool zipped : {false, true}) {
            SCOPED_TRACE(zipped ? "zipped" : "plain");
            FSettings->SetCompressProjectFiles(zipped);
            const QByteArray first = SaveProject(*project, QStringLiteral("a.PRO"));
            KeepAsSeed(first, QStringLiteral("project-%1-%2").arg(round).arg(zipped));
            EXPECT_EQ(IsZipFile(FDir.File(QStringLiteral("a.PRO"))), zipped);
            if (!zipped) {
                plainFile = first;
                CountKinds(first);
                plainHeader =
                    SplitHeaderTokens(QString::fromUtf8(first).mid(1).section(u'\r', 0, 0));
            } else {
                // The archive comment is the header the preview reads without unpacking.
                TMemoryStream stream;
                stream.LoadFromFile(FDir.File(QStringLiteral("a.PRO")));
                String comment;
                ReadZipComment(&stream, 0, comment);
                const QStringList header = SplitHeaderTokens(comment.section(u'\r', 0, 0));
                ASSERT_GE(header.size(), 18);
                ASSERT_GE(plainHeader.size(), 18);
                for (int token : {2, 4, 6, 7, 15, 17})
                    EXPECT_EQ(header.at(token), plainHeader.at(token)) << "token " << token;
#if !defined(__SANITIZE_THREAD__)
                // The entry is the plain file byte for byte (saved under the same name: the
                // header record holds the file's path). Not under ThreadSanitizer: once Qt has
                // started a process (a clone the sanitizer does not follow), it no longer sees
                // the main thread's locks and reports every hand-over after it.
                EXPECT_EQ(UnzippedByPython(FDir.File(QStringLiteral("a.PRO"))), plainFile);
#endif
            }
            auto loaded = LoadProject(QStringLiteral("a.PRO"), project->OpenPassWord());
            for (const TProjectFamily& family : ProjectFamilies()) {
                SCOPED_TRACE(family.Name);
                if (family.Compare)
                    family.Compare(*project, *loaded);
            }
            ExpectSameObjects(*project, *loaded);
            const QByteArray second = SaveProject(*loaded, QStringLiteral("a.PRO"));
            ASSERT_EQ(second, first) << QString::fromUtf8(first).toStdString();
            if (HasFailure())
                return;
        }
    }
    for (const TProjectFamily& family : ProjectFamilies())
        for (TIo_DataType kind : family.Kinds)
            EXPECT_GT(FKinds[kind], 0) << family.Name << ": kind " << int(kind) << " never written";
    ExpectEveryKindWritten(io_SchematicData);
}

// Pages formatted on worker threads give the bytes of one page after another: random projects,
// and one of many pages (every family run again and again), so that workers run ahead of the
// writing and wait for it. A page's records must not lean on what the page before it left.
TEST_F(RoundTripTest, PagesFormattedOnWorkersGiveTheSameBytes)
{
    TRandom random(57);
    const auto restore = qScopeGuard([] { TIoCadFile::SetPageSaveThreads(0); });
    auto compare = [this](TDrawing& AProject) {
        TIoCadFile::SetPageSaveThreads(1);
        const QByteArray alone = SaveProject(AProject, QStringLiteral("w.PRO"));
        for (const int threads : {2, 3, 8}) {
            TIoCadFile::SetPageSaveThreads(threads);
            ASSERT_EQ(SaveProject(AProject, QStringLiteral("w.PRO")), alone) << threads;
        }
    };
    WorkerRounds(random, compare, [&](TDrawing& AMany) {
        compare(AMany);

        // A save that a failure on the saving thread ends (here the gauge) leaves the workers'
        // writers fit for the next save.
        const TCadFileServices kept = CadFileServices();
        TCadFileServices failing = kept;
        failing.UpdateGauge = [](int, bool) { throw std::runtime_error("gauge"); };
        SetCadFileServices(failing);
        TIoCadFile::SetPageSaveThreads(3);
        EXPECT_FALSE(TrySave(AMany, QStringLiteral("w.PRO")));
        SetCadFileServices(kept);
        FMessages.clear();
        compare(AMany);
    });
}

// Pages decoded on worker threads give the project one page after another does: random
// projects (pages of every family, some of them read on the loading thread as they hold records
// of the project's lists) and one of many pages, loaded both ways and compared object by object
// and by the bytes saved again; a page that ends the file open is reported as without.
TEST_F(RoundTripTest, PagesDecodedOnWorkersGiveTheSameProject)
{
    TRandom random(73);
    const Int64 readAheadFrom = TkvnCustomFile::ReadAheadFrom();
    const auto restore = qScopeGuard([readAheadFrom] {
        TIoCadFile::SetPageLoadThreads(1);
        TIoCadFile::SetPageLoadFrom(Int64(1) << 20);
        TIoCadFile::SetPageLoadWindow(Int64(8) << 20);
        TkvnCustomFile::SetReadAheadFrom(readAheadFrom);
    });
    TIoCadFile::SetPageLoadFrom(0);
    int onWorkers = 0;
    auto compare = [&](TDrawing& AProject) {
        const QByteArray saved = SaveProject(AProject, QStringLiteral("w.PRO"));
        TIoCadFile::SetPageLoadThreads(1);
        auto alone = LoadProject(QStringLiteral("w.PRO"), AProject.OpenPassWord());
        EXPECT_EQ(FIo->PagesLoadedOnWorkers(), 0);
        const QStringList described = DescribeDrawing(*alone);
        const QByteArray again = SaveProject(*alone, QStringLiteral("alone.PRO"));
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            TIoCadFile::SetPageLoadThreads(threads);
            // With 3, the pages go into the project every few pages of a run, not at its end;
            // with 3 and 8 the workers take the records and values the read-ahead found.
            TIoCadFile::SetPageLoadWindow(threads == 3 ? 4096 : Int64(8) << 20);
            TkvnCustomFile::SetReadAheadFrom(threads == 2 ? readAheadFrom : 1);
            auto loaded = LoadProject(QStringLiteral("w.PRO"), AProject.OpenPassWord());
            onWorkers += FIo->PagesLoadedOnWorkers();
            for (const TProjectFamily& family : ProjectFamilies())
                if (family.Compare)
                    family.Compare(*alone, *loaded);
            ExpectSameObjects(*alone, *loaded);
            EXPECT_EQ(DescribeDrawing(*loaded), described);
            ASSERT_EQ(SaveProject(*loaded, QStringLiteral("alone.PRO")), again);
        }
    };
    WorkerRounds(random, compare, [&](TDrawing& AMany) {
        const int before = onWorkers;
        compare(AMany);
        // Most of the plain pages come from the workers.
        EXPECT_GE(onWorkers - before, 3 * 50);
    });
    if (HasFailure())
        return;

    // A file that ends inside a page: the records left open are the load's error, as without.
    QByteArray cut = FDir.Read(QStringLiteral("w.PRO"));
    cut.truncate(cut.lastIndexOf(".EndPage"));
    FDir.Write(QStringLiteral("cut.PRO"), cut);
    QStringList errors;
    for (const int threads : {1, 4}) {
        TIoCadFile::SetPageLoadThreads(threads);
        TStringList none;
        TDrawing drawing(&none, &none, nullptr, nullptr, false, nullptr);
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        EXPECT_FALSE(FIo->LoadDataFile(FDir.File(QStringLiteral("cut.PRO")), &drawing, false, 2500,
                                       paint, 0, true, false, nullptr, type, page));
        errors.append(FMessages.join(u'\n'));
        FMessages.clear();
    }
    EXPECT_FALSE(errors.at(0).isEmpty());
    EXPECT_EQ(errors.at(1), errors.at(0));
}

// A worker that a page was taken back from (here at a ".xyz" record, which the loading thread
// reads) still held that page's record with its values; a later load's page record that leaves
// out its last values took them from there on the worker, not the defaults the loading thread
// takes.
TEST_F(RoundTripTest, PagesOnWorkersTakeNothingAnEarlierLoadLeft)
{
    const auto restore = qScopeGuard([] {
        TIoCadFile::SetPageLoadThreads(1);
        TIoCadFile::SetPageLoadFrom(Int64(1) << 20);
    });
    SetSaveClock([] { return At(14, 30); });
    auto project = [this](const char* ASize, int APages, const QString& AName) {
        auto drawing = NewDrawing();
        for (int i = 1; i <= APages; ++i)
            drawing->AddPage(new TDocPage(QString::number(i), QLatin1String(ASize), pt_Schematic,
                                          1.0, 0, 2500, 0, 0, nullptr));
        drawing->SetPageIndex(1);
        return QString::fromLatin1(SaveProject(*drawing, AName));
    };
    QString taken = project("A1", 2, QStringLiteral("taken.PRO"));
    taken.replace(QRegularExpression(QStringLiteral("(\\r\\n\\.Page [^\\r]*\\r\\n)")),
                  QStringLiteral("\\1.xyz 0\r\n"));
    FDir.Write(QStringLiteral("taken.PRO"), taken.toLatin1());
    QString shortened = project("A3", 1, QStringLiteral("short.PRO"));
    const QRegularExpressionMatch header =
        QRegularExpression(QStringLiteral("\\r\\n(\\.Page [^\\r]*) A3 [^\\r]*\\r\\n"))
            .match(shortened);
    ASSERT_TRUE(header.hasMatch()) << shortened.toStdString();
    shortened.replace(header.capturedStart(0), header.capturedLength(0),
                      QStringLiteral("\r\n") + header.captured(1) + QStringLiteral("\r\n"));
    FDir.Write(QStringLiteral("short.PRO"), shortened.toLatin1());

    TIoCadFile::SetPageLoadThreads(1);
    const QByteArray alone =
        SaveProject(*LoadProject(QStringLiteral("short.PRO"), String()), QStringLiteral("a.PRO"));
    TIoCadFile::SetPageLoadFrom(0);
    TIoCadFile::SetPageLoadThreads(2);
    LoadProject(QStringLiteral("taken.PRO"), String());
    EXPECT_EQ(FIo->PagesLoadedOnWorkers(), 0) << "both pages taken back";
    auto onWorkers = LoadProject(QStringLiteral("short.PRO"), String());
    EXPECT_EQ(FIo->PagesLoadedOnWorkers(), 1);
    EXPECT_EQ(SaveProject(*onWorkers, QStringLiteral("a.PRO")).toStdString(), alone.toStdString());
}

// A file without creation records: its project and pages take the time of their load from the
// one clock, on the workers as on the loading thread, so loads made at different moments (the
// loader's fuzz program compares two) give the same bytes once that clock is pinned.
TEST_F(RoundTripTest, PagesWithoutCreationRecordsTakeTheClockOnWorkersToo)
{
    const auto restore = qScopeGuard([] {
        TIoCadFile::SetPageLoadThreads(1);
        TIoCadFile::SetPageLoadFrom(Int64(1) << 20);
        SetPackedTimeClock(nullptr);
    });
    SetSaveClock([] { return At(14, 30); });
    auto drawing = NewDrawing();
    for (int i = 1; i <= 2; ++i)
        drawing->AddPage(new TDocPage(QString::number(i), QStringLiteral("A3"), pt_Schematic, 1.0,
                                      0, 2500, 0, 0, nullptr));
    drawing->SetPageIndex(1);
    QString unborn = QString::fromLatin1(SaveProject(*drawing, QStringLiteral("unborn.PRO")));
    ASSERT_EQ(unborn.count(QStringLiteral("\r\n.Born ")), 3) << unborn.toStdString();
    unborn.remove(QRegularExpression(QStringLiteral("\\r\\n\\.Born [^\\r]*")));
    FDir.Write(QStringLiteral("unborn.PRO"), unborn.toLatin1());
    SetPackedTimeClock([] { return DateTimeToFileDate(At(9, 0)); });
    const Integer pinned = DateTimeToFileDate(At(9, 0));
    QByteArray alone;
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        TIoCadFile::SetPageLoadFrom(0);
        TIoCadFile::SetPageLoadThreads(threads);
        auto loaded = LoadProject(QStringLiteral("unborn.PRO"), String());
        EXPECT_EQ(FIo->PagesLoadedOnWorkers(), threads == 1 ? 0 : 2);
        EXPECT_EQ(loaded->InitTime(), pinned);
        ASSERT_EQ(loaded->Pages()->Count(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(loaded->Pages()->Page(i)->InitTime(), pinned) << "page " << i + 1;
        const QByteArray saved = SaveProject(*loaded, QStringLiteral("a.PRO"));
        if (threads == 1)
            alone = saved;
        else
            EXPECT_EQ(saved.toStdString(), alone.toStdString());
    }
}

// Pages handed to the workers as the file's bytes (behind a read-ahead): whatever the lines
// between and around them, the load gives the outcome the loading thread alone gives, and the
// pages the workers can read come from them.
TEST_F(RoundTripTest, PagesTakenAsBytesGiveWhatTheLoadingThreadGives)
{
    TRandom random(31);
    // One thread as without; more behind a read-ahead of every file, whatever its size.
    const Int64 readAheadFrom = TkvnCustomFile::ReadAheadFrom();
    auto threads = [readAheadFrom](int AThreads) {
        TIoCadFile::SetPageLoadThreads(AThreads);
        TIoCadFile::SetPageLoadFrom(AThreads == 1 ? Int64(1) << 20 : 0);
        TkvnCustomFile::SetReadAheadFrom(AThreads == 1 ? readAheadFrom : 1);
    };
    const auto restore = qScopeGuard([threads] { threads(1); });
    SetSaveClock([] { return At(10, 5); });
    FSettings->SetCompressProjectFiles(false);
    auto project = NewDrawing();
    AddPlainPages(*project, random);
    const QByteArray saved = SaveProject(*project, QStringLiteral("b.PRO"));
    const int pages = project->Pages()->Count();
    ASSERT_GE(pages, 20);
    // The page ends (their line ends) from the third on.
    auto nthEnd = [&saved](int AIndex) {
        qsizetype at = -1;
        for (int i = 0; i <= AIndex; ++i)
            at = saved.indexOf("\r\n.EndPage", at + 1);
        return at;
    };
    auto insertedBehindEnd = [&](int AIndex, const QByteArray& AText) {
        QByteArray changed = saved;
        return changed.insert(changed.indexOf("\r\n", nthEnd(AIndex) + 2) + 2, AText);
    };
    auto intoPage = [&](int AIndex, const QByteArray& AText) {
        QByteArray changed = saved;
        return changed.insert(nthEnd(AIndex) + 2, AText);
    };
    QByteArray lf = saved;
    lf.replace("\r\n", "\n");
    QByteArray cr = saved;
    cr.replace("\r\n", "\r");
    QByteArray upper = saved;
    upper.replace(nthEnd(4) + 2, 8, ".ENDPAGE");
    QByteArray cut = saved;
    cut.truncate(saved.lastIndexOf(".EndPage"));
    QByteArray nonAscii = intoPage(
        6, QStringLiteral(".Text \u00e4\u20ac\U0001F600 0 100000 0 250 0 0 0 0 0 0 0 0 0 0 "
                          "0 0 0\r\n")
               .toUtf8());
    const struct {
        const char* Name;
        QByteArray File;
        bool Workers; // pages come from the workers
    } cases[] = {
        {"as saved", saved, true},
        {"LF line ends", lf, true},
        {"CR line ends", cr, true},
        {"an end code in capitals", upper, true},
        {"a blank line between pages", insertedBehindEnd(3, "\r\n"), true},
        {"a coordinate order inside a page", intoPage(2, ".xyz 0\r\n"), true},
        {"a text beyond ASCII", nonAscii, true},
        {"cut inside the last page", cut, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FDir.Write(QStringLiteral("c.PRO"), c.File);
        struct TOutcome {
            bool Loaded = false;
            QStringList Messages;
            QString Warnings;
            QStringList Described;
            QByteArray Saved;
        };
        auto load = [&](int AThreads) {
            threads(AThreads);
            TOutcome outcome;
            TStringList none;
            TDrawing drawing(&none, &none, nullptr, nullptr, false, nullptr);
            bool paint = false;
            TFigurObject* type = nullptr;
            TDocPage* page = nullptr;
            outcome.Loaded = FIo->LoadDataFile(FDir.File(QStringLiteral("c.PRO")), &drawing, false,
                                               2500, paint, 0, true, false, nullptr, type, page);
            outcome.Messages = std::exchange(FMessages, {});
            outcome.Warnings = std::exchange(FWarnings, {});
            if (outcome.Loaded) {
                outcome.Described = DescribeDrawing(drawing);
                outcome.Saved = SaveProject(drawing, QStringLiteral("again.PRO"));
            }
            return outcome;
        };
        const TOutcome alone = load(1);
        const TOutcome workers = load(4);
        const int onWorkers = FIo->PagesLoadedOnWorkers();
        const int asBytes = FIo->PagesTakenAsBytes();
        EXPECT_EQ(workers.Loaded, alone.Loaded);
        EXPECT_EQ(workers.Messages, alone.Messages);
        EXPECT_EQ(workers.Warnings, alone.Warnings);
        EXPECT_EQ(workers.Described, alone.Described);
        EXPECT_EQ(workers.Saved.toStdString(), alone.Saved.toStdString());
        if (c.Workers) {
            EXPECT_GE(onWorkers, pages / 2);
            EXPECT_EQ(asBytes, onWorkers);
        }
    }
}

// Random library types saved as symbol files, loaded as symbols and saved again.
TEST_F(RoundTripTest, RandomSymbolFilesRoundTripByteForByte)
{
    TRandom random(5);
    auto owner = NewDrawing();
    owner->AddPage(new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0, 0,
                                2500, 0, 0, nullptr));
    TDocPage* page = owner->Pages()->Page(0);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "symbol " << round);
        const TClock clock = Clocks[round % std::size(Clocks)];
        SetSaveClock([clock] { return At(clock.Hour, clock.Minute); });
        auto type = RandomLibType(random);
        const QString name = QStringLiteral("S%1.SYM").arg(round);
        String path = FDir.File(name);
        ASSERT_TRUE(FIo->SaveADataFile(path, owner.get(), false, true, type.get(), page));
        const QByteArray first = FDir.Read(name);
        CountKinds(first);
        KeepAsSeed(first, QStringLiteral("symbol-%1").arg(round));
        {
            // The preview's header reader sees the type as written: titles with their
            // languages, symbol types, connection count.
            SCOPED_TRACE("header");
            TProjectData header;
            header.SetLoadHeader(true);
            header.SetCountConns(true);
            ASSERT_TRUE(header.LoadFromFile(path));
            EXPECT_EQ(header.Type(), ft_Symbol);
            const TStringList* titles = type->Titles();
            ASSERT_EQ(header.Titles().Count(), titles ? titles->Count() : 0);
            for (int i = 0; i < header.Titles().Count(); ++i) {
                EXPECT_EQ(header.Titles().Strings(i), titles->Strings(i));
                EXPECT_EQ(header.TitleLanguage(i), TFigurObject::TitleLanguage(titles, i));
            }
            EXPECT_EQ(header.SymbolType1(), int(type->SymbolType1()));
            // No second type is written as none.
            EXPECT_EQ(header.SymbolType2(),
                      type->SymbolType2() == st_None ? -1 : int(type->SymbolType2()));
            EXPECT_EQ(header.ConnCount(), type->Connections() ? type->Connections()->Count() : 0);
        }

        auto loader = NewDrawing();
        bool paint = false;
        TFigurObject* loadedType = nullptr;
        TDocPage* current = nullptr;
        ASSERT_TRUE(FIo->LoadDataFile(path, loader.get(), false, 2500, paint, 1, false, true,
                                      nullptr, loadedType, current));
        ASSERT_NE(loadedType, nullptr);
        const std::unique_ptr<TGdrLibType> owned(static_cast<TGdrLibType*>(loadedType));
        EXPECT_EQ(loader->LibTypes()->Count(), 0);
        const auto& loaded = *owned;
        EXPECT_EQ(loaded.LibName(), name);
        for (const TLibTypeFamily& family : LibTypeFamilies()) {
            SCOPED_TRACE(family.Name);
            if (family.Compare)
                family.Compare(*type, loaded);
        }
        ASSERT_TRUE(FIo->SaveADataFile(path, owner.get(), false, true, loadedType, page));
        ASSERT_EQ(FDir.Read(name), first) << QString::fromUtf8(first).toStdString();
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    }
    for (const TLibTypeFamily& family : LibTypeFamilies())
        for (TIo_DataType kind : family.Kinds)
            EXPECT_GT(FKinds[kind], 0) << family.Name << ": kind " << int(kind) << " never written";
    ExpectEveryKindWritten(io_LibTypeData);
}

// The load completes what a project lacks on purpose (identifiers, the mechanical field of
// ground-plan pages); after one load the project is stable.
TEST_F(RoundTripTest, NonNormalProjectIsStableAfterOneLoad)
{
    FSettings->SetMechLoadDBField(QStringLiteral("Article"));
    SetSaveClock([] { return At(14, 30); });
    auto project = NewDrawing();
    project->AddPage(new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_GroundPlane, 1.0, 0,
                                  2500, 0, 0, nullptr));
    project->SetPageIndex(1);
    const QByteArray raw = SaveProject(*project, QStringLiteral("n.PRO"));
    auto once = LoadProject(QStringLiteral("n.PRO"), String());
    ASSERT_NE(once->Pages()->Page(0)->ApplicationData(), nullptr);
    EXPECT_EQ(once->Pages()->Page(0)->ApplicationData()->ReadString(QStringLiteral("[MechLoad]"),
                                                                    QStringLiteral("DBField"), {}),
              QStringLiteral("Article"));
    const QByteArray normal = SaveProject(*once, QStringLiteral("n.PRO"));
    EXPECT_NE(normal, raw);
    auto twice = LoadProject(QStringLiteral("n.PRO"), String());
    EXPECT_EQ(SaveProject(*twice, QStringLiteral("n.PRO")), normal);
}

// A layout page made while the project is open is saved as its reopening saves it: it has the
// mechanical field the load would give it, whether appended or inserted.
TEST_F(RoundTripTest, ANewLayoutPageIsSavedAsItsReopeningSavesIt)
{
    FSettings->SetMechLoadDBField(QStringLiteral("Article"));
    SetSaveClock([] { return At(14, 30); });
    const std::vector<std::pair<const char*, std::function<void(TDrawing&)>>> makers = {
        {"appended",
         [](TDrawing& D) {
             D.InsertNewPage(QStringLiteral("A3"), pt_GroundPlane, 1.0, 0, 2500, 0, nullptr, true);
         }},
        {"inserted",
         [](TDrawing& D) {
             D.InsertNewPageAt(QStringLiteral("A3"), pt_GroundPlane, pf_Normal, 1.0, 0, 2500, 0, 1,
                               nullptr, String(), false);
         }},
    };
    for (const auto& [how, make] : makers) {
        auto project = NewDrawing();
        project->AddPage(new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0,
                                      0, 2500, 0, 0, nullptr));
        project->SetPageIndex(1);
        // Opened from a file, as a session's project is: the load completed what it lacked.
        (void)SaveProject(*project, QStringLiteral("o.PRO"));
        auto opened = LoadProject(QStringLiteral("o.PRO"), String());
        make(*opened);
        const QByteArray saved = SaveProject(*opened, QStringLiteral("m.PRO"));
        EXPECT_TRUE(saved.contains(".AppData DBField=Article")) << how;
        auto reopened = LoadProject(QStringLiteral("m.PRO"), String());
        EXPECT_EQ(QString::fromUtf8(SaveProject(*reopened, QStringLiteral("m.PRO"))).toStdString(),
                  QString::fromUtf8(saved).toStdString())
            << how;
    }
}

// A layout page whose mechanical field was emptied keeps it empty through load and save: the
// load's default is for pages that have none.
TEST_F(RoundTripTest, AnEmptiedMechanicalFieldStaysEmpty)
{
    FSettings->SetMechLoadDBField(QStringLiteral("Article"));
    SetSaveClock([] { return At(14, 30); });
    auto project = NewDrawing();
    auto* page = new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_GroundPlane, 1.0, 0,
                              2500, 0, 0, nullptr);
    project->AddPage(page);
    project->SetPageIndex(1);
    page->SetMechLoadDBField(QStringLiteral("Type"));
    page->SetMechLoadDBField(String());
    const QByteArray saved = SaveProject(*project, QStringLiteral("e.PRO"));
    EXPECT_TRUE(saved.contains(".AppData [MechLoad]"));
    auto loaded = LoadProject(QStringLiteral("e.PRO"), String());
    EXPECT_TRUE(loaded->Pages()->Page(0)->ApplicationData()->KeyExists(QStringLiteral("[MechLoad]"),
                                                                       QStringLiteral("DBField")));
    EXPECT_EQ(loaded->Pages()->Page(0)->ApplicationData()->ReadString(
                  QStringLiteral("[MechLoad]"), QStringLiteral("DBField"), {}),
              String());
    EXPECT_EQ(SaveProject(*loaded, QStringLiteral("e.PRO")), saved);
}
