// Loads whose lines a thread reads and cuts ahead give what loads without it give: the same
// project, the same messages naming the same lines, the same stop.

#include "CadFileTestSupport.h"

#include "cadfile/CadFileServices.h"
#include "document/ProjectGenerator.h"
#include "files/KvnFiles.h"
#include "foundation/Language.h"

#include <limits>

using cadtest::ProjectFileTest;

namespace {

class ReadAheadTest : public ProjectFileTest {
protected:
    ReadAheadTest() : FOldFrom(TkvnCustomFile::ReadAheadFrom())
    {
        SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(10, 0, 0, 0); });
    }
    ~ReadAheadTest() override
    {
        TkvnCustomFile::SetReadAheadFrom(FOldFrom);
        SetCadFileServices({});
    }

    // A generated project of several hundred kilobytes: its lines fill many of the thread's
    // blocks.
    QByteArray GeneratedFile()
    {
        TGeneratedProjectShape shape;
        shape.Pages = 24;
        shape.SymbolsPerPage = 30;
        shape.WiresPerPage = 40;
        shape.TextsPerPage = 20;
        auto project = MakeGeneratedProject(shape);
        const QByteArray file = SaveProject(*project, QStringLiteral("generated.PRO"));
        EXPECT_GT(file.size(), 400 * 1024);
        return file;
    }

    struct TOutcome {
        bool Loaded = false;
        QStringList Messages;
        int Pages = 0;
        QByteArray Saved; // the loaded project saved again, when it loaded
    };
    // AFile loaded with its lines read ahead or not.
    TOutcome Load(const QByteArray& AFile, bool AAhead)
    {
        FDir.Write(QStringLiteral("read.PRO"), AFile);
        TkvnCustomFile::SetReadAheadFrom(AAhead ? 1 : std::numeric_limits<Int64>::max());
        TStringList none;
        TDrawing drawing(&none, &none, nullptr, nullptr, false, nullptr);
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        FMessages.clear();
        TOutcome outcome;
        outcome.Loaded = FIo->LoadDataFile(FDir.File(QStringLiteral("read.PRO")), &drawing, false,
                                           2500, paint, 0, true, false, nullptr, type, page);
        TkvnCustomFile::SetReadAheadFrom(FOldFrom);
        outcome.Messages = FMessages;
        outcome.Pages = drawing.Pages()->Count();
        if (outcome.Loaded)
            outcome.Saved = SaveProject(drawing, QStringLiteral("again.PRO"));
        return outcome;
    }
    // Both ways alike; the outcome with the read-ahead.
    TOutcome LoadBothWays(const QByteArray& AFile)
    {
        const TOutcome without = Load(AFile, false);
        const TOutcome ahead = Load(AFile, true);
        EXPECT_EQ(ahead.Loaded, without.Loaded);
        EXPECT_EQ(ahead.Messages, without.Messages);
        EXPECT_EQ(ahead.Pages, without.Pages);
        EXPECT_TRUE(ahead.Saved == without.Saved);
        return ahead;
    }
    // The file's lines with ALine put before line ANumber (from 1).
    static QByteArray WithLine(const QByteArray& AFile, int ANumber, const QByteArray& ALine)
    {
        QList<QByteArray> lines = AFile.split('\n');
        lines.insert(ANumber - 1, ALine + '\r');
        return lines.join('\n');
    }

    Int64 FOldFrom;
};

} // namespace

// The thread's lines are the file's, cut the same way: the project saves back byte for byte.
TEST_F(ReadAheadTest, AProjectReadAheadSavesBackByteForByte)
{
    const TOutcome once = LoadBothWays(GeneratedFile());
    ASSERT_TRUE(once.Loaded) << once.Messages.join(u'\n').toStdString();
    EXPECT_EQ(once.Pages, 24);
    const TOutcome twice = LoadBothWays(once.Saved);
    EXPECT_TRUE(twice.Saved == once.Saved);
}

// A bad value deep in the file is reported with its line, record and value as without, and
// nothing after it is read; so is a file that ends inside a line.
TEST_F(ReadAheadTest, ErrorsDeepInTheFileNameTheirLine)
{
    const QByteArray file = GeneratedFile();
    const int count = int(file.count('\n'));
    // Before a page's end three quarters into the file.
    int at = count * 3 / 4;
    QList<QByteArray> lines = file.split('\n');
    while (at < count && !lines[at - 1].startsWith(".EndPage"))
        ++at;
    ASSERT_LT(at, count);
    const TOutcome bad = LoadBothWays(WithLine(file, at, ".Text x 0 0 0 70000 0 0 0 0 0"));
    EXPECT_FALSE(bad.Loaded);
    ASSERT_EQ(bad.Messages.size(), 1) << bad.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(bad.Messages.first().contains(QStringLiteral(", line %1, record .Text").arg(at)))
        << bad.Messages.first().toStdString();
    EXPECT_EQ(FIo->ErrorLine(), at);
    EXPECT_LT(bad.Pages, 24);

    // Cut inside a line, inside a character of two bytes (of a comment before a page in the
    // middle), after a block's worth of lines, and before the last line's end.
    const qsizetype page = file.indexOf("\r\n.Page ", file.size() / 2);
    ASSERT_GT(page, 0);
    const QByteArray comment =
        file.left(page + 2) + ".Comment \"L\xC3\xA4nge\"\r\n" + file.mid(page + 2);
    const qsizetype inside = comment.indexOf("\xC3", page) + 1;
    for (const QByteArray& cutShort : {file.left(file.size() * 2 / 3), comment.left(inside),
                                       file.left(70000), file.left(file.size() - 3)}) {
        SCOPED_TRACE(cutShort.size());
        const TOutcome outcome = LoadBothWays(cutShort);
        EXPECT_FALSE(outcome.Loaded);
        EXPECT_FALSE(outcome.Messages.isEmpty());
    }
}

// A stop asked for at a report of the load's progress ends the reading there, as without.
TEST_F(ReadAheadTest, AStopAtAProgressReportEndsTheReadingThere)
{
    const QByteArray file = GeneratedFile();
    for (const int stopAt : {1, 3, 9}) {
        SCOPED_TRACE(stopAt);
        int reports = 0;
        TCadFileServices services;
        services.UpdateGauge = [&](int, bool) {
            if (++reports == stopAt)
                FIo->SetAbortLoading(true);
        };
        SetCadFileServices(services);
        const TOutcome without = Load(file, false);
        const int reportsWithout = std::exchange(reports, 0);
        const TOutcome ahead = Load(file, true);
        EXPECT_EQ(reports, reportsWithout);
        EXPECT_EQ(reports, stopAt);
        EXPECT_EQ(ahead.Loaded, without.Loaded);
        EXPECT_EQ(ahead.Messages, without.Messages);
        EXPECT_EQ(ahead.Pages, without.Pages);
        EXPECT_LT(ahead.Pages, 24);
        SetCadFileServices({});
    }
}
