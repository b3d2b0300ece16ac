/*
 * Reads the translation grid through its model, without a view, over a few Danish texts with
 * English and German translations. Texts are added first, then Init hands them to the model with
 * the languages, and SetColumns chooses the optional columns. Row 0 and column 0 are headers, so
 * texts start at row 1. The last test leaves the model aside and counts the pixels that the blank
 * marks paint into an image.
 */
#include "plugins/translation/gui/TranslationGridModel.h"
#include "plugins/translation/gui/RichTextTools.h"

#include "plugins/translation/core/Languages.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace translationtest;

// Windows language identifiers in decimal: 0x0406, 0x0409 and 0x0407.
constexpr TLangID Danish = 1030, English = 1033, German = 1031;

class TranslationGridModelTest : public TTranslationTest {
protected:
    TProjectText* Add(const String& AValue, const String& AEnglish = {}, const String& AGerman = {})
    {
        TProjectText* Text = Texts.Add();
        Text->SetValue(AValue, true);
        // An empty argument stores no translation at all, rather than an empty one.
        if (!AEnglish.isEmpty())
            Text->Translations().SetItem(English, AEnglish, true);
        if (!AGerman.isEmpty())
            Text->Translations().SetItem(German, AGerman, true);
        return Text;
    }
    void Init()
    {
        TLangIDList Languages;
        // The order here is the order of the language columns: English, then German.
        Languages.Assign({English, German});
        Model.Init(Danish, Languages, &Texts);
    }
    String Cell(int ACol, int ARow, TCellPurpose APurpose = TCellPurpose::cpDisplay)
    {
        return Model.GetCellText(ACol, ARow, APurpose);
    }

    // Declared before the model, so it is destroyed after the model that was given its address.
    TProjectTexts Texts;
    TTranslationGridModel Model;
};

TEST_F(TranslationGridModelTest, AnEmptyViewShowsOneEmptyRow)
{
    Init();
    // The header and one blank row. That row has no text behind it, so callers must expect null.
    EXPECT_EQ(Model.rowCount(), 2);
    EXPECT_EQ(Model.GetTextFromRow(1), nullptr);
    EXPECT_TRUE(Cell(Model.SrcLanguageCol(), 1).isEmpty());
    // The language's name, the source's upper-cased on display.
    EXPECT_EQ(Cell(Model.SrcLanguageCol(), 0), LangIDToName(Danish, 3));
    // Upper case is added in data for the view; GetCellText returns the name unchanged.
    EXPECT_EQ(Model.data(Model.index(0, Model.SrcLanguageCol()), Qt::DisplayRole).toString(),
              LangIDToName(Danish, 3).toUpper());
    EXPECT_EQ(Cell(Model.SrcLanguageCol(), 0, TCellPurpose::cpHint),
              String("This column shows the texts from the project"));
    EXPECT_TRUE(Cell(Model.SrcLanguageCol(), 0, TCellPurpose::cpEditing).isEmpty());
    // An absent column has the number -1, and asking for its cell gives an empty text.
    EXPECT_TRUE(Cell(-1, 1).isEmpty());
}

TEST_F(TranslationGridModelTest, ColumnOrderAndLanguages)
{
    Add("Motor", "Engine", "Motor");
    Init();
    std::vector<int> Widths;
    Model.SetColumns(tdTextIndex | tdPlacement | tdNotes, &Widths);
    // Seven columns: the header, the running number, the source, two languages, the placement and
    // the notes.
    EXPECT_EQ(Model.columnCount(), 7);
    EXPECT_EQ(Model.TextIndexCol(), 1);
    EXPECT_EQ(Model.SrcLanguageCol(), 2);
    EXPECT_EQ(Model.FirstDestLanguageCol(), 3);
    EXPECT_EQ(Model.PlacementCol(), 5);
    EXPECT_EQ(Model.NotesCol(), 6);
    EXPECT_EQ(Cell(1, 0), String("No."));
    EXPECT_EQ(Cell(3, 0), LangIDToName(English, 3));
    EXPECT_EQ(Cell(5, 0), String("Placement"));
    EXPECT_EQ(Cell(6, 0), String("Notes"));
    EXPECT_TRUE(Cell(0, 0).isEmpty());
    for (int Col = 0; Col < 7; ++Col) {
        // Starts at 1 to show that the call writes 0 for a column without a target language. The
        // source column counts as such a column.
        TLangID Lang = 1;
        EXPECT_EQ(Model.ColumnToLanguage(Col, Lang), Col == 3 || Col == 4) << Col;
        EXPECT_EQ(Lang, Col == 3 ? English : Col == 4 ? German : 0) << Col;
    }
    EXPECT_EQ(Model.LanguageToColumn(German), 4);
    // A language that is not in the grid falls back to the source column, so the result alone
    // doesn't prove that it has a column.
    EXPECT_EQ(Model.LanguageToColumn(1036), Model.SrcLanguageCol());
    EXPECT_EQ(Cell(2, 1), String("Motor"));
    EXPECT_EQ(Cell(3, 1), String("Engine"));

    // The same set again changes nothing; after Init it is laid out anew.
    int Resets = 0;
    QObject::connect(&Model, &QAbstractItemModel::modelReset, [&] { ++Resets; });
    Model.SetColumns(tdTextIndex | tdPlacement | tdNotes);
    EXPECT_EQ(Resets, 0);
    Init();
    EXPECT_GT(Resets, 0);
    // Sets the seven columns again after Init, so the next change removes exactly one.
    Model.SetColumns(tdTextIndex | tdPlacement | tdNotes);

    // Without the running number the widths right of it stay with their columns.
    Widths = {10, 20, 30, 40, 50, 60, 70};
    Model.SetColumns(tdPlacement | tdNotes, &Widths);
    // The 20 of the removed column at index 1 drops out and the later widths move one place left.
    EXPECT_EQ(Widths, (std::vector<int>{10, 30, 40, 50, 60, 70}));
    EXPECT_EQ(Model.SrcLanguageCol(), 1);
    EXPECT_EQ(Model.TextIndexCol(), -1);
}

TEST_F(TranslationGridModelTest, JoinedRowsShowWhereTheyVary)
{
    // The two equal texts differ in their English value and in their kind, so both the language
    // and the placement column vary once they are joined.
    Add("Motor", "Engine")->Origin().OriginTextType = TOriginTextType::ottProjectData;
    Add("Motor", "Drive")->Origin().OriginTextType = TOriginTextType::ottPageData;
    Add("Pumpe", "Pump");
    Init();
    Model.SetColumns(tdPlacement);
    Model.SetJoinDublets(true);
    ASSERT_EQ(Model.rowCount(), 3);
    // The order of the rows is not assumed. With texts in rows 1 and 2, 3 - Row is the other one.
    int Row = Cell(Model.SrcLanguageCol(), 1) == String("Motor") ? 1 : 2;
    const int En = Model.LanguageToColumn(English);
    EXPECT_EQ(Cell(En, Row), String("(Varies)"));
    EXPECT_EQ(Cell(En, Row, TCellPurpose::cpHint), String("(Varies) (2)"));
    // Editing starts empty, so the marker can't be saved as a translation.
    EXPECT_TRUE(Cell(En, Row, TCellPurpose::cpEditing).isEmpty());
    EXPECT_TRUE(Model.CellVaries(En, Row));
    EXPECT_EQ(Model.data(Model.index(Row, En), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::gray));
    EXPECT_FALSE(Model.CellVaries(En, 3 - Row));
    // An invalid value leaves the colour to the view.
    EXPECT_FALSE(Model.data(Model.index(3 - Row, En), Qt::ForegroundRole).isValid());
    // Texts of different kinds: the placement says so as the other columns do, never the
    // view's marker.
    const int Place = Model.PlacementCol();
    EXPECT_EQ(Cell(Place, Row), String("(Varies)"));
    EXPECT_EQ(Cell(Place, Row, TCellPurpose::cpHint), String("(Varies) (2)"));
    EXPECT_TRUE(Model.CellVaries(Place, Row));
    EXPECT_EQ(Model.data(Model.index(Row, Place), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::gray));
    // An ordinary placement starts with a bracket too, so CellVaries and not the text has to tell
    // the two apart.
    EXPECT_TRUE(Cell(Place, 3 - Row).startsWith(u'('));
}

TEST_F(TranslationGridModelTest, HeaderClicksSort)
{
    // The English values run against the source order, so a sort by the wrong column would show.
    Add("b", "2");
    Add("a", "3");
    Add("c", "1");
    Init();
    Model.SetColumns(tdNotes);
    const int Src = Model.SrcLanguageCol(), En = Model.LanguageToColumn(English);
    Model.SortByColumn(Src);
    EXPECT_EQ(Cell(Src, 1), String("a"));
    EXPECT_FALSE(Model.SortedDescending());
    Model.SortByColumn(Src);
    EXPECT_EQ(Cell(Src, 1), String("c"));
    EXPECT_TRUE(Model.SortedDescending());
    // Another column starts ascending, even though the last sort was descending.
    Model.SortByColumn(En);
    EXPECT_EQ(Cell(En, 1), String("1"));
    EXPECT_FALSE(Model.SortedDescending());
    // The notes sort nothing; the marker stays.
    Model.SortByColumn(Model.NotesCol());
    // Had the marker moved to the notes, it would name a column that the rows are not sorted by.
    EXPECT_EQ(Model.SortedByCol(), En);
    EXPECT_EQ(Cell(En, 1), String("1"));
}

TEST_F(TranslationGridModelTest, EdgeBlanksShowAsSilverDashes)
{
    const auto Silver = [](const String& AText) {
        QImage Image(200, 30, QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        DrawBlankMarks(Painter, QRect(0, 0, 200, 30), 2, 2, AText);
        // Painting must end before the pixels are read.
        Painter.end();
        int Left = 0, Right = 0;
        for (int Y = 0; Y < 30; ++Y)
            for (int X = 0; X < 200; ++X)
                if (Image.pixelColor(X, Y) != QColor(Qt::white))
                    ++(X < 100 ? Left : Right);
        return std::make_pair(Left, Right);
    };
    // The marks are painted without the text itself, so a text with no edge blanks leaves the
    // image white.
    EXPECT_EQ(Silver("Motor"), std::make_pair(0, 0));
    const auto [Leading, None] = Silver("  Motor");
    EXPECT_GT(Leading, 0);
    EXPECT_EQ(None, 0);
    // Where the trailing marks fall depends on the width of the font, so both halves are added up.
    const auto Trailing = Silver(String(20, u'x') + "  ");
    EXPECT_GT(Trailing.first + Trailing.second, 0);
}

} // namespace
