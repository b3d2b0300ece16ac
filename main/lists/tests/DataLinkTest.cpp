/*
 * Checks how TDataLink binds data codes to getters and what those getters return for projects,
 * pages, dates, pictures and page indexes. Binding puts a function and status bits into a field;
 * calling the function later reads the drawing's state at that moment, such as its page index or
 * sorted page list. Tests therefore set up the drawing first and ask afterwards, often several
 * times around a change. The sample tests at the end run the same path through the project reader,
 * and check that showing values leaves the stored ones alone.
 */
#include "lists/DataLink.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "designations/ReferenceIDs.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/CompTexts.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/PenIndex.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/DynBitPicture.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMap>

#include <set>

namespace {

// Makes a field that carries its code but has no getter yet; a test binds it through
// LinkDataField. The caller owns the field.
std::unique_ptr<TDataField> Field(Integer ACode, const String& AText = String())
{
    auto F = std::make_unique<TDataField>(AText, 0, 25, 0, to_LB, 0, T3DLongPoint{});
    F->SetDataNo(ACode);
    return F;
}

// The codes of each group as the code table must have them.
struct TExpectedCodes {
    // Figure and KeepLineBreak do not form groups of their own. Their codes also lie in General or
    // List: 66 is a list code, while 15, 19, 36 and the four line-break codes are general.
    std::set<int> General, List, Figure, KeepLineBreak;
    TExpectedCodes()
    {
        // Both ends are included, so 1 to 6 enters six codes.
        const auto Range = [](std::set<int>& S, int A, int B) {
            for (int I = A; I <= B; ++I)
                S.insert(I);
        };
        Range(General, 1, 6);
        Range(General, 10, 39);
        Range(General, 310, 313);
        General.insert(381);
        Range(List, 40, 54);
        Range(List, 60, 91);
        Range(List, 300, 301);
        Range(List, 100, 141);
        Range(List, 150, 181);
        Range(List, 200, 228);
        Range(List, 250, 277);
        Range(List, 330, 341);
        Range(List, 400, 401);
        Figure = {15, 19, 36, 66};
        KeepLineBreak = {14, 17, 18, 311};
    }
    // Codes in the gaps, such as 7 to 9 or 55 to 59, belong to neither set and must get no getter.
    bool Bound(int ACode) const { return General.count(ACode) || List.count(ACode); }
};

class DataLinkTest : public ::testing::Test {
protected:
    modeltest::TTestSettings Settings;
    // English texts are needed because some expectations compare translated words, such as Page
    // designation.
    modeltest::TEnglishTexts Texts;
};

} // namespace

TEST_F(DataLinkTest, EveryCodeBindsItsGetterAndBits)
{
    const TExpectedCodes Expected;
    // Binding needs no project, so a null drawing is enough here.
    TDataLink Link(nullptr);
    // Runs through the gaps too, up to 401, the highest code in the table, so a getter bound to a
    // wrong code shows up as well as a lost one.
    for (int Code = 0; Code <= 401; ++Code) {
        auto F = Field(Code);
        // Bits 2, 4 and 16 from an earlier binding must go; keep-line-breaks must stay.
        F->SetDataStatus(Word(dl_General | dl_List | dl_Figure));
        Link.LinkDataField(F.get(), Code, true);
        const Word S = F->DataStatus();
        SCOPED_TRACE(Code);
        EXPECT_EQ(bool(F->DataFunction), Expected.Bound(Code));
        EXPECT_EQ(bool(S & dl_General), bool(Expected.General.count(Code)));
        EXPECT_EQ(bool(S & dl_List), bool(Expected.List.count(Code)));
        EXPECT_EQ(bool(S & dl_Figure), bool(Expected.Figure.count(Code)));
        EXPECT_EQ(bool(S & dl_KeepLineBreak), bool(Expected.KeepLineBreak.count(Code)));
        // Codes 33 and 34 are rewritten to 35 while binding; the others, unbound ones included,
        // keep their number.
        EXPECT_EQ(F->DataNo(), Code == 33 || Code == 34 ? 35 : Code);
    }
}

TEST_F(DataLinkTest, OldPageDesignationCodesBecome35)
{
    TDataLink Link(nullptr);
    // The former code survives as an option: 33 becomes 35 with option 1, 34 becomes 35 with
    // option 2. The field's own text is replaced as well.
    for (const auto& [Code, Option] : {std::pair{33, 1}, std::pair{34, 2}}) {
        auto F = Field(Code, QStringLiteral("old"));
        Link.LinkDataField(F.get(), Code, true);
        EXPECT_EQ(F->DataNo(), 35);
        EXPECT_EQ(F->TheText(), QStringLiteral("Page designation"));
        EXPECT_EQ(F->Options(), Option);
    }
    // Without a field only the status word learns the option.
    Word Status = 0;
    TDataFunction Fn;
    Link.LinkData(nullptr, Status, 33, Fn);
    EXPECT_TRUE(Fn);
    // Option 1 is kept in the upper byte of the status word: 1 times 256, beside the general bit.
    EXPECT_EQ(Status, Word(dl_General | 256));
}

TEST_F(DataLinkTest, UnknownCodesKeepTheGetterAndKeepLineBreaksStays)
{
    TDataLink Link(nullptr);
    // Neither code has a getter. The group bits go, but the function bound for 22 stays, so a set
    // function alone does not tell that the current code is bound.
    for (int Code : {0, 57}) {
        auto F = Field(22);
        Link.LinkDataField(F.get(), 22, true);
        ASSERT_TRUE(F->DataFunction);
        Link.LinkDataField(F.get(), Code, true);
        EXPECT_TRUE(F->DataFunction) << Code;
        EXPECT_EQ(F->DataStatus() & (dl_General | dl_List | dl_Figure), 0) << Code;
    }
    auto F = Field(14);
    Link.LinkDataField(F.get(), 14, true);
    // Code 22 does not ask for kept line breaks, yet the bit set by 14 survives the second
    // binding.
    Link.LinkDataField(F.get(), 22, true);
    EXPECT_TRUE(F->KeepLineBreak());
}

TEST_F(DataLinkTest, LineNumbersCountEveryCall)
{
    TDataLink Link(nullptr);
    // Option 1 shows the row plus one, and nothing for a negative row. The calls still advance the
    // counter, so the third call, with option 0, shows 3.
    EXPECT_EQ(Link.GetLineNo(4, 1), "5");
    EXPECT_EQ(Link.GetLineNo(-1, 1), "");
    EXPECT_EQ(Link.GetLineNo(9, 0), "3") << "the counter ran on through the option-1 calls";
    Link.SetLineNoCount(0);
    EXPECT_EQ(Link.GetLineNo(9, 0), "1");
}

TEST_F(DataLinkTest, IndexedNames)
{
    TStringList Names, Values;
    for (const char* N : {"Rev1", "Rev2", "Rev10", "Other"})
        Names.Add(N);
    for (const char* V : {"first", "second", " ", "x"})
        Values.Add(V);
    // N stands for the latest entry that has a value. Rev10 holds only a space and is passed over,
    // so the result comes from Rev2.
    EXPECT_EQ(TDataLink::GetNameIndexed("%[F:REV(N)]", &Names, &Values), "second");
    // Letter case does not matter, and the placeholder may follow other text.
    EXPECT_EQ(TDataLink::GetNameIndexed("Date %[f:rev(1)]", &Names, &Values), "first");
    // An index without a matching name, a missing bracket form, a missing name and an empty index
    // all give empty text.
    EXPECT_EQ(TDataLink::GetNameIndexed("%[F:REV(7)]", &Names, &Values), "");
    EXPECT_EQ(TDataLink::GetNameIndexed("REV(N)", &Names, &Values), "");
    EXPECT_EQ(TDataLink::GetNameIndexed("%[F:(N)]", &Names, &Values), "");
    EXPECT_EQ(TDataLink::GetNameIndexed("%[F:REV()]", &Names, &Values), "");
}

TEST_F(DataLinkTest, FileNameForms)
{
    const String Name = QStringLiteral("C:\\Work\\Plant.PRO");
    // The options are bits: 1 adds the folder, 2 the extension, and 4 drops the base name. So 4 |
    // 3 leaves folder and extension, and 4 alone leaves nothing.
    const struct {
        Byte Options;
        const char* Expected;
    } Cases[] = {{0, "Plant"},
                 {1, "C:\\Work\\Plant"},
                 {2, "Plant.PRO"},
                 {3, "C:\\Work\\Plant.PRO"},
                 {4 | 1, "C:\\Work\\"},
                 {4 | 2, ".PRO"},
                 {4 | 3, "C:\\Work\\.PRO"},
                 {4, ""}};
    for (const auto& C : Cases)
        EXPECT_EQ(TDataLink::GetFileName(Name, C.Options), C.Expected) << int(C.Options);
}

TEST_F(DataLinkTest, WithoutACurrentPagePageCodesAreEmpty)
{
    auto D = doctest::NewDrawing({}, {QStringLiteral("Drawn")});
    doctest::AddPages(*D, {QStringLiteral("1")});
    // Page indexes count from 1, so 0 means that no page is current.
    D->SetPageIndex(0);
    TDataLink Link(D.get());
    for (int Code : {20, 22, 23, 24, 25, 27, 33, 34, 35, 37, 38, 39, 310, 311, 312, 313}) {
        auto F = Field(Code, QStringLiteral("Drawn"));
        Link.LinkDataField(F.get(), Code, true);
        EXPECT_EQ(F->DataFunction(F->TheText(), 0, 0, nullptr, F.get()), "") << Code;
    }
    auto F = Field(21);
    Link.LinkDataField(F.get(), 21, true);
    // The position is the exception among the page codes: it shows the index itself, here 0.
    EXPECT_EQ(F->DataFunction(String(), 0, 0, nullptr, nullptr), "0");
    // Without a project there is no page position at all.
    TDataLink Alone(nullptr);
    EXPECT_EQ(Alone.GetDataFunction(21)(String(), 0, 0, nullptr, nullptr), "");
}

TEST_F(DataLinkTest, PageValuesOfTheCurrentPage)
{
    auto D = doctest::NewDrawing({QStringLiteral("Customer")}, {QStringLiteral("Drawn")});
    doctest::AddPages(*D, {QStringLiteral("/A"), QStringLiteral("7"), QStringLiteral("8")});
    D->SetTitle(QStringLiteral("Pump station"));
    ASSERT_EQ(D->ProjectUserData()->Count(), 1);
    // Values are matched to their names by position: entry 0 belongs to Customer here, and MK
    // below to Drawn.
    D->ProjectUserData()->SetStrings(0, QStringLiteral("ACME"));
    TDocPage* P = D->Pages()->Page(1);
    P->LocalUserData()->Add(QStringLiteral("MK"));
    P->SetScale(0.5);
    // Index 2 is Page(1), the page numbered 7, because Pages() counts from 0 and the page index
    // from 1. The page before it, /A, is the divider that option 8 looks up.
    D->SetPageIndex(2);
    TDataLink Link(D.get());
    const auto Value = [&](Integer ACode, const String& AName = String(), Byte AOptions = 0) {
        return Link.GetDataFunction(ACode)(AName, 0, AOptions, nullptr, nullptr);
    };
    EXPECT_EQ(Value(11), "Pump station");
    EXPECT_EQ(Value(10, QStringLiteral("Customer")), "ACME");
    EXPECT_EQ(Value(10, QStringLiteral("Unknown")), "");
    EXPECT_EQ(Value(20, QStringLiteral("Drawn")), "MK");
    EXPECT_EQ(Value(21), "2");
    EXPECT_EQ(Value(22), "7");
    EXPECT_EQ(Value(22, String(), 8), "A") << "option 8: the chapter's divider page";
    EXPECT_EQ(Value(25), "1:2");
    EXPECT_EQ(Value(26), "1.000");
    EXPECT_EQ(Value(29), "") << "all pages are empty";
    // Page 8 now counts as the last used page although it is empty. Its number is blank, so a
    // question mark stands in for it.
    D->Pages()->Page(2)->SetMarkedAsLastUsedPage(true);
    D->Pages()->Page(2)->SetPageNumber(QStringLiteral(" "));
    EXPECT_EQ(Value(29), "?");
}

TEST_F(DataLinkTest, AfterTheFirstPageGoesTheLastPageNumberStaysAboveEveryPageNumber)
{
    // Pages 1 to 4, each with a text; the first removed: the others keep their numbers 2 to 4,
    // so the count of used pages (3) falls below the last page's number, which a title block's
    // "of" shows: no page reads above it.
    auto D = doctest::NewDrawing();
    doctest::AddPages(
        *D, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    for (int I = 0; I < D->Pages()->Count(); ++I) {
        // The texts make the pages count as used; with empty pages only, code 29 would show
        // nothing.
        auto* Text = new TGdrText(QStringLiteral("drawn"), 0, 25, 0, to_LB, 0, {10000, 10000, 0});
        Text->SetTextType(tt_FreeText);
        D->Pages()->Page(I)->InsertText(Text);
    }
    D->RemovePage(D->Pages()->Page(0), true);
    TDataLink Link(D.get());
    const auto Value = [&](Integer ACode) {
        return Link.GetDataFunction(ACode)(String(), 0, 0, nullptr, nullptr);
    };
    QStringList Numbers;
    for (int I = 0; I < D->Pages()->Count(); ++I) {
        D->SetPageIndex(I + 1);
        Numbers << Value(22);
        EXPECT_LE(Value(22).toInt(), Value(29).toInt());
    }
    EXPECT_EQ(Numbers, QStringList({"2", "3", "4"}));
    EXPECT_EQ(Value(29), "4");
    // Code 32 counts the remaining pages, 3, while code 29 shows the last page's number, 4.
    EXPECT_EQ(Value(32), "3");
}

TEST_F(DataLinkTest, ProjectDesignationLines)
{
    auto D = doctest::NewDrawing();
    D->ReferenceIDs()->AddID(asFunction, QStringLiteral("=A1"), QStringLiteral("Pumps"));
    D->ReferenceIDs()->AddID(asFunction, QStringLiteral("=A2"), QString());
    D->ReferenceIDs()->AddID(asProduct, QStringLiteral("-K1"), QStringLiteral("Relays"));
    TDataLink Link(D.get());
    const TDataFunction Fn = Link.GetDataFunction(14);
    QStringList Lines;
    for (int I = 0; I < 6; ++I)
        Lines << Fn(String(), I, 0, nullptr, nullptr);
    // An empty line separates the aspects: rows 0 and 1 are the functions, row 2 the gap, row 3
    // the product. Rows past the end are empty.
    EXPECT_EQ(Lines, QStringList({"=A1", "=A2", "", "-K1", "", ""}));
    // Option 4 asks for the description instead of the designation.
    EXPECT_EQ(Fn(String(), 1, 4, nullptr, nullptr), " - ") << "an empty description";
    EXPECT_EQ(Fn(String(), 0, 4, nullptr, nullptr), "Pumps");
}

TEST_F(DataLinkTest, RemarkLinesMarkedWithBangAreEmpty)
{
    auto D = doctest::NewDrawing();
    doctest::AddPages(*D, {QStringLiteral("1")});
    D->SetPageIndex(1);
    // A hidden remark keeps its row, so the ones after it do not move up. The empty third remark
    // shows as nothing for the project but as ^ for the page, and row 4 is past the end.
    for (const char* L : {"!hidden", "shown", "", "last"}) {
        D->Comments()->Add(L);
        D->Pages()->Page(0)->PageComments()->Add(L);
    }
    TDataLink Link(D.get());
    QStringList Project, Page;
    for (int I = 0; I < 5; ++I) {
        Project << Link.GetDataFunction(17)(String(), I, 0, nullptr, nullptr);
        Page << Link.GetDataFunction(311)(String(), I, 0, nullptr, nullptr);
    }
    EXPECT_EQ(Project, QStringList({"", "shown", "", "last", ""}));
    EXPECT_EQ(Page, QStringList({"", "shown", "^", "last", ""}));
}

TEST_F(DataLinkTest, VisualCompareFixesDateAndTime)
{
    // In this mode the clock is replaced by midnight of 1 January 1980, which makes the expected
    // texts independent of the day and time of the run.
    Settings->SetVisualCompareMode(true);
    TDataLink Link(nullptr);
    const TFormatSettings& FS = FormatSettings();
    EXPECT_EQ(Link.GetDataFunction(2)(String(), 0, 0, nullptr, nullptr),
              FormatDateTime(FS.ShortDateFormat, EncodeDate(1980, 1, 1)));
    EXPECT_EQ(Link.GetDataFunction(3)(String(), 0, 0, nullptr, nullptr),
              FormatDateTime(FS.LongTimeFormat, EncodeDate(1980, 1, 1)));
    // Read as a packed DOS file date, the upper word 0x0021 is day 1, month 1, year 0 counted from
    // 1980. A value of 0 has neither day nor month.
    EXPECT_EQ(TDataLink::GetTimeStr(0x00210000, 4), "1980");
    EXPECT_EQ(TDataLink::GetTimeStr(0, 0), "") << "no valid file date";
}

TEST_F(DataLinkTest, PicturesComeFromTheProjectFolderOnlyAndAreDecodedOnce)
{
    mrltest::TempDir Dir;
    QImage Img(4, 4, QImage::Format_RGB32);
    Img.fill(Qt::red);
    ASSERT_TRUE(Img.save(Dir.File(QStringLiteral("Logo.bmp")), "BMP"));
    ASSERT_TRUE(Img.save(Dir.File(QStringLiteral("Logo.png")), "PNG"));
    QDir(Dir.Path()).mkdir(QStringLiteral("sub"));
    auto D = doctest::NewDrawing();
    // The project lies in sub, so the picture named below does exist, one folder up. The field
    // must stay empty because of where the file is, not because it is missing.
    D->FileName = QDir(Dir.Path()).filePath(QStringLiteral("sub/Plant.PRO"));
    TDataLink Link(D.get());
    auto F = Field(36);
    const TDataFunction Fn = Link.GetDataFunction(36);
    Fn(QStringLiteral("..\\Logo.bmp"), 0, 0, nullptr, F.get());
    EXPECT_EQ(F->DataPtr(), nullptr) << "a name climbing out of the project folder";
    D->FileName = Dir.File(QStringLiteral("Plant.PRO"));
    Fn(QStringLiteral("Logo.png"), 0, 0, nullptr, F.get());
    EXPECT_EQ(F->DataPtr(), nullptr) << "not a picture kind of this code";
    // The name is written in another case than the file on disk. The second spelling must return
    // the same picture object, and the cache must still hold one entry.
    Fn(QStringLiteral("LOGO.BMP"), 0, 0, nullptr, F.get());
    TObject* First = F->DataPtr();
    EXPECT_TRUE(dynamic_cast<TDynBitPicture*>(First));
    Fn(QStringLiteral("logo.bmp"), 0, 0, nullptr, F.get());
    EXPECT_EQ(F->DataPtr(), First);
    EXPECT_EQ(Link.CachedPictureCount(), 1);
    // The picture stays in the link's cache and the field only points to it, so the pointer is
    // removed before the two objects end.
    F->SetDataPtr(nullptr);
}

TEST_F(DataLinkTest, FieldsThatOutliveTheirLinkShowNothing)
{
    auto D = doctest::NewDrawing();
    D->SetTitle(QStringLiteral("T"));
    auto F = Field(11);
    {
        TDataLink Link(D.get());
        Link.LinkDataField(F.get(), 11, true);
        // The link is gone but the drawing still has its title. Empty text shows that the function
        // kept by the field notices the end of its link.
        EXPECT_EQ(F->DataFunction(String(), 0, 0, nullptr, nullptr), "T");
    }
    EXPECT_EQ(F->DataFunction(String(), 0, 0, nullptr, nullptr), "");
}

TEST(PenIndex, FourteenAndFifteenSwap)
{
    // The swap is its own inverse, so both conversions give the same result for one input, and
    // applying one after the other returns the start value.
    for (const auto& [In, Out] : {std::pair{14, 15}, {15, 14}, {13, 13}, {16, 16}, {0, 0}}) {
        EXPECT_EQ(PenIndexToColorValue(In), Out);
        EXPECT_EQ(ColorValueToPenIndex(In), Out);
        EXPECT_EQ(ColorValueToPenIndex(PenIndexToColorValue(In)), In);
    }
}

namespace {

// The shipped sample read as the program opens a project: the reader binds the data fields
// through the evaluator.
class DataLinkSampleTest : public cadtest::ProjectFileTest {
protected:
    static QByteArray Shipped()
    {
        QFile File(qEnvironmentVariable("MRL_SOURCE_DIR") +
                   QStringLiteral("/data/Samples/MotorStarter.PRO"));
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        return File.readAll();
    }
    void Load(const QByteArray& ABytes)
    {
        modeltest::StrokeFont();
        FDir.Write(QStringLiteral("Sample.PRO"), ABytes);
        bool Paint = false;
        TFigurObject* Type = nullptr;
        TDocPage* Page = nullptr;
        // A failed ASSERT leaves only Load, not the test that called it, which is why the callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(FIo->LoadDataFile(FDir.File(QStringLiteral("Sample.PRO")), &D, false, 2500,
                                      Paint, 0, true, false, &Link, Type, Page));
    }

    // The order matters: D is built with the address of None and Link with that of D, and they are
    // destroyed in reverse.
    TStringList None;
    TDrawing D{&None, &None, nullptr, nullptr, false, nullptr};
    TDataLink Link{&D};
};

} // namespace

// The reader binds the sample's title blocks through the evaluator; they show the project's and
// the current page's values, not the texts the file stored.
TEST_F(DataLinkSampleTest, TitleBlocksShowProjectAndPageValues)
{
    QByteArray Bytes = Shipped();
    // Title and drawing number are changed only where the project stores them. The header's stored
    // texts keep the old values, so a field that showed those would fail below.
    Bytes.replace(".Title 'Conveyor drive CV-3' 0", ".Title 'Conveyor drive CV-4' 0");
    Bytes.replace(".ProText 'Drawing number' MS-2026-001", ".ProText 'Drawing number' MS-2026-002");
    ASSERT_NO_FATAL_FAILURE(Load(Bytes));
    ASSERT_GE(D.Pages()->Count(), 2);
    D.SetPageIndex(2);
    TGdrSymbol* Header = D.Pages()->Page(1)->GetPageHeaders(1);
    ASSERT_TRUE(Header && Header->DataFields());
    QMap<QString, QString> Shown; // by code and data name
    for (int I = 0; I < Header->DataFields()->Count(); ++I) {
        TDataField* F = Header->DataFields()->GetItem(I);
        ASSERT_TRUE(F->DataFunction) << "code " << F->DataNo();
        // The key is the code, a colon and the data name, since fields of one code differ only by
        // name: 10:Drawing number, but 11: for the title, which has no name.
        Shown[QString::number(F->DataNo()) + u':' + F->TheText()] =
            F->DataFunction(F->TheText(), 0, F->Options(), F->OptionsEx(), F);
    }
    EXPECT_EQ(Shown.value("11:"), "Conveyor drive CV-4") << Shown.keys().join(u' ').toStdString();
    EXPECT_EQ(Shown.value("10:Drawing number"), "MS-2026-002");
    EXPECT_EQ(Shown.value("22:"), D.Pages()->Page(1)->PageNumber());
    EXPECT_EQ(Shown.value("2:"), FormatDateTime(FormatSettings().ShortDateFormat, Date()));
}

// Showing a page evaluates its title block, but what the file stored for the header is what a
// save writes again: every page drawn, the saved header values are the sample's.
TEST_F(DataLinkSampleTest, ShownTitleBlocksSaveTheValuesTheFileStored)
{
    const QByteArray Bytes = Shipped();
    ASSERT_NO_FATAL_FAILURE(Load(Bytes));
    ASSERT_GE(D.Pages()->Count(), 2);
    for (int I = 0; I < D.Pages()->Count(); ++I) {
        D.SetPageIndex(I + 1);
        modeltest::TDrawFixture Fix{420, 297, TLongPoint{420000, 297000}};
        D.Pages()->Page(I)->Draw(Fix.DC.get());
    }
    const auto HeaderValues = [](const QByteArray& AFile) {
        QStringList Records;
        // Only the header value records are compared, trimmed and in file order, so differences in
        // line endings or in other records do not matter.
        for (const QByteArray& Line : AFile.split('\n'))
            if (Line.startsWith(".SData "))
                Records << QString::fromUtf8(Line.trimmed());
        return Records.join(u'\n').toStdString();
    };
    const std::string Stored = HeaderValues(Bytes);
    // Makes sure that the filter found records at all; two empty results would compare as equal.
    ASSERT_NE(Stored.find("'J. Miller'"), std::string::npos);
    EXPECT_EQ(HeaderValues(SaveProject(D, QStringLiteral("Saved.PRO"))), Stored);
}

TEST_F(DataLinkTest, IndexRowsReadTheSortedPageList)
{
    auto D = doctest::NewDrawing({}, {QStringLiteral("Drawn")});
    doctest::AddPages(*D, {QStringLiteral("/A"), QStringLiteral("7"), QStringLiteral("8")});
    D->Pages()->Page(2)->LocalUserData()->Add(QStringLiteral("MK"));
    D->Pages()->Page(2)->PageComments()->Add(QStringLiteral("first remark"));
    TBorrowedList<TObjectList> Sorted(new TObjectList());
    // The pages go in backwards, so that index row 0 is the page numbered 8 and differs from the
    // project's own order.
    Sorted->Add(D->Pages()->Page(2));
    Sorted->Add(D->Pages()->Page(1));
    D->PageSort = Sorted.get();
    TDataLink Link(D.get());
    auto F = Field(42);
    const auto Value = [&](Integer ACode, Integer ARow, const String& AName = String()) {
        return Link.GetDataFunction(ACode)(AName, ARow, 0, nullptr, F.get());
    };
    EXPECT_EQ(Value(42, 0), "8");
    EXPECT_EQ(F->LinkPage(), D->Pages()->Page(2)) << "the row links to its page";
    // The position is the page's place in the project, 3, not its row in the sorted list.
    EXPECT_EQ(Value(41, 0), "3");
    EXPECT_EQ(F->LinkPage(), nullptr) << "the position removes the link";
    EXPECT_EQ(Value(40, 0, QStringLiteral("Drawn")), "MK");
    EXPECT_EQ(Value(40, 0, QStringLiteral("Unknown")), "");
    EXPECT_EQ(F->LinkPage(), nullptr);
    EXPECT_EQ(Value(52, 0), "first remark");
    EXPECT_EQ(Value(42, 1), "7");
    EXPECT_EQ(Value(42, 2), "") << "outside the page list";
    // Sorted is destroyed before the drawing, so the drawing must not keep a pointer to it.
    D->PageSort = nullptr;
}
