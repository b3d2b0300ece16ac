// Placed symbols, the symbol list of a page where new ones are placed, and library types with
// the project's list, on real document windows of the main window.

#include "automation/model/OleSymbol.h"
#include "automation/model/OleDrawing.h"
#include "automation/model/OleLayer.h"
#include "automation/model/OleLibType.h"
#include "automation/model/OlePage.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/tests/MainWindowTestSupport.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/MainForm.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace kvn;
using namespace modeltest;

namespace {

// Opens a main window with two documents and drives the automation wrappers of placed symbols,
// library types and their lists, comparing the answers with the model of those documents. Window
// is the document under test, and Other serves as a second project to copy from or read back into.
// Most tests get a type from Types or NewType, place it with Add, and then set what S or C answers
// against Placed()->Symbol(n). The wrappers are made from pointers into the documents, so they are
// let go before the window closes.
struct Symbols : ModelTransportTest {
    controltest::TProgramFolder Folder;
    mrltest::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Window = nullptr;
    TDocWindow* Other = nullptr;
    TRef List;
    TRef Types;

    void SetUp() override
    {
        ModelTransportTest::SetUp();
        // A dialog would otherwise wait for a user that a test run does not have.
        SetDialogAnswerer([](TDialogRequest& ARequest) { ARequest.Result = 1; });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Other = Form->NewFile(false, true);
        Window = Form->NewFile(false, true);
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(Window && Other);
        List = Share(TKvnSymbols::GetOleWrapper(Page(), Window, nullptr));
        Types = Share(TKvnLibTypes::GetOleWrapper(Drawing(), Window));
    }
    void TearDown() override
    {
        // Order matters: first the fixture's references, then the transport, then the window,
        // because the wrappers were made from the page, drawing and window that closing takes
        // away.
        List = Types = {};
        ModelTransportTest::TearDown();
        automationtest::CloseMainWindow(Form);
    }

    // Asks for the current page at each call, while List stays with the page that was current in
    // SetUp. A test that changed the page would have the two disagree.
    TDocPage* Page() const { return Window->CurPage(); }
    TDrawing* Drawing() const { return Window->Drawing(); }
    TSymbols* Placed() const { return Page()->Symbols(); }
    TAnswer C(const TRef& AObject, const char* AInterface, const char* AMember,
              const QVariantList& AIn = {})
    {
        return Call(AObject, QString::fromLatin1(AInterface), QString::fromLatin1(AMember), AIn);
    }
    // Fixed to IKvnSymbol4; members of another interface, such as Get_Handle of IKvnBase, have to
    // go through C.
    TAnswer S(const TRef& ASymbol, const char* AMember, const QVariantList& AIn = {})
    {
        return C(ASymbol, "IKvnSymbol4", AMember, AIn);
    }
    // AParams is a single value, or a QVariantList where the call takes its arguments as a list,
    // as AddClone does.
    TAnswer ByName(const TRef& AObject, const char* AName, const QVariant& AParams = 0)
    {
        return C(AObject, "IKvnBase", "ExecuteByName", {QString::fromLatin1(AName), AParams});
    }
    // A stand-alone type as a client makes one.
    TRef NewType() { return Share(TKvnLibType::GetOleWrapper(nullptr, nullptr, nullptr)); }
    // Checks with EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    // After a failure the test therefore goes on, perhaps with a null reference.
    TRef Add(const TRef& AType)
    {
        const TAnswer A = C(List, "IKvnSymbols", "Add", {Arg(AType)});
        EXPECT_EQ(A.Code, kvn::S_OK) << A;
        return A.Object();
    }
    QString SymbolFile(const char* AName) const
    {
        return mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromLatin1(AName);
    }
};

TEST_P(Symbols, AFreshTypeIsPlacedAtTheOriginAndAnEqualOneGivesWay)
{
    const TRef First = NewType();
    // Name LIBTYPE and file time 0 are what a stand-alone type starts with. The second half of the
    // test relies on both, since two fresh types are equal in them.
    EXPECT_EQ(C(First, "IKvnLibType", "Get_Name").Value().toString(), QStringLiteral("LIBTYPE"));
    EXPECT_EQ(C(First, "IKvnLibType", "Get_FileTime").Value().toInt(), 0);
    const TRef Symbol = Add(First);
    ASSERT_FALSE(Symbol.IsNull());
    ASSERT_EQ(Placed()->Count(), 1);
    EXPECT_EQ(S(Symbol, "GetXYZ").Out, (QVariantList{0, 0, 0}));
    EXPECT_EQ(S(Symbol, "Get_LayerNumber").Value().toInt(), 1);
    // Placing a symbol also puts its type into the project's list, here as the first entry.
    EXPECT_EQ(Drawing()->LibTypes()->IndexOf(Placed()->Symbol(0)->LibType()), 0);
    // The type went into the project: its wrapper goes on.
    EXPECT_EQ(C(First, "IKvnLibType", "Get_Name").Code, kvn::S_OK);

    // File time 0 matches the project's type of that name: the second wrapper's type gives way.
    const TRef Second = NewType();
    Add(Second);
    EXPECT_EQ(Placed()->Count(), 2);
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 1);
    // Two symbols now share one type object, so a change to that type concerns both of them.
    EXPECT_EQ(Placed()->Symbol(1)->LibType(), Placed()->Symbol(0)->LibType());
    // A type wrapper can be dead after Add, and it says so with a message of its own rather than
    // the NIL message of other lost objects. The type that is really in use is the one the symbol
    // answers.
    const TAnswer Gone = C(Second, "IKvnLibType", "Get_Name");
    EXPECT_EQ(Gone.Code, kvn::E_FAIL);
    EXPECT_EQ(Gone.Description, QStringLiteral("This libtype is deleted"));
}

TEST_P(Symbols, AddChecksBeforeItMakesASymbol)
{
    const TRef Nameless = NewType();
    // The type itself accepts an empty name; it is Add that refuses it.
    ASSERT_EQ(C(Nameless, "IKvnLibType", "Set_Name", {QString()}).Code, kvn::S_OK);
    const TAnswer NoName = C(List, "IKvnSymbols", "Add", {Arg(Nameless)});
    EXPECT_EQ(NoName.Description, QStringLiteral("LibType must have a name"));
    // A list of its own belongs to no page.
    const TRef Found = Share(TKvnSymbols::WithVirtuals(nullptr, nullptr, nullptr));
    EXPECT_EQ(C(Found, "IKvnSymbols", "Add", {Arg(NewType())}).Code, kvn::E_NOTIMPL);
    // Both calls were refused, so the page may have no symbol list at all; null counts as no
    // symbols.
    EXPECT_EQ(Placed() ? Placed()->Count() : 0, 0);
    // The refusals come before the type is taken over, so the project's list has not grown either.
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 0);
}

TEST_P(Symbols, ATypeOfAnotherProjectIsCopied)
{
    const TRef OtherTypes = Share(TKvnLibTypes::GetOleWrapper(Other->Drawing(), Other));
    const TRef Foreign = C(OtherTypes, "IKvnLibTypes", "Add", {QStringLiteral("MOTOR")}).Object();
    Add(Foreign);
    ASSERT_EQ(Drawing()->LibTypes()->Count(), 1);
    ASSERT_EQ(Other->Drawing()->LibTypes()->Count(), 1);
    // Equal names but different objects: the type was copied, not moved or shared.
    EXPECT_NE(Drawing()->LibTypes()->LibType(0), Other->Drawing()->LibTypes()->LibType(0));
    EXPECT_EQ(Drawing()->LibTypes()->LibType(0)->LibName(), QStringLiteral("MOTOR"));
    EXPECT_EQ(Other->Drawing()->LibTypes()->LibType(0)->Owner(), Other->Drawing()->LibTypes());
    // Unlike the equal type that gives way above, a foreign type outlives Add, and its wrapper
    // goes on answering for the original.
    EXPECT_EQ(C(Foreign, "IKvnLibType", "Get_Name").Value().toString(), QStringLiteral("MOTOR"));
}

TEST_P(Symbols, PropertiesCheckTheirRanges)
{
    const TRef Symbol = Add(NewType());
    TGdrSymbol* Model = Placed()->Symbol(0);
    for (const double Factor : {0.0, -2.0})
        ASSERT_EQ(S(Symbol, "Set_ScaleFactor", {Factor}).Code, kvn::S_OK);
    // Zero and negative factors are accepted and raised to 0.001 instead of being refused. The
    // check comes after the loop, so it sees the result of -2.0.
    EXPECT_DOUBLE_EQ(Model->Scale(), 0.001);
    ASSERT_EQ(S(Symbol, "Set_LayerNumber", {0}).Code, kvn::S_OK);
    EXPECT_EQ(Model->Lay(), 0);
    ASSERT_EQ(S(Symbol, "Set_LayerNumber", {7}).Code, kvn::S_OK);
    // Past the upper end the put fails, and layer 7 from the line before stays.
    EXPECT_NE(S(Symbol, "Set_LayerNumber", {256}).Code, kvn::S_OK);
    EXPECT_EQ(Model->Lay(), 7);
    const TRef Layer0 =
        Share(TKvnLayer::GetOleWrapper(0, Window, AutomationApplication(), Drawing()));
    // Layer 0 is allowed by number, as shown above, but refused when it comes as a layer object.
    // The refusal leaves the symbol on layer 7.
    const TAnswer OnZero = S(Symbol, "Set_Layer", {Arg(Layer0)});
    EXPECT_EQ(OnZero.Description, QStringLiteral("Symbol is not allowed on layer 0"));
    EXPECT_EQ(Model->Lay(), 7);
    // Angles have a range as well: 40000 is refused, while the move test below turns by 900.
    EXPECT_NE(S(Symbol, "Rotate", {40000, QVariantList{0, 0, 0}}).Code, kvn::S_OK);

    // The same call succeeds a few lines further down, once the symbol is a terminal, so the order
    // of these steps is part of the test.
    EXPECT_EQ(S(Symbol, "SetTerminalPositionNumber", {3}).Description,
              QStringLiteral("Cannot set position number. Symbol is not a terminal"));
    ASSERT_EQ(S(Symbol, "Set_IsTerminal", {true}).Code, kvn::S_OK);
    // Set_IsTerminal works through the symbol type: it leaves 11 in the first type and 0 in the
    // second.
    EXPECT_EQ(S(Symbol, "Get_SymbolType1").Value().toInt(), 11);
    EXPECT_EQ(S(Symbol, "Get_SymbolType2").Value().toInt(), 0);
    ASSERT_EQ(S(Symbol, "SetTerminalPositionNumber", {3}).Code, kvn::S_OK);
    // The position number is read back as the main group index; the two are the same value for a
    // terminal.
    EXPECT_EQ(S(Symbol, "Get_MainGroupIndex").Value().toInt(), 3);
    EXPECT_EQ(ByName(Symbol, "SymbolType1AsString").Value().toString(), QStringLiteral("Terminal"));
    ASSERT_EQ(S(Symbol, "Set_SymbolType1", {17}).Code, kvn::S_OK);
    EXPECT_EQ(ByName(Symbol, "SymbolType1AsString").Value().toString(), QStringLiteral("Cable"));
    // The object type is a number apart from the symbol type: it is 5 here while the symbol type
    // is 17.
    EXPECT_EQ(S(Symbol, "Get_ObjectType").Value().toInt(), 5);

    ASSERT_EQ(ByName(Symbol, "SetIsElectrical", false).Code, kvn::S_OK);
    // The model keeps the opposite sense, so false from the client has to arrive as true here.
    // Passing the value straight through would turn the meaning round.
    EXPECT_TRUE(Model->NotElectric());
    EXPECT_FALSE(ByName(Symbol, "GetIsElectrical").Value().toBool());
    ASSERT_EQ(S(Symbol, "SetApplicationData", {"Tool", "Key", "Value"}).Code, kvn::S_OK);
    EXPECT_EQ(S(Symbol, "GetApplicationData", {"Tool", "Key", "none"}).Value().toString(),
              QStringLiteral("Value"));
    // The third argument is the answer for a key that was not stored, so a client can tell a
    // missing entry by choosing a default that it does not use as a value.
    EXPECT_EQ(S(Symbol, "GetApplicationData", {"Tool", "Other", "none"}).Value().toString(),
              QStringLiteral("none"));
    EXPECT_EQ(S(Symbol, "Get_ReservedValue").Code, kvn::E_NOTIMPL);
}

TEST_P(Symbols, OnlyAWrapperFromThePageListDeletes)
{
    Add(NewType());
    TGdrSymbol* Model = Placed()->Symbol(0);
    // The empty last argument leaves the wrapper without a parent list. Delete needs that list to
    // take the symbol out, so it refuses and the page keeps its symbol.
    const TRef Loose = Share(MakeWrapper(QStringLiteral("TKvnSymbol"), Model, Window, {}));
    const TAnswer NoParent = S(Loose, "Delete");
    EXPECT_EQ(NoParent.Description, QStringLiteral("ParentRef not set"));
    ASSERT_EQ(Placed()->Count(), 1);

    const TRef Windowless = Share(MakeWrapper(QStringLiteral("TKvnSymbol"), Model, nullptr, {}));
    // The update needs the window, which this wrapper was made without; the missing document is
    // reported before anything else is tried.
    EXPECT_EQ(S(Windowless, "UpdateFromDatabase").Description,
              QStringLiteral("Owner document not set"));

    const TRef Listed = C(List, "IKvnSymbols", "Get_Item", {0}).Object();
    // Two wrappers of one symbol count as the same object, since the comparison looks at the model
    // and not at the wrapper.
    EXPECT_TRUE(S(Listed, "IsSameObject", {Arg(Loose)}).Value().toBool());
    // A selected symbol is let go of before it is freed.
    Window->SelectStatus()->CurSymbol = Model;
    const TAnswer Deleted = S(Listed, "Delete");
    ASSERT_EQ(Deleted.Code, kvn::S_OK) << Deleted;
    EXPECT_EQ(Placed()->Count(), 0);
    EXPECT_EQ(Window->SelectStatus()->CurSymbol, nullptr);
    // The freed symbol is out of reach of both wrappers.
    EXPECT_EQ(S(Listed, "Get_Name").Description, QStringLiteral("Corresponding Kvn object is NIL"));
    EXPECT_EQ(S(Loose, "Get_Name").Description, QStringLiteral("Corresponding Kvn object is NIL"));
    // The list is empty again, so index 0 is out of range.
    EXPECT_NE(C(List, "IKvnSymbols", "Get_Item", {0}).Code, kvn::S_OK);
}

TEST_P(Symbols, MoveToTheSamePageMovesThePinsAndSucceeds)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    ASSERT_FALSE(Type.IsNull());
    const TRef Symbol = Add(Type);
    TGdrSymbol* Model = Placed()->Symbol(0);
    // The rest of the test follows the first pin, so a symbol file that has connections is needed.
    ASSERT_TRUE(Model->HasConnections());
    // A copy taken before the move. The symbol still stands at the origin, so this is also the
    // pin's offset from the insertion point.
    const T3DLongPoint Pin = Model->Connections()->GetItem(0)->Position();
    // A nil target stands for the page the symbol is on. Unlike a status point, a symbol really
    // moves and answers true.
    const TAnswer Moved = S(Symbol, "MoveTo", {QVariantList{10000, 20000, 0}, Arg(TRef{})});
    ASSERT_EQ(Moved.Code, kvn::S_OK) << Moved;
    EXPECT_TRUE(Moved.Value().toBool());
    EXPECT_EQ(Model->Position(), (T3DLongPoint{10000, 20000, 0}));
    EXPECT_EQ(Model->Connections()->GetItem(0)->Position(),
              (T3DLongPoint{Pin.X + 10000, Pin.Y + 20000, Pin.Z}));
    // The rectangle is relative to the insertion point with flag 128.
    const QVariantList Absolute = S(Symbol, "GetRect", {0}).Value().toList();
    const QVariantList Relative = S(Symbol, "GetRect", {128}).Value().toList();
    ASSERT_EQ(Absolute.size(), 4);
    ASSERT_EQ(Relative.size(), 4);
    // The difference is the insertion point itself: a relative value of -500 would read 9500 here.
    // Without the flag the client gets page coordinates.
    EXPECT_EQ(Absolute[0].toInt(), Relative[0].toInt() + 10000);
    EXPECT_EQ(Absolute[1].toInt(), Relative[1].toInt() + 20000);
    // Position put takes the pins along as well.
    ASSERT_EQ(S(Symbol, "Set_Position", {QVariant(QVariantList{0, 0, 0})}).Code, kvn::S_OK);
    // Going back to 0, 0, 0 has to bring the pin exactly to where it started; a put that moved the
    // symbol alone would leave it 10000 and 20000 off.
    EXPECT_EQ(Model->Connections()->GetItem(0)->Position(), Pin);
    // Read first, because the check is on the change of 900 and not on a fixed direction.
    const int Direction = S(Symbol, "Get_Direction").Value().toInt();
    ASSERT_EQ(S(Symbol, "Rotate", {900, QVariantList{5, 5, 0}}).Code, kvn::S_OK);
    EXPECT_EQ(S(Symbol, "Get_Direction").Value().toInt(), Direction + 900);
    EXPECT_TRUE(S(Symbol, "UpdateFromDatabase").Value().toBool());
}

TEST_P(Symbols, ExplodeLeavesTheGraphicsInAFigure)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    const TRef Symbol = Add(Type);
    const TRef Target = NewType();
    // Taken before Explode on purpose: the same collection object has to show the new lines
    // afterwards, so its count must come from the figure at each call.
    const TRef Lines = C(Target, "IKvnFigure", "Get_Lines").Object();
    EXPECT_EQ(C(Lines, "IKvnLines", "Get_Count").Value().toInt(), 0);
    const TAnswer Exploded = S(Symbol, "Explode", {Arg(Target)});
    ASSERT_EQ(Exploded.Code, kvn::S_OK) << Exploded;
    EXPECT_GT(C(Lines, "IKvnLines", "Get_Count").Value().toInt(), 0);
    // Explode copies the graphics out; the placed symbol itself stays on the page.
    EXPECT_EQ(Placed()->Count(), 1);
}

TEST_P(Symbols, ACableTypeLosesItsPins)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    // Set on the type before it is placed, so that the symbol is made from a cable type.
    ASSERT_EQ(C(Type, "IKvnLibType", "Set_SymbolType1", {17}).Code, kvn::S_OK);
    const TRef Cable = Add(Type);
    EXPECT_EQ(S(Cable, "Get_SymbolType1").Value().toInt(), 17);
    // The move test shows that this file's symbol has connections, so their absence here comes
    // from the cable type.
    EXPECT_FALSE(Placed()->Symbol(0)->HasConnections());
}

TEST_P(Symbols, DataFieldsAreTheSymbolsOwn)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    const TRef Symbol = Add(Type);
    // A symbol without data fields may have no list at all, which counts as zero.
    TDataFields* Own = Placed()->Symbol(0)->DataFields();
    const int Count = Own ? Own->Count() : 0;
    EXPECT_EQ(S(Symbol, "Get_DatafieldCount").Value().toInt(), Count);
    const TRef Fields = S(Symbol, "Get_Datafields").Object();
    EXPECT_EQ(C(Fields, "IKvnDatafields", "Get_Count").Value().toInt(), Count);
    // Count is the first index past the end, and the message names the index asked for: with 4
    // fields it ends in (4).
    EXPECT_EQ(S(Symbol, "Get_DatafieldText", {Count}).Description,
              QStringLiteral("List index out of bounds (%1)").arg(Count));
    // Accepted and ignored.
    EXPECT_EQ(S(Symbol, "Set_DatafieldText", {0, QStringLiteral("x")}).Code, kvn::S_OK);
}

// --- library types and the project's list

TEST_P(Symbols, FindMatchesTheTimeOnlyWhenGiven)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Add", {QStringLiteral("RELAY")}).Object();
    const int Time = C(Type, "IKvnLibType", "Get_FileTime").Value().toInt();
    // A type made through the list gets a real time, unlike the 0 of a stand-alone one. The cases
    // below need that, because 0 in Find means that the time does not matter.
    EXPECT_NE(Time, 0);
    struct TCase {
        int Time;
        bool Found;
    };
    // With 0 the name alone decides, the exact time matches too, and one more than it finds
    // nothing. The search spells the name in lower case, so case does not count either.
    for (const TCase& Case : {TCase{0, true}, TCase{Time, true}, TCase{Time + 1, false}}) {
        const TRef Found =
            C(Types, "IKvnLibTypes", "Find", {QStringLiteral("relay"), Case.Time}).Object();
        EXPECT_EQ(!Found.IsNull(), Case.Found) << Case.Time;
        if (!Found.IsNull()) {
            EXPECT_TRUE(C(Found, "IKvnLibType2", "IsSameObject", {Arg(Type)}).Value().toBool());
        }
    }
    // The same name once more: both stay, the older one under a generation name.
    ASSERT_EQ(C(Type, "IKvnLibType", "Set_FileTime", {Time - 10}).Code, kvn::S_OK);
    // The first RELAY was set back by 10, so the two differ in time and neither gives way to the
    // other.
    C(Types, "IKvnLibTypes", "Add", {QStringLiteral("RELAY")});
    EXPECT_EQ(C(Types, "IKvnLibTypes", "Get_Count").Value().toInt(), 2);
    // The first type's wrapper follows it to its new name, so a client must not expect the plain
    // name to stay with the type it first got.
    EXPECT_NE(C(Type, "IKvnLibType", "Get_Name").Value().toString(), QStringLiteral("RELAY"));
    // The range reaches past the end and is cut to the two types there are.
    EXPECT_EQ(C(Types, "Collection", "Range", {0, 10}).Objects().size(), 2);
    // The list's connection point keeps one sink and raises nothing.
    if (InProcess()) {
        // Local is the interface pointer inside the process, so this part is left out when the
        // calls go over the peer.
        const auto Source = Types.Local.Query<IKvnEventSource>();
        ASSERT_TRUE(Source);
        const auto Sink = NewType().Local.Query<IDispatchK>();
        std::uint32_t Cookie = 0;
        ASSERT_EQ(Source->Advise(Sink.Get(), &Cookie), kvn::S_OK);
        EXPECT_NE(Source->Advise(Sink.Get(), &Cookie), kvn::S_OK);
        EXPECT_EQ(Source->Unadvise(Cookie), kvn::S_OK);
    }
}

TEST_P(Symbols, ATypeInUseStaysAndAnUnusedOneGoesWithItsReference)
{
    const TRef Used = C(Types, "IKvnLibTypes", "Add", {QStringLiteral("USED")}).Object();
    const TRef Unused = C(Types, "IKvnLibTypes", "Add", {QStringLiteral("UNUSED")}).Object();
    // Placing one symbol is what makes the type count as used.
    Add(Used);
    EXPECT_TRUE(C(Used, "IKvnLibType", "Get_IsUsed").Value().toBool());
    const TAnswer Refused = C(Used, "IKvnLibType", "Remove");
    EXPECT_EQ(Refused.Description, QStringLiteral("Cannot remove used libtype"));
    // The refused Remove has left both types in the list.
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 2);
    ASSERT_EQ(C(Unused, "IKvnLibType", "Remove").Code, kvn::S_OK);
    EXPECT_EQ(C(Types, "IKvnLibTypes", "Get_Count").Value().toInt(), 1);
    // Remove also ends the model type, so a wrapper still held reports the lost object from then
    // on.
    EXPECT_EQ(C(Unused, "IKvnLibType", "Get_Name").Description,
              QStringLiteral("Corresponding Kvn object is NIL"));
}

TEST_P(Symbols, LoadReadsASymbolFileAndKeepsTheCodePage)
{
    TDefsObject* D = Defs();
    ASSERT_TRUE(D);
    // Remembered because an ANSI load must not leave the program-wide code page changed for
    // whatever is read next.
    const int CodePage = D->WindowsCodepage();
    // The file name goes in a list even though it is the one argument; the empty list further down
    // is reported as a missing file name.
    const TAnswer Loaded = ByName(Types, "LoadAnsi", QVariantList{SymbolFile("IEC_CO.SYM")});
    ASSERT_EQ(Loaded.Code, kvn::S_OK) << Loaded;
    EXPECT_TRUE(Loaded.Value(1).toBool());
    const TRef Type = Loaded.Object();
    ASSERT_FALSE(Type.IsNull());
    EXPECT_EQ(D->WindowsCodepage(), CodePage);
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 1);
    EXPECT_FALSE(C(Type, "IKvnLibType", "Get_Name").Value().toString().isEmpty());
    // A second load of the same file answers the project's type.
    const TRef Again = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    // LoadAnsi and Load share the project's list: the type brought in by the first is found again
    // by the second, and the count stays at 1.
    EXPECT_TRUE(C(Again, "IKvnLibType2", "IsSameObject", {Arg(Type)}).Value().toBool());
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 1);

    EXPECT_EQ(ByName(Types, "LoadAnsi", QVariantList{}).Description,
              QStringLiteral("Missing filename"));
    const QString Broken = Dir.File(QStringLiteral("BROKEN.SYM"));
    QFile File(Broken);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("not a symbol\n");
    // Closed before the load, so that the text is really on disk when the file is read.
    File.close();
    const TAnswer Bad = C(Types, "IKvnLibTypes", "Load", {Broken});
    // An unreadable symbol file is not an error of the call: it answers S_OK with a null object,
    // so a client has to check the object.
    EXPECT_EQ(Bad.Code, kvn::S_OK) << Bad;
    EXPECT_TRUE(Bad.Object().IsNull());
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 1);
}

TEST_P(Symbols, AddCloneCopiesUnderTheNewName)
{
    const TRef Source = C(Types, "IKvnLibTypes", "Add", {QStringLiteral("BASE")}).Object();
    const TAnswer Clone = ByName(Types, "AddClone", QVariantList{Arg(Source), "COPY"});
    ASSERT_EQ(Clone.Code, kvn::S_OK) << Clone;
    const TRef Copy = Clone.Object();
    EXPECT_EQ(C(Copy, "IKvnLibType", "Get_Name").Value().toString(), QStringLiteral("COPY"));
    // The clone is an object of its own, so later changes to one type do not reach the other.
    EXPECT_FALSE(C(Copy, "IKvnLibType2", "IsSameObject", {Arg(Source)}).Value().toBool());
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 2);
    // The copy leads back to its list, and the count of 2 shows that this is the project's list
    // with the original in it.
    const TRef Owner = C(Copy, "IKvnLibType", "Get_LibTypes").Object();
    EXPECT_EQ(C(Owner, "IKvnLibTypes", "Get_Count").Value().toInt(), 2);
}

TEST_P(Symbols, SaveToFileWritesASymbolFileAndKeepsTheType)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    ASSERT_FALSE(Type.IsNull());
    // Kept for the comparison after saving, which must not rename the type.
    const QString Name = C(Type, "IKvnLibType", "Get_Name").Value().toString();
    const QString Saved = Dir.File(QStringLiteral("SAVED.SYM"));
    const TAnswer Save = ByName(Type, "SaveToFile", QVariantList{Saved});
    ASSERT_EQ(Save.Code, kvn::S_OK) << Save;
    EXPECT_TRUE(Save.Value(1).toBool());
    EXPECT_TRUE(QFile::exists(Saved));
    // The type and its place in the list stay; no window is left behind.
    EXPECT_EQ(C(Type, "IKvnLibType", "Get_Name").Value().toString(), Name);
    EXPECT_EQ(Drawing()->LibTypes()->Count(), 1);
    // Two windows are those of Window and Other, opened in SetUp; a third would be one that saving
    // had opened.
    EXPECT_EQ(Form->MdiArea()->subWindowList().size(), 2);
    // The file reads back as a symbol file with the type's pins.
    const TRef OtherTypes = Share(TKvnLibTypes::GetOleWrapper(Other->Drawing(), Other));
    // Read into the other project, since this one already holds the type and would answer it from
    // its list, as the load test shows. The file's own content would then go unchecked.
    const TRef Read = C(OtherTypes, "IKvnLibTypes", "Load", {Saved}).Object();
    ASSERT_FALSE(Read.IsNull());
    TGdrLibType* Back = Other->Drawing()->LibTypes()->LibType(0);
    TGdrLibType* Original = Drawing()->LibTypes()->LibType(0);
    ASSERT_TRUE(Back && Original);
    // Compares the graphics of two separate objects, one loaded from the shipped file and one from
    // the saved one.
    EXPECT_TRUE(Back->GraphicsCompare(Original, 0));
}

TEST_P(Symbols, TheApplicationMakesAStandAloneType)
{
    const TRef App = Share(AutomationApplication());
    const TRef Type = C(App, "IKvnApplication", "CreateNewLibType").Object();
    ASSERT_FALSE(Type.IsNull());
    EXPECT_EQ(C(Type, "IKvnLibType", "Get_Name").Value().toString(), QStringLiteral("LIBTYPE"));
    // In no list: its collection has none.
    const TRef Owner = C(Type, "IKvnLibType", "Get_LibTypes").Object();
    // The client still gets a collection object rather than null, so it can ask for the count
    // without a check of its own.
    EXPECT_EQ(C(Owner, "IKvnLibTypes", "Get_Count").Value().toInt(), 0);
    const TAnswer R = C(Type, "IKvnLibType", "GetRect", {0});
    ASSERT_EQ(R.Code, kvn::S_OK) << R;
    // A type without graphics still answers a rectangle of four values.
    EXPECT_EQ(R.Value().toList().size(), 4);
}

TEST_P(Symbols, AReferenceIsSetThroughTheSymbolsLink)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    const TRef Symbol = Add(Type);
    const TAnswer On = S(Symbol, "Set_WithReference", {true});
    ASSERT_EQ(On.Code, kvn::S_OK) << On;
    EXPECT_TRUE(S(Symbol, "Get_WithReference").Value().toBool());
    // The reference can be asked for once it has been switched on; its texts and flags are then
    // set on this object and not on the symbol.
    const TRef Reference = S(Symbol, "Get_Reference").Object();
    ASSERT_FALSE(Reference.IsNull());
    ASSERT_EQ(C(Reference, "IKvnReference", "Set_PreText", {QStringLiteral("/")}).Code, kvn::S_OK);
    EXPECT_EQ(C(Reference, "IKvnReference", "Get_PreText").Value().toString(), QStringLiteral("/"));
    ASSERT_EQ(C(Reference, "IKvnReference", "Set_InColumn", {true}).Code, kvn::S_OK);
    EXPECT_TRUE(C(Reference, "IKvnReference", "Get_InColumn").Value().toBool());
    // Switches off what Reference stands for while that wrapper is still held, so it is not used
    // again below.
    ASSERT_EQ(S(Symbol, "Set_WithReference", {false}).Code, kvn::S_OK);
    EXPECT_FALSE(S(Symbol, "Get_WithReference").Value().toBool());
}

// A placed symbol's type answers its titles per language through its figure interface, as
// documentation tools read them; the default title stays apart.
TEST_P(Symbols, APlacedSymbolsTypeAnswersItsLanguageTitles)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    ASSERT_EQ(C(Type, "IKvnFigure", "Set_LanguageTitle", {1031, QStringLiteral("Schütz")}).Code,
              kvn::S_OK);
    ASSERT_EQ(C(Type, "IKvnFigure", "Set_LanguageTitle", {1033, QStringLiteral("Contactor")}).Code,
              kvn::S_OK);
    // Taken after both language titles were set and before the type is placed, as the value that
    // must come out unchanged at the end.
    const QString Default = C(Type, "IKvnFigure", "Get_Title").Value().toString();
    const TRef Symbol = Add(Type);
    const TRef Owner = Share(TKvnDrawing::GetOleWrapper(Drawing(), Window, nullptr));
    // The handle is the one link a client keeps: from here the test goes from drawing to symbol to
    // type and leaves its own Type reference aside.
    const int Handle = C(Symbol, "IKvnBase", "Get_Handle").Value().toInt();
    const TRef Found = C(Owner, "IKvnDrawing", "GetSymbolFromHandle", {-1, Handle}).Object();
    ASSERT_FALSE(Found.IsNull());
    const TRef Its = C(Found, "IKvnSymbol", "Get_LibType").Object();
    ASSERT_FALSE(Its.IsNull());
    const auto Title = [&](int ALanguage) {
        return C(Its, "IKvnFigure", "Get_LanguageTitle", {ALanguage}).Value().toString();
    };
    EXPECT_EQ(Title(1031), QStringLiteral("Schütz"));
    EXPECT_EQ(Title(1033), QStringLiteral("Contactor"));
    // A language without a title answers an empty text and does not fall back on the default
    // title.
    EXPECT_EQ(Title(1036), QString());
    EXPECT_EQ(C(Its, "IKvnFigure", "Get_Title").Value().toString(), Default);
}

// The page's symbols, then the contact figure its relay shows as a virtual symbol: the
// collection frees the figure with its last release and never reaches a deleted page symbol.
TEST_P(Symbols, SymbolsWithVirtualsAddsTheContactFigures)
{
    const TRef Type = C(Types, "IKvnLibTypes", "Load", {SymbolFile("IEC_CO.SYM")}).Object();
    Add(Type);
    Add(Type);
    TGdrSymbol* Relay = Placed()->Symbol(0);
    // Making the first symbol a relay is what gives it a contact figure; the second stays a plain
    // page symbol for the deletion below.
    Relay->SetSymbolType(st_Relay, st_None);
    Drawing()->ContactRef()->SetContactRefOn(true);
    {
        // Makes this drawing's contact references the current ones while the relay builds its
        // figure. The inner block ends the switch before anything else runs.
        const TCurrentContactRefSwitch Own(Drawing()->ContactRef());
        Relay->ReCreateRelayReference();
    }
    ASSERT_NE(Relay->Reference(), nullptr);
    // Without the contact list there would be no third symbol, so the test stops here with a clear
    // cause.
    ASSERT_NE(Relay->Reference()->RefContactListObject(), nullptr);
    const TRef PageRef =
        Share(TKvnPage::GetOleWrapper(Page(), Window, Drawing(), AutomationApplication()));
    TRef All = C(PageRef, "IKvnPage", "Get_SymbolsWithVirtuals").Object();
    ASSERT_FALSE(All.IsNull());
    // Two placed symbols at 0 and 1, then the contact figure at 2.
    ASSERT_EQ(C(All, "IKvnSymbols", "Get_Count").Value().toInt(), 3);
    const auto TypeName = [&](int AIndex) {
        const TRef Symbol = C(All, "IKvnSymbols", "Get_Item", {AIndex}).Object();
        return C(S(Symbol, "Get_LibType").Object(), "IKvnLibType", "Get_Name").Value().toString();
    };
    EXPECT_EQ(TypeName(0), Relay->LibType()->LibName());
    EXPECT_TRUE(TypeName(2).startsWith(QStringLiteral("CONTACTREF"))) << TypeName(2).toStdString();
    // The figure belongs to the combined collection; the page's own list still has its two
    // symbols.
    EXPECT_EQ(C(List, "IKvnSymbols", "Get_Count").Value().toInt(), 2);
    // Nothing is placed through a list without a page.
    EXPECT_EQ(C(All, "IKvnSymbols", "Add", {Arg(Type)}).Code, kvn::E_NOTIMPL);
    TGdrSymbol* Second = Placed()->Symbol(1);
    // DeleteSymbol takes the symbol out of the list without freeing it, so the delete that follows
    // is needed and is the one that frees it.
    Placed()->DeleteSymbol(Second);
    delete Second;
    // Index 1 is still a valid place in the collection, but its symbol is gone, and the answer is
    // an error instead of a stale pointer.
    EXPECT_EQ(C(All, "IKvnSymbols", "Get_Item", {1}).Description,
              QStringLiteral("Corresponding Kvn object is NIL"));
    // Let go here, while the page and the relay still exist, because this release frees the
    // contact figure.
    Release(All);
}

// --- components, names and designations

TEST_P(Symbols, SymbolsOfOneNameFormOneComponent)
{
    const TRef First = Add(NewType());
    const TRef Second = Add(NewType());
    for (const TRef& Symbol : {First, Second})
        ASSERT_EQ(S(Symbol, "Set_Name", {QStringLiteral("K1")}).Code, kvn::S_OK);
    EXPECT_EQ(S(First, "Get_Name").Value().toString(), QStringLiteral("K1"));
    EXPECT_TRUE(S(First, "HasSameNameAs", {Arg(Second)}).Value().toBool());
    // Sharing the name K1 is enough to be one component. The last argument has a range: 0 is
    // accepted, while -1 below fails instead of answering false.
    EXPECT_TRUE(S(First, "IsSameComponent", {Arg(Second), 0}).Value().toBool());
    EXPECT_NE(S(First, "IsSameComponent", {Arg(Second), -1}).Code, kvn::S_OK);
    // No database: nothing is available for the name.
    EXPECT_EQ(ByName(First, "GetShowAvailableString").Value().toString(), QStringLiteral("(none)"));
    const TRef Component = S(First, "Get_Component").Object();
    ASSERT_FALSE(Component.IsNull());
    const TRef Members = C(Component, "IKvnComponent", "Get_Symbols").Object();
    ASSERT_EQ(C(Members, "IKvnComponentSymbols", "Get_Count").Value().toInt(), 2);
    // With two members, 2 is the first index past the end and -1 lies before the start; both get
    // the same code and text.
    for (const int Index : {2, -1}) {
        const TAnswer Out = C(Members, "IKvnComponentSymbols", "Get_Item", {Index});
        EXPECT_EQ(Out.Code, E_INVALIDARG) << Index;
        EXPECT_EQ(Out.Description, QStringLiteral("Out of range"));
    }
    // A member without parent list cannot delete its symbol.
    const TRef Member = C(Members, "IKvnComponentSymbols", "Get_Item", {1}).Object();
    // Members are wrapped without the page's list, so they follow the same rule as the loose
    // wrapper in the delete test.
    EXPECT_EQ(S(Member, "Delete").Description, QStringLiteral("ParentRef not set"));

    const TRef Walk = C(Members, "IKvnComponentSymbols", "GetEnumerator").Object();
    QList<bool> Steps;
    for (int K = 0; K < 3; ++K)
        Steps << C(Walk, "IKvnSymbolsEnumerator", "MoveNext").Value().toBool();
    // The walk starts before the first member, so MoveNext has to be called first: two members
    // give true, true and then false.
    EXPECT_EQ(Steps, (QList<bool>{true, true, false}));
    // Only a component's list hands out an enumerator.
    EXPECT_EQ(C(List, "IKvnSymbolsEnumerable", "GetEnumerator").Code, kvn::E_NOTIMPL);

    const TRef Name = C(Component, "IKvnComponent", "Get_Name").Object();
    EXPECT_EQ(C(Name, "IKvnComponentName", "Get_ComponentName").Value().toString(),
              QStringLiteral("K1"));
    const TRef Own = S(Second, "Get_ComponentName").Object();
    // One name reached in two ways, from the component and from the second symbol, counts as the
    // same object.
    EXPECT_TRUE(C(Own, "IKvnComponentName", "IsSameObject", {Arg(Name)}).Value().toBool());
    // A component name has no handle to be found by, so IsSameObject is the way to compare two of
    // them.
    EXPECT_EQ(C(Own, "IKvnComponentName", "Get_Handle").Value().toUInt(), 0u);
}

TEST_P(Symbols, TheEnumeratorTakesOneSymbolAtATime)
{
    if (!InProcess())
        GTEST_SKIP() << "IEnumVARIANT stays in the process";
    const TRef Symbol = Add(NewType());
    ASSERT_EQ(S(Symbol, "Set_Name", {QStringLiteral("K2")}).Code, kvn::S_OK);
    const TRef Members =
        C(S(Symbol, "Get_Component").Object(), "IKvnComponent", "Get_Symbols").Object();
    const auto Walk = C(Members, "IKvnComponentSymbols", "GetEnumerator")
                          .Object()
                          .Local.Query<kvn::IKvnSymbolsEnumerator>();
    ASSERT_TRUE(Walk);
    KvnVariant Items[2];
    std::uint32_t Fetched = 7;
    // Asking for more than one at a time is refused, and it uses nothing up: the next call still
    // gets the single member.
    EXPECT_EQ(Walk->Next(2, Items, &Fetched), kvn::E_NOTIMPL);
    EXPECT_EQ(Walk->Next(1, Items, &Fetched), kvn::S_OK);
    EXPECT_EQ(Fetched, 1u);
    // Releases what the variant holds before the same slot is filled again.
    KvnVariantClear(&Items[0]);
    EXPECT_EQ(Walk->Next(1, Items, &Fetched), kvn::S_OK);
    // The end shows in the count alone. The code is S_OK here, not the S_FALSE usual for
    // IEnumVARIANT, so a loop that tests the code would not stop.
    EXPECT_EQ(Fetched, 0u);
    KvnVariantClear(&Items[0]);
    // A second pass needs a new enumerator from the list.
    EXPECT_EQ(Walk->Reset(), kvn::E_NOTIMPL);
}

TEST_P(Symbols, ADesignationOfOneAspectKeepsTheOthers)
{
    Add(NewType());
    Add(NewType());
    // Wraps the name text of a symbol directly from the model, chosen by its place on the page.
    const auto NameText = [this](int AIndex) {
        return Share(MakeWrapper(QStringLiteral("TKvnNameText"),
                                 Placed()->Symbol(AIndex)->SymbolTexts()->NameText(), Window, {}));
    };
    const TRef Text = NameText(0);
    const char* N = "IKvnNameText3";
    // A name without designations has no object id, so a client must expect null here.
    EXPECT_TRUE(C(Text, N, "Get_ObjectRefID").Object().IsNull());
    ASSERT_EQ(C(Text, N, "Set_LocationID", {QStringLiteral("+L1")}).Code, kvn::S_OK);
    ASSERT_EQ(C(Text, N, "Set_FunctionID", {QStringLiteral("=F1")}).Code, kvn::S_OK);
    EXPECT_EQ(C(Text, N, "Get_FunctionID").Value().toString(), QStringLiteral("=F1"));
    // The location was set first, so reading it after the function was set shows that one aspect
    // does not overwrite the other.
    EXPECT_EQ(C(Text, N, "Get_LocationID").Value().toString(), QStringLiteral("+L1"));
    // Aspect 0 is the function, and the Twin lines below use 1 for the location; 3 is the first
    // number refused.
    EXPECT_EQ(C(Text, N, "Get_ReferenceDesignation", {0}).Value().toString(),
              QStringLiteral("=F1"));
    EXPECT_EQ(C(Text, N, "Get_ReferenceDesignation", {3}).Description,
              QStringLiteral("Aspect not supported"));

    // Equal designations of two objects are the same object id here.
    const TRef Twin = NameText(1);
    ASSERT_EQ(C(Twin, N, "SetReferenceDesignation", {0, QStringLiteral("=F1")}).Code, kvn::S_OK);
    ASSERT_EQ(C(Twin, N, "SetReferenceDesignation", {1, QStringLiteral("+L1")}).Code, kvn::S_OK);
    const TRef Mine = C(Text, N, "Get_ObjectRefID").Object();
    const TRef Theirs = C(Twin, N, "Get_ObjectRefID").Object();
    EXPECT_TRUE(C(Mine, "IKvnObjectRefID", "IsSameObject", {Arg(Theirs)}).Value().toBool());
    ASSERT_EQ(C(Twin, N, "SetReferenceDesignation", {0, QString()}).Code, kvn::S_OK);
    // Clearing aspect 0 removes the function alone; the location on the next line is still there.
    EXPECT_TRUE(C(Twin, N, "Get_FunctionID").Value().toString().isEmpty());
    EXPECT_EQ(C(Twin, N, "Get_LocationID").Value().toString(), QStringLiteral("+L1"));
    // Both ids were fetched before the change, so the comparison goes by what the names hold now
    // and not by a state kept at fetch time.
    EXPECT_FALSE(C(Mine, "IKvnObjectRefID", "IsSameObject", {Arg(Theirs)}).Value().toBool());

    const TAnswer Default = ByName(Mine, "GetDisplayText", QVariantList{Arg(TRef{}), QString()});
    ASSERT_EQ(Default.Code, kvn::S_OK) << Default;
    // The expected text comes from the same object with FLN, so the test fixes that the two
    // formats agree and not what the text looks like.
    EXPECT_EQ(Default.Value().toString(),
              ByName(Mine, "GetDisplayText", QVariantList{Arg(TRef{}), "FLN"}).Value().toString());

    // Ends with 0 to show that options once set can be cleared again.
    for (const int Options : {6, 0}) {
        ASSERT_EQ(C(Text, N, "Set_RefDesOptions", {Options}).Code, kvn::S_OK);
        EXPECT_EQ(C(Text, N, "Get_RefDesOptions").Value().toInt(), Options);
    }
    ASSERT_EQ(ByName(Text, "SetSubName", QStringLiteral("2")).Code, kvn::S_OK);
    EXPECT_EQ(ByName(Text, "GetSubName").Value().toString(), QStringLiteral("2"));
}

MODEL_TRANSPORTS(Symbols);

} // namespace
