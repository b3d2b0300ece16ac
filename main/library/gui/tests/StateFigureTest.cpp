// The data dialog's state box drawn as the symbol in each of its states.

#include "library/gui/StateFigure.h"
#include "library/gui/tests/PreviewFixture.h"

#include "datadialogs/DataDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "model/Line.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Checks that a symbol type's states become the items of a combo box, each with its own picture
// and, where the state has one, a title as tooltip. The fixture builds a generated type with
// strokes in states 2 and 5 and registers it with the drawing. The first test fills a box from
// that type directly. The second goes through the data dialog, which finds the same type by its
// symbol name once the figure is registered.
class StateFigureTest : public TPreviewFixture {
protected:
    void SetUp() override
    {
        TPreviewFixture::SetUp();
        Type = Drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*Drawing->DefTexts(), QStringLiteral("LAMP.SYM"), 2), false);
        // A long stroke in state 2, a short one in state 5.
        for (const auto& [State, Length] : {std::pair{2, 8000}, std::pair{5, 2000}}) {
            auto* L = new TGdrLine(2, ls_Solid, 500, 0, 0);
            L->AddLinePoint({0, 0, 0});
            L->AddLinePoint({Length, 0, 0});
            L->SetState(State);
            Type->InsertLine(L);
        }
        // Only state 5 gets a title, so state 2 shows what an item without one looks like.
        Type->SetStateTitle(5, QStringLiteral("lit"));
    }
    TGdrLibType* Type = nullptr;
};

} // namespace

TEST_F(StateFigureTest, EveryStateIsAnItemDrawnInThatStateWithItsTitleAsTip)
{
    QComboBox Box;
    ASSERT_TRUE(FillStateFigure(Box, Type));
    // State 0 is listed although the fixture drew nothing in it, so the items are 0, 2 and 5.
    ASSERT_EQ(Box.count(), 3);
    const QStringList Texts{Box.itemText(0), Box.itemText(1), Box.itemText(2)};
    EXPECT_EQ(Texts, (QStringList{"0", "2", "5"}));
    EXPECT_EQ(Box.itemData(2).toInt(), 5);
    EXPECT_EQ(Box.itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("lit"));
    EXPECT_FALSE(Box.itemData(1, Qt::ToolTipRole).isValid()) << "no title, no tip";
    const auto Picture = [&Box](int AIndex) {
        return Box.itemIcon(AIndex).pixmap(Box.iconSize()).toImage();
    };
    EXPECT_NE(Picture(1), Picture(2)) << "each state drawn as itself";

    QComboBox Untouched;
    EXPECT_FALSE(FillStateFigure(Untouched, nullptr));
    EXPECT_EQ(Untouched.count(), 0);
}

TEST_F(StateFigureTest, TheDataDialogTakesTheProjectsTypeOfTheSymbol)
{
    // The registration comes first: the dialog's extension point fills the box through it.
    RegisterStateFigure();
    ASSERT_TRUE(HasStateFigure());
    TDataDialog Form;
    Form.Drawing = Drawing.get();
    EXPECT_TRUE(DataDialogExtensions().CreateStateFigure(Form, QStringLiteral("LAMP.SYM")));
    EXPECT_EQ(Form.StateBox->count(), 3);
    // Choosing the third item names its state, 5, and its title becomes the box's hint.
    Form.StateBox->show();
    Form.StateBox->setCurrentIndex(2);
    Form.BoxChange();
    EXPECT_TRUE(Form.StateLbl->text().endsWith(QStringLiteral("5")))
        << Form.StateLbl->text().toStdString();
    EXPECT_EQ(Form.StateBox->toolTip(), QStringLiteral("lit"));
    // Emptied first, so that a count of 0 afterwards shows that the unknown symbol added no items.
    Form.StateBox->clear();
    EXPECT_FALSE(DataDialogExtensions().CreateStateFigure(Form, QStringLiteral("OTHER.SYM")));
    EXPECT_EQ(Form.StateBox->count(), 0);
}
