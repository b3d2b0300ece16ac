// The drawing, its preferences, system variables, sub-drawings and reference designations, on a
// project of two drawn pages (and, where a document window is needed, on the real main window).

#include "automation/model/OleDrawing.h"
#include "automation/Receivers.h"
#include "automation/model/OleRefDesignation.h"
#include "automation/model/OleText.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"
#include "cadfile/ProjectFileIo.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/RegisterConnectivityGui.h"
#include "connectivity/tests/NetFixture.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPages.h"
#include "document/RefFrame.h"
#include "document/tests/DocumentTestHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <limits>
#include <random>

using namespace kvn;
using namespace modeltest;

namespace {

// Any dispatch object does as a sink.
KvnPtr<IDispatchK> AnySink()
{
    // The wrapper is made for no drawing and no model object: both pointers are null. The one test
    // that uses it passes it to Advise and Unadvise, so being queryable for the dispatch interface
    // is enough.
    return MakeWrapper(QStringLiteral("TKvnTemplateData"), nullptr, nullptr, {})
        .Query<IDispatchK>();
}

// The lookup members take signed 32-bit numbers, while Get_Handle is read back unsigned. Tests
// therefore pass Id() as it is and cast it to std::uint32_t before comparing it with HandleOf().
std::int32_t Id(TMainObject* AObject)
{
    return std::int32_t(AObject->AutomationHandle());
}

// Two pages: a symbol and a line on the first, a free text on the second.
struct Drawings : ModelTransportTest {
    // Declared first on purpose of initialization order: Symbol, Line, Text and D below are all
    // built from Net, and C++ initializes members in the order of their declaration. Moving Net
    // down would use it before it is constructed.
    conntest::TNetFixture Net{2};
    TGdrSymbol* Symbol = Net.Place(0, st_Normal, 2, {40000, 60000, 0}, QStringLiteral("-K1"));
    TGdrLine* Line = Net.Wire(0, {{0, 0, 0}, {10000, 0, 0}});
    TGdrText* Text = AddText(1);
    // The second argument, where the window tests pass their document window, is null here. Tests
    // on this fixture thus see the drawing without a window, and some of them expect the errors
    // that follow from that.
    TRef D = Share(TKvnDrawing::GetOleWrapper(Net.Drawing.get(), nullptr, nullptr));

    // Runs from the initializer of Text, so it may use nothing declared after Text; it needs Net
    // alone. The text gets its type before it goes into the page, and its owner is set by hand
    // after the insertion.
    TGdrText* AddText(int APage)
    {
        TGdrText* T = TKvnText::CreateNewKvnObject({1000, 1000, 0}, QStringLiteral("note"));
        T->SetTextType(tt_FreeText);
        Net.Page(APage)->InsertText(T);
        T->SetOwner(Net.Page(APage));
        return T;
    }
    // Calls go by interface and member name through the transport under test, so one test body
    // serves for every transport. The answer carries the result code, the error description and
    // the returned values together.
    TAnswer Dr(const char* AMember, const QVariantList& AIn = {})
    {
        return Call(D, QStringLiteral("IKvnDrawing3"), QString::fromLatin1(AMember), AIn);
    }
    // ExecuteByName answers two values: Value() is the result of the named call, and Value(1)
    // tells whether the name was known. An unknown name still gives S_OK, so a test of success has
    // to look at Value(1), not at the code alone.
    TAnswer ByName(const TRef& AObject, const char* AName, const QVariant& AParams = {})
    {
        return Call(AObject, QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                    {QString::fromLatin1(AName), AParams});
    }
    // Reads the number through the interface instead of from the model object, so a comparison
    // with Id() proves that the wrapper stands for that very object.
    std::uint32_t HandleOf(const TRef& AObject)
    {
        return Call(AObject, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle"))
            .Value()
            .toUInt();
    }
    // The variable's name is an argument like any other, and some variables carry their own
    // arguments inside it, as in "MenuItems Functions" or "ControlRect GridUnderTest 2 1".
    TAnswer SysVar(const QString& AName) { return Dr("Get_SystemVariable", {AName}); }
    TAnswer SetSysVar(const QString& AName, const QVariant& AValue)
    {
        return Dr("Set_SystemVariable", {AName, AValue});
    }
};

TEST_P(Drawings, CheckedLookupsFindAnObjectOnlyOnItsPageAndOfItsKind)
{
    // One lookup for each row. Page -1 means all pages, and 0 and 1 are the two pages of the
    // fixture.
    struct TCase {
        const char* Member;
        std::int32_t Page;
        std::int32_t Handle;
        std::uint32_t Expected; // 0: nil
    };
    // Both numbers are taken up front. L is needed again at the end of the test, after the line
    // has been deleted, when Line may no longer be read.
    const std::int32_t L = Id(Line);
    const std::int32_t T = Id(Text);
    // The line lives on page 0 and the text on page 1, so the line is found with page -1 or 0 and
    // the text with -1 or 1. The symbol rows all expect nil, which keeps them independent of
    // whether the build has symbol wrappers; finding a symbol has its own test.
    const TCase Cases[] = {
        {"GetLineFromHandle", -1, L, std::uint32_t(L)},
        {"GetLineFromHandle", 0, L, std::uint32_t(L)},
        {"GetLineFromHandle", 1, L, 0},
        {"GetLineFromHandle", 2, L, 0}, // the page count
        {"GetLineFromHandle", -1, T, 0},
        {"GetTextFromHandle", 1, T, std::uint32_t(T)},
        {"GetTextFromHandle", -1, T, std::uint32_t(T)},
        {"GetTextFromHandle", 0, T, 0},
        {"GetTextFromHandle", -1, L, 0},
        {"GetSymbolFromHandle", 1, Id(Symbol), 0},
        {"GetSymbolFromHandle", 2, Id(Symbol), 0},
        {"GetSymbolFromHandle", -1, L, 0},
        {"GetSymbolFromHandle", -1, 0x7FFFFFF0, 0},
        {"GetLineFromHandle", -1, -1, 0},
    };
    for (const TCase& C : Cases) {
        // A lookup that finds nothing is a success with a null object, not an error. Even page 2,
        // one past the last page, answers S_OK here, unlike the unchecked lookup, which reports a
        // list index error for it.
        const TAnswer A = Dr(C.Member, {C.Page, C.Handle});
        ASSERT_EQ(A.Code, S_OK) << C.Member << " " << C.Page << ": " << A;
        if (C.Expected == 0)
            EXPECT_TRUE(A.Object().IsNull()) << C.Member << " " << C.Page;
        else
            EXPECT_EQ(HandleOf(A.Object()), C.Expected) << C.Member << " " << C.Page;
    }
    // A freed line's number finds nothing.
    Net.Page(0)->Lines()->Extract(Line);
    // Extract only takes the line out of the page's list, so the test has to delete it itself.
    // Deleting it while it was still listed would leave the page with a dangling pointer. From
    // here on the fixture's Line must not be used.
    delete Line;
    EXPECT_TRUE(Dr("GetLineFromHandle", {-1, L}).Object().IsNull());
}

TEST_P(Drawings, AReferenceFrameFoundByHandleAnswersAsAFrame)
{
    // A reference frame is a TGdrLine like any other and goes into the page's lines. What the test
    // checks is that the lookup looks at the line it found and wraps it as a frame.
    TGdrLine* Frame = NewRefFrameRectangle(TLongRect{0, 0, 20000, 20000}, PenColor(Co_Black));
    Net.Page(1)->InsertLine(Frame);
    // Both members take the page first and the handle second, so one loop serves for the checked
    // and the unchecked lookup.
    for (const char* Member : {"GetLineFromHandle", "GetLineFromHandleUnsafe"}) {
        const TRef Found = Dr(Member, {1, Id(Frame)}).Object();
        const TAnswer Name =
            Call(Found, QStringLiteral("IKvnReferenceFrame"), QStringLiteral("Get_NameString"));
        ASSERT_EQ(Name.Code, S_OK) << Member << ": " << Name;
        // A frame without a name answers an empty string together with S_OK. The code is asserted
        // first, because a failed call could leave an empty value too.
        EXPECT_EQ(Name.Value().toString(), QString()) << Member;
    }
    // A plain line is no frame.
    const TRef Plain = Dr("GetLineFromHandle", {0, Id(Line)}).Object();
    // The failure has to come from the call itself: the wrapper of a plain line does not offer the
    // frame interface, so no name is answered, not even an empty one.
    EXPECT_NE(
        Call(Plain, QStringLiteral("IKvnReferenceFrame"), QStringLiteral("Get_NameString")).Code,
        S_OK);
}

TEST_P(Drawings, ASymbolIsFoundOnAnyPageWithMinusOne)
{
    const TAnswer A = Dr("GetSymbolFromHandle", {-1, Id(Symbol)});
    // The test is skipped for one failure alone, the one whose description names TKvnSymbol. Any
    // other error goes on to the assertion below and fails the test.
    if (A.Code != S_OK && A.Description.contains(QLatin1String("TKvnSymbol")))
        GTEST_SKIP() << "no symbol wrappers in this build";
    ASSERT_EQ(A.Code, S_OK) << A;
    EXPECT_EQ(HandleOf(A.Object()), std::uint32_t(Id(Symbol)));
    // Handle and page agree here. The same symbol asked for on page 1 gives nil, as the table of
    // the checked lookups shows.
    EXPECT_EQ(HandleOf(Dr("GetSymbolFromHandle", {0, Id(Symbol)}).Object()),
              std::uint32_t(Id(Symbol)));
}

TEST_P(Drawings, ReplaceSymbolPlacesACopyWhereTheOldOneWas)
{
    // The replacement stands on the other page and at another position, 80000 instead of 40000. If
    // the copy kept the place of its model, the position check below would notice it.
    TGdrSymbol* Other = Net.Place(1, st_Normal, 2, {80000, 60000, 0}, QStringLiteral("-K9"));
    const TAnswer OldRef = Dr("GetSymbolFromHandle", {-1, Id(Symbol)});
    if (OldRef.Code != S_OK && OldRef.Description.contains(QLatin1String("TKvnSymbol")))
        GTEST_SKIP() << "no symbol wrappers in this build";
    const TRef NewRef = Dr("GetSymbolFromHandle", {1, Id(Other)}).Object();
    // Everything needed later is copied now: the call frees both the old and the new symbol, so
    // neither pointer may be read after it.
    const std::uint32_t OldId = Id(Symbol);
    const std::uint32_t OtherId = Id(Other);
    const T3DLongPoint At = Symbol->Position();
    const int OnFirst = Net.Page(0)->SymbolCount();
    // Page -1, which means all pages in the lookups, is refused here. The refused call must leave
    // both symbols as they were, since the next call uses the same two references with page 0.
    EXPECT_NE(Dr("ReplaceSymbol", {Arg(OldRef.Object()), Arg(NewRef), -1}).Code, S_OK);
    const TAnswer Placed = Dr("ReplaceSymbol", {Arg(OldRef.Object()), Arg(NewRef), 0});
    ASSERT_EQ(Placed.Code, S_OK) << Placed;
    const std::uint32_t PlacedId = HandleOf(Placed.Object());
    ASSERT_NE(PlacedId, 0u);
    // The copy gets a number of its own. A client that kept the old number cannot reach the copy
    // by it.
    EXPECT_NE(PlacedId, OldId);
    // The old symbol is gone (its number finds nothing), the copy stands in its place.
    EXPECT_EQ(Handles().Lookup(OldId), nullptr);
    // One symbol left page 0 and one came in, so the count is the same as before the call.
    EXPECT_EQ(Net.Page(0)->SymbolCount(), OnFirst);
    // The handle is looked up as a main object, so the result is taken as TMainObject first and
    // only then stepped down to the symbol.
    auto* Copy = static_cast<TGdrSymbol*>(
        static_cast<TMainObject*>(Handles().Lookup(PlacedId, THandleKind::MainObject)));
    ASSERT_NE(Copy, nullptr);
    EXPECT_TRUE(Net.Page(0)->SymbolFound(Copy));
    EXPECT_EQ(Copy->Position(), At);
    // The new symbol gave its copy and is gone with its page place (it was leaked before).
    EXPECT_EQ(Handles().Lookup(OtherId), nullptr);
    // Old and new may not be the same symbol. The call is refused as an invalid argument.
    EXPECT_EQ(Dr("ReplaceSymbol", {Arg(Placed.Object()), Arg(Placed.Object()), 0}).Code,
              E_INVALIDARG);
}

TEST_P(Drawings, UncheckedLookupsKeepTheirArgumentOrdersAndNeverFollowANumber)
{
    // The text lookup takes the handle first and the page second; the line and symbol lookups
    // below take the page first. Swapping the two numbers would not fail to compile, it would just
    // look for another object.
    const TAnswer Text1 = Dr("GetTextFromHandleUnsafe", {Id(Text), 1});
    ASSERT_EQ(Text1.Code, S_OK) << Text1;
    EXPECT_EQ(HandleOf(Text1.Object()), std::uint32_t(Id(Text)));
    // The by-name form keeps the same order, handle and then page, inside its parameter array.
    const TAnswer ByNameText = ByName(D, "GetTextFromHandleUnsafe", QVariantList{Id(Text), 1});
    ASSERT_EQ(ByNameText.Code, S_OK) << ByNameText;
    EXPECT_TRUE(ByNameText.Value(1).toBool());
    // Page -1 searches all pages in the unchecked lookup as well.
    const TAnswer Line1 = Dr("GetLineFromHandleUnsafe", {-1, Id(Line)});
    EXPECT_EQ(HandleOf(Line1.Object()), std::uint32_t(Id(Line)));
    // Beyond the page list: the list's index error; a number of another kind or of nothing: nil.
    EXPECT_EQ(Dr("GetLineFromHandleUnsafe", {2, Id(Line)}).Description,
              QStringLiteral("List index out of bounds (2)"));
    // A live object of another kind, a made-up number and a negative one. They are looked up, not
    // taken as addresses, so the answer is nil with S_OK.
    for (const std::int32_t Bad : {Id(Text), 0x12345678, -5}) {
        const TAnswer A = Dr("GetLineFromHandleUnsafe", {0, Bad});
        ASSERT_EQ(A.Code, S_OK) << A;
        EXPECT_TRUE(A.Object().IsNull());
        EXPECT_TRUE(Dr("GetSymbolFromHandleUnsafe", {0, Bad}).Object().IsNull());
    }
    // Handle first again: this asks page 0 for a text with the line's number. The line is on that
    // page, so it is the kind alone that makes the answer nil.
    EXPECT_TRUE(Dr("GetTextFromHandleUnsafe", {Id(Line), 0}).Object().IsNull());
}

// Numbers a client makes up, keeps after the object died or takes from another kind of object
// reach nothing (the test build runs under the address sanitizer).
TEST_P(Drawings, StaleRandomAndWrongKindIdsFindNothing)
{
    // A line of its own is made and freed here, so that the fixture's Line stays alive for the
    // wrong-kind checks at the end.
    TGdrLine* Gone = Net.Wire(0, {{0, 5000, 0}, {10000, 5000, 0}});
    const std::int32_t Stale = Id(Gone);
    Net.Page(0)->Lines()->Extract(Gone);
    delete Gone;
    // Besides the stale number the list holds zero, the ends of the 32-bit range, and the numbers
    // of the page and the drawing. Those last two belong to living objects, but to none that a
    // line, text or symbol lookup may answer.
    std::vector<std::int32_t> Ids = {Stale,
                                     0,
                                     -1,
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(),
                                     std::int32_t(Net.Page(0)->AutomationHandle()),
                                     std::int32_t(Net.Drawing->AutomationHandle())};
    // The seed is fixed, so a run that fails can be repeated with the same 64 numbers.
    std::mt19937 Random(76);
    for (int K = 0; K < 64; ++K)
        Ids.push_back(std::int32_t(Random()));
    const std::int32_t L = Id(Line);
    const std::int32_t T = Id(Text);
    const std::int32_t S = Id(Symbol);
    // A random number may by chance be that of a living line, text or symbol. Such a number is
    // skipped below, because finding it would be correct.
    const auto Live = [&](std::int32_t AId) { return AId == L || AId == T || AId == S; };
    const TRef App = Share(AutomationApplication());
    for (const std::int32_t Bad : Ids) {
        if (Live(Bad))
            continue;
        // GetTextFromHandleUnsafe is left out of this list because it takes its arguments in the
        // other order; it is called on its own after the loop.
        for (const char* Member : {"GetLineFromHandle", "GetTextFromHandle", "GetSymbolFromHandle",
                                   "GetLineFromHandleUnsafe", "GetSymbolFromHandleUnsafe"})
            for (const std::int32_t Page : {-1, 0, 1}) {
                // Pages -1, 0 and 1 are all valid in this two-page project, so the unchecked
                // members cannot answer with an index error and S_OK can be asserted for each of
                // them.
                const TAnswer A = Dr(Member, {Page, Bad});
                ASSERT_EQ(A.Code, S_OK) << Member << " " << Bad << ": " << A;
                EXPECT_TRUE(A.Object().IsNull()) << Member << " " << Bad;
            }
        const TAnswer Found = Dr("GetTextFromHandleUnsafe", {Bad, 1});
        ASSERT_EQ(Found.Code, S_OK) << Bad << ": " << Found;
        EXPECT_TRUE(Found.Object().IsNull()) << Bad;
        // The drawing's own number is among those tried, and it too finds no document: a drawing
        // is not a document.
        EXPECT_TRUE(
            Call(App, QStringLiteral("IKvnApplication2"), QStringLiteral("DocumentByHandle"), {Bad})
                .Object()
                .IsNull())
            << Bad;
    }
    // Each live id answers only for its own kind.
    for (const auto& [Member, Other] : {std::pair{"GetLineFromHandle", T},
                                        {"GetTextFromHandle", S},
                                        {"GetSymbolFromHandle", L},
                                        {"GetLineFromHandleUnsafe", S},
                                        {"GetSymbolFromHandleUnsafe", T}})
        EXPECT_TRUE(Dr(Member, {-1, Other}).Object().IsNull()) << Member;
    // Object paths exist only where the calls leave the process. In process there is no path to
    // make up, so this part is left out there.
    if (!InProcess()) {
        // A path the server never handed out is no object.
        const TAnswer Made = Call(TRef{{}, QStringLiteral("/w/%1").arg(Random())},
                                  QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle"));
        EXPECT_NE(Made.Code, S_OK);
    }
}

TEST_P(Drawings, PromptListsAndProjectData)
{
    // The lists are filled through the interface and checked in the model, or the other way round,
    // so an error cannot cancel itself out on the way there and back.
    TDrawing& Dw = *Net.Drawing;
    Dw.ProjectAskData()->Clear();
    Dw.ProjectUserData()->Clear();
    // An empty list may come back as a null value or as a list without entries. Both count as
    // empty.
    EXPECT_TRUE(KvnIsNull(Dr("Get_ProjectAskData").Value()) ||
                Dr("Get_ProjectAskData").Value().toList().isEmpty());
    // The list is wrapped in a QVariant so that it goes over as one argument. Without the wrapping
    // its three strings could be taken for three arguments.
    ASSERT_EQ(Dr("Set_ProjectAskData", {QVariant(QVariantList{"Customer", "Plant", "Order"})}).Code,
              S_OK);
    EXPECT_EQ(Dr("Get_ProjectAskData").Value().toList(),
              (QVariantList{"Customer", "Plant", "Order"}));
    // Setting three prompts also brought the emptied list of values to three entries, so that
    // every prompt has a value at its own index.
    EXPECT_EQ(Dw.ProjectUserData()->Count(), 3);

    // The answer is the index of the prompt: "Plant" is the second of three, so 1, and the value
    // is then found at that same index.
    EXPECT_EQ(Dr("SetProjectData", {"Plant", "North"}).Value().toInt(), 1);
    EXPECT_EQ(Dr("Get_ProjectUserData", {1}).Value().toString(), QStringLiteral("North"));
    // A prompt that is not there yet is appended. With three prompts present "Drawn by" gets index
    // 3, and the prompts grow to four.
    EXPECT_EQ(Dr("SetProjectData", {"Drawn by", "me"}).Value().toInt(), 3);
    EXPECT_EQ(Dw.ProjectAskData()->Count(), 4);
    EXPECT_EQ(Dr("Get_ProjectUserData", {3}).Value().toString(), QStringLiteral("me"));
    // Index 4 equals the count and is therefore one too far. It gives an error, not an empty
    // string.
    EXPECT_NE(Dr("Get_ProjectUserData", {4}).Code, S_OK);

    // Page values are extended to the prompts, never shortened.
    Dw.LocalAskData()->Clear();
    // The setter hands back an owning pointer, which reset() frees at once. Each page starts with
    // an empty list of values of its own.
    Net.Page(0)->SetLocalUserData(std::make_unique<TLocalUserData>()).reset();
    Net.Page(1)->SetLocalUserData(std::make_unique<TLocalUserData>()).reset();
    // Page 1 gets four values against the three prompts set below, while page 0 stays empty. Page
    // 0 must then grow from 0 to 3, and page 1 must keep its fourth value.
    for (const char* V : {"a", "b", "c", "d"})
        Net.Page(1)->LocalUserData()->Add(QString::fromLatin1(V));
    ASSERT_EQ(Dr("Set_LocalAskData", {QVariant(QVariantList{"Title", "Sheet", "Rev"})}).Code, S_OK);
    EXPECT_EQ(Net.Page(0)->LocalUserData()->Count(), 3);
    EXPECT_EQ(Net.Page(1)->LocalUserData()->Count(), 4);
    ASSERT_EQ(Dr("Set_SymbolAskData", {QVariant(QVariantList{"Maker"})}).Code, S_OK);
    EXPECT_EQ(Dr("Get_SymbolAskData").Value().toList(), QVariantList{"Maker"});
}

TEST_P(Drawings, Highlighting)
{
    // Four objects are highlighted: the symbol, its first connection, the line and the text. The
    // counts below are all taken from these four.
    Symbol->SetPermanentSelectionActive(true);
    conntest::TNetFixture::Conn(Symbol, 0)->SetPermanentSelectionActive(true);
    Line->SetPermanentSelectionActive(true);
    Text->SetPermanentSelectionActive(true);
    // The first argument has to be 1 for anything to be counted; with 0 the answer is 0 although
    // four objects are highlighted. The second is a mask, and a mask of 0 leaves nothing out.
    const auto Count = [&](int AKind, int AMask) {
        return Dr("Get_HighlightedObjectsCount", {AKind, AMask}).Value().toInt();
    };
    EXPECT_EQ(Count(1, 0), 4);
    EXPECT_EQ(Count(1, 256), 3);
    EXPECT_EQ(Count(1, 2 | 4 | 16), 1);
    EXPECT_EQ(Count(0, 0), 0);
    // This by-name call clears the symbol and the line but leaves the connection and the text
    // highlighted, so the count goes from 4 to 2.
    ASSERT_TRUE(ByName(D, "PermanentSelection.Reset").Value(1).toBool());
    EXPECT_FALSE(Symbol->PermanentSelectionActive());
    EXPECT_FALSE(Line->PermanentSelectionActive());
    EXPECT_EQ(Count(1, 0), 2); // the connection and the text
    // ResetHighlighting clears what the by-name call left, here the last two.
    ASSERT_EQ(Dr("ResetHighlighting").Code, S_OK);
    EXPECT_EQ(Count(1, 0), 0);
}

TEST_P(Drawings, LogosAndTheirIndexes)
{
    mrltest::TempDir Dir;
    const QString File = Dir.File(QStringLiteral("logo.bmp"));
    // A real picture file is needed, as LoadLogo takes a file name. It lies in the temporary
    // directory, which lives as long as the test.
    QImage Image(8, 4, QImage::Format_RGB32);
    Image.fill(Qt::red);
    ASSERT_TRUE(Image.save(File, "BMP"));
    // Get_UsedLogo answers 0 for no logo and otherwise the index plus one: loading at index 1
    // makes it 2, loading at index 0 makes it 1.
    EXPECT_EQ(Dr("Get_UsedLogo").Value().toInt(), 0);
    EXPECT_EQ(Dr("LoadLogo", {1, File, 0}).Code, S_OK);
    EXPECT_EQ(Dr("Get_UsedLogo").Value().toInt(), 2);
    EXPECT_EQ(Dr("LoadLogo", {0, File, 0}).Code, S_OK);
    EXPECT_EQ(Dr("Get_UsedLogo").Value().toInt(), 1);
    // Loading a logo counts as a change of the project, so the drawing is no longer marked as
    // saved.
    EXPECT_FALSE(Net.Drawing->Saved());
    // There are two places, 0 and 1. Index 2 and, below, index -1 answer the list's own index
    // error.
    const TAnswer Bad = Dr("Get_Logo", {2});
    EXPECT_EQ(Bad.Code, E_FAIL);
    EXPECT_EQ(Bad.Description, QStringLiteral("List index out of bounds (2)"));
    EXPECT_EQ(Dr("LoadLogo", {-1, File, 0}).Description,
              QStringLiteral("List index out of bounds (-1)"));
    // A null reference clears the place. Logo 0 was the one in use, and the other is still loaded,
    // so the use passes to that one and the answer is 2.
    ASSERT_EQ(Dr("Set_Logo", {0, Arg(TRef{})}).Code, S_OK);
    EXPECT_EQ(Dr("Get_UsedLogo").Value().toInt(), 2);
    EXPECT_NE(Net.Drawing->Logo2(), nullptr);
}

TEST_P(Drawings, OptionTextsOfTheProjectWideServices)
{
    // A cable whose only reference is blank counts as unreferenced.
    TGdrSymbol* Cable = Net.Place(1, st_Cable, 2, {90000, 60000, 0}, QStringLiteral("-W1"));
    // Refer gives the connection a reference object, which the next line needs. Emptying its text
    // then leaves a reference that exists but says nothing.
    conntest::TNetFixture::Refer(conntest::TNetFixture::Conn(Cable, 0));
    conntest::TNetFixture::Conn(Cable, 0)->Reference()->SetRefText(QString());
    ASSERT_TRUE(Cable->Visible());
    // The options text is read with spaces allowed after the comma and around the equals sign. The
    // two options are given unlike values to show that each is read by itself.
    ASSERT_EQ(Dr("HideUnreferencedSymbols", {"signals=false, cables = true"}).Code, S_OK);
    EXPECT_FALSE(Cable->Visible());
    // The normal symbol stays visible, because the call was asked to hide cables and not symbols
    // of its kind.
    EXPECT_TRUE(Symbol->Visible());
    // An unknown by-name call is no error: the code is S_OK and the second value is false.
    const TAnswer Unknown = ByName(D, "NoSuchCall");
    ASSERT_EQ(Unknown.Code, S_OK);
    EXPECT_FALSE(Unknown.Value(1).toBool());
    EXPECT_EQ(Dr("Get_ReservedFlag").Code, E_NOTIMPL);
    EXPECT_EQ(Dr("Get_ReservedData").Code, E_NOTIMPL);
    // The drawing's wrapper is asked for a second time. The comparison must go by the drawing
    // behind the two references, whichever wrappers they hold.
    EXPECT_TRUE(Dr("IsSameObject",
                   {Arg(Share(TKvnDrawing::GetOleWrapper(Net.Drawing.get(), nullptr, nullptr)))})
                    .Value()
                    .toBool());
    // Both calls need the owner document, and the fixture's drawing was wrapped without one. They
    // report it in different words, and clients may see either text.
    EXPECT_EQ(Dr("UpdateProjectFromDB", {0}).Description, QStringLiteral("Owner document not set"));
    EXPECT_EQ(Dr("LoadSubDrawing", {"x"}).Description, QStringLiteral("No owner document"));
}

// "UPDATEPLCS=TRUE" in any case updates the PLC modules from their references (the modules take
// the references' pin labels); any other text, a tail too, updates the references from the
// modules. The pin names go to the modules either way.
TEST_P(Drawings, SynchronizePLCPinsUpdatesTheModulesOnlyForTheExactOption)
{
    struct TCase {
        const char* Options;
        const char* ModuleLabel; // after the call
        const char* RefLabel;
    };
    // The first two rows differ in case alone and work in the same direction. A semicolon or a
    // space at the end is enough to turn the direction round, since the whole text is compared.
    const TCase Cases[] = {{"UPDATEPLCS=TRUE", "L0", "L0"},
                           {"updatePLCs=true", "L0", "L0"},
                           {"UPDATEPLCS=TRUE;", "M0", "M0"},
                           {"UPDATEPLCS=TRUE ", "M0", "M0"},
                           {"", "M0", "M0"}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Options);
        TDocPage& Page = *Net.Page(0);
        // Both symbols get the same four addresses, I0.0 to I0.3, but different pin names: 0 to 3
        // on the module and R0 to R3 on the reference. A name R0 found on the module can therefore
        // only have come from the reference.
        std::vector<doctest::TPlcPin> Module, Ref;
        for (int K = 0; K < 4; ++K) {
            const QString Address = QStringLiteral("I0.%1").arg(K);
            Module.push_back({QString::number(K), Address});
            Ref.push_back({QStringLiteral("R%1").arg(K), Address});
        }
        // The module and its reference share the designation A1 and stand on the same page.
        TGdrSymbol* Plc = doctest::AddPlcSymbol(*Net.Drawing, Page, st_Plc, "A1", Module);
        TGdrSymbol* Reference = doctest::AddPlcSymbol(*Net.Drawing, Page, st_PlcRef, "A1", Ref);
        const auto Pin = [](TGdrSymbol* S) { return S->Connections()->GetItem(0)->PinTexts(); };
        // The labels start out different, M0 on the module and L0 on the reference. After the call
        // both show the same one, and which one it is tells the direction of the update.
        Pin(Plc)->SetPinLabel(QStringLiteral("M0"));
        Pin(Reference)->SetPinLabel(QStringLiteral("L0"));
        ASSERT_EQ(Dr("SynchronizePLCPins", {QString::fromLatin1(Case.Options)}).Code, S_OK);
        EXPECT_EQ(Pin(Plc)->PinLabel(), QString::fromLatin1(Case.ModuleLabel));
        EXPECT_EQ(Pin(Reference)->PinLabel(), QString::fromLatin1(Case.RefLabel));
        // The name is checked outside the table, because it is R0 in all five rows whatever the
        // direction of the labels.
        EXPECT_EQ(Pin(Plc)->PinName(), QStringLiteral("R0"));
        // Both symbols are removed before the next row. Otherwise that row would find two modules
        // and two references named A1. DeleteSymbol takes the symbol off the page, and the test
        // frees it.
        for (TGdrSymbol* S : {Plc, Reference}) {
            Page.Symbols()->DeleteSymbol(S);
            delete S;
        }
    }
}

TEST_P(Drawings, SystemVariablesWithoutAWindow)
{
    // The error code alone does not tell an unknown name from a read-only variable, as both give
    // E_INVALIDARG. The descriptions do, so they are checked too.
    const TAnswer Unknown = SysVar(QStringLiteral("<UNKNOWN>"));
    EXPECT_EQ(Unknown.Code, E_INVALIDARG);
    EXPECT_EQ(Unknown.Description, QStringLiteral("Unknown system variable"));
    const TAnswer ReadOnly = SetSysVar(QStringLiteral("ProgramType"), QStringLiteral("x"));
    EXPECT_EQ(ReadOnly.Code, E_INVALIDARG);
    EXPECT_EQ(ReadOnly.Description, QStringLiteral("Property is read-only"));
    // The lower-case name reads the same variable. Its value still matches the program's own type,
    // so the refused write above changed nothing.
    EXPECT_EQ(SysVar(QStringLiteral("programtype")).Value().toString(),
              QString::fromLatin1(ProgramTypeNames[ProgramType()]));

    // Written under one spelling and read under another, which shows that both reach the same
    // variable.
    ASSERT_EQ(SetSysVar(QStringLiteral("DiaNormalSnap"), 5000).Code, S_OK);
    EXPECT_EQ(SysVar(QStringLiteral("dianormalsnap")).Value().toInt(), 5000);
    ASSERT_EQ(SetSysVar(QStringLiteral("GrpFineSnap"), 125).Code, S_OK);
    EXPECT_EQ(Net.Drawing->GRPFineSnap(), 125);

    // SysCmd is there to be written: reading it gives no value. SysFunc below accepts any text
    // without an error, and its value still reads as false.
    EXPECT_FALSE(SysVar(QStringLiteral("SysCmd")).Value().isValid());
    EXPECT_EQ(SetSysVar(QStringLiteral("SysFunc"), QStringLiteral("anything")).Code, S_OK);
    EXPECT_FALSE(SysVar(QStringLiteral("SysFunc")).Value().toBool());
    // The first number of the command is the page. The project has pages 0 and 1, so 2 is past the
    // end, and the failure comes back as one general text that does not name the cause.
    const TAnswer PastPages =
        SetSysVar(QStringLiteral("SysCmd"), QStringLiteral("MoveLinePoint 2 0 0 100 100"));
    EXPECT_EQ(PastPages.Code, E_FAIL);
    EXPECT_EQ(PastPages.Description, QStringLiteral("Error in SysCmd"));
    // The same command on page 0 goes through. The fixture's line is the one line on that page.
    EXPECT_EQ(SetSysVar(QStringLiteral("SysCmd"), QStringLiteral("MoveLinePoint 0 0 1 700 0")).Code,
              S_OK);
    // The function and its arguments are part of the variable's name. The two arguments name
    // nothing that exists, so the comparison answers false.
    EXPECT_FALSE(SysVar(QStringLiteral("FUNCTION=CompareLibTypeGraphics x y")).Value().toBool());
    // Zoom and snap belong to the document window, which this fixture does not have. The message
    // spells the name in its proper case although it was asked for in lower case.
    EXPECT_EQ(SysVar(QStringLiteral("currentzoom")).Description,
              QStringLiteral("CurrentZoom needs the document window"));
    EXPECT_EQ(SysVar(QStringLiteral("CurrentSnap")).Code, E_FAIL);
}

TEST_P(Drawings, Preferences)
{
    const TRef P = Dr("Get_Preferences").Object();
    const auto Pr = [&](const char* AMember, const QVariantList& AIn = {}) {
        return Call(P, QStringLiteral("IKvnDrawingPreferences"), QString::fromLatin1(AMember), AIn);
    };
    // While CurrentPathNaming is off, the format reads as an empty string even though the drawing
    // holds "%N".
    Net.Drawing->SetNameFormat(QStringLiteral("%N"));
    Net.Drawing->CurrentPathNaming = false;
    EXPECT_EQ(Pr("Get_NameFormat").Value().toString(), QString());
    // Writing the format while the switch is off answers S_OK, but reading it still gives an empty
    // string. A client cannot tell from the code that the format is not in effect.
    ASSERT_EQ(Pr("Set_NameFormat", {"%F%N"}).Code, S_OK);
    EXPECT_EQ(Pr("Get_NameFormat").Value().toString(), QString());
    // With the switch on, the format is written once more before it is read. Whether the earlier
    // write was kept is therefore not shown here.
    Net.Drawing->CurrentPathNaming = true;
    ASSERT_EQ(Pr("Set_NameFormat", {"%F%N"}).Code, S_OK);
    EXPECT_EQ(Pr("Get_NameFormat").Value().toString(), QStringLiteral("%F%N"));

    const int Dia = Net.Drawing->DIANormalSnap();
    // The new value is made different from the other snap on purpose. If the two were mixed up,
    // either the drawing's own value or the Dia value read below would be wrong.
    ASSERT_EQ(Pr("Set_GrpNormalSnap", {Dia + 1000}).Code, S_OK);
    EXPECT_EQ(Net.Drawing->GRPNormalSnap(), Dia + 1000);
    EXPECT_EQ(Pr("Get_DiaNormalSnap").Value().toInt(), Dia);

    ASSERT_EQ(Pr("Set_VisibleText", {3, false}).Code, S_OK);
    EXPECT_FALSE(Pr("Get_VisibleText", {3}).Value().toBool());
    EXPECT_FALSE(Net.Drawing->VisibleTexts[3]);
    // An index beyond the visible texts is answered as an invalid argument instead of reading past
    // them.
    EXPECT_EQ(Pr("Get_VisibleText", {20}).Code, E_INVALIDARG);
    ASSERT_EQ(Pr("Set_MountingMode", {true}).Code, S_OK);
    EXPECT_TRUE(Net.Drawing->MountingMode());

    // The template data wrapper can be made by its class name, but its data is not implemented,
    // and the call says so with E_NOTIMPL.
    const TRef Template =
        Share(MakeWrapper(QStringLiteral("TKvnTemplateData"), Net.Drawing.get(), nullptr, {}));
    EXPECT_EQ(Call(Template, QStringLiteral("IKvnTemplateData"), QStringLiteral("Get_Data")).Code,
              E_NOTIMPL);
}

TEST(DrawingEvents, ADrawingTakesOneSinkAndRaisesNothing)
{
    // This test works on the interfaces directly and in process, not over a transport, so it is a
    // plain TEST with a fixture object of its own.
    conntest::TNetFixture Net{1};
    auto Drawing = TKvnDrawing::GetOleWrapper(Net.Drawing.get(), nullptr, nullptr);
    auto Source = Drawing.Query<IKvnEventSource>();
    ASSERT_TRUE(Source);
    auto Sink = AnySink();
    std::uint32_t Cookie = 0;
    ASSERT_EQ(Source->Advise(Sink.Get(), &Cookie), S_OK);
    // The drawing takes one sink at a time. The refused call gets the same variable as the first,
    // and the Unadvise below relies on it still holding the first cookie.
    EXPECT_NE(Source->Advise(Sink.Get(), &Cookie), S_OK);
    EXPECT_EQ(Source->Unadvise(Cookie), S_OK);
}

// --- reference designations

struct Designations : Drawings {
    // A reference straight into the drawing's store, for what the interface does not offer, such
    // as marking a designation. The base class is constructed first, so Net already exists.
    TReferenceIDs& Store = *Net.Drawing->ReferenceIDs();
    TRef R;
    void SetUp() override
    {
        // The base set-up has to come first: the next line already makes a call over the
        // transport.
        Drawings::SetUp();
        R = Dr("Get_ReferenceDesignations").Object();
    }

    TAnswer Rd(const char* AMember, const QVariantList& AIn = {})
    {
        return Call(R, QStringLiteral("IKvnReferenceDesignations2"), QString::fromLatin1(AMember),
                    AIn);
    }
    // Speaks to a single designation, while Rd speaks to the whole collection.
    TAnswer One(const TRef& ADesignation, const char* AMember, const QVariantList& AIn = {})
    {
        return Call(ADesignation, QStringLiteral("IKvnReferenceDesignation"),
                    QString::fromLatin1(AMember), AIn);
    }
};

TEST_P(Designations, MergeFindAndItems)
{
    // Counts are compared with what was there at the start, so the test does not depend on the
    // designations a new project may bring along.
    const int Before = Rd("Get_FunctionCount").Value().toInt();
    ASSERT_EQ(Rd("Merge", {0, "=G1", "Pumps"}).Code, S_OK);
    // The same text again adds nothing and does not replace the description either: "Pumps" from
    // the first call stays. The lower-case "=g1" is another designation, so three calls add two
    // entries.
    ASSERT_EQ(Rd("Merge", {0, "=G1", "Other text"}).Code, S_OK);
    ASSERT_EQ(Rd("Merge", {0, "=g1", "Lower"}).Code, S_OK);
    EXPECT_EQ(Rd("Get_FunctionCount").Value().toInt(), Before + 2);
    const TRef G1 = Rd("FindByText", {0, "=G1"}).Object();
    EXPECT_EQ(One(G1, "Get_Description").Value().toString(), QStringLiteral("Pumps"));
    // A text of blanks finds nothing, and that is no error.
    EXPECT_TRUE(Rd("FindByText", {0, "  "}).Object().IsNull());
    // The first argument is the aspect: 0 is function and 1 is location. "=G1" was merged as a
    // function, so it is not found among the locations.
    EXPECT_TRUE(Rd("FindByText", {1, "=G1"}).Object().IsNull());
    // With Before entries at the start, index Before is the first new one and Before + 2 is the
    // new count, one past the end. Past the end and at -1 the answer is nil.
    EXPECT_FALSE(Rd("Get_FunctionItem", {Before}).Object().IsNull());
    EXPECT_TRUE(Rd("Get_FunctionItem", {Before + 2}).Object().IsNull());
    EXPECT_TRUE(Rd("Get_LocationItem", {-1}).Object().IsNull());

    // Aspect 3 is refused by both members but told differently: Merge says that the aspect is not
    // supported, while FindByText answers E_INVALIDARG without that text.
    const TAnswer BadMerge = Rd("Merge", {3, "=X", ""});
    EXPECT_EQ(BadMerge.Description, QStringLiteral("Aspect not supported"));
    const TAnswer BadFind = Rd("FindByText", {3, "=X"});
    EXPECT_EQ(BadFind.Code, E_INVALIDARG);
    EXPECT_FALSE(BadFind.Description.contains(QLatin1String("Aspect"))) << BadFind;

    const TRef List = Rd("Get_List", {0}).Object();
    const QString LI = QStringLiteral("IKvnReferenceDesignationList");
    EXPECT_EQ(Call(List, LI, QStringLiteral("Get_Count")).Value().toInt(), Before + 2);
    // The list object is stricter than Get_FunctionItem: the same index past the end is an error
    // here, not nil.
    EXPECT_NE(Call(List, LI, QStringLiteral("Get_Item"), {Before + 2}).Code, S_OK);
    EXPECT_EQ(Rd("Get_List", {5}).Description, QStringLiteral("Aspect not supported"));
}

TEST_P(Designations, MarkRoundTripAndChildren)
{
    ASSERT_EQ(Rd("Merge", {0, "=A1", ""}).Code, S_OK);
    ASSERT_EQ(Rd("Merge", {0, "=A1.B2", ""}).Code, S_OK);
    const TRef A1 = Rd("FindByText", {0, "=A1"}).Object();
    const TRef B2 = Rd("FindByText", {0, "=A1.B2"}).Object();
    // The mark is set in the store itself. The wrapper A1 stands for the same designation, so its
    // next answer shows the mark.
    Store.List(asFunction)->TextFindReferenceID(QStringLiteral("=A1"))->SetMarked(true);
    const QString Marked = One(A1, "Get_Designation").Value().toString();
    // The mark is not part of the name: it is added to the text as " <<=" when the designation is
    // read.
    EXPECT_EQ(Marked, QStringLiteral("=A1 <<="));
    // Writing takes the text as it is, so the mark read before becomes part of the name. The
    // designation is still marked, and reading adds the mark once more: "=A1 <<=" comes back as
    // "=A1 <<= <<=".
    ASSERT_EQ(One(A1, "Set_Designation", {Marked}).Code, S_OK);
    EXPECT_EQ(One(A1, "Get_Designation").Value().toString(), QStringLiteral("=A1 <<= <<="));

    // The plain name is put back before the child checks, because they depend on "=A1" being the
    // beginning of "=A1.B2".
    ASSERT_EQ(One(A1, "Set_Designation", {"=A1"}).Code, S_OK);
    // The two designations inside the by-name call's parameter array.
    const TRef List = Rd("Get_List", {0}).Object();
    const auto IsChild = [&](const TRef& AParent, const TRef& AChild) {
        const TAnswer A = ByName(List, "IsChild", QVariantList{Arg(AParent), Arg(AChild)});
        EXPECT_EQ(A.Code, S_OK) << A;
        return A.Value().toBool();
    };
    // A designation is not its own child, and the relation runs one way: "=A1.B2" lies under "=A1"
    // and not the reverse.
    EXPECT_FALSE(IsChild(B2, B2));
    EXPECT_TRUE(IsChild(A1, B2));
    EXPECT_FALSE(IsChild(B2, A1));

    // The syntax is set before it is read, so that the expected text does not depend on what the
    // project came with.
    Store.SetSyntax(DefaultRefIDSyntax());
    EXPECT_EQ(ByName(R, "GetSyntaxString").Value().toString(), QStringLiteral("(dot,letters)"));
    // A single parameter may be passed as it is, without an array around it.
    ASSERT_TRUE(ByName(R, "SetDisplayFormat2", QStringLiteral("%F %L")).Value(1).toBool());
    EXPECT_EQ(ByName(R, "GetDisplayFormat2").Value().toString(), QStringLiteral("%F %L"));
}

TEST_P(Designations, DeleteRefusesAUsedOneAndFreesAnUnusedOne)
{
    // Both locations are added directly to the store. One will be used by a page and the other
    // will not.
    TReferenceID* Used = Store.AddID(asLocation, QStringLiteral("+U1"), QString());
    TReferenceID* Free = Store.AddID(asLocation, QStringLiteral("+F1"), QString());
    // Puts the unused designation into the list of those last used. This gives the deletion below
    // a second place from which it has to be removed.
    Store.UpdateLastUsed([&] {
        TRefIDRec Rec;
        Rec.SetAspect(asLocation, Free);
        return Rec;
    }());
    // The page needs its reference designation record before an item can be set in it. Setting the
    // item is what makes the designation used.
    Net.Page(1)->InitReferenceID();
    Net.Page(1)->ReferenceID()->SetItems(asLocation, Used);
    const TRef U = Rd("FindByText", {1, "+U1"}).Object();
    const TRef F = Rd("FindByText", {1, "+F1"}).Object();
    const int Before = Rd("Get_LocationCount").Value().toInt();

    // The refusal comes as an error with its own text, not as a false in the second value, and the
    // count below shows that nothing was removed.
    const TAnswer Refused = ByName(U, "Delete");
    EXPECT_EQ(Refused.Code, E_FAIL);
    EXPECT_EQ(Refused.Description,
              QStringLiteral("Cannot delete a reference designation that is in use"));
    EXPECT_EQ(Rd("Get_LocationCount").Value().toInt(), Before);

    ASSERT_TRUE(ByName(F, "Delete").Value(1).toBool());
    EXPECT_EQ(Rd("Get_LocationCount").Value().toInt(), Before - 1);
    // Free has been deleted by now and may serve only as an address to look for. A negative index
    // means that the list of last used ones has let go of it too.
    EXPECT_LT(Store.LastIDList(asLocation)->IndexOf(Free), 0);
    // The wrapper of the freed designation answers as one of a deleted object.
    EXPECT_EQ(One(F, "Get_Designation").Description,
              QStringLiteral("Corresponding Kvn object is NIL"));
    // "IsUsed" answers the flag as last computed: before and after "IsUsedInitialize".
    Used->SetUsed(false);
    // The page still holds this designation, yet the answer is false, because the flag was just
    // cleared and asking does not compute it anew.
    EXPECT_FALSE(ByName(U, "IsUsed").Value().toBool());
    // This call belongs to the drawing and not to the designation: it works out the flags from
    // what the pages hold.
    ASSERT_TRUE(ByName(D, "IsUsedInitialize").Value(1).toBool());
    EXPECT_TRUE(ByName(U, "IsUsed").Value().toBool());
    Net.Page(1)->ReferenceID()->SetItems(asLocation, nullptr);
}

// --- what needs the document window

struct WindowDrawing : ModelTransportTest, MainWindowFixture {
    // Filled in SetUp and not by an initializer, because the window it is made with exists only
    // after Start().
    TRef D;
    // Over the bus a call runs the events, so a window still being placed or laid out would move
    // between the answer and the check: it is shown and its events run first.
    void ShowForm()
    {
        // The events posted by showing the window are sent first, then the rest is processed, so
        // that positions read afterwards hold still.
        Form->show();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void SetUp() override
    {
        // The transport is set up first, then the main window with its projects, and last the
        // wrapper that needs both.
        ModelTransportTest::SetUp();
        Start();
        // Unlike in the fixture without a window, the document window goes along with the drawing.
        // Variables such as CurrentZoom are answered from it.
        D = Share(TKvnDrawing::GetOleWrapper(Second->Drawing(), Second, nullptr));
    }
    void TearDown() override
    {
        // The reference is dropped first, while the transport it goes through and the window it
        // was made with still exist. The window is closed last.
        D = {};
        ModelTransportTest::TearDown();
        Stop();
    }
    TAnswer Dr(const char* AMember, const QVariantList& AIn = {})
    {
        return Call(D, QStringLiteral("IKvnDrawing3"), QString::fromLatin1(AMember), AIn);
    }
};

TEST_P(WindowDrawing, ZoomAndSnapOfTheWindow)
{
    const TAnswer Zoom = Dr("Get_SystemVariable", {"currentzoom"});
    ASSERT_EQ(Zoom.Code, S_OK) << Zoom;
    // The box comes as four numbers and is written back in the same form. The round trip must
    // leave the zoom exactly as it was, with no rounding on the way.
    const QVariantList Box = Zoom.Value().toList();
    ASSERT_EQ(Box.size(), 4);
    const TLongRect Before = Second->DrawControl()->CurZoom;
    ASSERT_EQ(Dr("Set_SystemVariable", {"CurrentZoom", Box}).Code, S_OK);
    EXPECT_EQ(Second->DrawControl()->CurZoom, Before);
    // No width: ignored.
    ASSERT_EQ(Dr("Set_SystemVariable", {"CurrentZoom", QVariantList{10, 5000, 0, 10}}).Code, S_OK);
    EXPECT_EQ(Second->DrawControl()->CurZoom, Before);
    // A list of the wrong length is an error, whereas a box of four numbers without width is
    // accepted and has no effect.
    EXPECT_NE(Dr("Set_SystemVariable", {"CurrentZoom", QVariantList{1, 2}}).Code, S_OK);

    // Set in the window and read over the interface, then the other way round, so both directions
    // are checked against the window itself.
    Second->SetCurrentSnap(1250);
    EXPECT_EQ(Dr("Get_SystemVariable", {"CurrentSnap"}).Value().toInt(), 1250);
    ASSERT_EQ(Dr("Set_SystemVariable", {"CurrentSnap", 500}).Code, S_OK);
    EXPECT_EQ(Second->CurrentSnap(), 500);
}

// The active layer of a shown project is the window's: a layer taken by a click reads back, and
// one set over the interface is the window's and the project's.
TEST_P(WindowDrawing, TheActiveLayerIsTheWindows)
{
    // The active layer comes as an object, so its number has to be asked for in a second call.
    const auto Number = [&] {
        const TAnswer L = Dr("Get_ActiveLayer");
        EXPECT_EQ(L.Code, S_OK) << L;
        return Call(L.Object(), QStringLiteral("IKvnLayer"), QStringLiteral("Get_Index"))
            .Value()
            .toInt();
    };
    // Takes layer 5 in the window, past the interface. The answer read afterwards must follow the
    // window.
    Integer Clicked = 5;
    ASSERT_TRUE(Second->CheckChangeLay(Clicked));
    EXPECT_EQ(Number(), 5);
    const TAnswer Layers = Dr("Get_Layers");
    ASSERT_EQ(Layers.Code, S_OK) << Layers;
    const TAnswer Third =
        Call(Layers.Object(), QStringLiteral("IKvnLayers"), QStringLiteral("Item"), {3});
    ASSERT_EQ(Third.Code, S_OK) << Third;
    ASSERT_EQ(Dr("Set_ActiveLayer", {Arg(Third.Object())}).Code, S_OK);
    // The window and the drawing each have their own layer settings. Setting the layer over the
    // interface has to change both, or the two would disagree about the active layer.
    EXPECT_EQ(Second->DrawControl()->LayControl.ActiveLay, 3);
    EXPECT_EQ(Second->Drawing()->LayControl.ActiveLay, 3);
    // Layer 3 is active now. Layer 5, which was active before, has lost that place but can still
    // be seen.
    EXPECT_TRUE(LayerIsActive(Second->DrawControl()->LayControl.LaysModes[3]));
    EXPECT_TRUE(LayerIsVisible(Second->DrawControl()->LayControl.LaysModes[5]));
    EXPECT_EQ(Number(), 3);
}

// The layer made active shows, in its window or not, and the one it replaces stays shown.
TEST_P(WindowDrawing, TheLayerMadeActiveStaysVisible)
{
    // Both passes work on the same drawing. The first goes through the wrapper made with the
    // window, the second through one made without it.
    for (const bool Shown : {true, false}) {
        SCOPED_TRACE(Shown ? "shown" : "not shown");
        const TRef Drawing =
            Shown ? D : Share(TKvnDrawing::GetOleWrapper(Second->Drawing(), nullptr, nullptr));
        // The layer is fetched anew for every question, so the answer shows the present state and
        // not that of a layer object from before the change.
        const auto Visible = [&](int ALayer) {
            const TAnswer Layers =
                Call(Drawing, QStringLiteral("IKvnDrawing3"), QStringLiteral("Get_Layers"));
            const TAnswer Layer = Call(Layers.Object(), QStringLiteral("IKvnLayers"),
                                       QStringLiteral("Item"), {ALayer});
            const TAnswer V =
                Call(Layer.Object(), QStringLiteral("IKvnLayer"), QStringLiteral("Get_Visible"));
            EXPECT_EQ(V.Code, S_OK) << V;
            return V.Value().toBool();
        };
        // ASSERT_EQ needs a function that returns nothing, which this lambda is. A failure leaves
        // the lambda but not the test.
        const auto MakeActive = [&](int ALayer) {
            const TAnswer Layers =
                Call(Drawing, QStringLiteral("IKvnDrawing3"), QStringLiteral("Get_Layers"));
            const TAnswer Layer = Call(Layers.Object(), QStringLiteral("IKvnLayers"),
                                       QStringLiteral("Item"), {ALayer});
            ASSERT_EQ(Call(Drawing, QStringLiteral("IKvnDrawing3"),
                           QStringLiteral("Set_ActiveLayer"), {Arg(Layer.Object())})
                          .Code,
                      S_OK);
        };
        // Layer 4 is made active, then 6. Afterwards both are visible, but only 6 of the two is
        // active.
        MakeActive(4);
        EXPECT_TRUE(Visible(4));
        MakeActive(6);
        EXPECT_TRUE(Visible(6));
        EXPECT_TRUE(Visible(4));
        // With the window the result stands in the window's settings, without it in the drawing's
        // own. The checks below have to read the settings that belong to the pass.
        const TLayControl& Lays =
            Shown ? Second->DrawControl()->LayControl : Second->Drawing()->LayControl;
        EXPECT_EQ(Lays.ActiveLay, 6);
        EXPECT_TRUE(LayerIsActive(Lays.LaysModes[6]));
        EXPECT_FALSE(LayerIsActive(Lays.LaysModes[4]));
    }
}

TEST_P(WindowDrawing, UndoStepsAndScreenPointsAreReadOnly)
{
    const TAnswer Steps = Dr("Get_SystemVariable", {"UndoSteps"});
    ASSERT_EQ(Steps.Code, S_OK) << Steps;
    // Nothing has been changed in the window yet, so both numbers are 0.
    EXPECT_EQ(Steps.Value().toList(), (QVariantList{0, 0}));
    EXPECT_EQ(Dr("Set_SystemVariable", {"UndoSteps", QVariantList{1, 1}}).Code, E_INVALIDARG);

    // The point is given inside the name, and negative coordinates are allowed.
    const TAnswer OnScreen = Dr("Get_SystemVariable", {"screenpoint 2000 -3000"});
    ASSERT_EQ(OnScreen.Code, S_OK) << OnScreen;
    // The expected place is worked out in two steps: from drawing coordinates to the view, then
    // from the view to the screen. The view's position alone would be off by where the window
    // stands.
    const TPoint OnView = Second->DrawControl()->ScrXY(2000, -3000, 0);
    const QPoint Expected = Second->mapToGlobal(QPoint(OnView.X, OnView.Y));
    EXPECT_EQ(OnScreen.Value().toList(), (QVariantList{Expected.x(), Expected.y()}));
    // Exactly two whole numbers are required: one alone, a letter in place of a number and a third
    // number are all refused.
    for (const char* Bad : {"ScreenPoint 1", "ScreenPoint x 2", "ScreenPoint 1 2 3"})
        EXPECT_EQ(Dr("Get_SystemVariable", {Bad}).Code, E_INVALIDARG) << Bad;
}

// "DesignCheckResult" answers what the result window shows for the drawing's window: nothing
// for another project's drawing, nothing while the window hides behind another project.
TEST_P(WindowDrawing, DesignCheckResultIsWhatTheWindowShowsForTheDrawing)
{
    // Registered before the design check window is asked for below, since that window belongs to
    // the connectivity part of the user interface.
    RegisterConnectivityGui();
    // The drawing of the other project, with its own window. It shows that the result belongs to
    // one project and is not handed to whichever drawing asks.
    const TRef FirstDrawing = Share(TKvnDrawing::GetOleWrapper(First->Drawing(), First, nullptr));
    const auto Result = [this](const TRef& ADrawing) {
        const TAnswer A = Call(ADrawing, QStringLiteral("IKvnDrawing3"),
                               QStringLiteral("Get_SystemVariable"), {"DesignCheckResult"});
        EXPECT_EQ(A.Code, S_OK) << A;
        return A.Value().toList();
    };
    EXPECT_TRUE(Result(D).isEmpty()) << "no window";
    Second->ActivateDesignCheckWindow(false);
    // The texts are fetched by number, so the comparison holds in whatever language the program
    // runs.
    const QVariantList Shown{GetLanguageText(1157), GetLanguageText(4023), GetLanguageText(4024)};
    EXPECT_EQ(Result(D), Shown);
    EXPECT_TRUE(Result(FirstDrawing).isEmpty());
    EXPECT_EQ(Dr("Set_SystemVariable", {"DesignCheckResult", QVariantList{}}).Code, E_INVALIDARG);

    // Activating the first project hides the result window. The second drawing then answers an
    // empty list, and the first does not take over its result.
    Form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(First->parentWidget()));
    EXPECT_TRUE(Result(D).isEmpty()) << "hidden while the first project is active";
    EXPECT_TRUE(Result(FirstDrawing).isEmpty());
    Form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Second->parentWidget()));
    // Going back to the second project brings the same result again, without another call to open
    // the window.
    EXPECT_EQ(Result(D), Shown);
    // The window would outlive this test. Deleting it lets another test start with no result
    // window, as this one did.
    delete DesignCheckWindow();
}

// "MenuItems Title" lists the items of the main window's menu that the arrow keys reach.
TEST_P(WindowDrawing, MenuItemsAreTheItemsTheKeysReach)
{
    QMenu* Functions = nullptr;
    // The menu is found by its title without the hot key mark, which is how the variable compares
    // it too.
    for (QAction* Top : Form->findChild<QMenuBar*>()->actions())
        if (StripHotkey(Top->text()) == QStringLiteral("Functions"))
            Functions = Top->menu();
    ASSERT_NE(Functions, nullptr);
    QStringList Reached;
    // The expected list is built from the menu itself: no separators, nothing hidden or disabled,
    // and of each text just the part before the tab, which leaves out the shortcut.
    for (const QAction* Item : Functions->actions())
        if (!Item->isSeparator() && Item->isVisible() && Item->isEnabled())
            Reached << StripHotkey(Item->text().section(u'\t', 0, 0));
    const TAnswer Items = Dr("Get_SystemVariable", {"menuitems functions"});
    ASSERT_EQ(Items.Code, S_OK) << Items;
    EXPECT_EQ(Items.Value().toStringList(), Reached);
    // Makes sure that the list compared above holds at least one known item. Two empty lists would
    // be equal as well.
    EXPECT_TRUE(Reached.contains(GetLanguageText(1157) + QStringLiteral("...")));
    // A disabled item is not reached.
    QAction* Top = nullptr;
    // Picks the first item that the keys reach. Once it is disabled, the answer must be the
    // earlier list without its first entry, which is Reached.mid(1).
    for (QAction* Item : Functions->actions())
        if (!Top && !Item->isSeparator() && Item->isVisible() && Item->isEnabled())
            Top = Item;
    ASSERT_NE(Top, nullptr);
    Top->setEnabled(false);
    EXPECT_EQ(Dr("Get_SystemVariable", {"MenuItems Functions"}).Value().toStringList(),
              Reached.mid(1));
    // Enabled again, because the checks further down count on Reached as it was first built.
    Top->setEnabled(true);
    // A title that is not in the menu bar is an error, not an empty list.
    EXPECT_EQ(Dr("Get_SystemVariable", {"MenuItems Nothing"}).Code, E_INVALIDARG);
    EXPECT_EQ(Dr("Set_SystemVariable", {"MenuItems Functions", QVariantList{}}).Code, E_INVALIDARG);
    // The item the keys reached in the open menu, without its hot key; nothing once it closes.
    EXPECT_EQ(Dr("Get_SystemVariable", {"ActiveMenuItem"}).Value().toString(), QString());
    Form->show();
    // popup() opens the menu and returns at once, so the test can go on asking while the menu is
    // open.
    Functions->popup(QPoint(10, 10));
    QAction* SecondItem = nullptr;
    // Looks for the item by the second reached text, since separators and hidden items make its
    // place among the actions differ from its place in Reached.
    for (QAction* Item : Functions->actions())
        if (!Item->isSeparator() && Item->isVisible() && Item->isEnabled() &&
            StripHotkey(Item->text().section(u'\t', 0, 0)) == Reached.value(1))
            SecondItem = Item;
    ASSERT_NE(SecondItem, nullptr);
    // Setting the active action does what an arrow key would do, without sending key events.
    Functions->setActiveAction(SecondItem);
    EXPECT_EQ(Dr("Get_SystemVariable", {"ActiveMenuItem"}).Value().toString(), Reached.value(1));
    // Where the menu's title and an item of the open menu show, found by their object names, so
    // that a script picks them with the mouse.
    const auto Global = [](const QWidget* AOf, const QRect& ARect) {
        const QPoint At = AOf->mapToGlobal(ARect.topLeft());
        return QVariantList{At.x(), At.y(), ARect.width(), ARect.height()};
    };
    const auto* Bar = Form->findChild<QMenuBar*>();
    // With a bar as the first name, the second is the object name of a menu. The expected place is
    // that of the menu's title in the bar, not that of the open menu.
    const TAnswer Title = Dr("Get_SystemVariable",
                             {"ControlRect " + Bar->objectName() + " " + Functions->objectName()});
    ASSERT_EQ(Title.Code, S_OK) << Title;
    EXPECT_EQ(Title.Value().toList(), Global(Bar, Bar->actionGeometry(Functions->menuAction())));
    // With a menu as the first name, the second is the object name of an item. The menu is still
    // open from above, so the item has a place on the screen.
    const TAnswer Shown = Dr("Get_SystemVariable", {"ControlRect " + Functions->objectName() + " " +
                                                    SecondItem->objectName()});
    ASSERT_EQ(Shown.Code, S_OK) << Shown;
    EXPECT_EQ(Shown.Value().toList(), Global(Functions, Functions->actionGeometry(SecondItem)));
    SecondItem->setVisible(false);
    EXPECT_EQ(Dr("Get_SystemVariable",
                 {"ControlRect " + Functions->objectName() + " " + SecondItem->objectName()})
                  .Code,
              E_INVALIDARG)
        << "a hidden item";
    // Shown again before the menu is closed, so that the item is left as it was found.
    SecondItem->setVisible(true);
    EXPECT_EQ(Dr("Get_SystemVariable", {"ControlRect " + Bar->objectName() + " NoSuchMenu"}).Code,
              E_INVALIDARG);
    Functions->close();
    EXPECT_EQ(Dr("Get_SystemVariable", {"ActiveMenuItem"}).Value().toString(), QString());
    // A click is dropped while a command handler of the window runs.
    EXPECT_FALSE(Dr("Get_SystemVariable", {"InputHeld"}).Value().toBool());
    // Entering and leaving have to be paired. Without the second call the window would go on
    // reporting that input is held.
    Second->EnterCommandHandler();
    EXPECT_TRUE(Dr("Get_SystemVariable", {"InputHeld"}).Value().toBool());
    Second->LeaveCommandHandler();
    EXPECT_FALSE(Dr("Get_SystemVariable", {"InputHeld"}).Value().toBool());
}

// "WidgetText NAME": what a script driving the program by keys reads back of the open dialog's
// controls.
TEST_P(WindowDrawing, WidgetTextIsWhatTheDialogsControlShows)
{
    const auto Read = [this](const char* AName) { return Dr("Get_SystemVariable", {AName}); };
    // Without an open dialog the code is E_FAIL. Once a dialog is open, a bad name gives
    // E_INVALIDARG, so a script can tell the two cases apart.
    EXPECT_EQ(Read("WidgetText Info").Code, E_FAIL) << "no dialog open";
    QDialog Dialog;
    // The dialog becomes the parent and deletes the controls when it goes out of scope, so none is
    // freed by hand. The object name is what the variable searches by.
    const auto Control = [&Dialog](QWidget* AControl, const char* AName) {
        AControl->setParent(&Dialog);
        AControl->setObjectName(QString::fromLatin1(AName));
    };
    Control(new QLabel(QStringLiteral("Last used: 12")), "Info");
    Control(new QLineEdit(QStringLiteral("W")), "Prefix");
    Control(new QPushButton(QStringLiteral("&All pages")), "AllBtn");
    auto* Box = new QComboBox;
    Box->addItems({QStringLiteral("one"), QStringLiteral("two")});
    // The second entry is chosen, so an answer taken from the first entry instead of the current
    // one would be noticed.
    Box->setCurrentIndex(1);
    Control(Box, "Numbering");
    // A list's rows in their order, the hidden ones left out: a script finds a field by name.
    auto* Fields = new QListWidget;
    Fields->addItems({QStringLiteral("ARTNO"), QStringLiteral("Hidden"), QStringLiteral("Name")});
    // With the middle row hidden, the two others are answered joined by a bar: "ARTNO|Name".
    Fields->setRowHidden(1, true);
    Control(Fields, "DstList");
    Control(new QListWidget, "EmptyList");
    // A text box's lines (a warnings window's).
    auto* Memo = new QTextEdit;
    Memo->setPlainText(QStringLiteral("first\nsecond"));
    Control(Memo, "Memo");
    // A bare widget has a name but no text to answer. Below it is refused with the same code as a
    // name that does not exist.
    Control(new QWidget, "Plain");
    // Qt applies the modality when a window is shown, so it is set before show(). show() returns
    // at once, unlike exec(), and the test goes on with the dialog open.
    Dialog.setWindowModality(Qt::ApplicationModal);
    Dialog.show();
    // The button keeps its "&", unlike the menu items, whose hot key mark is removed. An empty
    // list is a valid control with an empty text, not an error.
    const std::pair<const char*, const char*> Shown[] = {
        {"WidgetText Info", "Last used: 12"}, {"widgettext Prefix", "W"},
        {"WidgetText AllBtn", "&All pages"},  {"WidgetText Numbering", "two"},
        {"WidgetText DstList", "ARTNO|Name"}, {"WidgetText EmptyList", ""},
        {"WidgetText Memo", "first\nsecond"}};
    for (const auto& [Name, Text] : Shown) {
        const TAnswer A = Read(Name);
        ASSERT_EQ(A.Code, S_OK) << Name << A;
        EXPECT_EQ(A.Value().toString(), QString::fromLatin1(Text)) << Name;
    }
    for (const char* Bad : {"WidgetText Missing", "WidgetText Plain", "WidgetText "})
        EXPECT_EQ(Read(Bad).Code, E_INVALIDARG) << Bad;
    // Writing is refused, and the control keeps its text, as the next line checks. A script has to
    // type into it.
    EXPECT_EQ(Dr("Set_SystemVariable", {"WidgetText Prefix", "X"}).Code, E_INVALIDARG);
    EXPECT_EQ(Read("WidgetText Prefix").Value().toString(), QStringLiteral("W"));

    // "WidgetRect NAME": where the control shows, to click it.
    auto* Prefix = Dialog.findChild<QLineEdit*>(QStringLiteral("Prefix"));
    // The geometry is relative to the dialog, while the answer gives the place on the screen. Just
    // the size, 120 by 22, is the same in both.
    Prefix->setGeometry(30, 40, 120, 22);
    const TAnswer Rect = Read("WidgetRect Prefix");
    ASSERT_EQ(Rect.Code, S_OK) << Rect;
    const QPoint At = Prefix->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(Rect.Value().toList(), (QVariantList{At.x(), At.y(), 120, 22}));
    Prefix->hide();
    EXPECT_EQ(Read("WidgetRect Prefix").Code, E_INVALIDARG) << "hidden";
    EXPECT_EQ(Read("WidgetRect Missing").Code, E_INVALIDARG);
}

// A script aims at the main window's controls and reads what they show: the place on the
// screen, the text and whether all of it fits; a control nobody sees is an error.
TEST_P(WindowDrawing, ControlsAnswerTheirPlaceAndTheirShownText)
{
    // Shown first, because a hidden panel would be refused and a window still being laid out would
    // give changing positions.
    ShowForm();
    auto* Panel = Form->findChild<QLabel*>(QStringLiteral("StatusBarPanel1"));
    ASSERT_TRUE(Panel && Panel->isVisible());
    const TAnswer Rect = Dr("Get_SystemVariable", {"controlrect StatusBarPanel1"});
    ASSERT_EQ(Rect.Code, S_OK) << Rect;
    const QPoint At = Panel->mapToGlobal(QPoint(0, 0));
    // The panel's own corner is mapped to the screen at the time of the check, so the expected
    // values do not depend on where the window was placed.
    EXPECT_EQ(Rect.Value().toList(),
              (QVariantList{At.x(), At.y(), Panel->width(), Panel->height()}));
    struct TCase {
        QString Text;
        bool Fits;
    };
    // The second text has a quarter as many letters as the panel has pixels, 50 for a width of
    // 200. A "W" is wider than four pixels, so the text cannot fit, whatever the panel's width.
    for (const TCase& C : {TCase{QStringLiteral("Layer 1"), true},
                           TCase{QString(Panel->width() / 4, u'W'), false}}) {
        Panel->setText(C.Text);
        const TAnswer Shown = Dr("Get_SystemVariable", {"ControlText StatusBarPanel1"});
        ASSERT_EQ(Shown.Code, S_OK) << Shown;
        // The whole text is answered even when the panel shows only a part of it. The second value
        // tells whether it fits.
        EXPECT_EQ(Shown.Value().toList(), (QVariantList{C.Text, C.Fits})) << C.Text.toStdString();
    }
    EXPECT_EQ(Dr("Set_SystemVariable", {"ControlText StatusBarPanel1", QVariantList{}}).Code,
              E_INVALIDARG);
    Panel->hide();
    // A hidden control and one that does not exist give the same error, for the text as well as
    // for the place.
    for (const char* Hidden : {"ControlText StatusBarPanel1", "ControlRect NoSuchControl"})
        EXPECT_EQ(Dr("Get_SystemVariable", {Hidden}).Code, E_INVALIDARG) << Hidden;
}

// A script drags a column by its header, aims at a cell and picks a tab: each where the user
// sees it, and nothing for a cell out of sight or a request that names no cell.
TEST_P(WindowDrawing, GridsAndTabSetsAnswerWhereTheirCellsAndTabsShow)
{
    ShowForm();
    // The main window becomes the parent and frees the grid. Forty rows in a height of 200 do not
    // fit, so the last ones are out of sight, which a later check needs.
    auto* Grid = new QTableWidget(40, 3, Form.get());
    Grid->setObjectName(QStringLiteral("GridUnderTest"));
    Grid->setGeometry(10, 60, 300, 200);
    // A width of its own for column 1, so that the header's rectangle cannot be mistaken for that
    // of a neighbouring column.
    Grid->horizontalHeader()->resizeSection(1, 70);
    Grid->show();
    const auto Global = [&](const QWidget* AOf, const QRect& ARect) {
        const QPoint At = AOf->mapToGlobal(ARect.topLeft());
        return QVariantList{At.x(), At.y(), ARect.width(), ARect.height()};
    };
    // The numbers after the name are the row and the column, both counted from 0.
    const TAnswer Cell = Dr("Get_SystemVariable", {"ControlRect GridUnderTest 2 1"});
    ASSERT_EQ(Cell.Code, S_OK) << Cell;
    // visualRect is relative to the viewport, the area below and beside the headers. Mapping it
    // from the grid itself would shift the result by the size of the headers.
    EXPECT_EQ(Cell.Value().toList(),
              Global(Grid->viewport(), Grid->visualRect(Grid->model()->index(2, 1))));
    const QHeaderView* Header = Grid->horizontalHeader();
    // Row -1 stands for the header. The expected rectangle is made from the section's position,
    // its width of 70 and the header's height.
    const TAnswer Column = Dr("Get_SystemVariable", {"ControlRect GridUnderTest -1 1"});
    ASSERT_EQ(Column.Code, S_OK) << Column;
    EXPECT_EQ(Column.Value().toList(),
              Global(Header->viewport(),
                     QRect(Header->sectionViewportPosition(1), 0, 70, Header->height())));
    // A cell's text fits its column, not the viewport: cut at the column's edge it is not whole.
    const QString Article = QStringLiteral("CTR-K3-9A-24DC");
    Grid->setItem(2, 1, new QTableWidgetItem(Article));
    // The request for the text names no cell, so the grid answers with its current one.
    Grid->setCurrentCell(2, 1);
    for (const bool Wide : {false, true}) {
        // The narrow column has 40 pixels. The wide one is measured from the text itself with 20
        // to spare for the cell's margins, so it fits in any font.
        Grid->horizontalHeader()->resizeSection(
            1, Wide ? Grid->fontMetrics().horizontalAdvance(Article) + 20 : 40);
        const TAnswer Shown = Dr("Get_SystemVariable", {"ControlText GridUnderTest"});
        ASSERT_EQ(Shown.Code, S_OK) << Shown;
        EXPECT_EQ(Shown.Value().toList(), (QVariantList{Article, Wide})) << Wide;
    }
    Grid->horizontalHeader()->resizeSection(1, 70);
    auto* Tabs = new QTabWidget(Form.get());
    Tabs->setObjectName(QStringLiteral("TabsUnderTest"));
    // Placed to the right of the grid, which ends at 310, so that the two do not cover each other.
    Tabs->setGeometry(320, 60, 300, 200);
    for (const char* Title : {"One", "Two", "Three"})
        Tabs->addTab(new QWidget, QString::fromLatin1(Title));
    Tabs->show();
    // For tabs the row has to be -1 as well, and the second number is the tab, counted from 0: 2
    // is "Three".
    const TAnswer Tab = Dr("Get_SystemVariable", {"ControlRect TabsUnderTest -1 2"});
    ASSERT_EQ(Tab.Code, S_OK) << Tab;
    EXPECT_EQ(Tab.Value().toList(), Global(Tabs->tabBar(), Tabs->tabBar()->tabRect(2)));
    // In order: a tab past the last, a tab request whose row is not -1, a row scrolled out of
    // sight, a column past the last, a word for a number, a request without its column, and a cell
    // asked of a label, which has none.
    for (const char* Unseen : {"ControlRect TabsUnderTest -1 3", "ControlRect TabsUnderTest 0 1",
                               "ControlRect GridUnderTest 39 0", "ControlRect GridUnderTest 2 3",
                               "ControlRect GridUnderTest two 1", "ControlRect GridUnderTest 2",
                               "ControlRect StatusBarPanel1 0 0"})
        EXPECT_EQ(Dr("Get_SystemVariable", {Unseen}).Code, E_INVALIDARG) << Unseen;
}

TEST_P(WindowDrawing, ASubDrawingLoadsWithTheProjectExtensionAndScales)
{
    // A one-page project with a wire.
    const QString Base = Dir.File(QStringLiteral("sub"));
    {
        // The project lives only inside this block. It is saved and gone before it is loaded
        // again, so what is loaded comes from the file.
        conntest::TNetFixture One{1};
        One.Wire(0, {{1000, 2000, 0}, {5000, 2000, 0}});
        // The file gets the extension, but the call below is given the name without it, so loading
        // has to add it.
        String Name = Base + QStringLiteral(".PRO");
        ASSERT_TRUE(SaveProjectFile(Name, *One.Drawing, One.Page(0), true));
    }
    TAnswer Loaded = Dr("LoadSubDrawing", {Base});
    ASSERT_EQ(Loaded.Code, S_OK) << Loaded;
    TRef Sub = Loaded.Object();
    ASSERT_FALSE(Sub.IsNull());
    const QString SI = QStringLiteral("IKvnSubDrawing");
    // The name is answered as it was given, without the extension that was added for loading.
    EXPECT_EQ(Call(Sub, SI, QStringLiteral("Get_FileName")).Value().toString(), Base);
    ASSERT_EQ(Call(Sub, SI, QStringLiteral("Set_Title"), {"Starter"}).Code, S_OK);
    EXPECT_EQ(Call(Sub, SI, QStringLiteral("Get_Title")).Value().toString(),
              QStringLiteral("Starter"));

    // The handle leads from the wrapper to the loaded area itself, whose points are checked
    // directly below.
    const std::uint32_t AreaId =
        Call(Sub, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt();
    auto* Area = static_cast<TSelectArea*>(
        static_cast<TMainObject*>(Handles().Lookup(AreaId, THandleKind::MainObject)));
    ASSERT_NE(Area, nullptr);
    ASSERT_TRUE(Area->Lines() && Area->Lines()->Count() > 0);
    // Copied by value, since the scaling below moves this very point.
    const T3DLongPoint Origin = Area->Lines()->Line(0)->Point(0)->Position();
    // A factor of 1 is accepted, answers true and moves nothing.
    const TAnswer Same = Call(Sub, SI, QStringLiteral("Scale"), {1.0, 0, 0, 0});
    ASSERT_EQ(Same.Code, S_OK) << Same;
    EXPECT_TRUE(Same.Value().toBool());
    EXPECT_EQ(Area->Lines()->Line(0)->Point(0)->Position(), Origin);
    // The factor is followed by the fixed point, here the origin, so a factor of 2 doubles every
    // coordinate: 1000 becomes 2000.
    ASSERT_EQ(Call(Sub, SI, QStringLiteral("Scale"), {2.0, 0, 0, 0}).Code, S_OK);
    EXPECT_EQ(Area->Lines()->Line(0)->Point(0)->Position(),
              (T3DLongPoint{Origin.X * 2, Origin.Y * 2, Origin.Z * 2}));
    // Checked in process only, where dropping a reference takes effect at once.
    if (InProcess()) {
        // The last release frees the area.
        Loaded = {};
        // Loaded and Sub both hold the area, so both have to be emptied before its number finds
        // nothing.
        Sub = {};
        EXPECT_EQ(Handles().Lookup(AreaId), nullptr);
    }
    EXPECT_NE(Dr("LoadSubDrawing", {Dir.File(QStringLiteral("missing"))}).Code, S_OK);
}

// Listeners by the drawing's members, posting to a receiver of this process.
struct DrawingListeners : ::testing::Test, MainWindowFixture {
    // Collects the message numbers posted to it in the order they arrive. Every other event goes
    // on to QObject, which needs it for its own work.
    struct TReceiver : QObject {
        std::vector<std::uint32_t> Got;
        bool event(QEvent* AEvent) override
        {
            if (AEvent->type() != TReceiverMessageEvent::EventType())
                return QObject::event(AEvent);
            Got.push_back(static_cast<TReceiverMessageEvent*>(AEvent)->Msg);
            return true;
        }
    } Receiver;
    TWindowHandle Token = 0;
    KvnPtr<IKvnDrawing> D;

    void SetUp() override
    {
        // The window has to exist before its drawing is wrapped, and the receiver has to be
        // registered before its token can be given to a listener.
        Start();
        Token = RegisterLocalReceiver(&Receiver, QStringLiteral("Client"), QStringLiteral("C"));
        D = TKvnDrawing::GetOleWrapper(Second->Drawing(), Second, nullptr);
    }
    void TearDown() override
    {
        // The reverse of the set-up: the drawing's reference goes first, then the receiver is
        // taken off the register while it still exists, and the window is closed last.
        D = {};
        UnregisterReceiver(Token);
        Stop();
    }
};

TEST_F(DrawingListeners, SelectionChangedPostsUntilRemoved)
{
    // Goes from the interface back to the object behind it, because the listener members are
    // called directly here and not over a transport.
    auto* Drawing = dynamic_cast<TKvnDrawing*>(TKvnAutoObject::FromInterface(D.Get()));
    ASSERT_NE(Drawing, nullptr);
    QVariant Result;
    // The parameters are the event's name, which may be in lower case, the receiver's token and
    // the message number to be posted.
    ASSERT_TRUE(Drawing->ExecuteByName(
        QStringLiteral("AddEventListenerWM"),
        QVariantList{QStringLiteral("selectionchanged"), qlonglong(Token), 0x8200}, Result));
    // Firing only posts the message. It reaches the receiver when its posted events are sent, so
    // the next line has to come before the check.
    Second->EventLaunchers().FireSelectionChanged(nullptr);
    QCoreApplication::sendPostedEvents(&Receiver);
    ASSERT_EQ(Receiver.Got, std::vector<std::uint32_t>{0x8200});
    // Removes the listener by its token alone, without naming the event.
    Drawing->S_RemoveEventListenersWM(Token);
    Second->EventLaunchers().FireSelectionChanged(nullptr);
    QCoreApplication::sendPostedEvents(&Receiver);
    // The posted events are sent once more before this check, so a second message would have
    // arrived by now. The count staying at 1 shows that none was posted.
    EXPECT_EQ(Receiver.Got.size(), 1u);
    // Called directly, the member reports an unknown event by an exception, not by a result code.
    EXPECT_THROW(Drawing->S_AddEventListenerWM(QStringLiteral("NoSuchEvent"), Token, 1),
                 EOleException);
}

} // namespace

// A TEST_P suite runs only for the parameters it is given here, so a new fixture with such tests
// needs its own line. The TEST and TEST_F suites above need none.
MODEL_TRANSPORTS(Drawings);
MODEL_TRANSPORTS(Designations);
MODEL_TRANSPORTS(WindowDrawing);
