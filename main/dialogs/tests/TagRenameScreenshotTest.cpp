// The data tags, designation mapping, renaming and replacement dialogs as they open, saved as
// editordialogs2_<name>.png when MRL_SCREENSHOT_DIR is set
// (scripts/editordialogs_screenshots.sh runs these under the real X platform).

#include "dialogs/EditSymbolDialog.h"
#include "dialogs/RefIDSelectDialog.h"
#include "dialogs/RefRenameDialog.h"
#include "dialogs/RenameSymbolsDialog.h"
#include "dialogs/TagDialog.h"

#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "main/dialogs/tests/DialogShot.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "symbols/LibType.h"
#include "symbols/SelectArea.h"

#include <QDialog>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The members are built in the order they stand, so the settings and the language texts exist
// before the answerer that will meet the dialogs, and they outlast it on the way down.
class TagRenameScreenshotTest : public ::testing::Test {
protected:
    // Only arms the capture: the matching Show call has to follow directly, because the next form
    // that opens is the one taken. APrepare, when given, gets that open form and can fill it
    // before the picture.
    void Shoot(const char* AName, std::function<void(QDialog&)> APrepare = {})
    {
        dlgtest::ShootNextForm(Answerer, QStringLiteral("editordialogs2_"), AName, APrepare, false);
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

TEST_F(TagRenameScreenshotTest, TheDialogs)
{
    // Tags of a sub-drawing page with two models.
    TTagStringsList Lists;
    // The list alternates between tag number and value, so the value of tag I + 1 lands at index 2
    // * I + 1. For I = 1, "2" is at index 2 and "400 V" at index 3, and its text object is
    // attached at 3.
    auto* L = new TTagStrings;
    // Owns the text objects. The tag list is handed plain pointers to them, so this vector has to
    // stay alive while the tag and rename dialogs below use Lists.
    std::vector<std::unique_ptr<TGdrText>> Carriers;
    const char* Values[] = {"3 kW", "400 V", "M1"};
    for (int I = 0; I < 3; ++I) {
        L->Add(QString::number(I + 1));
        L->Add(Values[I]);
        Carriers.push_back(
            std::make_unique<TGdrText>(Values[I], 0, 25, 0, TTextOrigin(0), 0, T3DLongPoint{}));
        // The third value, "M1", is carried by a symbol name and the other two by free texts, so
        // both kinds of carrier occur in the list.
        Carriers.back()->SetTextType(I == 2 ? tt_SymbolName : tt_FreeText);
        L->AddTagObject(2 * I + 1, Carriers.back().get());
    }
    Lists.Add(L);
    // The first line names the models and each further line gives one tag's values in the same
    // order: tag 1 is "3 kW" for Small and "7.5 kW" for Large.
    TStringList Models;
    for (const char* S :
         {"Titles=Small;Large", "1=\"3 kW\";\"7.5 kW\"", "2=\"400 V\";\"690 V\"", "3=M1;M2"})
        Models.Add(S);
    String Tag = "/@3";
    Shoot("tags");
    ShowTagDialog(Lists, &Models, Tag, 0, {}, true, false);

    // The designations of an inserted selection.
    auto D = doctest::NewDrawing();
    auto Store = std::make_unique<TReferenceIDs>(true);
    Store->AddID(asFunction, "=PUMPS", "Pump station");
    Store->AddID(asFunction, "=FANS", "Ventilation");
    Store->AddID(asLocation, "+CAB1", "Cabinet 1");
    (void)D->SetReferenceIDs(std::move(Store));
    TSelectArea Area;
    Area.GetReferenceIDs(true);
    // Neither designation occurs in the drawing's store, which has =PUMPS, =FANS and +CAB1, so the
    // selection brings in new ones for both aspects.
    Area.ReferenceIDs()->AddID(asFunction, "=CONV", "Conveyor");
    Area.ReferenceIDs()->AddID(asLocation, "+CAB2", "Cabinet 2");
    Shoot("designation_selection", [](QDialog& F) {
        // The cast is unchecked. It holds because ShowRefIDSelectDialog is the next call to open a
        // form after this Shoot.
        auto& Dlg = static_cast<TRefIDSelectDialog&>(F);
        Dlg.ListViewSelectItem(0);
    });
    ShowRefIDSelectDialog(Area, *D);

    TRenameSymbolsArgs Args;
    Args.Caption = "Insert symbols";
    Args.ShowDontShow = true;
    Args.ShowWithPages = true;
    Args.HasTerminals = true;
    Args.AnyWireNumbers = true;
    // Plain pointers to the locals of the first part, which therefore have to live until the
    // rename dialog has returned. "Large" below is one of the names in the "Titles" line of
    // Models.
    Args.TagLists = &Lists;
    Args.TagValues = &Models;
    Args.ModelName = "Large";
    Word Options = rs_Rename | rs_RenameTerminals;
    int StartNo = 10;
    bool Set = false;
    Shoot("rename_symbols");
    ShowRenameSymbolsDialog(Args, Options, StartNo, Set);

    // The replacement has pins U and V where the old symbol has them and adds a third, PE, so the
    // two symbols differ by exactly one pin.
    std::unique_ptr<TGdrLibType> Old{symtest::MakeLibType(
        "MOTOR3", st_Normal, {{{-2000, 2000, 0}, "U"}, {{2000, 2000, 0}, "V"}})};
    std::unique_ptr<TGdrLibType> New{symtest::MakeLibType(
        "MOTOR3PE", st_Normal,
        {{{-2000, 2000, 0}, "U"}, {{2000, 2000, 0}, "V"}, {{0, -2000, 0}, "PE"}})};
    bool All = false, OnPage = false;
    Cardinal Mask = 88941;
    String OldName, NewName;
    // The captured pointers stay valid because the callback runs inside ShowEditSymbolDialog,
    // before Old and New leave their scope.
    Shoot("edit_symbol", [&Old, &New](QDialog& F) {
        auto& Dlg = static_cast<TEditSymbolDialog&>(F);
        Dlg.SetOldSymbol("MOTOR3", Old.get(), 0);
        Dlg.SetSelectedSymbol("MOTOR3PE", false, New.get());
    });
    ShowEditSymbolDialog(D.get(), nullptr, 0, false, All, OnPage, Mask, OldName, NewName);

    // One store supplies the designations of both records. AddID returns the entry that SetAspect
    // puts into the record, so Names has to outlive Before and After.
    TReferenceIDs Names(true);
    TRefIDRec Before, After;
    Before.SetAspect(asFunction, Names.AddID(asFunction, "=CONV", ""));
    Before.SetAspect(asLocation, Names.AddID(asLocation, "+CAB2", ""));
    After.SetAspect(asFunction, Names.AddID(asFunction, "=CONV2", ""));
    After.SetAspect(asLocation, Names.AddID(asLocation, "+CAB3", ""));
    TRefRenameStatus Status = TRefRenameStatus::Default();
    Shoot("reference_rename");
    ShowRefRenameDialog(3, Before, After, DefaultRefIDSyntax(), false, true, true, false, Status);
    // A dialog that never opened would leave its queued answer behind, so zero shows that all five
    // shots were used.
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
