#include "DrawingTestSupport.h"

#include "cadfile/CadFileServices.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Streams.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"

#include <stdexcept>

using cadtest::AddTextRecord;
using cadtest::DrawingFileTest;
using cadtest::NewDrawing;

namespace {

TGdrLine* Line(TLongPoint AFrom, TLongPoint ATo)
{
    auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    line->AddLinePoint({AFrom.X, AFrom.Y, 0});
    line->AddLinePoint({ATo.X, ATo.Y, 0});
    return line;
}

// The project's first page, with a line of its own.
TDocPage* AddPageWithALine(TDrawing& ADrawing)
{
    auto* page = new TDocPage(QStringLiteral("1"), QStringLiteral("A3"), pt_Schematic, 1.0, 0, 2500,
                              0, 0, nullptr);
    ADrawing.AddPage(page);
    page->InsertLine(Line({1000, 1000}, {2000, 1000}));
    return page;
}

class SymbolUnpackTest : public DrawingFileTest {
protected:
    SymbolUnpackTest() : FDrawing(NewDrawing()), FPage(AddPageWithALine(*FDrawing))
    {
        FIo->SetDrawing(FDrawing.get());
        FIo->SetCurPage(FPage);
        FIo->NoteCountsBeforeLoad();
    }
    // What a symbol file's records put on the page.
    void LoadOntoThePage(const QString& AText, const QString& APin)
    {
        auto* line = new TGdrLine(2, ls_Solid, 350, 0, 0);
        line->AddLinePoint({50000, 30000, 0});
        line->AddLinePoint({54000, 36000, 0});
        FPage->InsertLine(line);
        auto* text = new TGdrText(AText, 0, 250, 0, to_LB, 0, {51000, 37000, 0});
        text->SetTextType(tt_FreeText);
        FPage->InsertText(text);
        auto* pin = new TConnection({50000, 30000, 0}, 0);
        pin->InitPinTexts(FDrawing->DefTexts());
        pin->PinTexts()->GetPinText(tt_PinName)->SetTheText(APin);
        FPage->InsertConnection(pin);
    }
    std::unique_ptr<TDrawing> FDrawing;
    TDocPage* FPage = nullptr;
};

} // namespace

TEST_F(SymbolUnpackTest, ObjectsTheLoadAddedBecomeALibraryTypeAtTheOrigin)
{
    LoadOntoThePage(QStringLiteral("K"), QStringLiteral("1"));
    EXPECT_TRUE(FIo->PageObjectsLoaded(FPage));
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("/lib/RELAY.SYM")));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->LibName(), QStringLiteral("RELAY.SYM"));
    ASSERT_EQ(type->Lines()->Count(), 1);
    // The lower left corner of the objects is at 0, 0.
    EXPECT_EQ(type->Lines()->Line(0)->Point(0)->Position().X, 0);
    EXPECT_EQ(type->Lines()->Line(0)->Point(0)->Position().Y, 0);
    EXPECT_EQ(type->Texts()->Items(0)->Position().Y, 7000);
    EXPECT_EQ(type->Connections()->GetItem(0)->Position().X, 0);
    EXPECT_TRUE(type->IsReferenceOnly());
    // The page is as it was before the load.
    EXPECT_EQ(FPage->Lines()->Count(), 1);
    EXPECT_EQ(FPage->Lines()->Line(0)->Point(0)->Position().X, 1000);
    EXPECT_TRUE(!FPage->Texts() || FPage->Texts()->Count() == 0);
    EXPECT_TRUE(!FPage->Connections() || FPage->Connections()->Count() == 0);
    EXPECT_FALSE(FIo->PageObjectsLoaded(FPage));
}

TEST_F(SymbolUnpackTest, TypeFilesDecodeTheirTexts)
{
    FIo->SetFileFormat(ff_Typ);
    FDrawing->ProjectAskData()->Add(QStringLiteral("Customer"));
    FDrawing->ProjectAskData()->Add(QStringLiteral("Drawn by"));
    LoadOntoThePage(QStringLiteral("Drawn by #Sb#"), QStringLiteral("@3"));
    auto* comment = new TGdrText(QStringLiteral("#co# a note"), 0, 250, 0, to_LB, 0, {});
    comment->SetTextType(tt_FreeText);
    FPage->InsertText(comment);
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("X.TYP")));
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(!type->Texts() || type->Texts()->Count() == 0);
    ASSERT_NE(type->DataFields(), nullptr);
    ASSERT_EQ(type->DataFields()->Count(), 1);
    const TDataField* field = type->DataFields()->GetItem(0);
    EXPECT_EQ(field->DataNo(), 10);
    EXPECT_EQ(field->TheText(), QStringLiteral("Drawn by"));
    EXPECT_EQ(field->PreStr(), QStringLiteral("Drawn by "));
    EXPECT_EQ(type->Connections()->GetItem(0)->PinTexts()->GetPinText(tt_PinName)->TheText(),
              QStringLiteral("3"));
}

TEST_F(SymbolUnpackTest, ALibraryTypeTheLoadAddedIsTheResult)
{
    FDrawing->LibTypes()->InsertLibType(new TGdrLibType(QStringLiteral("ADDED.SYM")), false);
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("ADDED.SYM")));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->LibName(), QStringLiteral("ADDED.SYM"));
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 0);
}

TEST_F(SymbolUnpackTest, ASymbolFileLaidOutOnItsPage)
{
    auto* type = new TGdrLibType(QStringLiteral("LOADED.SYM"));
    auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    line->AddLinePoint({-2000, 0, 0});
    line->AddLinePoint({2000, 0, 0});
    type->InsertLine(line);
    type->InsertConnection(new TConnection({-2000, 0, 0}, 0));
    type->CalculateSymbolRect();
    FDrawing->LibTypes()->InsertLibType(type, false);
    FIo->SetSymbolMode(true);
    FIo->UnPackSymbolOntoPage();
    FIo->SetSymbolMode(false);
    // The type's objects stand about the page's origin, near the middle of the sheet.
    const T3DLongPoint origin = FPage->Origo();
    EXPECT_GT(origin.X, 0);
    EXPECT_GT(origin.Y, 0);
    EXPECT_EQ(origin.X % 2500, 0);
    ASSERT_EQ(FPage->Lines()->Count(), 2);
    EXPECT_EQ(FPage->Lines()->Line(1)->Point(0)->Position().X, origin.X - 2000);
    EXPECT_EQ(FPage->Lines()->Line(1)->Point(0)->Position().Y, origin.Y);
    ASSERT_EQ(FPage->Connections()->Count(), 1);
    // The type the load added leaves the project again.
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 0);
}

// The definition's fitting of a symbol read as a library type: scaled about 0,0, the lowest
// point (the leftmost of equals) onto the snap, the whole moved back by half its size, the
// symbol texts beside the box.
TEST_F(SymbolUnpackTest, DefinitionsFitTheObjectsOfALoadedSymbol)
{
    UseDefinition({QStringLiteral("SymbolScale=2"), QStringLiteral("LowYToSnap=Yes"),
                   QStringLiteral("SymbTextRelLeft=Yes")});
    FIo->SetDrawing(FDrawing.get());
    FIo->SetCurPage(FPage);
    FIo->NoteCountsBeforeLoad();
    // At 0,0 after the copy: (1000, 0), (4000, 0), (0, 6000).
    auto* line = new TGdrLine(3, ls_Solid, 0, 0, 0);
    for (const T3DLongPoint& p : {T3DLongPoint{51000, 30000, 0}, T3DLongPoint{54000, 30000, 0},
                                  T3DLongPoint{50000, 36000, 0}})
        line->AddLinePoint(p);
    FPage->InsertLine(line);
    std::unique_ptr<TGdrLibType> type(FIo->UnPackSymbolAsLibType(QStringLiteral("FIT.SYM")));
    ASSERT_NE(type, nullptr);
    const TGdrLine* fitted = type->Lines()->Line(0);
    // Scaled: (2000, 0), (8000, 0), (0, 12000); (2000, 0) onto the snap adds 500; minus half of
    // 8000 x 12000 on the snap is (-5000, -5000).
    const T3DLongPoint want[] = {{-2500, -5000, 0}, {3500, -5000, 0}, {-4500, 7000, 0}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(fitted->Point(k)->Position().X, want[k].X);
        EXPECT_EQ(fitted->Point(k)->Position().Y, want[k].Y);
    }
    const TGdrText* name = type->SymbolTexts()->GetSymbText(tt_SymbolName);
    const TGdrText* standard = FDrawing->DefTexts()->GetText(tt_SymbolName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Position().X, standard->Position().X + 3500);
    EXPECT_EQ(name->Position().Y, standard->Position().Y + 1000);
    EXPECT_EQ(type->SymbolBox.Left, -4500);
}

// Without the options a symbol laid out on its page stays as the page put it; with a scale it is
// centred on the page's origin.
TEST_F(SymbolUnpackTest, ScaledSymbolsAreCentredOnTheirPagesOrigin)
{
    UseDefinition({QStringLiteral("SymbolScale=0.5")});
    FIo->SetDrawing(FDrawing.get());
    FIo->SetCurPage(FPage);
    FIo->NoteCountsBeforeLoad();
    auto* type = new TGdrLibType(QStringLiteral("LOADED.SYM"));
    auto* line = new TGdrLine(2, ls_Solid, 0, 0, 0);
    line->AddLinePoint({-20000, 0, 0});
    line->AddLinePoint({20000, 10000, 0});
    type->InsertLine(line);
    type->CalculateSymbolRect();
    FDrawing->LibTypes()->InsertLibType(type, false);
    FIo->UnPackSymbolOntoPage();
    const T3DLongPoint origin = FPage->Origo();
    TLongRect rect = EmptyLongRect();
    FPage->ObjectsLongRect(rect, true, true, false, false);
    EXPECT_LE(std::abs((rect.Left + rect.Right) / 2 - origin.X), 1250);
    EXPECT_LE(std::abs((rect.Bottom + rect.Top) / 2 - origin.Y), 1250);
    // The page's own line was scaled with the rest: 1000 wide becomes 500.
    const TGdrLine* own = FPage->Lines()->Line(0);
    EXPECT_EQ(own->Point(1)->Position().X - own->Point(0)->Position().X, 500);
}

// A library type of the symbol-type format read in symbol mode: "@" pins lose the mark, a ","
// makes a multi-symbol, and a type without titles takes its page's.
TEST_F(SymbolUnpackTest, TypeFileLibraryTypesTakeTheirPinMarksAndPageTitles)
{
    std::unique_ptr<TGdrLibType> type(
        MakeGeneratedLibType(*FDrawing->DefTexts(), QStringLiteral("T.SYM"), 2));
    type->Connections()
        ->GetItem(0)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("@1,2"));
    type->Connections()
        ->GetItem(1)
        ->PinTexts()
        ->GetPinText(tt_PinName)
        ->SetTheText(QStringLiteral("3,4"));
    String path = FDir.File(QStringLiteral("T.SYM"));
    ASSERT_TRUE(FIo->SaveADataFile(path, FDrawing.get(), false, true, type.get(), FPage));
    FPage->AddTitle(QStringLiteral("Relay"), 1033);
    FIo->SetSymbolMode(true);
    FIo->SetFileFormat(ff_Typ);
    Load(*FDrawing, QStringLiteral("T.SYM"));
    FIo->SetSymbolMode(false);
    ASSERT_EQ(FDrawing->LibTypes()->Count(), 1);
    const TGdrLibType* loaded = FDrawing->LibTypes()->LibType(0);
    auto pinName = [loaded](int AIndex) {
        return loaded->Connections()
            ->GetItem(AIndex)
            ->PinTexts()
            ->GetPinText(tt_PinName)
            ->TheText();
    };
    EXPECT_EQ(pinName(0), QStringLiteral("1,2"));
    EXPECT_EQ(pinName(1), QStringLiteral("3,4"));
    EXPECT_TRUE(loaded->MultiSymbol());
    ASSERT_NE(loaded->Titles(), nullptr);
    EXPECT_EQ(loaded->Titles()->Count(), 1);
    EXPECT_EQ(loaded->Title(), QStringLiteral("Relay"));
}

// A symbol-type file read in symbol mode takes its type from the keyword record, not from the
// type field; other formats keep the field and ignore the keyword.
TEST_F(SymbolUnpackTest, TypeFileKeywordsGiveTheSymbolType)
{
    UseDefinition({}, [](QString& AText) {
        AddTextRecord(AText, QStringLiteral(".SymbolTypeCommand"), QStringLiteral(".Kind"));
    });
    std::unique_ptr<TGdrLibType> type(
        MakeGeneratedLibType(*FDrawing->DefTexts(), QStringLiteral("T.SYM"), 1));
    type->SetSymbolType1(st_Terminal);
    String path = FDir.File(QStringLiteral("T.SYM"));
    ASSERT_TRUE(FIo->SaveADataFile(path, FDrawing.get(), false, true, type.get(), FPage));
    const QByteArray saved = FDir.Read(QStringLiteral("T.SYM"));
    struct Case {
        const char* Keyword;
        Byte Format;
        TSymbolType Expected;
    };
    const Case cases[] = {
        {"relay", ff_Typ, st_Relay},
        {" MasterRef", ff_Typ, st_MasterRef},
        {"BOGUS", ff_Typ, st_Normal},
        {"RELAY", ff_Symbol, st_Terminal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keyword);
        QByteArray file = saved;
        file.insert(file.indexOf("\r\n") + 2, QByteArray(".Kind ") + c.Keyword + "\r\n");
        FDir.Write(QStringLiteral("K.SYM"), file);
        auto drawing = NewDrawing();
        FIo->SetSymbolMode(true);
        FIo->SetFileFormat(c.Format);
        Load(*drawing, QStringLiteral("K.SYM"));
        FIo->SetSymbolMode(false);
        ASSERT_EQ(drawing->LibTypes()->Count(), 1);
        EXPECT_EQ(drawing->LibTypes()->LibType(0)->SymbolType1(), c.Expected);
    }
}

namespace {

// Symbol files loaded through the public load onto a project that holds a page with a line of
// its own and the library type K.SYM, which a placed symbol of a file may use.
class SymbolLoadTest : public DrawingFileTest {
protected:
    SymbolLoadTest() : FDrawing(NewDrawing()), FPage(AddPageWithALine(*FDrawing))
    {
        FDrawing->SetPageIndex(1);
        auto* held = new TGdrLibType(QStringLiteral("K.SYM"));
        held->InsertLine(Line({-1000, 0}, {1000, 0}));
        held->CalculateSymbolRect();
        FDrawing->LibTypes()->InsertLibType(held, false);
        FDir.Write("Relay.SYM", Lines(RelayFile()));
        FDir.Write("Panel.SYM", Lines(PanelFile()));
    }
    ~SymbolLoadTest() override
    {
        FIo->LoadLocal = false;
        SetCadFileServices({});
    }
    static QByteArray Lines(const QStringList& ALines)
    {
        return ALines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    }
    // A symbol of library-type records: a line, a free text, a data field, the symbol texts, a
    // pin with its texts and a single reference.
    static QStringList RelayFile()
    {
        const QString none = QStringLiteral(" 0 0 0 0 0 0 0 0 0 0");
        return {".KvnCADSymbol Relay.SYM -2500 -5000 2500 5000 0 '04-03-2026 09:30:00' 6 V17.0",
                ".Title Relay 1033",
                ".Poly 0 0 0 0 0 0 0 0 0 0 250 0 0 0 0 0 0 0 0",
                ".pt 0 0 -5000 0 0",
                ".pt 0 0 5000 0 0",
                ".EndPoly",
                ".Text NOTE 3000 0 0 25 0 0 3 0 0" + none,
                ".DField 'Drawn by' 3000 -3000 0 25 0 0 3 0 0" + none,
                ".FData \"\" ' ' 0 \"\" 10 \"\" 0",
                ".Name -K 4500 0 0 30 0 0 3 0 0" + none,
                ".Type \"\" 0 0 0 50 0 0 0 0 0" + none,
                ".Article \"\" 0 0 0 50 0 0 0 0 0" + none,
                ".Func \"\" 0 0 0 50 0 0 0 0 0" + none,
                ".con 0 -5000 0 0 1 0 0 \"\" 0 0 0",
                ".PinName A1 -600 -4000 0 20 0 0 5 0 0" + none,
                ".PinFunc \"\" 0 -5000 0 25 0 0 0 0 0" + none,
                ".PinLabel \"\" 0 -5000 0 25 0 0 0 0 0" + none,
                ".PinDescr \"\" 0 -5000 0 25 0 0 0 0 0" + none,
                ".SRef 128 1 \"\" 0 0 0",
                ".RefText \"\" 4500 -3000 0 20 0 0 3 0 0" + none,
                ".EndType"};
    }
    // A symbol whose records are page objects: a line, a free text, a pin and a placed K.SYM.
    static QStringList PanelFile()
    {
        const QString none = QStringLiteral(" 0 0 0 0 0 0 0 0 0 0");
        return {".KvnCADSymbol Panel.SYM 0 0 0 0 0 '04-03-2026 09:30:00' 0 V17.0",
                ".Page 1 1 '04-03-2026 09:30:00' 0 2500 1 0 0 0 0 0 0 0 0 210000 148500 0 A3|ISOA "
                "420000 297000 -25000 -10000 -10000 -10000 \"\"",
                ".Poly 0 0 0 0 0 0 0 0 0 0 250 0 0 0 0 0 0 0 0",
                ".pt 0 50000 30000 0 0",
                ".pt 0 54000 36000 0 0",
                ".EndPoly",
                ".Text NOTE 51000 37000 0 25 0 0 3 0 0" + none,
                ".con 50000 30000 0 0 1 0 0 \"\" 0 0 0",
                ".PinName X1 49400 31000 0 20 0 0 5 0 0" + none,
                ".Sym K.SYM 60000 30000 0 0 0 2 0 0 0 1 0 1 0 0 0 0 0 0 0",
                ".EndSym",
                ".EndPage",
                ".EndType"};
    }
    // The public load as a symbol; the result is the test's unless shared.
    bool LoadSymbol(const String& AName, int AMode, std::unique_ptr<TGdrLibType>& AType)
    {
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = FPage;
        const bool loaded = FIo->LoadDataFile(AName, FDrawing.get(), false, 2500, paint, AMode,
                                              false, true, nullptr, type, page);
        EXPECT_EQ(page, FPage) << "the caller's page comes back";
        EXPECT_TRUE(paint);
        AType.reset(FIo->LibTypeShared ? nullptr : static_cast<TGdrLibType*>(type));
        return loaded;
    }
    int PageCount(const TKvnObjectList* AList) const { return AList ? AList->Count() : 0; }
    static String PinName(const TFigurObject& AFigure, int AIndex)
    {
        return AFigure.Connections()
            ->GetItem(AIndex)
            ->PinTexts()
            ->GetPinText(tt_PinName)
            ->TheText();
    }

    // Settings first: the symbol folder and the page defaults come from them.
    modeltest::TTestSettings FSettings;
    std::unique_ptr<TDrawing> FDrawing;
    TDocPage* FPage = nullptr;
};

} // namespace

// Every load mode and kind of symbol file: what the caller gets, what the page gets, and that
// the placed symbols and library types the load added never stay in the project.
TEST_F(SymbolLoadTest, EveryLoadModeUnpacksWhatTheFileHolds)
{
    FSettings->SetLibraries(lt_Symbol, FDir.Path() + u'/');
    // The cache serves the relay for a file whose own bytes are another symbol's.
    FDir.Write("Cached.SYM", Lines({".KvnCADSymbol Other 0 0 0 0 0 \"\" 0 V17.0", ".EndType"}));
    TCadFileServices services;
    services.SymbolCache = [](TStream* AStream, const String& AName) {
        if (!AName.endsWith(QLatin1String("Cached.SYM")))
            return false;
        const QByteArray bytes = Lines(RelayFile());
        AStream->Write(bytes.constData(), int(bytes.size()));
        return true;
    };
    SetCadFileServices(services);
    struct TCase {
        const char* Name;
        QString File;
        int Mode;
        bool Cache;
        // The type's lines, pins, texts and data fields (the page's added ones in other modes);
        // the first pin's name.
        int Lines, Pins, Texts, Fields;
        QString Pin;
        bool Reference;
    };
    const TCase cases[] = {
        {"library-type records as a library type", FDir.File("Relay.SYM"), 1, false, 1, 1, 1, 1,
         "A1", true},
        {"found in the symbol folder by its bare name", "Relay", 1, false, 1, 1, 1, 1, "A1", true},
        {"through the symbol cache", FDir.File("Cached.SYM"), 1, true, 1, 1, 1, 1, "A1", true},
        // The placed K.SYM is laid out as its type's line.
        {"page-object records as a library type", FDir.File("Panel.SYM"), 1, false, 2, 1, 1, 0,
         "X1", false},
        {"library-type records laid out on the page", FDir.File("Relay.SYM"), 0, false, 1, 1, 1, 1,
         "A1", false},
        {"page-object records laid out on the page", FDir.File("Panel.SYM"), 0, false, 2, 1, 1, 0,
         "X1", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FIo->UseSymbolCache = c.Cache;
        const int lines = PageCount(FPage->Lines());
        const int pins = PageCount(FPage->Connections());
        const int texts = PageCount(FPage->Texts());
        const int fields = PageCount(FPage->DataFields());
        std::unique_ptr<TGdrLibType> type;
        ASSERT_TRUE(LoadSymbol(c.File, c.Mode, type));
        FIo->UseSymbolCache = false;
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
        // What the load added went again: K.SYM is the project's only type, no symbol is placed.
        ASSERT_EQ(FDrawing->LibTypes()->Count(), 1);
        EXPECT_EQ(FDrawing->LibTypes()->LibType(0)->LibName(), QStringLiteral("K.SYM"));
        EXPECT_EQ(PageCount(FPage->Symbols()), 0);
        if (c.Mode == 1) {
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->LibName(),
                      GetFileNamePart(2, c.File) + (c.File.contains(u'.') ? QString() : ".SYM"));
            EXPECT_EQ(PageCount(type->Lines()), c.Lines);
            ASSERT_EQ(PageCount(type->Connections()), c.Pins);
            EXPECT_EQ(PinName(*type, 0), c.Pin);
            EXPECT_EQ(PageCount(type->Texts()), c.Texts);
            EXPECT_EQ(PageCount(type->DataFields()), c.Fields);
            EXPECT_EQ(type->Reference() != nullptr, c.Reference);
            // The caller's page is as it was.
            EXPECT_EQ(PageCount(FPage->Lines()), lines);
            EXPECT_EQ(PageCount(FPage->Connections()), pins);
            EXPECT_EQ(PageCount(FPage->Texts()), texts);
            EXPECT_EQ(PageCount(FPage->DataFields()), fields);
            continue;
        }
        EXPECT_EQ(type, nullptr);
        EXPECT_EQ(PageCount(FPage->Lines()), lines + c.Lines);
        ASSERT_EQ(PageCount(FPage->Connections()), pins + c.Pins);
        EXPECT_EQ(PinName(*FPage, pins), c.Pin);
        EXPECT_EQ(PageCount(FPage->Texts()), texts + c.Texts);
        EXPECT_EQ(PageCount(FPage->DataFields()), fields + c.Fields);
    }
}

// A symbol file that fails, here inside its page after a placed symbol, leaves page and project
// as they were in every mode: nothing the load added stays, and the type the project held,
// which only that symbol used, is kept.
TEST_F(SymbolLoadTest, AFailedSymbolLoadLeavesTheProjectAsItWas)
{
    QStringList cut = PanelFile();
    cut.erase(cut.end() - 2, cut.end());
    FDir.Write("Cut.SYM", Lines(cut));
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        FMessages.clear();
        std::unique_ptr<TGdrLibType> type;
        EXPECT_FALSE(LoadSymbol(FDir.File("Cut.SYM"), mode, type));
        EXPECT_EQ(type, nullptr);
        EXPECT_EQ(FMessages.size(), 1);
        ASSERT_EQ(FDrawing->LibTypes()->Count(), 1);
        EXPECT_EQ(FDrawing->LibTypes()->LibType(0)->LibName(), QStringLiteral("K.SYM"));
        EXPECT_EQ(PageCount(FPage->Lines()), 1);
        EXPECT_EQ(PageCount(FPage->Connections()), 0);
        EXPECT_EQ(PageCount(FPage->Texts()), 0);
        EXPECT_EQ(PageCount(FPage->Symbols()), 0);
    }
}

// Loads that do not unpack records of their own: a type the project holds comes back shared in
// the local-load mode, the file not read; a drawing import hands its objects over on a page of
// the load's own, and they become the library type; one that raises leaves nothing.
TEST_F(SymbolLoadTest, SharedTypesAndImportedDrawings)
{
    auto* held = new TGdrLibType(QStringLiteral("Gone.SYM"));
    FDrawing->LibTypes()->InsertLibType(held, false);
    FIo->LoadLocal = true;
    std::unique_ptr<TGdrLibType> type;
    bool paint = false;
    TFigurObject* shared = nullptr;
    TDocPage* page = FPage;
    ASSERT_TRUE(FIo->LoadDataFile(FDir.File("Gone.SYM"), FDrawing.get(), false, 2500, paint, 1,
                                  false, true, nullptr, shared, page));
    EXPECT_EQ(shared, held);
    EXPECT_TRUE(FIo->LibTypeShared);
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 2);
    FIo->LoadLocal = false;

    // Through the cache a held type of another time than the file's is not shared: the file is
    // read.
    auto* stale = new TGdrLibType(QStringLiteral("Cached.SYM"));
    stale->SetFileTime(12345);
    FDrawing->LibTypes()->InsertLibType(stale, false);
    FDir.Write("Cached.SYM", Lines(RelayFile()));
    TCadFileServices cache;
    cache.SymbolCache = [](TStream* AStream, const String&) {
        const QByteArray bytes = Lines(RelayFile());
        AStream->Write(bytes.constData(), int(bytes.size()));
        return true;
    };
    SetCadFileServices(cache);
    FIo->UseSymbolCache = true;
    ASSERT_TRUE(LoadSymbol(FDir.File("Cached.SYM"), 1, type));
    FIo->UseSymbolCache = false;
    EXPECT_FALSE(FIo->LibTypeShared);
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type.get(), stale);
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 3);
    FDrawing->LibTypes()->Extract(stale);
    delete stale;

    FDir.Write("Plan.DXF", "0\r\nEOF\r\n");
    TDocPage* importedOnto = nullptr;
    TCadFileServices services;
    services.ImportDwgDxf = [&](const String&, TDrawing*, TDocPage* APage, bool ASymbol, TObject*,
                                bool) {
        EXPECT_TRUE(ASymbol);
        importedOnto = APage;
        APage->InsertLine(Line({40000, 20000}, {45000, 20000}));
        return true;
    };
    SetCadFileServices(services);
    ASSERT_TRUE(LoadSymbol(FDir.File("Plan.DXF"), 1, type));
    ASSERT_NE(type, nullptr);
    EXPECT_NE(importedOnto, FPage);
    ASSERT_EQ(PageCount(type->Lines()), 1);
    EXPECT_EQ(type->Lines()->Line(0)->Point(0)->Position().X, 0);
    EXPECT_EQ(type->Lines()->Line(0)->Point(1)->Position().X, 5000);
    EXPECT_EQ(PageCount(FPage->Lines()), 1);
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 2);

    // An import that raises after it placed objects and added a type onto the page it was given
    // leaves neither.
    services.ImportDwgDxf = [&](const String&, TDrawing* ADrawing, TDocPage* APage, bool, TObject*,
                                bool) -> bool {
        APage->InsertLine(Line({40000, 20000}, {45000, 20000}));
        ADrawing->LibTypes()->InsertLibType(new TGdrLibType(QStringLiteral("Block.SYM")), false);
        throw std::runtime_error("import failed");
    };
    SetCadFileServices(services);
    EXPECT_THROW(LoadSymbol(FDir.File("Plan.DXF"), 0, type), std::runtime_error);
    EXPECT_EQ(PageCount(FPage->Lines()), 1);
    EXPECT_EQ(FDrawing->LibTypes()->Count(), 2);
}
