/*
 * Exercises the automation facade against a fake program held in memory. TFakeApp answers from
 * plain members that a test fills in or changes midway, and counts selected calls, so a test can
 * check both what the facade returns and how often it asked. This is how caching of pages and
 * tracking of built lists become visible. The last tests cover ownership of the global facade,
 * where the fake's reference count shows when a facade has let go and a second thread must bind
 * its own.
 */
#include "tools/toolclient/Kvn.h"

#include "plugins/base/IntList.h"
#include "plugins/base/RecordingApp.h"
#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

// A program with pages and symbols of its own; every call is still recorded.
class TFakeApp : public TRecordingApp {
public:
    // One IoStatus serves for all pins of the symbol, whatever connection index is asked.
    struct TSymbol {
        QString Name, File;
        int Type = 0;
        QStringList Pins;
        int IoStatus = 0;
    };
    // The index in this list is the page index of the interface. Pages and symbols are looked up
    // with at() inside noexcept methods, so a test must fill in each one it touches: a missing
    // entry ends the whole test program.
    std::vector<std::pair<QString, int>> PageList; // number, function
    std::map<int, TSymbol> Symbols;
    QString Version = QStringLiteral("11.0.1.1");
    // Equal values let the facade's project check pass; a test makes them differ to provoke the
    // mismatch error.
    int ActiveHandle = 1, OleProject = 1;
    int Placed = 0;

    // Looks before reading, so a call that never came counts as 0 and the const map is not
    // changed.
    int CountOf(const char* AName) const { return Named.count(AName) ? Named.at(AName) : 0; }

    kvn::HResult GetPageCount(int32_t* Value) noexcept override
    {
        Hit("GetPageCount");
        *Value = int32_t(PageList.size());
        return kvn::S_OK;
    }
    // The number travels in the string argument, while Value only reports success: -1 is the
    // automation form of true.
    kvn::HResult GetPageNumber(int32_t PageNo, kvn::KvnBStr* ANumber,
                               int16_t* Value) noexcept override
    {
        Hit("GetPageNumber");
        *ANumber = kvn::KvnFromQString(PageList.at(size_t(PageNo)).first);
        *Value = -1;
        return kvn::S_OK;
    }
    kvn::HResult GetPageParms(int32_t PageNo, int32_t* ASize, int32_t* AType, int32_t* AFunction,
                              double* AScale) noexcept override
    {
        Hit("GetPageParms");
        *ASize = 0;
        *AType = 0;
        *AFunction = PageList.at(size_t(PageNo)).second;
        *AScale = 1;
        return kvn::S_OK;
    }
    kvn::HResult GetProgramVersion(kvn::KvnBStr* Value) noexcept override
    {
        *Value = kvn::KvnFromQString(Version);
        return kvn::S_OK;
    }
    kvn::HResult GetActiveProjectHandle(int32_t* Value) noexcept override
    {
        *Value = ActiveHandle;
        return kvn::S_OK;
    }
    kvn::HResult GetActiveProject(int32_t* Value) noexcept override
    {
        *Value = OleProject;
        return kvn::S_OK;
    }
    kvn::HResult GetSymbolType(int32_t, int32_t SymbolHandle, int32_t* AType,
                               int16_t* Value) noexcept override
    {
        *AType = Symbols.at(SymbolHandle).Type;
        *Value = -1;
        return kvn::S_OK;
    }
    kvn::HResult GetSymbolText(int32_t, int32_t ASymbolHandle, kvn::KvnBStr* AName,
                               kvn::KvnBStr* ATypeText, kvn::KvnBStr* AArticle,
                               kvn::KvnBStr* AFunctionText) noexcept override
    {
        *AName = kvn::KvnFromQString(Symbols.at(ASymbolHandle).Name);
        *ATypeText = kvn::KvnFromQString(QString());
        *AArticle = kvn::KvnFromQString(QString());
        *AFunctionText = kvn::KvnFromQString(QString());
        return kvn::S_OK;
    }
    kvn::HResult GetSymbolConnectionCount(int32_t, int32_t ASymbolHandle,
                                          int32_t* Value) noexcept override
    {
        *Value = int32_t(Symbols.at(ASymbolHandle).Pins.size());
        return kvn::S_OK;
    }
    kvn::HResult GetSymbolConnectionText(int32_t, int32_t ASymbolHandle, int32_t ConnectionIndex,
                                         kvn::KvnBStr* Name, kvn::KvnBStr* FunctionText,
                                         kvn::KvnBStr* LabelText,
                                         kvn::KvnBStr* Description) noexcept override
    {
        *Name = kvn::KvnFromQString(Symbols.at(ASymbolHandle).Pins.at(ConnectionIndex));
        *FunctionText = kvn::KvnFromQString(QString());
        *LabelText = kvn::KvnFromQString(QString());
        *Description = kvn::KvnFromQString(QString());
        return kvn::S_OK;
    }
    kvn::HResult GetSymbolFileName(int32_t, int32_t SymbolHandle,
                                   kvn::KvnBStr* AFilename) noexcept override
    {
        *AFilename = kvn::KvnFromQString(Symbols.at(SymbolHandle).File);
        return kvn::S_OK;
    }
    kvn::HResult GetSymbolConnectionIOstatus(int32_t, int32_t ASymbolHandle, int32_t,
                                             int32_t* AStatus) noexcept override
    {
        *AStatus = Symbols.at(ASymbolHandle).IoStatus;
        return kvn::S_OK;
    }
    // Handles count up from 1, so each placed symbol gets a new one and none is 0.
    kvn::HResult PlaceSymbol(const char16_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                             int32_t* Value) noexcept override
    {
        *Value = ++Placed;
        return kvn::S_OK;
    }
    kvn::HResult CreateTermList() noexcept override { return Hit("CreateTermList"); }
    kvn::HResult FreeTermList() noexcept override { return Hit("FreeTermList"); }
    kvn::HResult CreateCableList(int32_t, int32_t, const char16_t*, const char16_t*, int32_t,
                                 int16_t* Value) noexcept override
    {
        *Value = -1;
        return Hit("CreateCableList");
    }
    kvn::HResult FreeCableList() noexcept override { return Hit("FreeCableList"); }
    kvn::HResult FreeConnList(int16_t* Value) noexcept override
    {
        *Value = -1;
        return Hit("FreeConnList");
    }

private:
    // Returns success so that an override can count and answer in a single statement.
    kvn::HResult Hit(const char* AName)
    {
        ++Named[AName];
        return kvn::S_OK;
    }
    std::map<std::string, int> Named;
};

// Copies the list into a QStringList, which can be compared in one check and prints readably on
// failure.
QStringList Lines(const TStringList& AList)
{
    QStringList L;
    for (int K = 0; K < AList.Count(); ++K)
        L.append(AList[K]);
    return L;
}

// The major number decides first: 12 passes against 11.5 and 10.9 fails against 11.00, whatever
// follows the point. With equal majors the minor digits count, so 11.4 is older than 11.5. Text
// without a number, as host or as minimum, gives too old.
TEST(KvnFacade, VersionCheckComparesMajorThenTheJoinedMinorDigits)
{
    struct TCase {
        const char* Host;
        const char* Min;
        bool TooOld;
    };
    for (const TCase& C : {TCase{"11.0.1.1", "11.00", false}, TCase{"10.9", "11.00", true},
                           TCase{"abc", "11.00", true}, TCase{"12", "11.5", false},
                           TCase{"11.4", "11.5", true}, TCase{"11.0.1.1", "", true}})
        EXPECT_EQ(KvnVersionTooOld(QString::fromLatin1(C.Host), QString::fromLatin1(C.Min)),
                  C.TooOld)
            << C.Host << " / " << C.Min;
    TFakeApp App;
    // The facade is built with the first interface alone; the second argument may be null as long
    // as the calls made need only the first.
    TKvn Kvn(&App, nullptr);
    EXPECT_FALSE(Kvn.CheckKvnVersionToOld(QStringLiteral("11.00")));
    EXPECT_EQ(Kvn.KvnVersion(), QStringLiteral("11.0.1.1"));
}

// Pages 1 and 3 both carry the number 3. Page 3 follows the divider B at index 2 and reads "3
// (B)"; page 4 has a number of its own and stays "4".
TEST(KvnFacade, ARepeatedPageNumberGetsTheChapterOfItsDividerFromOneReadOfThePages)
{
    TFakeApp App;
    App.PageList = {{"1", 0}, {"3", 0}, {"B", KvnPageFunctionDivider}, {"3", 0}, {"4", 0}};
    TKvn Kvn(&App, nullptr);
    EXPECT_EQ(Kvn.GetPageNumberAndChapter(3), QStringLiteral("3 (B)"));
    EXPECT_EQ(Kvn.GetPageNumberAndChapter(4), QStringLiteral("4"));
    // Before any divider a repeated number has no chapter.
    EXPECT_EQ(Kvn.GetPageNumberAndChapter(1), QStringLiteral("3"));
    // Three questions cost one pass over the five pages, so the later answers came from the cache.
    EXPECT_EQ(App.CountOf("GetPageNumber"), 5);
    EXPECT_EQ(App.CountOf("GetPageCount"), 1);
    // A page change through the facade drops the cache.
    Kvn.SetPageNumber(4, QStringLiteral("5"));
    // The fake does not carry a new number into PageList, so the test changes the list itself. The
    // new text shows only if the facade reads the pages again.
    App.PageList[4].first = QStringLiteral("5");
    EXPECT_EQ(Kvn.GetPageNumberAndChapter(4), QStringLiteral("5"));
    // Five reads from the first pass and five from the one after the change.
    EXPECT_EQ(App.CountOf("GetPageNumber"), 10);

    std::unique_ptr<TIntList> Dividers;
    const auto Numbers = Kvn.GetPageNumbers(Dividers);
    EXPECT_EQ(Numbers->Count(), 5);
    ASSERT_EQ(Dividers->Count(), 1);
    // The divider list holds page indexes, not page numbers: B stands at index 2.
    EXPECT_EQ(Dividers->Items(0), 2);
    // An empty chapter name means the pages before the first divider. The divider itself belongs
    // to neither result, and page 4 already shows its changed number 5.
    EXPECT_EQ(Lines(*Kvn.GetPageNumbersInChapter(QString())), (QStringList{"1", "3"}));
    EXPECT_EQ(Lines(*Kvn.GetPageNumbersInChapter(QStringLiteral("B"))), (QStringList{"3", "5"}));
}

TEST(KvnFacade, ListBuildersTrackWhatIsBuilt)
{
    TFakeApp App;
    TKvn Kvn(&App, nullptr);
    // Nothing has been built yet, and still the call reaches the program. The terminal and cable
    // lists behave differently: they are freed only while marked as built.
    Kvn.FreeConnList();
    EXPECT_EQ(App.CountOf("FreeConnList"), 1) << "freeing the connection list always calls";
    Kvn.FreeConnList();
    EXPECT_EQ(App.CountOf("FreeConnList"), 2);

    Kvn.CreateTermList();
    // The marks are read through the class, not through this facade object, so what a test leaves
    // built could reach the next one.
    EXPECT_TRUE(TKvn::KvnListsInitialized().TermListInitialized);
    EXPECT_TRUE(Kvn.CreateCableList(0, 1, QString(), QString(), 0));
    EXPECT_EQ(App.CountOf("FreeTermList"), 1) << "the terminal list goes before a cable list";
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);
    // True means that this call built the list; false here means that one was already there.
    EXPECT_FALSE(Kvn.CreateCableList(0, 1, QString(), QString(), 0));
    EXPECT_EQ(App.CountOf("CreateCableList"), 1) << "a built cable list is not asked again";
    Kvn.FreeCableList();
    Kvn.FreeCableList();
    // The second call found no cable list marked as built and did not reach the program.
    EXPECT_EQ(App.CountOf("FreeCableList"), 1);
}

// Three symbols cover the three forms of the info text. Symbol 1 has pins A1, A2 and PE but shows
// two; the terminal shows only its first pin; the symbol with a single pin loses name and pins and
// keeps the file name behind two spaces.
TEST(KvnFacade, SymbolInfoPinStatusAndProjectCheck)
{
    TFakeApp App;
    App.Symbols[1] = {QStringLiteral("-K1"), QStringLiteral("RELAY.SYM"), 3, {"A1", "A2", "PE"}};
    App.Symbols[2] = {
        QStringLiteral("-X1"), QStringLiteral("TERM.SYM"), KvnSymbolTypeTerminal, {"1", "2"}, 48};
    App.Symbols[3] = {QStringLiteral("-S1"), QStringLiteral("ONE.SYM"), 5, {"13"}, 32};
    TKvn Kvn(&App, nullptr);
    EXPECT_EQ(Kvn.GetSymbolInfo(1), QStringLiteral("-K1 : A1,A2  (RELAY.SYM)"));
    EXPECT_EQ(Kvn.GetSymbolInfo(2), QStringLiteral("-X1 : 1  (TERM.SYM)"));
    EXPECT_EQ(Kvn.GetSymbolInfo(3), QStringLiteral("  (ONE.SYM)"));

    // The raw status 48 of symbol 2 reads as output, 32 of symbol 3 as input and 0 of symbol 1 as
    // none.
    EXPECT_EQ(Kvn.GetTerminalConnectionIOStatus(2, 0), TKvnOutputStatus::osOutput);
    EXPECT_EQ(Kvn.GetTerminalConnectionIOStatus(3, 0), TKvnOutputStatus::osInput);
    EXPECT_EQ(Kvn.GetTerminalConnectionIOStatus(1, 0), TKvnOutputStatus::osNone);
    EXPECT_TRUE(Kvn.IsTermConnectionExternal(-1, 2, 0));
    // The two lists probe values on both sides of the accepted types, for example 9 against 10 and
    // 25 against 26; the type is streamed so that a failure names it.
    for (const int Type : {0, 3, 9, 11, 13, 16, 22, 25, 29, 33, 34})
        EXPECT_TRUE(TKvn::IsComponentSymbolType(Type)) << Type;
    for (const int Type : {1, 2, 10, 14, 15, 21, 26, 30, 35, 40})
        EXPECT_FALSE(TKvn::IsComponentSymbolType(Type)) << Type;

    // The active handle stays 1, so the two project answers now differ and the next call has to
    // throw. Without the failure inside the try block, a call that returned normally would pass
    // unnoticed.
    App.OleProject = 2;
    try {
        Kvn.GetSymbolType2(0, 1);
        ADD_FAILURE() << "a project mismatch passed";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Oleproject<>Active project"));
    }
}

// The places form a cycle of 14315. The loop makes 14314 symbols, none of which may bring X back
// to its start; the one after it lands on the first place again.
TEST(KvnFacade, TemporarySymbolsWrapAfterTheLastPlaceLeftOfTheDrawing)
{
    TFakeApp App;
    TKvn Kvn(&App, nullptr);
    ASSERT_EQ(Kvn.TempSymPosX(), -100000);
    for (int K = 1; K < 14315; ++K) {
        Kvn.CreateSymbol(QStringLiteral("A.SYM"));
        // Stops at the first early return to the start instead of reporting thousands of failures.
        ASSERT_NE(Kvn.TempSymPosX(), -100000) << K;
    }
    Kvn.CreateSymbol(QStringLiteral("A.SYM"));
    EXPECT_EQ(Kvn.TempSymPosX(), -100000);
    EXPECT_EQ(Kvn.TempSymPosY(), -250000);
}

// The fake counts 1 for itself and 1 more while a facade holds it. The count therefore drops from
// 2 to 1 when the second facade replaces the first, and deleting the global facade must also clear
// the global pointer, or it would dangle.
TEST(KvnFacade, SettingTheGlobalFacadeFreesTheOldOneAndDestroyingItClearsIt)
{
    TFakeApp First, Second;
    SetGlobalKvn(new TKvn(&First, nullptr));
    EXPECT_EQ(First.Refs, 2u);
    SetGlobalKvn(new TKvn(&Second, nullptr));
    EXPECT_EQ(First.Refs, 1u);
    delete GlobalKvn();
    EXPECT_EQ(GlobalKvn(), nullptr);
    EXPECT_EQ(Second.Refs, 1u);
}

TEST(KvnFacade, AWorkerThreadHasOnlyTheFacadeItBindsAndTheApplicationThreadKeepsItsOwn)
{
    TFakeApp Main, Worker;
    SetGlobalKvn(new TKvn(&Main, nullptr));
    TKvn* MainKvn = GlobalKvn();
    // The worker writes these and the main thread reads them only after join, so they need no
    // lock.
    String Unbound, Rebound;
    TKvn* Bound = nullptr;
    std::thread Thread([&] {
        // The application's facade already exists at this point, yet the worker must get an
        // exception instead of that facade.
        try {
            GlobalKvn();
        } catch (const Exception& E) {
            Unbound = E.Message();
        }
        {
            // The binding owns the worker's facade, and its scope is the time in which GlobalKvn
            // works in this thread. The same question after the scope must fail as it did before.
            TThreadKvnBinding Binding(std::make_unique<TKvn>(&Worker, nullptr));
            Bound = GlobalKvn();
            EXPECT_EQ(Bound, &Binding.Kvn());
        }
        try {
            GlobalKvn();
        } catch (const Exception& E) {
            Rebound = E.Message();
        }
    });
    Thread.join();
    EXPECT_EQ(Unbound, QStringLiteral("No automation facade in this thread"));
    EXPECT_EQ(Rebound, Unbound) << "the binding's end leaves the thread without one";
    EXPECT_NE(Bound, MainKvn);
    EXPECT_EQ(GlobalKvn(), MainKvn);
    EXPECT_EQ(Worker.Refs, 1u) << "the worker's facade went with its binding";
    // The global facade still holds a reference to Main, a local of this test, so it has to be
    // freed before Main goes out of scope.
    SetGlobalKvn(nullptr);
}

} // namespace
