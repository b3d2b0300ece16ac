/*
 * Runs old-version conversions and page fitting on small drawings and checks the objects that come
 * out. Most tests work in memory: they build a drawing, call a conversion directly, with a version
 * string where the result depends on one, and read the same objects again. Two tests save a
 * drawing and load it under a chosen version instead, so that the conversion runs inside the
 * reader. Versions are mostly chosen on both sides of a limit, which tests the change as well as
 * its absence. Conversions alter the drawing in place, so a drawing already converted is not used
 * again for another version.
 */
#include "DrawingTestSupport.h"

#include "cadfile/FileConversions.h"
#include "cadfile/IoCadFile.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

using cadtest::DrawingFileTest;
using cadtest::NewDrawing;

namespace {

// Adds to the file fixture a project whose values show whether a conversion has run. Saving,
// loading and the temporary folder come from the base class; tests that only work in memory use
// neither.
class FileConversionsTest : public DrawingFileTest {
protected:
    // Builds one A4 page whose properties each react to a different version limit. The values must
    // stay as they are: the expected columns of the version table and several later tests are
    // worked out from them.
    std::unique_ptr<TDrawing> OldProject()
    {
        auto drawing = NewDrawing();
        auto* page = new TDocPage(QStringLiteral("1"), QStringLiteral("A4|ISOA"), pt_Schematic, 1.0,
                                  0, 2500, 0, 0, nullptr);
        drawing->AddPage(page);
        page->SetDataFields(new TDataFields());
        auto* field = new TDataField(QStringLiteral("Motor|M1"), 0, 250, 0, to_LB, 0, {});
        // The text type has to be set before the insert, because InsertText files a text by it:
        // this one turns up in the page's DataFields, while free texts turn up in Texts. A field
        // put in without the type would be missing where the tests read item 0.
        field->SetTextType(tt_DataField);
        page->InsertText(field);
        // The index 3 contradicts the A4 the page was built with. That makes the result readable:
        // A3 afterwards means the index was converted, A4 that it was left alone.
        page->SetPageSize(3);
        // A scale of 1 would equal its own reciprocal and hide the conversion; 0.5 becomes 2 when
        // it is inverted.
        page->SetScale(0.5);
        // A sub-drawing section no object of the page uses.
        if (!page->ApplicationData())
            page->SetApplicationData(new TApplicationData());
        page->ApplicationData()->WriteString(QStringLiteral("[DataTemplates]"),
                                             QStringLiteral("Sec1"), QStringLiteral("s"));
        drawing->SetNameFormat(QStringLiteral("FLN"));
        return drawing;
    }
    // Needs a drawing with at least one page. The pointer belongs to the drawing and is good only
    // while that lives.
    static const TDocPage* Page(const TDrawing& ADrawing) { return ADrawing.Pages()->Page(0); }
};

} // namespace

TEST_F(FileConversionsTest, OldVersionsConvertRowByRow)
{
    // Version and Symbol are the input of one row; the other members are the state expected after
    // converting a fresh OldProject.
    struct Case {
        const char* Version;
        bool Symbol;
        const char* Field;
        double Scale;
        const char* Size;
        const char* NameFormat;
        bool SectionKept;
    };
    // Neighbouring rows enclose the limits. At 1.20 "Motor|M1" is cut at the bar to "Motor", at
    // 1.21 it stays. The scale is inverted up to the 1.21 row and kept from 4.00; index 3 still
    // gives A3 at 4.00 but no longer at 6.01. The name format is emptied at 1.02 only, and the
    // unused section goes up to V11.0 and stays at V11.1. The versions with a V count as later
    // than the plain numbers. In the last row the symbol flag keeps even 1.20 from changing
    // anything.
    const Case cases[] = {
        {"1.20", false, "Motor", 2, "A3|ISOA", "FLN", false},
        {"1.21", false, "Motor|M1", 2, "A3|ISOA", "FLN", false},
        {"1.02", false, "Motor", 2, "A3|ISOA", "", false},
        {"4.00", false, "Motor|M1", 0.5, "A3|ISOA", "FLN", false},
        {"6.01", false, "Motor|M1", 0.5, "A4|ISOA", "FLN", false},
        {"V11.0", false, "Motor|M1", 0.5, "A4|ISOA", "FLN", false},
        {"V11.1", false, "Motor|M1", 0.5, "A4|ISOA", "FLN", true},
        {"1.20", true, "Motor|M1", 0.5, "A4|ISOA", "FLN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        auto drawing = OldProject();
        ConvertOldFileVersions(drawing.get(), QLatin1String(c.Version), c.Symbol);
        EXPECT_EQ(Page(*drawing)->DataFields()->GetItem(0)->TheText(), QLatin1String(c.Field));
        EXPECT_DOUBLE_EQ(Page(*drawing)->Scale(), c.Scale);
        EXPECT_EQ(Page(*drawing)->SizeName(), QLatin1String(c.Size));
        EXPECT_EQ(drawing->NameFormat(), QLatin1String(c.NameFormat));
        EXPECT_EQ(Page(*drawing)->ApplicationData()->KeyExists(QStringLiteral("[DataTemplates]"),
                                                               QStringLiteral("Sec1")),
                  c.SectionKept);
    }
    auto drawing = OldProject();
    // 5.00 lies between the rows 4.00 and 6.01 of the table, where the size index is still
    // converted but the scale is not.
    ConvertOldFileVersions(drawing.get(), QStringLiteral("5.00"), false);
    // The old index is gone once converted; the margins are the old table's.
    EXPECT_EQ(Page(*drawing)->PageSize(), 0);
    EXPECT_EQ(Page(*drawing)->Margins().Left, -25000);
    EXPECT_EQ(Page(*drawing)->Margins().Top, -10000);
}

TEST_F(FileConversionsTest, DefinitionCleanUps)
{
    // Both clean-ups are called directly and take no version, so they work on a drawing of any
    // age.
    auto drawing = OldProject();
    drawing->LibTypes()->InsertLibType(new TGdrLibType(QStringLiteral("C:\\LIB\\SUB\\K.SYM")),
                                       false);
    // The separator is passed by the caller. All folders go, not just the first:
    // "C:\LIB\SUB\K.SYM" keeps only what follows the last backslash.
    StripLibTypeNamePaths(drawing.get(), u'\\');
    EXPECT_EQ(drawing->LibTypes()->LibType(0)->LibName(), QStringLiteral("K.SYM"));
    TDocPage* page = drawing->Pages()->Page(0);
    // Two spaces and an empty text both count as blank, so of these three only the first may
    // remain.
    for (const char* text : {"kept", "  ", ""}) {
        auto* free = new TGdrText(QString::fromUtf8(text), 0, 250, 0, to_LB, 0, {});
        free->SetTextType(tt_FreeText);
        page->InsertText(free);
    }
    RemoveBlankTexts(drawing.get());
    // The count of 1 also shows that the page's data field from OldProject is not among its free
    // texts.
    ASSERT_EQ(page->Texts()->Count(), 1);
    EXPECT_EQ(page->Texts()->Items(0)->TheText(), QStringLiteral("kept"));
}

TEST_F(FileConversionsTest, PagesFitTheSmallestPaperAtTheLargestScale)
{
    auto drawing = OldProject();
    TDocPage* page = drawing->Pages()->Page(0);
    // OldProject leaves the page at 0.5, so the scale is put back to 1 before the first fit.
    page->SetScale(1);
    // 500000 by 300000 fits A2 without scaling down, so the scale stays at 1.
    EXPECT_TRUE(FitPageToPaperSize(page, 500000, 300000));
    EXPECT_EQ(page->SizeName(), QStringLiteral("A2|ISOA"));
    EXPECT_DOUBLE_EQ(page->Scale(), 1);
    // Ten times the size is too much even for A0 at scale 1. At 0.2 it comes to 1000000 by 600000,
    // which A0 holds. The page was A2 from the call before, so a second fit replaces the first.
    EXPECT_TRUE(FitPageToPaperSize(page, 5000000, 3000000));
    EXPECT_EQ(page->SizeName(), QStringLiteral("A0|ISOA"));
    EXPECT_DOUBLE_EQ(page->Scale(), 0.2);
    // 2000000000 still fits a 32-bit integer but no paper at any scale on offer; the function
    // reports that by returning false.
    EXPECT_FALSE(FitPageToPaperSize(page, 2000000000, 2000000000));
}

// Symbols loaded onto a page move off negative coordinates by a snap more than they lie below
// 0; a foreign symbol too large for the sheet goes back towards the margins' lower left. Other
// loads leave the page alone.
TEST_F(FileConversionsTest, LoadedSymbolsMoveIntoTheSheetBeforeThePaperIsFitted)
{
    auto drawing = NewDrawing();
    // The expected positions below depend on this snap: offsets are whole multiples of 2500.
    drawing->SetDIANormalSnap(2500);
    auto newPage = [&drawing] {
        auto* page = new TDocPage(QStringLiteral("1"), QStringLiteral("A4|ISOA"), pt_Schematic, 1.0,
                                  0, 2500, 0, 0, nullptr);
        drawing->AddPage(page);
        return page;
    };
    // Adds a line of two points and returns it, so the test can read its position again after the
    // page's contents have moved. The page holds the line; the caller must not delete it.
    auto line = [](TDocPage* APage, T3DLongPoint AFrom, T3DLongPoint ATo) {
        auto* l = new TGdrLine(2, ls_Solid, 0, 0, 0);
        l->AddLinePoint(AFrom);
        l->AddLinePoint(ATo);
        APage->InsertLine(l);
        return l;
    };
    TDocPage* page = newPage();
    const TGdrLine* small = line(page, {-3000, -1000, 0}, {4000, 2000, 0});
    // With the last three flags off nothing may move, although the line starts below 0 in both
    // directions.
    EXPECT_FALSE(FitPageToPaper(drawing.get(), page, 0, false, false, false));
    EXPECT_EQ(small->Point(0)->Position().X, -3000);
    EXPECT_TRUE(FitPageToPaper(drawing.get(), page, 0, false, false, true));
    // Moved by 3000 + 2500 and 1000 + 2500, each on the snap grid: 5000 and 2500.
    EXPECT_EQ(small->Point(0)->Position().X, 2000);
    // It is the offset that is snapped, not the point: -1000 + 2500 gives 1500, which is itself
    // off the grid. That keeps the distances between the objects of the page.
    EXPECT_EQ(small->Point(0)->Position().Y, 1500);
    EXPECT_EQ(page->SizeName(), QStringLiteral("A4|ISOA"));

    // Far larger than the sheet: back to a tenth of the margins' right and top edges; with the
    // paper checked the page keeps its paper.
    TDocPage* sheet = newPage();
    const TGdrLine* wide = line(sheet, {500000, 100000, 0}, {1500000, 200000, 0});
    // The result is false although the line has moved, so it does not tell whether positions
    // changed.
    EXPECT_FALSE(FitPageToPaper(drawing.get(), sheet, 0, true, true, false));
    EXPECT_EQ(sheet->SizeName(), QStringLiteral("A4|ISOA"));
    const TLongRect margins = sheet->GetMarginRect();
    // The target need not lie on the snap grid, so the line may miss it by up to half a snap,
    // 1250.
    EXPECT_LE(std::abs(wide->Point(0)->Position().X - margins.Right / 10), 1250);
    EXPECT_LE(std::abs(wide->Point(0)->Position().Y - margins.Top / 10), 1250);
    // 500000 is a multiple of 2500, so a shift by whole snaps must leave X on the grid.
    EXPECT_EQ(wide->Point(0)->Position().X % 2500, 0);
    // The same page with the second flag off now gets a larger paper: the line is 1000000 long,
    // which A4 cannot take and A0 can.
    EXPECT_TRUE(FitPageToPaper(drawing.get(), sheet, 0, true, false, false));
    EXPECT_EQ(sheet->SizeName(), QStringLiteral("A0|ISOA"));
}

TEST_F(FileConversionsTest, OldTextCodesNameTheirDataFields)
{
    auto drawing = NewDrawing();
    // The letter in a code picks a question by its place, so the order of these entries matters:
    // "b" is the second one, "Drawn by".
    drawing->ProjectAskData()->Add(QStringLiteral("Customer"));
    drawing->ProjectAskData()->Add(QStringLiteral("Drawn by|old"));
    drawing->LocalAskData()->Add(QStringLiteral("Sheet"));
    struct Case {
        const char* Text;
        Integer DataNo;
        int At;
        const char* Question;
    };
    // "#Sb#" asks the project's list and gives 10, "#sa#" the local list and gives 20, so case
    // matters; likewise "#pag" is known and "#PAG" is not. "k" stands for the eleventh entry of a
    // list of two: the number is still 10, but the question is a single space. "#Sz#" is found at
    // 0 and yet has no number. An equals sign right after "#HL#" changes 35 to 33. At counts from
    // 0, so "Drawn by " puts its code at 9.
    const Case cases[] = {
        {"Drawn by #Sb#", 10, 9, "Drawn by"},
        {"#sa#", 20, 0, "Sheet"},
        {"x #Sk#", 10, 2, " "},
        {"#Sz#", 0, 0, ""},
        {"Page #pag", 22, 5, "Page number"},
        {"#HL#= here", 33, 0, "Function designation"},
        {"#HL#", 35, 0, "Page designation"},
        {"#Co# #PAG", 0, -1, ""},
        {"no code", 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Integer number = 0;
        int at = -1;
        Integer width = -1;
        String question;
        DecodeOldTextCode(drawing.get(), number, at, QString::fromUtf8(c.Text), width, question);
        EXPECT_EQ(number, c.DataNo);
        EXPECT_EQ(at, c.At);
        // Only the part before the first bar is compared, since the stored question "Drawn by|old"
        // carries more than its name.
        EXPECT_EQ(question.section(u'|', 0, 0), QString::fromUtf8(c.Question).section(u'|', 0, 0));
    }
}

TEST_F(FileConversionsTest, OldDataPinsAndCablesAndPinOrder)
{
    auto drawing = OldProject();
    TDocPage* page = drawing->Pages()->Page(0);
    // A data symbol whose pin "#Da#Motor" carries the value of its field "Motor".
    auto* data = drawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("DATA.SYM"), 2), false);
    data->SetSymbolType1(st_Data);
    data->SetDataFields(new TDataFields());
    auto* field = new TDataField(QStringLiteral("Motor"), 0, 250, 0, to_LB, 0, {});
    field->SetTextType(tt_DataField);
    data->InsertText(field);
    // The pin's name runs on after the field's, "Motor power" against "Motor", so the two are
    // matched without being equal. The value comes from the pin's function text, "7.5 kW".
    data->Connections()
        ->GetItem(0)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("#Da#Motor power"));
    data->Connections()
        ->GetItem(0)
        ->PinTexts()
        ->GetPinText(tt_PinFunction)
        ->SetTheText(QStringLiteral("7.5 kW"));
    auto* symbol = new TGdrSymbol(data, true, true);
    page->InsertSymbol(symbol);
    // The old cable figure and two cables, one turned by 180 degrees.
    auto* kabel = drawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("KABEL"), 0), false);
    auto* wire = new TGdrLine(2, ls_Solid, 250, 0, 0xDFDFDF);
    wire->AddLinePoint({0, 1000, 0});
    wire->AddLinePoint({0, 3000, 0});
    kabel->InsertLine(wire);
    kabel->SetSymbolType1(st_Cable);
    auto* straight = new TGdrSymbol(kabel, true, true);
    auto* turned = new TGdrSymbol(kabel, true, true);
    // Directions are in tenths of a degree, so 1800 is the half turn.
    turned->Set_Direction(1800);
    page->InsertSymbol(straight);
    page->InsertSymbol(turned);
    ConvertOldFileVersions(drawing.get(), QStringLiteral("1.03"), false);
    // The value has moved into the symbol's field and the pin that carried it is gone, which
    // leaves one of the two pins.
    EXPECT_EQ(symbol->DataFields()->GetItem(0)->DataStr(), QStringLiteral("7.5 kW"));
    EXPECT_EQ(symbol->Connections()->Count(), 1);
    // The figure belongs to the library type that both cables share, so it must be flipped once
    // and not once per cable: a second flip would bring Y back to 3000. The placed symbols make up
    // for it one by one, the straight one by mirroring.
    EXPECT_EQ(wire->Point(1)->Position().Y, -3000);
    EXPECT_TRUE(straight->HMirrored());
    EXPECT_FALSE(turned->HMirrored());
    // Up to 1.22 the pins of library types are sorted by their names.
    auto sorted = OldProject();
    // The pins are named B, C, A, so the first place changes hands when they are sorted.
    auto* type = sorted->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*sorted->DefTexts(), QStringLiteral("T.SYM"), 3), false);
    type->Connections()
        ->GetItem(0)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("B"));
    type->Connections()
        ->GetItem(1)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("C"));
    type->Connections()
        ->GetItem(2)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("A"));
    ConvertOldFileVersions(sorted.get(), QStringLiteral("1.22"), false);
    EXPECT_EQ(type->Connections()->GetItem(0)->PinTexts()->GetPinText(tt_PinName)->TheText(),
              QStringLiteral("A"));
}

namespace {

// Stands in for the data link and notes each linked field as "text=number" in the order of the
// calls, so a test can check both which fields were linked and when. Linking a whole list is
// ignored.
struct TLinkLog : ICadDataLink {
    void LinkDataField(TDataField* AField, Integer ADataNo) override
    {
        Linked << QStringLiteral("%1=%2").arg(AField->TheText()).arg(ADataNo);
    }
    void LinkDataFields(TDataFields*) override {}
    QStringList Linked;
};

} // namespace

// Old data symbols named their fields in pins: each such pin becomes a data field 300 at its
// function text and a free text of its name, and the name a symbol question.
TEST_F(FileConversionsTest, OldDataLibraryTypesTurnTheirPinsIntoFields)
{
    struct TCase {
        const char* Version;
        TSymbolType Type;
        bool Converted;
    };
    // An empty version counts as old. Both conditions must hold: 1.04 is too late for a data
    // symbol, and a normal symbol is left alone even at 1.00.
    const TCase cases[] = {
        {"1.03", st_Data, true},
        {"", st_Data, true},
        {"1.04", st_Data, false},
        {"1.00", st_Normal, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "version '" << c.Version << "' type " << int(c.Type));
        auto drawing = NewDrawing();
        // Emptied first so that the count and the index checked at the end are exact, whatever a
        // new drawing starts with.
        drawing->SymbolAskData()->Clear();
        drawing->SymbolAskData()->Add(QStringLiteral("Power"));
        std::unique_ptr<TGdrLibType> type(
            MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("DATA.SYM"), 4));
        type->SetSymbolType1(c.Type);
        // One pin of each kind: a name with a trailing colon and blanks, a plain pin, a name whose
        // question exists already, and a code with nothing after it.
        const char* pinNames[] = {"#Da#Motor :  ", "1", "#Db#Power", "#Dc"};
        for (int k = 0; k < 4; ++k)
            type->Connections()
                ->GetItem(k)
                ->PinTexts()
                ->GetPinText(tt_PinName)
                ->SetTheText(QString::fromUtf8(pinNames[k]));
        // This text belongs to the first pin, which the conversion takes out of the type, so the
        // pointer must not be used after that call. Its position and height are expected on the
        // new field.
        TGdrText* function =
            type->Connections()->GetItem(0)->PinTexts()->GetPinText(tt_PinFunction);
        function->SetPosition({-1000, 700, 0});
        function->SetHeight(350);
        TLinkLog link;
        ConvertOldDataLibType(type.get(), QString::fromUtf8(c.Version), drawing.get(), &link);
        if (!c.Converted) {
            EXPECT_EQ(type->Connections()->Count(), 4);
            EXPECT_TRUE(link.Linked.isEmpty());
            continue;
        }
        // "#Dc" is too short to name a field.
        ASSERT_EQ(type->Connections()->Count(), 2);
        // The plain pin "1" is therefore item 0: the remaining pins keep their order and close up.
        EXPECT_EQ(type->Connections()->GetItem(1)->PinTexts()->GetPinText(tt_PinName)->TheText(),
                  QStringLiteral("#Dc"));
        EXPECT_EQ(link.Linked,
                  (QStringList{QStringLiteral("Motor=300"), QStringLiteral("Power=300")}));
        ASSERT_NE(type->DataFields(), nullptr);
        ASSERT_EQ(type->DataFields()->Count(), 2);
        const TDataField* motor = type->DataFields()->GetItem(0);
        // The field's name loses the colon and the blanks after it, while the free text checked
        // below keeps them.
        EXPECT_EQ(motor->TheText(), QStringLiteral("Motor"));
        EXPECT_EQ(motor->DataNo(), 300);
        EXPECT_EQ(motor->Position().X, -1000);
        EXPECT_EQ(motor->Position().Y, 700);
        EXPECT_EQ(motor->Height(), 350);
        EXPECT_TRUE(motor->PreStr().isEmpty());
        // The name stays visible as a free text, as the pin showed it.
        ASSERT_NE(type->Texts(), nullptr);
        ASSERT_EQ(type->Texts()->Count(), 2);
        EXPECT_EQ(type->Texts()->Items(0)->TheText(), QStringLiteral("Motor :  "));
        EXPECT_EQ(type->Texts()->Items(0)->TextType(), tt_FreeText);
        // "Power" was asked already.
        EXPECT_EQ(drawing->SymbolAskData()->Count(), 2);
        EXPECT_EQ(drawing->SymbolAskData()->Strings(1), QStringLiteral("Motor"));
    }
}

// The reader hands every library type of an old project over as it closes.
TEST_F(FileConversionsTest, OldProjectsConvertTheirDataLibraryTypesAsTheyLoad)
{
    auto drawing = OldProject();
    TGdrLibType* data = drawing->LibTypes()->InsertLibType(
        MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("DATA.SYM"), 1), false);
    data->SetSymbolType1(st_Data);
    data->Connections()
        ->GetItem(0)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("#Da#Motor"));
    drawing->Pages()->Page(0)->InsertSymbol(new TGdrSymbol(data, true, true));
    Save(*drawing, QStringLiteral("old.PRO"));
    // The file is saved once and read twice; only the version given to Load differs, so any
    // difference in the result comes from the conversion.
    for (const char* version : {"1.03", "1.04"}) {
        SCOPED_TRACE(version);
        auto loaded = NewDrawing();
        Load(*loaded, QStringLiteral("old.PRO"), QString::fromUtf8(version));
        const TGdrLibType* type =
            loaded->LibTypes()->FindType(QStringLiteral("DATA.SYM"), 0, true, false);
        ASSERT_NE(type, nullptr);
        // The fourth character is enough to tell "1.03" from "1.04"; another version in the list
        // would need a different test.
        const bool old = version[3] == '3';
        // A type without fields or pins may have no list at all, so a null list counts as 0.
        EXPECT_EQ(type->DataFields() ? type->DataFields()->Count() : 0, old ? 1 : 0);
        EXPECT_EQ(type->Connections() ? type->Connections()->Count() : 0, old ? 0 : 1);
    }
}

// Terminals before 8.00 had one name for all their pins: the last one shown, "0" when none is.
TEST_F(FileConversionsTest, OldTerminalTypesShareTheirLastShownPinName)
{
    struct TCase {
        const char* Version;
        bool FirstHidden;
        bool SecondHidden;
        const char* First;
        const char* Second;
    };
    // The pins start out as "1" and "2", as the 8.00 row shows. With both shown the second is the
    // last, so both become "2"; with the second hidden the first gives its name to both, the
    // hidden one included.
    const TCase cases[] = {
        {"7.50", false, false, "2", "2"},
        {"7.50", false, true, "1", "1"},
        {"7.50", true, true, "0", "0"},
        {"8.00", false, false, "1", "2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Version << " hidden " << c.FirstHidden << "," << c.SecondHidden);
        auto drawing = OldProject();
        TGdrLibType* terminal = drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("X.SYM"), 2), false);
        terminal->SetSymbolType1(st_Terminal);
        for (int k : {0, 1})
            terminal->Connections()
                ->GetItem(k)
                ->PinTexts()
                ->GetPinText(tt_PinName)
                ->SetInvisible(k == 0 ? c.FirstHidden : c.SecondHidden);
        drawing->Pages()->Page(0)->InsertSymbol(new TGdrSymbol(terminal, true, true));
        Save(*drawing, QStringLiteral("terminal.PRO"));
        auto loaded = NewDrawing();
        Load(*loaded, QStringLiteral("terminal.PRO"), QString::fromUtf8(c.Version));
        const TGdrLibType* type =
            loaded->LibTypes()->FindType(QStringLiteral("X.SYM"), 0, true, false);
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->Connections()->Count(), 2);
        auto pinName = [type](int AIndex) {
            return type->Connections()
                ->GetItem(AIndex)
                ->PinTexts()
                ->GetPinText(tt_PinName)
                ->TheText();
        };
        EXPECT_EQ(pinName(0), QString::fromUtf8(c.First));
        EXPECT_EQ(pinName(1), QString::fromUtf8(c.Second));
    }
}

// Up to 1.20 a component's name carried its designation: the designation joins the project's
// and the name keeps the component; a plain name takes its page's designation. Signals and
// later files keep their names.
TEST_F(FileConversionsTest, OldNamesGiveTheirDesignationsToTheProject)
{
    for (const char* version : {"1.20", "1.21"}) {
        SCOPED_TRACE(version);
        auto drawing = OldProject();
        TDocPage* page = drawing->Pages()->Page(0);
        // The page needs its designation before the conversion, because the component "K2" names
        // none and is to take this one.
        page->ReplaceReferenceID(
            std::unique_ptr<TObjectRefID>(drawing->ReferenceIDs()->MergeStringReferenceID(
                TAspectArray<String>{String(), QStringLiteral("+P1"), String()}, page)));
        TGdrLibType* type = drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("K.SYM"), 1), false);
        TGdrLibType* signal = drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("S.SYM"), 1), false);
        signal->SetSymbolType1(st_Signal);
        // The order fixes the symbol indexes read below: 0 is a full name, 1 a plain one, 2 a
        // signal.
        const std::pair<TGdrLibType*, const char*> placed[] = {
            {type, "=A1+B2-K1"}, {type, "K2"}, {signal, "=A1-L1"}};
        for (const auto& [libType, name] : placed) {
            auto* symbol = new TGdrSymbol(libType, true, true);
            symbol->SymbolTexts()->SetName(QLatin1String(name));
            page->InsertSymbol(symbol);
        }
        ConvertOldFileVersions(drawing.get(), QLatin1String(version), false);
        const bool old = QLatin1String(version) == QLatin1String("1.20");
        // Gives an empty array when the name has no designation, so the unconverted case can be
        // compared in the same way as the converted one.
        auto designation = [page](int AIndex) {
            const auto* name = dynamic_cast<const TNameText*>(
                page->Symbols()->Symbol(AIndex)->SymbolTexts()->NameText());
            return name && name->ReferenceID() ? name->ReferenceID()->ToStringArray()
                                               : TAspectArray<String>{};
        };
        const auto texts = page->Symbols()->Symbol(0)->SymbolTexts();
        // "=A1+B2-K1" is split at its signs: "=A1" and "+B2" go to the first two aspects, and
        // "-K1" stays as the name with its sign.
        EXPECT_EQ(texts->Name(), old ? QStringLiteral("-K1") : QStringLiteral("=A1+B2-K1"));
        EXPECT_EQ(designation(0),
                  old ? (TAspectArray<String>{"=A1", "+B2", ""}) : TAspectArray<String>{});
        EXPECT_EQ(designation(1),
                  old ? (TAspectArray<String>{"", "+P1", ""}) : TAspectArray<String>{});
        EXPECT_EQ(page->Symbols()->Symbol(2)->SymbolTexts()->Name(), QStringLiteral("=A1-L1"));
        // The store holds the designations the names gave.
        EXPECT_EQ(
            drawing->ReferenceIDs()->List(asFunction)->TextFindReferenceID(QStringLiteral("=A1")) !=
                nullptr,
            old);
    }
}
