#include "datadialogs/DialogParts.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QDialog> Remembered(const char* ASection)
{
    auto D = std::make_unique<QDialog>();
    D->resize(200, 100);
    datadlg::RememberDialogPos(D.get(), QString::fromLatin1(ASection));
    return D;
}

} // namespace

// The small dialogs share one helper but not one record: each comes back where it was.
TEST(DialogPartsTest, EachSectionKeepsItsOwnPlaceForTheRun)
{
    auto A = Remembered("DialogPartsFirst");
    A->show();
    A->move(120, 90);
    A->hide();
    auto B = Remembered("DialogPartsSecond");
    B->show();
    EXPECT_NE(B->pos(), QPoint(120, 90));
    B->move(300, 210);
    B->hide();
    auto Again = Remembered("DialogPartsFirst");
    Again->show();
    EXPECT_EQ(Again->pos(), QPoint(120, 90));
    Again->hide();
    B->show();
    EXPECT_EQ(B->pos(), QPoint(300, 210));
}
