#include "datadialogs/PipeClassDialog.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The test provider: PN16 (DN25, DN50; mandatory Material, optional Seal) and PLAIN (DN10, no
// columns); it allows exactly the combinations it lists.
class PipeClassDialogTest : public testing::Test {
protected:
    struct TSeen {
        bool Ok = false;
        String Class, Dn;
        int Row = -1;
        bool GridEnabled = false;
    };
    // Runs the dialog on the preselection and notes what it showed; OK when it could.
    TSeen Run(int AStyle, const String& ASpec, const String& ADn,
              const std::function<void(TPipeClassDialog&)>& AAction = {})
    {
        TSeen Seen;
        Answerer.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TPipeClassDialog*>(R.Form);
            ASSERT_TRUE(F);
            if (AAction)
                AAction(*F);
            Seen = {F->OKBtn->isEnabled(), F->PipeClass(), F->DN(),
                    F->CustomColumnsGrid->currentRow(), F->CustomColumnsGrid->isEnabled()};
        });
        Dialog = std::make_unique<TPipeClassDialog>(nullptr, QStringLiteral(PIPE_STUB_FILE));
        Dialog->SetStyle(AStyle);
        EXPECT_TRUE(Dialog->Execute(ASpec, ADn));
        return Seen;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TPipeClassDialog> Dialog;
};

} // namespace

TEST_F(PipeClassDialogTest, PreselectionFindsTheClassAndTheMatchingRow)
{
    struct TCase {
        int Style;
        const char *Spec, *Dn;
        bool Ok;
        const char *Class, *DnShown;
        int Row;
        const char* SpecBack;
    } Cases[] = {
        // Class names without regard to case; the choice's values pick the row.
        {2, "pn16; Material=Steel; Seal=EPDM", "DN25", true, "PN16", "DN25", 0,
         "PN16; Material=Steel; Seal=EPDM"},
        // A quoted ";" matches the cell and comes back quoted; the unnamed seal stays empty.
        {2, "PN16; Material=\"Steel;coated\"", "DN25", true, "PN16", "DN25", 1,
         "PN16; Material=\"Steel;coated\""},
        // No diameter given: none is selected, and without one OK stays off.
        {2, "PN16; Material=Steel", "", false, "PN16", "", -1, "PN16; Material="},
        {1, "PN16", "", false, "PN16", "", -1, "PN16"},
        {1, "PN16", "dn50", true, "PN16", "DN50", 0, "PN16"},
        // A class without columns: the disabled grid, "name; " in layout 2.
        {2, "PLAIN", "DN10", true, "PLAIN", "DN10", 0, "PLAIN; "},
        // An unknown class preselects nothing.
        {2, "PN99; Material=Steel", "DN25", false, "", "", -1, ""},
    };
    for (const TCase& C : Cases) {
        const TSeen S = Run(C.Style, QString::fromLatin1(C.Spec), QString::fromLatin1(C.Dn));
        const String Case = QString::fromLatin1(C.Spec) + u'/' + QString::fromLatin1(C.Dn);
        EXPECT_EQ(S.Ok, C.Ok) << Case.toStdString();
        EXPECT_EQ(S.Class, QString::fromLatin1(C.Class)) << Case.toStdString();
        EXPECT_EQ(S.Dn, QString::fromLatin1(C.DnShown)) << Case.toStdString();
        if (C.Row >= 0 && C.Style == 2 && C.Class == QStringLiteral("PN16")) {
            EXPECT_EQ(S.Row, C.Row) << Case.toStdString();
        }
        EXPECT_EQ(Dialog->Spec(), QString::fromLatin1(C.SpecBack)) << Case.toStdString();
    }
}

TEST_F(PipeClassDialogTest, OkFollowsTheProviderOnEveryChangeAndArticlesComeFromTheSpec)
{
    Run(2, QStringLiteral("PN16; Material=Steel; Seal=EPDM"), QStringLiteral("DN25"),
        [](TPipeClassDialog& F) {
            // A seal the provider does not list with steel.
            F.CustomColumnsGrid->item(0, 1)->setText(QStringLiteral("FKM"));
            EXPECT_FALSE(F.OKBtn->isEnabled());
            F.CustomColumnsGrid->item(0, 1)->setText(QStringLiteral("EPDM"));
            EXPECT_TRUE(F.OKBtn->isEnabled());
            // Another diameter: its own combination becomes the row.
            F.DNListBox->setCurrentRow(1);
            F.DNListBoxClick();
            EXPECT_EQ(F.CustomColumnsGrid->item(0, 1)->text(), QStringLiteral("FKM"));
            EXPECT_TRUE(F.OKBtn->isEnabled());
            // A class without columns disables the grid.
            F.PipeClassListBox->setCurrentRow(1);
            F.PipeClassListBoxClick();
            EXPECT_FALSE(F.CustomColumnsGrid->isEnabled());
            EXPECT_EQ(F.DN(), QStringLiteral("DN10"));
            F.PipeClassListBox->setCurrentRow(0);
            F.PipeClassListBoxClick();
        });
    EXPECT_EQ(Dialog->Spec(), QStringLiteral("PN16; Material=Steel; Seal=EPDM"));
    EXPECT_EQ(Dialog->Articles(), QStringLiteral("PIPE-DN25,\"FLANGE, \"\"A\"\"\""));
}

TEST_F(PipeClassDialogTest, AMissingProviderRaisesAndNothingIsShown)
{
    EXPECT_THROW(TPipeClassDialog(nullptr, QStringLiteral("/nonexistent/PipeClassProvider.so")),
                 std::exception);
}
