// The data-tag grid: edits into the tag lists, models applied and stored, and the workbook
// exchange read back and written by openpyxl.

#include "dialogs/TagDialog.h"

#include "foundation/Language.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using mrltest::OpenpyxlValues;
using mrltest::ReadWithOpenpyxl;
using mrltest::RunPython;

class TagDialogTest : public ::testing::Test {
protected:
    ~TagDialogTest() override { qDeleteAll(Texts); }
    // A list of tags 1..n with values; AWithCarriers: each value is held by a text.
    TTagStrings* AddList(const QStringList& AValues, bool AWithCarriers = true)
    {
        auto* L = new TTagStrings;
        for (int I = 0; I < AValues.size(); ++I) {
            L->Add(QString::number(I + 1));
            L->Add(AValues[I]);
            if (AWithCarriers) {
                auto* T = new TGdrText(AValues[I], 0, 25, 0, TTextOrigin(0), 0, {});
                Texts.push_back(T);
                L->AddTagObject(2 * I + 1, T);
            }
        }
        Lists.Add(L);
        return L;
    }
    static TStringList* Table(const QStringList& ALines)
    {
        auto* T = new TStringList;
        for (const QString& S : ALines)
            T->Add(S);
        return T;
    }
    static QStringList LinesOf(const TStringList& AList)
    {
        QStringList R;
        for (int I = 0; I < AList.Count(); ++I)
            R << AList.Strings(I);
        return R;
    }
    template <class F> void Answer(int AResult, F AFill)
    {
        dlgtest::AnswerForm<TTagDialog>(Answerer, AResult, AFill);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts EnglishTexts;
    TScriptedAnswerer Answerer;
    TTagStringsList Lists;
    std::vector<TGdrText*> Texts;
    QTemporaryDir Dir;
};

TEST_F(TagDialogTest, EditsReachListsWithCarriersOnly)
{
    AddList({"a", "b"});
    TTagStrings* Bare = AddList({"x", "y", "z"}, false);
    String Tag;
    Answer(1, [](TTagDialog& D) {
        EXPECT_EQ(D.ColCount(), 3);
        EXPECT_EQ(D.RowCount(), 4) << "the longer list";
        EXPECT_EQ(D.Cell(0, 2), GetLanguageText(2121) + "2");
        EXPECT_EQ(D.Cell(2, 0), GetLanguageText(2120) + "2");
        D.SetEditText(1, 1, "one\r\ntwo");
        EXPECT_EQ(D.Cell(1, 1), "one^two");
        D.SetEditText(2, 3, "edited");
        // The first list has no third tag: its row is refused and the caption reset.
        EXPECT_FALSE(D.SelectCell(1, 3));
        EXPECT_EQ(D.windowTitle(), GetLanguageText(2118));
        EXPECT_TRUE(D.SelectCell(1, 2));
        EXPECT_TRUE(D.windowTitle().endsWith(" /@2")) << D.windowTitle().toStdString();
    });
    std::vector<std::tuple<TObject*, int, bool, bool, bool>> Shown;
    const TGotoObjectProc Goto = [&Shown](TObject* O, int P, bool K, bool Sel, bool Safe) {
        Shown.emplace_back(O, P, K, Sel, Safe);
        return true;
    };
    EXPECT_TRUE(ShowTagDialog(Lists, nullptr, Tag, 4, Goto, false, false));
    // The row's text is shown, kept selected, not selected anew, safely.
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], std::make_tuple(static_cast<TObject*>(Texts[1]), 4, true, false, true));
    EXPECT_EQ(Lists.Items(0)->Strings(1), "one^two");
    EXPECT_EQ(Bare->Strings(5), "z") << "a list without objects keeps its values";

    // Cancel, and OK without a change, answer false.
    for (const int Result : {0, 1}) {
        Answer(Result, [Result](TTagDialog& D) {
            if (Result == 0)
                D.SetEditText(1, 1, "dropped");
        });
        EXPECT_FALSE(ShowTagDialog(Lists, nullptr, Tag, 0, {}, false, false));
    }
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(TagDialogTest, ModelsOfATagListFillItsColumn)
{
    struct TCase {
        const char* Name;
        QStringList Lines;
        int Model;
        QStringList Cells;  // tags 1..3 after the choice
        QStringList Listed; // the list's values
    };
    const TCase Cases[] = {
        {"full table",
         {"Titles=A;B", "1=a1;b1", "2=a2;b2", "3=a3;b3"},
         1,
         {"b1", "b2", "b3"},
         {"b1", "b2", "b3"}},
        // Tags 1 and 2 are missing: empty lines are put in first.
        {"padded", {"Titles=A;B", "3=a3;b3"}, 0, {"", "", "a3"}, {"", "", "a3"}},
        // "/?" leaves the tag as it is, and the tags after it still take the model.
        {"unset tag",
         {"Titles=A;B", "1=a1;b1", "2=/?", "3=a3;b3"},
         0,
         {"a1", "v2", "a3"},
         {"a1", "v2", "a3"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Lists.Clear();
        TTagStrings* L = AddList({"v1", "v2", "v3"});
        L->SetModels(Table(C.Lines));
        TTagDialog D;
        D.Fill(Lists, nullptr, {}, 0, {}, false);
        EXPECT_EQ(D.Cell(1, 0), GetLanguageText(2373));
        EXPECT_TRUE(D.ModelBoxShown());
        EXPECT_EQ(D.ModelBoxCol(), 1);
        // The first item (no model) changes nothing.
        D.ModelBox->setCurrentIndex(0);
        D.ModelBoxChange();
        EXPECT_FALSE(D.Changed);
        D.ModelBox->setCurrentIndex(C.Model + 1);
        D.ModelBoxChange();
        EXPECT_TRUE(D.Changed);
        EXPECT_EQ(L->CurModel(), C.Model ? "B" : "A");
        EXPECT_EQ(D.Cell(1, 0), L->CurModel());
        for (int R = 0; R < 3; ++R) {
            EXPECT_EQ(D.Cell(1, R + 1), C.Cells[R]) << R;
            EXPECT_EQ(L->Strings(2 * R + 1), C.Listed[R]) << R;
        }
    }
    // A remembered model fills only blank cells when the dialog opens, and is no change.
    Lists.Clear();
    TTagStrings* L = AddList({"kept", "", "v3"});
    L->SetModels(Table({"Titles=A", "1=a1", "2=a2", "3=a3"}));
    L->SetCurModel("A");
    TTagDialog D;
    D.Fill(Lists, nullptr, {}, 0, {}, false);
    EXPECT_EQ(D.Cell(1, 1), "kept");
    EXPECT_EQ(D.Cell(1, 2), "a2");
    EXPECT_FALSE(D.Changed);
}

TEST_F(TagDialogTest, TheModelTableIsStoredAsRead)
{
    AddList({"v1", "v2", "v3"});
    const QStringList Lines = {"Titles=Small;\"Big one\"", "1=\"\";\"a;b\"",
                               "2=2;\"say \"\"hi\"\"\"", "3=x;\"\""};
    std::unique_ptr<TStringList> Values(Table(Lines));
    Values->SetDelimiter(u',');
    String Tag = "/@2";
    // Silent: nothing shown, true, every line written back unchanged.
    EXPECT_TRUE(ShowTagDialog(Lists, Values.get(), Tag, 0, {}, true, true));
    EXPECT_EQ(LinesOf(*Values), Lines);
    EXPECT_EQ(Values->Delimiter(), u'!');
    EXPECT_EQ(Tag, "/@2");

    // A new model column, a bad model variable refused, then a good one.
    Values->SetDelimiter(u',');
    Answer(1, [this](TTagDialog& D) {
        EXPECT_EQ(D.ColCount(), 4);
        EXPECT_EQ(D.Cell(3, 2), "say \"hi\"");
        EXPECT_TRUE(D.windowTitle().contains("/@2"));
        Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "Third"; });
        D.NewModelClick();
        Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "K1"; });
        Answerer.ThenMessage(1);
        D.PopupModelVarClick();
        EXPECT_EQ(D.ModelTagValue, "/@2");
        Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = " /@3 "; });
        D.PopupModelVarClick();
        D.SetCell(4, 1, "t1");
    });
    EXPECT_TRUE(ShowTagDialog(Lists, Values.get(), Tag, 0, {}, true, false));
    EXPECT_EQ(Tag, "/@3");
    EXPECT_EQ(LinesOf(*Values), QStringList({"Titles=Small;\"Big one\";Third", "1=\"\";\"a;b\";t1",
                                             "2=2;\"say \"\"hi\"\"\";\"\"", "3=x;\"\";\"\""}));

    // Closing without OK after a model change asks; Yes keeps it open, No lets it go.
    Values->SetDelimiter(u',');
    Answer(0, [this](TTagDialog& D) {
        D.SetEditText(2, 1, "typed");
        EXPECT_TRUE(D.ModelsChanged);
        Answerer.ThenMessage(1);
        EXPECT_FALSE(D.CanClose(false));
        Answerer.ThenMessage(2);
        EXPECT_TRUE(D.CanClose(false));
    });
    EXPECT_FALSE(ShowTagDialog(Lists, Values.get(), Tag, 0, {}, true, false));
    EXPECT_EQ(Values->Delimiter(), u',') << "not rewritten";
}

TEST_F(TagDialogTest, ModelColumnsAreInsertedCopiedMovedAndDeleted)
{
    AddList({"v1", "v2"});
    std::unique_ptr<TStringList> Values(Table({"Titles=A;B", "1=a1;b1", "2=a2;b2"}));
    TTagDialog D;
    D.Fill(Lists, Values.get(), {}, 0, {}, false);
    // Without a model table and without the database the grid has no menu.
    {
        TTagDialog Plain;
        Plain.Fill(Lists, nullptr, {}, 0, {}, false);
        EXPECT_FALSE(Plain.PreparePopup(1, 1));
    }
    ASSERT_TRUE(D.PreparePopup(1, 1));
    EXPECT_FALSE(D.PopupTitle->isVisible() || D.PopupDataBase->isVisible());
    EXPECT_TRUE(D.PopupAdd->isVisible());
    D.PreparePopup(3, 1);
    EXPECT_TRUE(D.PopupLeft->isVisible());
    EXPECT_FALSE(D.PopupRight->isVisible()) << "the last column";
    EXPECT_FALSE(D.PopupPasteCells->isVisible()) << "nothing copied";

    // Insert "N" in front of A; copy A and paste it into N without its title.
    D.PreparePopup(2, 1);
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) {
        EXPECT_EQ(R.Value, GetLanguageText(2398) + " 1");
        R.Value = "N";
    });
    D.PopupInsert->trigger();
    EXPECT_EQ(D.ColCount(), 5);
    EXPECT_EQ(D.Cell(2, 0), "N");
    EXPECT_EQ(D.Cell(2, 1), "");
    EXPECT_EQ(D.Cell(3, 1), "a1");
    D.PreparePopup(3, 1);
    D.PopupCopyClick();
    D.PreparePopup(2, 1);
    EXPECT_TRUE(D.PopupPasteCells->isVisible());
    Answerer.ThenMessage(1);
    D.PopupPasteClick();
    EXPECT_EQ(D.Cell(2, 0), "N");
    EXPECT_EQ(D.Cell(2, 2), "a2");
    // B deleted after the question; N and A swapped.
    D.PreparePopup(4, 1);
    Answerer.ThenMessage(1);
    D.PopupDeleteClick();
    EXPECT_EQ(D.ColCount(), 4);
    D.PreparePopup(2, 1);
    D.PopupMoveClick(1);
    EXPECT_TRUE(D.ModelsChanged);
    D.StoreModels();
    EXPECT_EQ(LinesOf(*Values), QStringList({"Titles=A;N", "1=a1;a1", "2=a2;a2"}));
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(TagDialogTest, ModelColumnsGoToAWorkbookAndBack)
{
    AddList({"v1", "v2"});
    std::unique_ptr<TStringList> Values(Table({"Titles=A;B", "1=a1;\"x;y\"", "2=\"\";b2"}));
    TTagDialog D;
    D.Fill(Lists, Values.get(), {}, 0, {}, true);
    const String File = QDir(Dir.path()).filePath("tags.xlsx");
    ASSERT_TRUE(D.ExportTo(File));
    const auto Book = ReadWithOpenpyxl(File);
    ASSERT_EQ(Book.Sheets.size(), 1u);
    EXPECT_EQ(Book.Sheets[0].Name, "Automation Variables");
    const std::vector<std::vector<QString>> Expected = {{"A", "B"}, {"a1", "x;y"}, {"", "b2"}};
    EXPECT_EQ(OpenpyxlValues(Book.Sheets[0]), Expected);

    // Over an existing file: No writes nothing; a failed write keeps the old file.
    QFile::remove(File);
    QFile Old(File);
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("old");
    Old.close();
    Answerer.ThenMessage(2);
    EXPECT_FALSE(D.ExportTo(File));
    D.SetCell(2, 1, QString(40000, u'x'));
    Answerer.ThenMessage(1).ThenMessage(1);
    EXPECT_FALSE(D.ExportTo(File));
    EXPECT_EQ(Answerer.Asked().back().Text, GetLanguageText(2042));
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll(), "old");
    Old.close();

    // A workbook written by openpyxl fills the model columns; empty trailing columns go.
    const String In = QDir(Dir.path()).filePath("in.xlsx");
    RunPython("import sys, openpyxl\n"
              "b = openpyxl.Workbook(); s = b.active\n"
              "s.append(['M1', 'M2', None]); s.append(['p', 'q;r', None]); s.append([None, 'w'])\n"
              "s.cell(row=1, column=5).value = None\n"
              "b.save(sys.argv[1])\n",
              {In});
    ASSERT_TRUE(D.ImportFrom(In));
    EXPECT_TRUE(D.ModelsChanged);
    EXPECT_EQ(D.ColCount(), 4);
    EXPECT_EQ(D.Cell(2, 0), "M1");
    EXPECT_EQ(D.Cell(3, 1), "q;r");
    EXPECT_EQ(D.Cell(3, 2), "w");
    D.StoreModels();
    EXPECT_EQ(LinesOf(*Values), QStringList({"Titles=M1;M2", "1=p;\"q;r\"", "2=\"\";w"}));

    // An empty sheet and a file that is no workbook leave the grid alone.
    RunPython("import sys, openpyxl\nopenpyxl.Workbook().save(sys.argv[1])\n", {In});
    Answerer.ThenMessage(1);
    EXPECT_FALSE(D.ImportFrom(In));
    EXPECT_EQ(Answerer.Asked().back().Text, GetLanguageText(4754));
    Answerer.ThenMessage(1);
    EXPECT_FALSE(D.ImportFrom(QDir(Dir.path()).filePath("tags.xlsx")));
    EXPECT_EQ(D.Cell(2, 0), "M1");
}

} // namespace
