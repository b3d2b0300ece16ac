// The group dialog of a relay, the developer window with its component tree, the project
// database table and the special user functions over the shipped sample project, saved as
// editordialogs3_<name>.png when MRL_SCREENSHOT_DIR is set (scripts/editordialogs3_screenshots.sh
// runs these under the real X platform).

#include "dialogs/GroupDialog.h"
#include "dialogs/InternalDBDialog.h"
#include "dialogs/UserFunctions.h"
#include "dialogs/TestWindow.h"

#include "docwindow/DocWindow.h"
#include "files/cadfile/tests/CadFileTestSupport.h"
#include "main/dialogs/tests/DialogShot.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/project/document/tests/DocumentTestHelpers.h"
#include "model/SymbolTexts.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class EditorDialogs3ScreenshotTest : public cadtest::ProjectFileTest {
protected:
    EditorDialogs3ScreenshotTest()
    {
        SetDocWindowHost(&Host);
        Window = std::make_unique<TDocWindow>();
        Window->SetDrawing(LoadShippedSample());
        Window->ChangePage(1, false, false);
    }
    ~EditorDialogs3ScreenshotTest() override
    {
        delete CurrentComponentLister();
        Window.reset();
        SetDocWindowHost(nullptr);
    }
    TDrawing& D() const { return *Window->Drawing(); }
    void Shoot(const char* AName, std::function<void(QDialog&)> APrepare = {}, bool AAdjust = false)
    {
        dlgtest::ShootNextForm(Answerer, QStringLiteral("editordialogs3_"), AName,
                               std::move(APrepare), AAdjust);
    }
    static void Save(QWidget& AWidget, const char* AName)
    {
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
            for (int I = 0; L && I < L->Count(); ++I)
                if (L->Symbol(I)->SymbolTexts() &&
                    L->Symbol(I)->SymbolTexts()->StringName().endsWith(AName)) {
                    Window->ChangePage(P + 1, false, false);
                    return L->Symbol(I);
                }
        }
        return nullptr;
    }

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

TEST_F(EditorDialogs3ScreenshotTest, TheDeveloperWindowAndItsComponentTree)
{
    ASSERT_GT(D().Pages()->Count(), 1);
    TDocPage* Page = D().Pages()->Page(1);
    Shoot("test_window", [](QDialog& F) {
        auto& W = static_cast<TTestWindow&>(F);
        W.resize(1000, 560);
        W.SymbolBtn->click();
        W.StatusBtn->click();
        EXPECT_GT(W.ListBox->count(), 5);
        for (QAction* A : W.ToolButton1->menu()->actions())
            if (A->text() == QStringLiteral("Show components-object"))
                A->trigger();
    });
    ShowTestWindow(Window.get(), &D(), Page);
    TFormComponentLister* Lister = CurrentComponentLister();
    ASSERT_NE(Lister, nullptr);
    Lister->resize(420, 520);
    Lister->Tree->expandToDepth(1);
    Save(*Lister, "component_lister");
}

TEST_F(EditorDialogs3ScreenshotTest, TheProjectDatabaseAndTheSpecialFunctions)
{
    if (D().HasDatabaseData()) {
        Shoot("internal_db", [](QDialog& F) { F.resize(900, 420); });
        ShowInternalDBDialog(&D());
    }
    Shoot("special_help", {}, true);
    ShowSpecialHelp(&D());
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
