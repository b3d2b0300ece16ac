// The format dialog and the page reference dialog on the sample project as they show; saved as
// project_gui_<name>.png when MRL_SCREENSHOT_DIR is set (under the real X platform, see
// scripts/project_gui_screenshots.sh).

#include "designationdialogs/RefIDFormatDialog.h"
#include "designationdialogs/ReferenceDialog.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QPixmap>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Opens the real dialogs without a user: Shoot queues a scripted answer, and the next form that
// opens runs it. A Shoot call must therefore come before the call that opens its dialog.
class ProjectGuiScreenshotTest : public cadtest::ProjectFileTest {
protected:
    ProjectGuiScreenshotTest() { Drawing = LoadShippedSample(); }
    // Shows the next form, lets AShow prepare it, and saves it.
    void Shoot(const char* AName, std::function<void(QWidget*)> AShow)
    {
        // The answer 0 ends the form without accepting it, which is why the test expects false and
        // 0 from the two dialogs.
        Answerer.Then(TDialogKind::Form, 0, [AName, AShow](TDialogRequest& R) {
            // AName is kept as a pointer until the form opens, so it has to outlive Shoot; string
            // literals do.
            auto* F = qobject_cast<QWidget*>(R.Form);
            ASSERT_TRUE(F);
            F->show();
            AShow(F);
            const QPixmap Shot = F->grab();
            EXPECT_FALSE(Shot.isNull());
            const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
            // Without the folder variable the form is still shown and grabbed, but no file is
            // written.
            if (!Folder.isEmpty()) {
                EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/project_gui_") +
                                      QString::fromLatin1(AName) + QStringLiteral(".png")));
            }
            F->hide();
        });
    }

    std::unique_ptr<TDrawing> Drawing;
    TScriptedAnswerer Answerer;
};

TEST_F(ProjectGuiScreenshotTest, FormatAndPageReferenceDialogs)
{
    ASSERT_TRUE(Drawing);
    const TReferenceIDs* Store = Drawing->ReferenceIDs();
    TRefIDSettings S;
    S.Format1 = Store->DisplayFormat1();
    S.Format2 = Store->DisplayFormat2();
    S.Syntax = Store->Syntax();
    Shoot("format", [](QWidget* F) {
        auto* D = qobject_cast<TRefIDformatDialog*>(F);
        D->PageControl1->setCurrentWidget(D->TabFormat);
    });
    EXPECT_FALSE(ExecuteRefIDFormatDialog(S));

    TDocPage* Page = Drawing->Pages()->Page(0);
    Shoot("page_reference", [](QWidget* F) {
        auto* D = qobject_cast<TReferenceDlg*>(F);
        D->resize(900, 520);
        // The preview buffer starts 1 pixel wide and its label is at least 340 wide, so this holds
        // only once a preview was drawn at the label's size.
        EXPECT_GT(D->PreviewImage().width(), 300);
    });
    EXPECT_EQ(ShowReferenceSettingsDialog(nullptr, Drawing.get(), Page), 0);
    // An answer left over would mean that one of the dialogs never opened.
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
