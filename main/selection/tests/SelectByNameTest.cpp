/*
 * The tests cover selecting by symbol name or component across pages, and what is then read from
 * such a selection: the string of library names, the text type all its texts share, and the
 * picture put on the clipboard. A selection over several pages keeps everything in one list in
 * CurArea, with the page itself standing in front of its symbols. Counts taken from that list
 * therefore include the pages. The clipboard test also passes its output to programs outside the
 * application, which have to be installed for it to succeed.
 */
#include "SelectionTestPages.h"

#include "main/symbols/tests/ComponentTestSupport.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "selection/AreaLists.h"
#include "selection/SelectByName.h"
#include "symbols/SymbolList.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace seltest;
using namespace undotest;

namespace {

class SelectByNameTest : public SelectionTest {
protected:
    // The page owns the symbol once it is inserted. The smart pointer lets go only after
    // InsertSymbol has returned, so a throw on the way still frees the symbol; the caller gets a
    // plain pointer that it must not delete.
    TGdrSymbol* Put(TDocPage* APage, const QString& AName, const QString& ALib,
                    const T3DLongPoint& APos, const QString& AArticle = "")
    {
        auto S = comptest::MakeSymbol(AName, st_Normal, 0, AArticle, {"1", "2"});
        S->LibType()->SetLibName(ALib);
        S->SetPosition(APos);
        TGdrSymbol* R = S.get();
        APage->InsertSymbol(R);
        S.release();
        return R;
    }
    // MakeDBData fills all its results at once. The two lists belong to the caller, so they are
    // deleted here even though only the symbol string is wanted; deleting a null one does no harm.
    String SymbolString()
    {
        String Article, Type, Function, Symbols, Pins;
        TStringList* MechTypes = nullptr;
        TStringList* MechFields = nullptr;
        Sel->MakeDBData(Article, Type, Function, Symbols, Pins, MechTypes, MechFields);
        delete MechTypes;
        delete MechFields;
        return Symbols;
    }
    // Page markers share this list with the symbols and are counted with them.
    int AreaSymbols() const
    {
        return Sel->CurArea->Symbols() ? Sel->CurArea->Symbols()->Count() : 0;
    }
};

TEST_F(SelectByNameTest, TheSymbolStringCountsRepeatedLibraries)
{
    Sel->MultiSelect = true;
    const char* Expected[] = {"A", "A#2", "A#3"};
    for (int I = 0; I < 3; ++I) {
        selection_detail::AddSymbol(
            *Sel->CurArea, Put(P1, QString("K%1").arg(I), "C:\\LIB\\A.SYM", {10000 * I, 0, 0}));
        // The same library is counted rather than repeated, and the number appears only from the
        // second symbol on.
        EXPECT_EQ(SymbolString(), Expected[I]) << I;
    }
    // Folder, extension and everything from the question mark are dropped, so this symbol adds
    // just B, behind a semicolon.
    selection_detail::AddSymbol(*Sel->CurArea, Put(P1, "K9", "C:\\LIB\\B.SYM?x", {50000, 0, 0}));
    EXPECT_EQ(SymbolString(), "A#3;B");
}

TEST_F(SelectByNameTest, ANameThatOccursOnceSelectsNothingUnlessForced)
{
    Put(P1, "K1", "A", {10000, 10000, 0});
    Sel->SelectAllNameOrComp(nullptr, true, "K1", false);
    EXPECT_EQ(AreaSymbols(), 0);
    Sel->SelectAllNameOrComp(nullptr, true, "K1", true);
    EXPECT_EQ(AreaSymbols(), 2); // the page and its symbol
    EXPECT_TRUE(Sel->MultiPageSelect);
}

TEST_F(SelectByNameTest, AComponentIsSelectedFromEveryPage)
{
    TGdrSymbol* A = Put(P1, "K1", "A", {10000, 10000, 0}, "ART");
    Put(P1, "K1", "A", {30000, 10000, 0}, "ART");
    Put(P2, "K1", "A", {10000, 10000, 0}, "ART");
    Sel->CurSymbol = A;
    Sel->SelectAllNameOrComp(nullptr, false, "", false);
    // Two pages, each with its marker in front.
    ASSERT_EQ(AreaSymbols(), 5);
    EXPECT_EQ(Sel->CurArea->Symbols()->GetItemAsPointer(0), P1);
    EXPECT_EQ(Sel->CurArea->Symbols()->GetItemAsPointer(3), P2);
    EXPECT_TRUE(Sel->MultiPageSelect);
    EXPECT_EQ(Sel->CurSymbol, nullptr);
}

TEST_F(SelectByNameTest, TheTextTypeOfASelectionIsTheOneAllShare)
{
    TGdrSymbol* A = Put(P1, "K1", "A", {10000, 10000, 0});
    TGdrSymbol* B = Put(P1, "K2", "A", {30000, 10000, 0});
    EXPECT_EQ(Sel->SelectedTextType(), tt_None);
    Sel->MultiSelect = true;
    selection_detail::AddText(*Sel->CurArea, A->SymbolTexts()->NameText());
    selection_detail::AddText(*Sel->CurArea, B->SymbolTexts()->NameText());
    EXPECT_EQ(Sel->SelectedTextType(), tt_SymbolName);
    // One text of another type is enough to lose the common type, although the two name texts are
    // still selected.
    selection_detail::AddText(*Sel->CurArea, AddText(*P1, "free", {0, 0, 0}));
    EXPECT_EQ(Sel->SelectedTextType(), tt_None);
}

TEST_F(SelectByNameTest, TheClipboardGetsTheAreaAsADrawingAndABitmap)
{
    QClipboard* Board = QGuiApplication::clipboard();
    ASSERT_TRUE(Board);
    Board->setText("kept");
    // Nothing selected: the clipboard stays as it was.
    Sel->AssignToClipBoard(P1, DC());
    EXPECT_EQ(Board->text(), "kept");

    AddWire(*P1, {{10000, 20000, 0}, {90000, 20000, 0}});
    Drag({0, 0, 0}, {100000, 40000, 0});
    Sel->AreaFind(P1, false);
    Sel->HiLiArea = true;
    Sel->AssignToClipBoard(P1, DC());
    const QMimeData* Data = Board->mimeData();
    ASSERT_TRUE(Data && Data->hasFormat("image/svg+xml"));
    QSvgRenderer Svg(Data->data("image/svg+xml"));
    EXPECT_TRUE(Svg.isValid());
    const QImage Png = qvariant_cast<QImage>(Data->imageData());
    // 100 x 40 mm at 300 dpi.
    EXPECT_EQ(Png.width(), 1181);
    EXPECT_EQ(Png.height(), 472);
    // The wire runs across at half the height.
    const QImage Line = Png.copy(0, 150, Png.width(), 200);
    EXPECT_GT(modeltest::InkCount(Line), 500);

    // Outside programs read both: rsvg-convert draws the SVG, PIL opens the PNG; the wire is
    // ink at half the height and nothing is a quarter above it.
    QTemporaryDir Dir;
    const QString SvgFile = Dir.filePath("area.svg"), Drawn = Dir.filePath("drawn.png"),
                  Bitmap = Dir.filePath("area.png");
    QFile F(SvgFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Data->data("image/svg+xml"));
    F.close();
    ASSERT_TRUE(Png.save(Bitmap));
    QProcess Convert;
    // 1000 by 400 keeps the area's proportions of 100 to 40. The white background matters because
    // the check reads brightness, and transparent pixels could otherwise pass for ink.
    Convert.start(QStringLiteral("rsvg-convert"),
                  {"-w", "1000", "-h", "400", "-b", "white", "-o", Drawn, SvgFile});
    ASSERT_TRUE(Convert.waitForFinished(-1)) << "rsvg-convert (librsvg2-bin)";
    ASSERT_EQ(Convert.exitCode(), 0) << Convert.readAllStandardError().toStdString();
    // The script takes the darkest pixel of the middle row, leaving out a fifth at each side
    // because the wire stops 10 mm short of the edges, and the darkest of the whole row at a
    // quarter of the height. The first must be dark and the second nearly white, and a failed
    // assert gives a nonzero exit code.
    const char* Check =
        "import sys\n"
        "from PIL import Image\n"
        "for path in sys.argv[1:]:\n"
        "    im = Image.open(path).convert('L')\n"
        "    w, h = im.size\n"
        "    mid = min(im.getpixel((x, h // 2)) for x in range(w // 5, 4 * w // 5))\n"
        "    top = min(im.getpixel((x, h // 4)) for x in range(w))\n"
        "    print(path, w, h, mid, top)\n"
        "    assert mid < 128 and top > 200, path\n";
    QProcess Read;
    Read.start(QStringLiteral("/usr/bin/python3"),
               {"-c", QString::fromLatin1(Check), Drawn, Bitmap});
    ASSERT_TRUE(Read.waitForFinished(-1));
    EXPECT_EQ(Read.exitCode(), 0) << Read.readAllStandardError().toStdString();
}

} // namespace
