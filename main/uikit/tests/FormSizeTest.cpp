/*
 * Tests how forms snap to the edges of the work area and how TKvnFormSize stores and restores
 * their geometry. The magnet is checked as a plain calculation on rectangles. The storing tests
 * work on real dialogs with test settings, and read the written ini file back as text to see which
 * keys are there.
 */
#include "uikit/FormSize.h"
#include "foundation/gui/FormPositions.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QPushButton>

namespace {

// Returns an empty string when the file cannot be opened, so checks that a key is absent also hold
// before anything was written.
QString FormsIni()
{
    QFile File(FormsIniFileName());
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
}

} // namespace

TEST(FormSize, TheMagnetSnapsWithinItsDistanceAndKeepsTheWorkArea)
{
    const QRect Work(0, 0, 1600, 1000);
    struct TCase {
        const char* Name;
        QRect Proposed;
        QPoint Expected;
    };
    // The distance is 32. At the bottom right the form ends at 1180 + 400 = 1580 and 690 + 300 =
    // 990, which is 20 and 10 short of the edges, so it moves to 1200 and 700. The form at 1700
    // lies wholly outside and is brought back to 1600 - 400 = 1200.
    for (const TCase& Case : std::vector<TCase>{
             {"20 from the left edge", {20, 300, 400, 300}, {0, 300}},
             {"40 from the left edge stays", {40, 300, 400, 300}, {40, 300}},
             {"near the top", {200, 31, 400, 300}, {200, 0}},
             {"near the bottom right", {1180, 690, 400, 300}, {1200, 700}},
             {"onto a monitor to the right", {1700, 300, 400, 300}, {1200, 300}},
         }) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(MagnetPosition(Case.Proposed, Work, 32), Case.Expected);
    }
    // A task bar on the left moves that edge.
    EXPECT_EQ(MagnetPosition({70, 300, 400, 300}, QRect(48, 0, 1552, 1000), 32), QPoint(48, 300));
}

TEST(FormSize, OnlyOneOnAFormAndOnlyOnForms)
{
    QDialog Form;
    QPushButton Child(&Form);
    EXPECT_THROW(TKvnFormSize{&Child}, EFormSizeError);
    // First stays alive to the end of the test, so the form is taken when the second one is tried.
    TKvnFormSize First(&Form);
    EXPECT_THROW(TKvnFormSize{&Form}, EFormSizeError);
    EXPECT_EQ(First.Version(), QStringLiteral("1.3.1.4"));
}

TEST(FormSize, PositionOnlyWritesLeftAndTopAndAnEmptyKeyNothing)
{
    modeltest::TTestSettings Settings;
    QDialog Form;
    Form.setObjectName(QStringLiteral("TestForm"));
    Form.setGeometry(100, 120, 300, 200);
    TKvnFormSize Memory(&Form);
    EXPECT_EQ(Memory.SaveKey, QStringLiteral("TestForm"));
    Memory.SaveKey.clear();
    Memory.SaveFormSettings();
    EXPECT_FALSE(FormsIni().contains(QStringLiteral("[TestForm]")));

    Memory.SaveKey = QStringLiteral("TestForm");
    Memory.SaveSize = false;
    // With SaveSize off, closing writes the position alone. The explicit save further down writes
    // the size as well, but must leave the flag as it was.
    Form.close(); // saves on closing
    const QString Ini = FormsIni();
    EXPECT_TRUE(Ini.contains(QStringLiteral("[TestForm]"))) << Ini.toStdString();
    EXPECT_TRUE(Ini.contains(QStringLiteral("Left=")));
    EXPECT_FALSE(Ini.contains(QStringLiteral("Width="))) << Ini.toStdString();

    Memory.SaveFormSettings();
    EXPECT_TRUE(FormsIni().contains(QStringLiteral("Width="))) << "asked: size and position";
    EXPECT_FALSE(Memory.SaveSize) << "set back afterwards";
}

TEST(FormSize, RestoringWithoutSizeMovesOnly)
{
    modeltest::TTestSettings Settings;
    QDialog Form;
    Form.setObjectName(QStringLiteral("Moved"));
    Form.setGeometry(150, 160, 300, 200);
    TKvnFormSize Memory(&Form);
    Memory.SaveFormSettings();
    // Both position and size now differ from the stored ones, so it shows which of them Loaded()
    // and LoadFormSettings() bring back while SaveSize is off.
    Form.setGeometry(10, 10, 500, 400);
    Memory.SaveSize = false;
    Memory.Loaded();
    EXPECT_EQ(Form.size(), QSize(500, 400)) << "only the position";
    Memory.LoadFormSettings();
    EXPECT_EQ(Form.size(), QSize(300, 200));
}
