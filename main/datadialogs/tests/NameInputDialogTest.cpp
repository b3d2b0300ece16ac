/*
 * Opens the name input dialog twice, once confirmed and once cancelled, and checks the layout and
 * the name handed back. The two cases also cover the form with and without the AvailBtn button.
 */
#include "datadialogs/NameInputDialog.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "uikit/MrlEdit.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class NameInputDialogTest : public testing::Test {
protected:
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

} // namespace

TEST_F(NameInputDialogTest, OkTakesTheTypedNameAndCancelKeepsTheOld)
{
    struct TCase {
        bool Ok, Available;
        const char* Expected;
    } Cases[] = {{true, false, "-K7"}, {false, true, "-K1"}};
    for (const TCase& C : Cases) {
        // The lambda may capture by reference because it runs inside the dialog call below, while
        // C still exists.
        Answerer.Then(TDialogKind::Form, C.Ok ? 1 : 0, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TNameInputDialog*>(R.Form);
            ASSERT_TRUE(F);
            EXPECT_EQ(F->NameBox->Text(), QStringLiteral("-K1"));
            EXPECT_EQ(F->AvailBtn->isHidden(), !C.Available);
            // The last shown button is AvailBtn when available, otherwise SummaBtn; the box must
            // not run under it.
            EXPECT_LT(F->NameBox->x() + F->NameBox->width(),
                      (C.Available ? F->AvailBtn : F->SummaBtn)->x())
                << "the box ends before the last button shown";
            F->NameBox->SetText(QStringLiteral("-K7"));
        });
        String Name = QStringLiteral("-K1");
        EXPECT_EQ(
            ShowNameInputDialog(QStringLiteral("Find"), nullptr, Name, ot_Symbol, C.Available),
            C.Ok);
        EXPECT_EQ(Name, QString::fromLatin1(C.Expected));
    }
}
