// Velmora.so loaded by the program's own loader into the real main window: without a document it
// says so and finishes, with one it opens the editor's tool window once.

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "main/automation/AutomationServices.h"
#include "main/automation/PluginModule.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

// The plugin is taken from the program folder named by the environment; without that variable the
// path would start at the root.
QString Library()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Velmora.so");
}

// Finds the editor's windows by object name among the top-level widgets, since the test has no
// pointer to a window the plugin creates.
QList<QWidget*> Windows()
{
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("PIDModuleForm"))
            found << w;
    return found;
}

// Registers the plugin in the program's plugin list and runs it as a module, with a runtime folder
// that belongs to the test.
struct VelmoraLoaded : oldapptest::OldAppFixture {
    std::unique_ptr<mrltest::TempDir> Runtime = std::make_unique<mrltest::TempDir>();
    mrltest::ScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime->Path()};
    mrltest::TempDir Home;
    QStringList Boxes;
    void SetUp() override
    {
        // XDG_RUNTIME_DIR has to be accessible to its owner alone, so the rights are narrowed
        // before the base fixture starts the program.
        QFile::setPermissions(Runtime->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        OldAppFixture::SetUp();
        TStringList list;
        list.Add(QStringLiteral("Velmora=") + Library());
        Defs()->WritePluginsSection(&list);
    }
    // Answers the message boxes that come up during the call, their texts in Boxes.
    std::shared_ptr<void> Run()
    {
        // Remembers the box already answered, so a further tick does not record it twice; the
        // pointer clears itself when the box is destroyed.
        QPointer<QWidget> last;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last)
                return;
            last = box;
            const QString text = box->text();
            // Makes a deep copy, so the stored text shares no buffer with the string that came
            // from the box.
            Boxes << QString(text.constData(), text.size());
            box->accept();
        });
        // The call blocks while a box is open, so the timer must run beforehand; it fires inside
        // the box's own event loop.
        timer.start(5);
        return kvn::ExecutePluginModule(Library(), QString(), kvn::AutomationApplication());
    }
};

TEST_F(VelmoraLoaded, OpensItsWindowOnlyOverADocument)
{
    EXPECT_EQ(Run(), nullptr);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("No project is open"))) << Boxes[0].toStdString();
    EXPECT_TRUE(Windows().isEmpty());

    NewProject("Velmora.PRO");
    std::shared_ptr<void> module = Run();
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(Windows().size(), 1);
    QPointer<QWidget> window = Windows().first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Data-field editor"));
    // With the window still open, a second run yields no module and adds no window.
    EXPECT_EQ(Run(), nullptr);
    EXPECT_EQ(Windows().size(), 1);
    window->close();
    // The window is closed first, then the module handle is given up.
    module.reset();
}

} // namespace
