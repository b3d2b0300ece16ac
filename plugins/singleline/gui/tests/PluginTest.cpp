// Kelsing.so loaded by the program's own loader into the real main window: without a document it
// says so, without the database fields it names them, with both it opens its window over the
// project, presets the start signal, draws the diagram as the project's last pages and keeps its
// settings in the settings folder.
#include "plugins/singleline/gui/tests/FeederProgram.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "main/automation/PluginModule.h"
#include "main/automation/oldapp/OldAppLists.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

using namespace sld;
using namespace kvn;

QString Library()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Kelsing.so");
}

// The window of the loaded library (its classes are the library's own copy).
QWidget* OpenForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormKelsing") && w->isVisible())
            return w;
    return nullptr;
}

struct KelsingLoaded : sldtest::TFeederProgram {
    std::unique_ptr<mrltest::TempDir> Runtime = std::make_unique<mrltest::TempDir>();
    mrltest::ScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime->Path()};
    QStringList Boxes;

    void SetUp() override
    {
        QFile::setPermissions(Runtime->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        TFeederProgram::SetUp();
        TStringList list;
        list.Add(QStringLiteral("Kelsing=") + Library());
        Defs()->WritePluginsSection(&list);
    }
    // Answers the shell's message boxes that come up during the call, their texts in Boxes.
    std::shared_ptr<void> Run()
    {
        QPointer<QWidget> last;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last)
                return;
            last = box;
            Boxes << box->text();
            box->accept();
        });
        timer.start(5);
        return kvn::ExecutePluginModule(Library(), QString(), kvn::AutomationApplication());
    }
    int PageCount() const
    {
        return safe::IKvnPages(
                   safe::IKvnDrawing(safe::IKvnDocument(Project).Get_Drawing()).Get_Pages())
            .Get_Count();
    }
};

struct KelsingWithDatabase : KelsingLoaded {
    KelsingWithDatabase() { WithDatabase = true; }
};

TEST_F(KelsingLoaded, WithoutTheDatabaseFieldsItNamesThemAndOpensNothing)
{
    EXPECT_EQ(Run(), nullptr);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("Single-line symbol, Article")))
        << Boxes[0].toStdString();
    EXPECT_EQ(OpenForm(), nullptr);

    // Without a document it says so first.
    safe::IKvnDocument(Project).Set_Saved(true);
    safe::IKvnDocument(Project).Close(false, String());
    Project = {};
    Boxes.clear();
    EXPECT_EQ(Run(), nullptr);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Please open a project before using this module")});
    EXPECT_EQ(OpenForm(), nullptr);
}

TEST_F(KelsingWithDatabase, OpensOverTheProjectAndDrawsTheDiagramAsItsLastPages)
{
    const QString shipped =
        qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Kelsing.ini");
    const auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray shippedBefore = bytes(shipped);
    const int before = PageCount();
    // The window draws lines when the tool comes; the tool picks with the symbol command.
    TDocWindow* window = Window(safe::IKvnDocument(Project).Get_Handle());
    ASSERT_NE(window, nullptr);
    window->ChangeCommand(c_Line, true);
    std::shared_ptr<void> module = Run();
    ASSERT_NE(module, nullptr) << Boxes.join("|").toStdString();
    QWidget* form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(window->CurCommand(), c_Symbol);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelsing"));
    // A second start raises the open window.
    EXPECT_EQ(Run(), nullptr);
    EXPECT_EQ(OpenForm(), form);
    // The start signal of the active page is preset.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("EditStartSymbol"))->text(),
              QStringLiteral("INPUT"));
    auto* create = form->findChild<QPushButton*>(QStringLiteral("ButtonMakeDiagram"));
    ASSERT_TRUE(create->isEnabled());
    EXPECT_EQ(create->text(), QStringLiteral("Create diagram"));
    // A first run: the window's own values.
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("ChkSetPageRefDes"))->isChecked());
    EXPECT_FALSE(form->findChild<QCheckBox*>(QStringLiteral("CheckBoxWordWrap"))->isChecked());
    EXPECT_EQ(form->findChild<QSpinBox*>(QStringLiteral("SpinEditWrapLength"))->value(), 20);
    const String settingsFile =
        safe::IKvnApplicationPreferences(safe::IKvnApplication(Application).Get_Preferences())
            .Get_LibraryFolder(-2) +
        QStringLiteral("/Kelsing.ini");
    EXPECT_FALSE(QFileInfo::exists(settingsFile));

    QPointer<QWidget> alive(form);
    // The library's boxes are its own: answered as they come up.
    bool lockedMeanwhile = false;
    oldapptest::TModalWatcher watcher([this, &lockedMeanwhile](QWidget* modal) {
        // The busy note keeps input away from the program while the run works.
        if (modal->objectName() == QStringLiteral("BusyNote"))
            lockedMeanwhile = kvn::oldapp::UserInterfaceLocked();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Boxes << box->text();
            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
        }
    });
    create->click();
    // The window closes once the run is over (a posted close).
    for (int turn = 0; turn < 100 && alive && alive->isVisible(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    // Gone, the tool leaves the window to the command it found.
    EXPECT_EQ(window->CurCommand(), c_Line);
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_FALSE(kvn::oldapp::UserInterfaceLocked());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Every symbol had its single-line symbol: no question.
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
    ASSERT_GT(PageCount(), before + 1);
    EXPECT_EQ(Page(before).Get_PageNumber(), QStringLiteral("Singleline diagram"));
    int drawn = 0;
    for (int i = before + 1; i < PageCount(); ++i)
        drawn += safe::IKvnSymbols(Page(i).Get_Symbols()).Get_Count();
    EXPECT_GE(drawn, 5);
    EXPECT_EQ(AppData("LastUsedStartSymbol"), QStringLiteral("INPUT"));
    EXPECT_EQ(AppData("CreateAsLastPage"), QStringLiteral("True"));

    // The settings went into the settings folder, every key; the program folder's shipped
    // settings stay as they came.
    ASSERT_TRUE(QFileInfo::exists(settingsFile));
    EXPECT_EQ(bytes(shipped), shippedBefore);
    TMemIniFile ini(settingsFile);
    for (const String& key : KelsingSettingKeys())
        EXPECT_TRUE(ini.ValueExists(QStringLiteral("Kelsing"), key)) << key.toStdString();
    module.reset();
}

} // namespace
