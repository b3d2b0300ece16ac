#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/DesignCheck.h"
#include "connectivity/TidyUp.h"
#include "connectivity/gui/DesignCheckOptionsDialog.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Every project and template the program ships: what a first start opens or makes pages from.
QStringList ShippedProjects()
{
    const QString data = qEnvironmentVariable("MRL_SOURCE_DIR") + QStringLiteral("/data");
    QStringList found;
    QDirIterator it(data, {QStringLiteral("*.PRO"), QStringLiteral("*.STD")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The lock of a project another test holds open is no project.
        if (!it.fileName().startsWith(QLatin1String("~$")))
            found << path;
    }
    found.sort();
    return found;
}

class ShippedProjectsCheckTest : public cadtest::ProjectFileTest {
protected:
    // The lines of Functions > Design check with the options of a first start.
    QStringList Check(const QString& APath)
    {
        QFile shipped(APath);
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly)) << APath.toStdString();
        const QString name = QFileInfo(APath).fileName();
        FDir.Write(name, shipped.readAll());
        std::unique_ptr<TDrawing> drawing = LoadProject(name, String());
        TDesignCheckOptions options = SettingsCheckOptions(*Defs());
        if (Defs()->OptimizeDesign())
            options.CheckKinds.Include(co_OptimizeDesign);
        TStringList lines;
        int count = 0;
        std::unique_ptr<TTidyUp> tidyUp;
        const bool found =
            DoDesignCheck(drawing.get(), options, &lines, count, {}, nullptr, &tidyUp);
        QStringList texts;
        for (int i = 0; i < lines.Count(); ++i)
            texts << lines.Strings(i);
        EXPECT_EQ(found, !texts.isEmpty());
        EXPECT_EQ(count, texts.size());
        return texts;
    }
};

} // namespace

// A new user's first check of what the program ships finds nothing.
TEST_F(ShippedProjectsCheckTest, EveryShippedProjectPassesTheDesignCheck)
{
    modeltest::StrokeFont();
    const QStringList projects = ShippedProjects();
    ASSERT_GE(projects.size(), 4) << projects.join(u' ').toStdString();
    for (const QString& path : projects) {
        SCOPED_TRACE(path.toStdString());
        // The generator's template is one feeder of a project: each of its rails feeds that
        // feeder's breaker alone until the generator puts the feeders of a definition side by
        // side, whose pages the rails' ends join. Nothing else is found there.
        const QStringList expected =
            path.endsWith(QLatin1String("/DataTemplate/MotorFeeder.PRO"))
                ? QStringList{QStringLiteral("Net L1 on page 1 has only one connection point."),
                              QStringLiteral("Net L2 on page 1 has only one connection point."),
                              QStringLiteral("Net L3 on page 1 has only one connection point.")}
                : QStringList();
        EXPECT_EQ(Check(path), expected);
    }
}
