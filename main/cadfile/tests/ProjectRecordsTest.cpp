/*
 * Drives the project file's reader and writer through FIo, with projects built in memory or given
 * as literal record lines, and checks the objects, warnings and bytes that come out. Saving starts
 * from the root record and lets it write the rest; loading hands over one line at a time. FIo
 * keeps the drawing, the current page and the current line between calls, so a load first resets
 * it, then names the drawing and the page, and only then decodes lines. Most tests end in a second
 * save, which must repeat the first byte for byte.
 */
#include "CadFileTestSupport.h"
#include "DrawingTestSupport.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/KvnFiles.h"
#include "model/ApplicationData.h"
#include "model/WireNoData.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/ObjectGroups.h"
#include "tests/testmain/TestSupport.h"

using cadtest::CadFileTest;
using cadtest::NewDrawing;

namespace {

// FIo, FWarnings and FMessages are inherited and shared by the helpers, so what one save or load
// leaves in them is still there for the next one in the same test.
class ProjectRecordsTest : public CadFileTest {
protected:
    // Writes the project through the root record; the file's bytes.
    QByteArray Save(TDrawing& ADrawing, const QString& AName, TDateTime ATime)
    {
        const QString path = FDir.File(AName);
        TKvnFile file;
        EXPECT_EQ(file.CreateFile(path), kfOK);
        FIo->SetkvnFile(&file);
        FIo->SetDrawing(&ADrawing);
        // PageIndex() counts from 1 and Page() from 0: with current page 2 the writer gets
        // Page(1).
        FIo->SetCurPage(ADrawing.Pages()->Page(ADrawing.PageIndex() - 1));
        FIo->SetSaveFileName(path);
        // The save time is handed in rather than taken from the clock, because it shapes the
        // bytes; two saves can be compared only if they are given the same time.
        FIo->SaveDateTime = DateTimeToFileDate(ATime);
        FIo->DecodeAndSaveData(FIo->GetIoDataType(io_SchematicData));
        EXPECT_EQ(FIo->IoErrorNo(), 0);
        EXPECT_EQ(file.CloseFile(), kfOK);
        // FIo holds a bare pointer to the local file object. It has to be cleared before this
        // method returns, or it would point to a destroyed file.
        FIo->SetkvnFile(nullptr);
        return FDir.Read(AName);
    }
    // Reads the file line by line into the project.
    void Load(TDrawing& ADrawing, const QString& AName)
    {
        TKvnFile file;
        // A failing ASSERT leaves only this helper, not the test that called it; the test then
        // goes on with the project as far as it was read.
        ASSERT_EQ(file.OpenFile(FDir.File(AName)), kfOK);
        FIo->InitObjectData();
        FIo->SetDrawing(&ADrawing);
        // A new project has no page yet, so there is none to make current; the page records make
        // them.
        FIo->SetCurPage(ADrawing.Pages()->Count() > 0 ? ADrawing.Pages()->Page(0) : nullptr);
        FIo->LoadedDrawingVersion = QStringLiteral("V17.0");
        while (!file.Eof()) {
            QString line;
            ASSERT_EQ(file.ReadLN(line), kfOK);
            FIo->SetCurrentLine(line);
            FIo->DecodeFileData();
        }
        // The reader must count itself done once the lines run out, not still be inside an open
        // record.
        EXPECT_TRUE(FIo->Finished());
    }
    // The lines as a file of the folder, read into a new project.
    std::unique_ptr<TDrawing> LoadLines(const QString& AName, const QStringList& ALines)
    {
        // join() puts line ends only between the lines, so the last one gets its own here.
        FDir.Write(AName, ALines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        auto drawing = NewDrawing();
        Load(*drawing, AName);
        return drawing;
    }
    // Saves the project, reads it into AAgain and saves that to the same name, which must give
    // the same bytes; the first save's bytes.
    QByteArray SaveTwice(TDrawing& ADrawing, const QString& AName,
                         std::unique_ptr<TDrawing>& AAgain)
    {
        // Both saves use midnight of the same day, so that a difference in the bytes can come only
        // from what the load lost or changed.
        const QByteArray first = Save(ADrawing, AName, EncodeDate(2026, 3, 4));
        AAgain = NewDrawing();
        Load(*AAgain, AName);
        EXPECT_EQ(Save(*AAgain, AName, EncodeDate(2026, 3, 4)).toStdString(), first.toStdString());
        return first;
    }

    // GoogleTest makes a new fixture for each test, so file names such as d.pro, used by two
    // tests, do not meet.
    mrltest::TempDir FDir;
};

TDateTime SavedAt(Word AHour, Word AMinute)
{
    return EncodeDate(2026, 3, 4) + EncodeTime(AHour, AMinute, 5, 0);
}

} // namespace

// Gives the project-level setups values that are easy to tell from defaults, some of them hard to
// write (quotes, blanks, a line break, an empty text), then loads the saved file into a new
// project. RevisionStart, DIANormalSnap and the wire numbers' start value have no check of their
// own; only the byte comparison at the end covers them.
TEST_F(ProjectRecordsTest, ProjectLevelRecordsRoundTrip)
{
    auto drawing = NewDrawing();
    TDrawing& d = *drawing;
    d.Comments()->Add(QStringLiteral("first 'comment'"));
    d.Comments()->Add(QStringLiteral("#-#"));
    d.ApplicationData()->WriteString(QStringLiteral("Sec"), QStringLiteral("Key"),
                                     QStringLiteral("a b"));
    d.ProjectAskData()->Add(QStringLiteral("Customer"));
    d.ProjectUserData()->Add(QStringLiteral("ACME \"x y\""));
    d.LocalAskData()->Add(QStringLiteral("Drawn"));
    d.LocalAskData()->Add(QStringLiteral("Checked"));
    d.SetTitle(QStringLiteral("Plant"));
    d.SetRevisionStart(3);
    d.SetRevisionStop(9);
    d.SetDIANormalSnap(2500);
    d.SetGRPFineSnap(125);
    d.SetStringCharSet(QStringLiteral("RUSSIAN"));
    d.SetOpenPassWord(QStringLiteral("abc"));
    // A line break inside a value: written as it is, it would cut the record in two, as the file
    // is read line by line.
    d.SetSavePassWord(QStringLiteral("x\ny"));
    d.SetLastInternalPIDID(77);
    d.WireNoData()->SetPrefix(QStringLiteral("W"));
    d.WireNoData()->SetStartValue(100);
    TStringList excludes;
    excludes.Add(QStringLiteral("GND"));
    excludes.Add(QStringLiteral("PE"));
    d.WireNoData()->SetExcSignals(&excludes);
    (void)d.SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    d.ReferenceIDs()->AddID(asFunction, QStringLiteral("A1"), QStringLiteral("Pumps"));
    // A blank inside the designation and an empty description, next to the plain pair before it.
    d.ReferenceIDs()->AddID(asLocation, QStringLiteral("L 2"), QString());
    (void)d.SetSignalNames(std::make_unique<TStringList>());
    d.SignalNames()->Add(QStringLiteral("L1"));
    d.AddPage(new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500, 0,
                           0, nullptr));
    d.Pages()->Page(0)->PageComments()->Add(QStringLiteral("page note"));
    // 1250 and the scale 0.5 do not occur in the page's constructor call, so they can come back
    // only through the file.
    d.Pages()->Page(0)->SetGrid(1250);
    d.Pages()->Page(0)->SetScale(0.5);
    d.AddPage(new TDocPage(QStringLiteral("2a"), QStringLiteral("A4"), pt_Schematic, 1.0, 0, 2500,
                           0, 0, nullptr));
    // The two questions in LocalAskData must be there first. They give the page's own data two
    // entries, so that SetStrings(1, ...) below has a second one to fill, the answer to "Checked".
    d.AdjustUserDataCount(d.Pages()->Page(0), nullptr);
    d.AdjustUserDataCount(d.Pages()->Page(1), nullptr);
    d.Pages()->Page(1)->LocalUserData()->SetStrings(1, QStringLiteral("Ann"));
    d.Pages()->Page(1)->SetTitle(QStringLiteral("Second"));
    d.SetPageIndex(2);

    // 14:30 gives coordinate order 2; the comment list switches back before any coordinate.
    const QByteArray first = Save(d, QStringLiteral("a.pro"), SavedAt(14, 30));
    // Quotes inside a quoted comment are doubled, and the leading # of "#-#" is written as &#35;.
    // The search includes the line before, so it also fixes that the comments follow directly
    // after the switch to order 0.
    EXPECT_TRUE(first.contains("\r\n.xyz 0\r\n.Comment 'first ''comment'''\r\n.Comment &#35;-#"))
        << first.toStdString();

    auto loaded = NewDrawing();
    Load(*loaded, QStringLiteral("a.pro"));
    EXPECT_TRUE(FWarnings.isEmpty()) << FWarnings.toStdString();
    const TDrawing& l = *loaded;
    EXPECT_EQ(l.Comments()->Text(), d.Comments()->Text());
    EXPECT_EQ(l.ApplicationData()->ReadString(QStringLiteral("Sec"), QStringLiteral("Key"), {}),
              QStringLiteral("a b"));
    EXPECT_EQ(l.ProjectUserData()->Text(), d.ProjectUserData()->Text());
    EXPECT_EQ(l.LocalAskData()->Text(), d.LocalAskData()->Text());
    EXPECT_EQ(l.Title(), QStringLiteral("Plant"));
    EXPECT_EQ(l.RevisionStop(), 9);
    EXPECT_EQ(l.GRPFineSnap(), 125);
    EXPECT_EQ(l.StringCharSet(), QStringLiteral("RUSSIAN"));
    EXPECT_EQ(l.OpenPassWord(), QStringLiteral("abc"));
    EXPECT_EQ(l.SavePassWord(), QStringLiteral("x\ny"));
    EXPECT_EQ(l.LastInternalPIDID(), 77);
    EXPECT_EQ(l.WireNoData()->Prefix(), QStringLiteral("W"));
    EXPECT_EQ(l.WireNoData()->ExcSignals()->Text(), excludes.Text());
    // The next check goes through this pointer, so a missing list has to end the test here.
    ASSERT_NE(l.ReferenceIDs(), nullptr);
    EXPECT_EQ(l.ReferenceIDs()->StringDescr(asFunction, 0), QStringLiteral("Pumps"));
    EXPECT_EQ(l.SignalNames()->Text(), d.SignalNames()->Text());
    ASSERT_EQ(l.Pages()->Count(), 2);
    EXPECT_EQ(l.PageIndex(), 2);
    EXPECT_EQ(l.Pages()->Page(0)->Grid(), 1250);
    EXPECT_DOUBLE_EQ(l.Pages()->Page(0)->Scale(), 0.5);
    EXPECT_EQ(l.Pages()->Page(0)->PageComments()->Strings(0), QStringLiteral("page note"));
    EXPECT_EQ(l.Pages()->Page(1)->PageNumber(), QStringLiteral("2a"));
    EXPECT_EQ(l.Pages()->Page(1)->SizeName(), d.Pages()->Page(1)->SizeName());
    EXPECT_EQ(l.Pages()->Page(1)->LocalUserData()->Strings(1), QStringLiteral("Ann"));
    EXPECT_EQ(l.Pages()->Page(1)->Title(), QStringLiteral("Second"));

    // Saved again at the same time: the same bytes.
    EXPECT_EQ(Save(*loaded, QStringLiteral("a.pro"), SavedAt(14, 30)).toStdString(),
              first.toStdString());
}

TEST_F(ProjectRecordsTest, PageIndexesFromTheFile)
{
    struct Case {
        const char* Project; // the project record's current page
        QStringList Pages;   // the page records' index fields
        int Count;
        int Current;
    };
    // Traced for two pages: 3 is one past the last, so a third page is made and becomes current; 7
    // is further off, so nothing is added and page 2, the last one read, stays current; 1 selects
    // the first page.
    const Case cases[] = {
        // The project record's page 0 keeps the current page; one past the last appends.
        {"0", {"1", "2"}, 2, 2},
        {"3", {"1", "2"}, 3, 3},
        {"7", {"1", "2"}, 2, 2},
        // An index far beyond the pages makes only the next page.
        {"1", {"1", "2000000000"}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Project);
        auto drawing = NewDrawing();
        // The warnings gather over the loop; without this, one from an earlier case would count
        // for a later one.
        FWarnings.clear();
        FIo->InitObjectData();
        FIo->SetDrawing(drawing.get());
        FIo->SetCurPage(nullptr);
        QStringList lines = {QStringLiteral(".KvnCADProject x V17.0 %1").arg(c.Project)};
        // arg() fills both places at once: index 2 gives ".Page p2 2".
        for (const QString& index : c.Pages)
            lines << QStringLiteral(".Page p%1 %1").arg(index) << QStringLiteral(".EndPage");
        lines << QStringLiteral(".EndProject");
        for (const QString& line : lines) {
            FIo->SetCurrentLine(line);
            FIo->DecodeFileData();
        }
        EXPECT_EQ(drawing->Pages()->Count(), c.Count);
        EXPECT_EQ(drawing->PageIndex(), c.Current);
        // The warning is expected only where the last index is longer than five characters:
        // "2000000000" has ten, "2" has one.
        EXPECT_EQ(FWarnings.contains(QLatin1String("2000000000")), c.Pages.last().size() > 5);
    }
}

// A damaged file: page 5 of two pages is read as page 3, and the record for page 3 after it
// would have merged into that page; one page holds two groups of one number.
TEST_F(ProjectRecordsTest, RepeatedPageIndexesAndGroupNumbersReadAndWriteBackAsTheyCame)
{
    // The record with index 5 becomes the third page. The later index 3 is then taken already, so
    // page "p" is added as a fourth instead of putting group d into page "5".
    const QStringList lines = {".KvnCADProject x V17.0 1",
                               ".Page 1 1",
                               ".EndPage",
                               ".Page 2 2",
                               ".EndPage",
                               ".Page 5 5",
                               ".ObjGrp a 15 0 0 0 0 0 0 0",
                               ".ObjGrp b 4 1 0 0 0 0 0 0",
                               ".ObjGrp c 4 2 0 0 0 0 0 0",
                               ".EndPage",
                               ".Page p 3",
                               ".ObjGrp d 4 3 0 0 0 0 0 0",
                               ".EndPage",
                               ".EndProject"};
    auto drawing = LoadLines(QStringLiteral("d.pro"), lines);
    // One text per page, its number and then name/number of the groups in list order.
    const auto groups = [](const TDrawing& ADrawing) {
        QStringList pages;
        for (int i = 0; i < ADrawing.Pages()->Count(); ++i) {
            const TDocPage* page = ADrawing.Pages()->Page(i);
            QString text = page->PageNumber() + u':';
            for (const auto& group : *page->ObjGrps())
                text += QStringLiteral(" %1/%2").arg(group->ObjGrpName()).arg(group->ObjGrpID());
            pages << text;
        }
        return pages;
    };
    // Groups are ordered by number, so a/15 moves behind although it came first; b and c share
    // number 4 and keep the order of the file.
    EXPECT_EQ(groups(*drawing), QStringList({"1:", "2:", "5: b/4 c/4 a/15", "p: d/4"}));
    EXPECT_TRUE(FWarnings.contains(QLatin1String("Page index 3 was read already")))
        << FWarnings.toStdString();
    // Item 1 of the third page is c, whose record has 2 after the group number; b's has 1. So the
    // two groups were not merged.
    EXPECT_EQ(drawing->Pages()->Page(2)->ObjGrps()->GetItem(1)->Status(), 2);

    std::unique_ptr<TDrawing> loaded;
    SaveTwice(*drawing, QStringLiteral("e.pro"), loaded);
    EXPECT_EQ(groups(*loaded), groups(*drawing));
}

// Colours read as negative numbers (a damaged file) are written as read: above the range of the
// reader's numbers, the saved file would not load again.
TEST_F(ProjectRecordsTest, NegativeColoursAreWrittenAsTheyWereRead)
{
    // Written as an unsigned 32-bit number, -5 would be 4294967291, above the largest signed one,
    // 2147483647.
    const QStringList lines = {".KvnCADProject x V17.0 1",
                               ".Page 1 1",
                               ".Text t 1000 2000 0 250 0 0 0 -5 1",
                               ".Arc 1000 2000 0 2500 0 900 -6 0 1",
                               ".Line 0 0 0 0 1000 0 0 1 -7",
                               ".EndPage",
                               ".EndProject"};
    auto drawing = LoadLines(QStringLiteral("c.pro"), lines);
    std::unique_ptr<TDrawing> loaded;
    const QByteArray first = SaveTwice(*drawing, QStringLiteral("d.pro"), loaded);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    // The .Line record is written back as .Poly, so the third text differs from what was read; the
    // arc is compared up to its colour only.
    for (const char* written : {".Text t 1000 2000 0 250 0 0 0 -5 1",
                                ".Arc 1000 2000 0 2500 0 900 -6", ".Poly 0 0 0 0 0 0 0 1 -7"})
        EXPECT_TRUE(first.contains(written)) << written;
}

TEST_F(ProjectRecordsTest, LibraryTypeRecordsNameAndTypeTheirType)
{
    auto drawing = NewDrawing();
    // Twelve types, T0 to T11, put the type read below at index 12, which is where the number in
    // its made-up name comes from.
    for (int i = 0; i < 12; ++i)
        drawing->LibTypes()->DoAdd(new TGdrLibType(QStringLiteral("T%1").arg(i)));
    FIo->InitObjectData();
    FIo->SetDrawing(drawing.get());
    FIo->SetCurPage(nullptr);
    // The symbol record has an empty name, and its field 5,2 carries both symbol types. The title
    // is stored under language 1031 and looked up by that number.
    for (const char* line :
         {".KvnCADProject x V17.0 0", ".KvnCADSymbol \"\" 0 0 0 0 0 \"\" 5,2 V17.0",
          ".Title 'Motor' 1031", ".EndType", ".EndProject"}) {
        FIo->SetCurrentLine(QLatin1String(line));
        FIo->DecodeFileData();
    }
    // LibType(12) below needs a thirteenth entry, so a wrong count ends the test.
    ASSERT_EQ(drawing->LibTypes()->Count(), 13);
    const TGdrLibType* type = drawing->LibTypes()->LibType(12);
    // A nameless type is named after the types before it.
    EXPECT_EQ(type->LibName(), QStringLiteral("Kvn_12"));
    EXPECT_EQ(type->SymbolType1(), TSymbolType(5));
    EXPECT_EQ(type->SymbolType2(), TSymbolType(2));
    EXPECT_EQ(type->FindLanguageTitle(1031), QStringLiteral("Motor"));
    // The reader still points to the type after its end record and the project's.
    EXPECT_EQ(FIo->NewLibType(), type);
}
