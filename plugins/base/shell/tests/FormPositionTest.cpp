// Window positions in a plug-in's settings file: read once per kind, placed back on a monitor,
// built from the host window when none is stored, written only when the window moved.

#include "plugins/base/shell/FormPosition.h"

#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

namespace {

const TMonitorRects Monitors = {{0, 0, 1920, 1080}};

struct FormPositions : ::testing::Test {
    mrltest::TempDir Dir;
    QString Ini = Dir.File(QStringLiteral("Probe.ini"));
    QWidget Form;
    FormPositions()
    {
        Form.setObjectName(QStringLiteral("ProbeForm"));
        Form.resize(400, 300);
        Form.move(0, 0);
    }
    void Store(int left, int top)
    {
        TIniFile ini(Ini);
        ini.WriteInteger(QStringLiteral("ProbeForm"), QStringLiteral("Left"), left);
        ini.WriteInteger(QStringLiteral("ProbeForm"), QStringLiteral("Top"), top);
    }
    QPoint Read(TFormPosition& pos, TFormPositionBuild build = TFormPositionBuild::Fixed,
                const TRect& host = {})
    {
        ReadFormPosition(&Form, pos, Ini, build, host, Monitors);
        return Form.frameGeometry().topLeft();
    }
};

} // namespace

TEST_F(FormPositions, StoredPlacesAreKeptOnTheMonitors)
{
    const struct {
        int Left, Top;
        QPoint Expected;
    } rows[] = {
        {300, 200, {300, 200}},
        // Wholly on a monitor that is gone.
        {2500, 100, {20, 20}},
        {-900, -700, {20, 20}},
        // Partly on the monitor: it stays.
        {1800, 1000, {1800, 1000}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Left);
        Store(row.Left, row.Top);
        TFormPosition pos;
        EXPECT_EQ(Read(pos), row.Expected);
        EXPECT_EQ(QPoint(pos.Left, pos.Top), row.Expected);
    }
}

TEST_F(FormPositions, AKindIsReadOnceUnlessItsLeftIsZero)
{
    Store(300, 200);
    TFormPosition pos;
    EXPECT_EQ(Read(pos), QPoint(300, 200));
    Store(500, 400);
    EXPECT_EQ(Read(pos), QPoint(300, 200));
    // Only Left = 0 means unread: (0, 5) is read again.
    Store(0, 5);
    TFormPosition edge;
    EXPECT_EQ(Read(edge), QPoint(0, 5));
    Store(700, 600);
    EXPECT_EQ(Read(edge), QPoint(700, 600));
}

TEST_F(FormPositions, WithoutAPlaceTheBuildDecides)
{
    // No file: the window's own place, (0, 0), gives the build's.
    TFormPosition fixed;
    EXPECT_EQ(Read(fixed), QPoint(100, 100));
    TFormPosition centred;
    Form.move(0, 0);
    EXPECT_EQ(Read(centred, TFormPositionBuild::CentredOverHost, {0, 0, 1600, 1200}),
              QPoint(600, 150));
    // Halves go to the even neighbour: 401 / 2 = 200.5 gives 200, 1203 / 8 = 150.375 gives 150.
    Form.resize(401, 300);
    Form.move(0, 0);
    TFormPosition odd;
    EXPECT_EQ(Read(odd, TFormPositionBuild::CentredOverHost, {100, 50, 1701, 1253}),
              QPoint(100 + 800 - 200, 50 + 150));
}

TEST_F(FormPositions, OnlyAMovedWindowIsWritten)
{
    Store(300, 200);
    TFormPosition pos;
    Read(pos);
    QFile::remove(Ini);
    EXPECT_FALSE(WriteFormPosition(&Form, pos, Ini));
    EXPECT_FALSE(QFile::exists(Ini));
    Form.move(340, 260);
    EXPECT_TRUE(WriteFormPosition(&Form, pos, Ini));
    EXPECT_TRUE(FormPositionError().isEmpty());
    TIniFile ini(Ini);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ProbeForm"), QStringLiteral("Left"), 0), 340);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ProbeForm"), QStringLiteral("Top"), 0), 260);
}

TEST_F(FormPositions, AFileThatCannotBeWrittenSetsTheError)
{
    TFormPosition pos{300, 200};
    Form.move(320, 220);
    const QString blocked = Dir.File(QStringLiteral("missing/folder/Probe.ini"));
    EXPECT_FALSE(WriteFormPosition(&Form, pos, blocked));
    EXPECT_TRUE(FormPositionError().contains(QStringLiteral("Probe.ini")))
        << FormPositionError().toStdString();
    // The record keeps the place for the next opening in this run.
    EXPECT_EQ(QPoint(pos.Left, pos.Top), QPoint(320, 220));
    Form.move(330, 230);
    EXPECT_TRUE(WriteFormPosition(&Form, pos, Ini));
    EXPECT_TRUE(FormPositionError().isEmpty());
}

TEST_F(FormPositions, ABatchWritesTheFileOnceAndReadsInItSeeThePlaces)
{
    {
        TIniWriteBatch batch;
        for (int i = 0; i < 20; ++i) {
            Form.setObjectName(QStringLiteral("Form%1").arg(i));
            TFormPosition pos{1, 1};
            Form.move(100 + i, 200 + i);
            EXPECT_TRUE(WriteFormPosition(&Form, pos, Ini));
        }
        // Not yet on disk, yet a first read of a kind in this run sees its place.
        EXPECT_FALSE(QFile::exists(Ini));
        Form.setObjectName(QStringLiteral("Form7"));
        Form.move(0, 0);
        TFormPosition pos;
        EXPECT_EQ(Read(pos), QPoint(107, 207));
    }
    TIniFile ini(Ini);
    for (int i = 0; i < 20; ++i) {
        const QString section = QStringLiteral("Form%1").arg(i);
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Left"), 0), 100 + i);
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Top"), 0), 200 + i);
    }
}
