// The group dialog of a relay, the developer window with its component tree, the project
// database table and the special user functions over the shipped sample project, saved as
// editordialogs3_<name>.png when MRL_SCREENSHOT_DIR is set (scripts/editordialogs3_screenshots.sh
// runs these under the real X platform).

#include "dialogs/GroupDialog.h"
#include "dialogs/InternalDBDialog.h"
#include "dialogs/TestWindow.h"
#include "dialogs/UserFunctions.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "library/DatabaseData.h"
#include "library/RegisterLibrary.h"
#include "main/dialogs/tests/DialogShot.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/SymbolTexts.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Opens each dialog over a document window that holds the shipped sample. Modal forms are captured
// by a queued Shoot, which has to come before the call that opens the form; the component tree
// stays open after that call and is captured by Save.
class EditorDialogs3ScreenshotTest : public cadtest::ProjectFileTest {
protected:
    EditorDialogs3ScreenshotTest()
    {
        // The project database comes with the component database library.
        RegisterLibrary();
        // The host is set before the window is built and taken away in the destructor after the
        // window has gone, so the window has one for its whole life.
        SetDocWindowHost(&Host);
        Window = std::make_unique<TDocWindow>();
        Window->SetDrawing(LoadShippedSample());
        Window->ChangePage(1, false, false);
    }
    ~EditorDialogs3ScreenshotTest() override
    {
        // The component tree can outlive the dialog that opened it, so it is deleted while the
        // window and its drawing still exist.
        delete CurrentComponentLister();
        // Reset by hand: left to the member's own destruction, the window would go after the host
        // had been unset.
        Window.reset();
        SetDocWindowHost(nullptr);
    }
    TDrawing& D() const { return *Window->Drawing(); }
    // AAdjust is false by default here, unlike in ShootNextForm. The adjustment runs after
    // APrepare and would undo the sizes that the tests set there.
    void Shoot(const char* AName, std::function<void(QDialog&)> APrepare = {}, bool AAdjust = false)
    {
        dlgtest::ShootNextForm(Answerer, QStringLiteral("editordialogs3_"), AName,
                               std::move(APrepare), AAdjust);
    }
    static void Save(QWidget& AWidget, const char* AName)
    {
        // The widget is rendered in any case, so the null check also works without the folder
        // variable; the variable decides only whether a picture is written.
        const QPixmap Shot = AWidget.grab();
        EXPECT_FALSE(Shot.isNull());
        const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        if (!Folder.isEmpty()) {
            EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/editordialogs3_") +
                                  QString::fromLatin1(AName) + QStringLiteral(".png")));
        }
    }
    // The first symbol whose name ends in AName; its page is shown.
    TGdrSymbol* Named(const String& AName)
    {
        for (int P = 0; P < D().Pages()->Count(); ++P) {
            const TSymbols* L = D().Pages()->Page(P)->Symbols();
            // A page may have no symbol list, and a symbol may have no texts; both are skipped.
            // With "K1" a symbol named "-K1" matches and "-K10" does not.
            for (int I = 0; L && I < L->Count(); ++I)
                if (L->Symbol(I)->SymbolTexts() &&
                    L->Symbol(I)->SymbolTexts()->StringName().endsWith(AName)) {
                    // Pages are indexed from 0 in the list but numbered from 1 in the window.
                    Window->ChangePage(P + 1, false, false);
                    return L->Symbol(I);
                }
        }
        return nullptr;
    }

    // Declared before Window, so it is destroyed after it.
    doctest::TPasteHost Host;
    std::unique_ptr<TDocWindow> Window;
    TScriptedAnswerer Answerer;
};

TEST_F(EditorDialogs3ScreenshotTest, TheRelaysGroupDialog)
{
    TGdrSymbol* K1 = Named(QStringLiteral("K1"));
    ASSERT_NE(K1, nullptr);
    Shoot("group", [](QDialog& F) {
        F.resize(900, 420);
        EXPECT_GT(static_cast<TGroupDialog&>(F).DataRows(), 1) << "coil and contacts";
    });
    ShowGroupDialog(Window.get(), &D(), K1);
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(EditorDialogs3ScreenshotTest, TheDeveloperWindowOnTheSample)
{
    // Page(1) below is the second page, so the sample needs at least two.
    ASSERT_GT(D().Pages()->Count(), 1);
    TDocPage* Page = D().Pages()->Page(1);
    Shoot("test_window", [](QDialog& F) {
        auto& W = static_cast<TTestWindow&>(F);
        W.resize(1000, 560);
        // The two buttons are pressed so that the list has its lines before the picture is taken.
        W.SymbolBtn->click();
        W.StatusBtn->click();
        EXPECT_GT(W.ListBox->count(), 5);
    });
    ShowTestWindow(Window.get(), &D(), Page);
}

// The sample project keeps no component registry: a small one that does, three relays (one
// with a coil and two contacts) and a fuse.
TEST_F(EditorDialogs3ScreenshotTest, TheComponentTree)
{
    Window->SetDrawing(doctest::NewDrawing({}, {}, true));
    TDocPage* P = doctest::NewPage(QStringLiteral("1"));
    D().AddPage(P);
    const struct {
        const char* Name;
        const char* Type;
    } Symbols[] = {{"-K1", "COIL"}, {"-K1", "NO"},   {"-K1", "NC"},
                   {"-K2", "COIL"}, {"-K3", "COIL"}, {"-F1", "FUSE"}};
    // X is raised before it is used, so the six symbols stand at 20000 to 70000 and do not cover
    // one another.
    int X = 10000;
    for (const auto& S : Symbols) {
        // A type is built for each symbol, with pin 1 at its origin and pin 2 5000 further along
        // Y.
        auto* Symbol = new TGdrSymbol(symtest::MakeLibType(QString::fromLatin1(S.Type), st_Normal,
                                                           {{{0, 0, 0}, QStringLiteral("1")},
                                                            {{0, 5000, 0}, QStringLiteral("2")}}),
                                      true, true);
        Symbol->SetPosition({X += 10000, 50000, 0});
        Symbol->SymbolTexts()->SetName(QString::fromLatin1(S.Name));
        P->InsertSymbol(Symbol);
    }
    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        auto* W = qobject_cast<TTestWindow*>(R.Form);
        ASSERT_NE(W, nullptr);
        // The entry is found by its text. If no entry has that text, nothing opens and the check
        // for a null lister below fails.
        for (QAction* A : W->ToolButton1->menu()->actions())
            if (A->text() == QStringLiteral("Show components-object"))
                A->trigger();
    });
    ShowTestWindow(Window.get(), &D(), P);
    TFormComponentLister* Lister = CurrentComponentLister();
    ASSERT_NE(Lister, nullptr);
    // Six symbols make four top entries, because the three named -K1 share one: -K1, -K2, -K3 and
    // -F1.
    ASSERT_EQ(Lister->Tree->topLevelItemCount(), 4);
    Lister->resize(420, 360);
    // Expanded before the picture, so that the symbols under each component can be seen.
    Lister->Tree->expandAll();
    Save(*Lister, "component_lister");
}

TEST_F(EditorDialogs3ScreenshotTest, TheProjectDatabaseAndTheSpecialFunctions)
{
    // The sample's project database is empty: the rows of its relay, fuse and motor.
    auto* Db = dynamic_cast<TDatabaseData*>(D().DatabaseData());
    ASSERT_NE(Db, nullptr);
    // Rows are added only when the sample brings none, so the test also works on a sample that has
    // its own.
    if (!D().HasDatabaseData()) {
        Db->SetColumnsText(QStringLiteral("ART;TYP;MANUFACTURER;VOLTAGE;PRICE"));
        // One number per column: the first two are tied to dfArt and dfType, each given as its
        // value plus one, and the other three carry 0.
        Db->SetAssignedFieldsText(QStringLiteral("%1;%2;0;0;0").arg(dfArt + 1).arg(dfType + 1));
        for (const char* Row :
             {"\"CR-24DC\";\"Contactor 3 kW\";\"Northfield\";\"24 V DC\";\"38.50\"",
              "\"FU-10\";\"Fuse 10 A\";\"Northfield\";\"400 V AC\";\"4.20\"",
              "\"MS-2.2\";\"Motor 2.2 kW\";\"Ostby\";\"400 V AC\";\"310.00\""})
            Db->AddRowData(QString::fromUtf8(Row));
    }
    ASSERT_TRUE(D().HasDatabaseData());
    Shoot("internal_db", [](QDialog& F) {
        F.resize(760, 300);
        auto& Form = static_cast<TInternalDBDialog&>(F);
        // The second row is selected so that the picture shows a selection too.
        Form.ListView->topLevelItem(1)->setSelected(true);
    });
    ShowInternalDBDialog(&D());
    // No size is set for this form, so it is fitted to its content.
    Shoot("user_functions", {}, true);
    ShowSpecialHelp(&D());
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
