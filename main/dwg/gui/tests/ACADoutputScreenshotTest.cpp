// The export settings form on the shipped sample project, as it shows; saved as
// dwg_export_settings.png when MRL_SCREENSHOT_DIR is set (scripts/dwg_gui_screenshots.sh runs
// this under the real X platform).

#include "dwg/gui/ACADoutput.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "dwg/ExportDialog.h"
#include "dwg/gui/RegisterDwgGui.h"
#include "foundation/ProgramState.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

class ACADoutputScreenshotTest : public cadtest::ProjectFileTest {};

TEST_F(ACADoutputScreenshotTest, TheSampleProjectsLayers)
{
    std::unique_ptr<TDrawing> Drawing = LoadShippedSample();
    ASSERT_TRUE(Drawing);
    // The layers in use as the document window's paint of the current page marks them.
    TBitmap Bitmap(800, 560);
    TDrawControl DC(&Bitmap.Canvas(), &Bitmap.Canvas());
    // The paint marks layers in the draw control's own modes, so these start from the drawing's
    // and are copied back after Draw; without the copy back the form would not see the marks.
    DC.LayControl = Drawing->LayControl;
    // PageIndex counts from 1 and Page from 0: index 3 gives Page(2), and 0 gives Page(0) as 1
    // does.
    TDocPage* Page = Drawing->Pages()->Page(std::max(1, Drawing->PageIndex()) - 1);
    Page->SetDrawControl(&DC, d_XY);
    DC.SetParms(TRect{0, 0, 799, 559}, TLongPoint{Page->PageWidth(), Page->PageHeight()}, true,
                false);
    Page->Draw(&DC);
    Drawing->LayControl = DC.LayControl;
    QStringList InUse;
    const TStringList* Names = Drawing->LayNames();
    for (int L = 0; L < 255 && Names && L < Names->Count(); ++L)
        if (Drawing->LayControl.LaysModes[std::size_t(L)] & 0x80)
            InUse << Names->Strings(L);
    // Two empty lists would also compare equal in the callback, so a paint that marks nothing has
    // to fail here.
    ASSERT_FALSE(InUse.isEmpty());
    RegisterDwgGui();
    TScriptedAnswerer Answerer;
    // The callback acts as the user while the form is open; the result 0 then cancels it.
    Answerer.Then(TDialogKind::Form, 0, [&](TDialogRequest& R) {
        auto* F = qobject_cast<TACADoutput*>(R.Form);
        ASSERT_TRUE(F);
        QStringList Listed;
        for (int I = 0; I < F->LayerSelect->count(); ++I)
            Listed << F->LayerSelect->itemText(I);
        EXPECT_EQ(Listed, InUse);
        F->SelectSaveMode(4);
        // Takes the second layer, or row 0 when the list holds just one.
        F->LayerSelect->setCurrentIndex(std::min(1, F->LayerSelect->count() - 1));
        F->show();
        // Lets the pending layout and paint events run before the form is grabbed.
        QApplication::processEvents();
        const QPixmap Shot = F->grab();
        EXPECT_FALSE(Shot.isNull());
        const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        if (!Folder.isEmpty()) {
            EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/dwg_export_settings.png")));
        }
        F->hide();
    });
    const String Target = FDir.File(QStringLiteral("MotorStarter.dxf"));
    TDwgExportChoice Choice;
    EXPECT_FALSE(ShowDwgDxfExportDialogHook()(Target, *Drawing, false, Choice));
    // A false result alone could also come from a run that never asked for the form; an empty
    // queue shows that it did.
    EXPECT_EQ(Answerer.Pending(), 0);
    // Cancelled: nothing kept.
    EXPECT_FALSE(QFile::exists(QDir(HomeFolder()).filePath(QStringLiteral("Acad.ini"))));
}

} // namespace
