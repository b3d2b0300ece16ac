// Collecting the texts of a project open in the real program, their links and the kind filter.

#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/TextLinks.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/core/Translation.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/tests/MemoryDictionary.h"
#include "plugins/translation/core/tests/SampleProgram.h"

#include "main/automation/AutomationServices.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "main/document/DocPage.h"
#include "main/document/DocPages.h"
#include "main/document/Drawing.h"
#include "main/symbols/ContactRef.h"
#include "main/symbols/Reference.h"
#include "main/symbols/Symbol.h"
#include "main/symbols/SymbolList.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolLanguage.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QProcess>
#include <QSet>

namespace {

using namespace translation;
namespace S = kvn::safe;

// The filter as the frame fills it from the configuration's kinds.
void Exclude(TTextKindFilterObj& AFilter, const TTextTypesToTranslate& AKinds)
{
    // Entries are added on top of what the filter already holds, and nothing is cleared. A new
    // filter comes with built-in exclusions, so after this call it refuses those as well as the
    // configured kinds.
    for (const TUniqueTextType& E : AKinds.GetExcluded())
        AFilter.AddExludedTextType(E);
}

// Call it before the project is collected: the list of offered texts is made during that step,
// with the filter as it stands then.
void ExcludeDefaults(TTextKindFilterObj& AFilter)
{
    TTextTypesToTranslate Kinds;
    Kinds.ResetToDefault();
    Exclude(AFilter, Kinds);
}

// The helpers hand out bare pointers into the TProjectTexts they are given. The collection keeps
// owning the texts, so it has to outlive each pointer taken from it. The suites further down reuse
// this fixture, by derivation or under an alias, which gives them a suite name of their own with
// the same helpers.
class ProjectWalk : public translationtest::TSampleProgramTest {
protected:
    // A new project of APages pages, as the object model gives it.
    kvn::KvnPtr<kvn::IKvnDocument> NewDocument(int APages = 1)
    {
        // The handle NewProject returns is dropped here; the document is fetched as the
        // application's active one, so this relies on the new project having become active. A test
        // that also needs the handle calls NewProject itself.
        NewProject("walk.pro", APages);
        return S::IKvnApplication(kvn::AutomationApplication()).Get_ActiveDocument();
    }
    // AIndex counts from 0, unlike the page number, which is a text of its own and can be set to
    // something like "B".
    static kvn::KvnPtr<kvn::IKvnPage> PageOf(const kvn::KvnPtr<kvn::IKvnDocument>& ADoc, int AIndex)
    {
        return S::IKvnPages(S::IKvnDrawing(S::IKvnDocument(ADoc).Get_Drawing()).Get_Pages())
            .Get_Item(AIndex);
    }
    // Walks the whole collection and keeps its order. The result is empty when the kind does not
    // occur, so tests check its size before they index into it.
    static std::vector<const TProjectText*> OfKind(const TProjectTexts& ATexts,
                                                   TOriginTextType AKind)
    {
        std::vector<const TProjectText*> Result;
        for (int I = 0; I < ATexts.Count(); ++I)
            if (ATexts.GetProjectText(I)->Origin().OriginTextType == AKind)
                Result.push_back(ATexts.GetProjectText(I));
        return Result;
    }
    // Compares the whole value and returns the first match, so a value that occurs twice hides its
    // second text. The tests give their texts distinct values for that reason. Null means no such
    // text, which is what the EXPECT_FALSE checks on it rely on.
    static const TProjectText* WithValue(const TProjectTexts& ATexts, const String& AValue)
    {
        for (int I = 0; I < ATexts.Count(); ++I)
            if (ATexts.GetProjectText(I)->Value() == AValue)
                return ATexts.GetProjectText(I);
        return nullptr;
    }
};

// Checks the invariants between the two lists of a TTranslation: AllTexts holds what the walk
// found, while GetText and TextCount give the offered part that passed the filter.
TEST_F(ProjectWalk, SampleProjectIsCollectedFilteredAndWalkedAlikeTwice)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = OpenSample();
    ASSERT_TRUE(Doc);
    TTranslation T;
    ExcludeDefaults(T.TextKindFilter());
    T.InitFromProjectSync(Doc.Get(), nullptr);

    // These counts keep the loop below from passing on an empty list, and show that the default
    // exclusions really took something out.
    ASSERT_GT(T.AllTexts().Count(), 20);
    ASSERT_GT(T.TextCount(), 0);
    EXPECT_LT(T.TextCount(), T.AllTexts().Count());
    // Offered texts keep the order of all texts, and each value is the project's.
    int At = -1;
    // At starts at -1, so a first index of 0 passes, while a text missing from AllTexts (IndexOf
    // gives -1) fails, as -1 is not greater than -1. The strict comparison also catches a text
    // offered twice.
    for (int I = 0; I < T.TextCount(); ++I) {
        // GetText is typed for the base text; after InitFromProjectSync the entries are the
        // project texts that AllTexts holds, so the cast is valid here.
        const auto* Text = static_cast<const TProjectText*>(T.GetText(I));
        const int Index = T.AllTexts().IndexOf(Text);
        EXPECT_GT(Index, At);
        At = Index;
        EXPECT_EQ(Text->ValueInProject(), Text->Value()) << I;
        // Defaults: symbol names and articles stay out, the page number too.
        const translation::TTextOrigin& O = Text->Origin();
        // LibType has to be empty for the check to apply, because the same KvnTextType numbers are
        // also used for texts of library types, which are a different kind to the filter.
        EXPECT_FALSE(O.OriginTextType == TOriginTextType::ottNormal && !O.LibType() &&
                     (O.KvnTextType == 3 || O.KvnTextType == 5))
            << Text->Value().toStdString();
        EXPECT_NE(O.OriginTextType, TOriginTextType::ottPageNumberNotChapter);
    }
    // Counted in AllTexts, so the figure does not depend on the filter.
    EXPECT_EQ(OfKind(T.AllTexts(), TOriginTextType::ottProjectTitle).size(), 1u);

    EXPECT_EQ(T.ProjectFilename(), S::IKvnDocument(Doc).Get_FileName());
    try {
        // While a project is connected the file name is the document's own, so setting another one
        // has to raise. ADD_FAILURE is reached only when nothing was raised.
        T.SetProjectFilename(QStringLiteral("other.pro"));
        ADD_FAILURE() << "renamed while connected";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Not allowed"));
    }

    TProjectTexts Again;
    Again.AddTextsFromProject(Doc.Get(), nullptr);
    // A second walk into a separate collection must give the same texts in the same order. The
    // translated copy depends on this, since its texts are matched with the source's by position.
    EXPECT_TRUE(TProjectTexts::IsEqualTexts(T.AllTexts(), Again, true));
}

// A symbol's place is one number per page: the virtual symbols (a relay's contact figure) count
// on after the page's own in the list with virtuals, every text's place holds its symbol there,
// and a page header's text (place 0) never shows the page's first symbol.
TEST_F(ProjectWalk, VirtualSymbolsAndPageHeadersHavePlacesOfTheirOwn)
{
    // The handle is needed to reach the program's own drawing with DrawingOf; the object model's
    // document alone is not enough for the relay setup below.
    const std::int32_t Handle = NewProject("walk.pro");
    const kvn::KvnPtr<kvn::IKvnDocument> Doc =
        S::IKvnApplication(kvn::AutomationApplication()).Get_ActiveDocument();
    const S::IKvnPage Page(PageOf(Doc, 0));
    const QString Symbols = mrltest::SourceDir() + QStringLiteral("/data/Symbols/");
    const S::IKvnSymbol Relay(Page.PlaceSymbol(50000, 50000, 0, Symbols + "IEC_CO.SYM"));
    TDrawing* Drawing = DrawingOf(Handle);
    // The same symbol as Relay, reached through the drawing instead of the object model. It is the
    // first one placed on a new page, hence index 0.
    TGdrSymbol* Coil = Drawing->Pages()->Page(0)->Symbols()->Symbol(0);
    // The order matters: the symbol is made a relay and contact references are turned on before
    // the reference is recreated, so that both settings are in force when the contact list is
    // built.
    Coil->SetSymbolType(st_Relay, st_None);
    Drawing->ContactRef()->SetContactRefOn(true);
    {
        // The switch object lives just for this block, so it is gone before the texts are
        // collected.
        const TCurrentContactRefSwitch Own(Drawing->ContactRef());
        Coil->ReCreateRelayReference();
    }
    // The contact list is where the virtual symbols come from; without it the test would have
    // nothing to look at.
    ASSERT_TRUE(Coil->Reference() && Coil->Reference()->RefContactListObject());
    const S::IKvnSymbols Own(Page.Get_Symbols());
    const S::IKvnSymbols WithVirtuals(Page.Get_SymbolsWithVirtuals());
    // If both lists were equally long, an index into the page's own symbols would pass the loop
    // below as well, and the test would prove nothing.
    ASSERT_GT(WithVirtuals.Get_Count(), Own.Get_Count());

    TProjectTexts All;
    All.AddTextsFromProject(Doc.Get(), nullptr);
    for (int I = 0; I < All.Count(); ++I) {
        const translation::TTextOrigin& O = All.GetProjectText(I)->Origin();
        // Texts without a symbol have no place to check, and a page header's place is no index
        // into this list, so looking it up would find an unrelated symbol.
        if (!O.Symbol() || dynamic_cast<const TProjectOriginPageheaderSymbol*>(O.Symbol()))
            continue;
        const int Index = O.Symbol()->SymbolIndex();
        // Fatal checks, because the index is used for Get_Item right after them.
        ASSERT_GE(Index, 0);
        ASSERT_LT(Index, WithVirtuals.Get_Count());
        // Names are compared because place and list come from different sides: the place from the
        // walk, the list from the object model. A place counted without the virtual symbols would
        // land on a symbol with another name.
        EXPECT_EQ(S::IKvnSymbol(WithVirtuals.Get_Item(Index)).Get_Name(), O.Symbol()->Name())
            << "place " << Index;
    }
    // A page header's place is 0, which the page's first symbol holds too.
    TProjectText Header;
    // A text built by hand with the real page's number and index. Its symbol place equals the
    // relay's, so the two differ just in the kind of symbol the origin holds.
    Header.Origin().SetPage(Page.Get_PageNumber(), 0, false);
    Header.Origin().SetPageheaderSymbol(QStringLiteral("HEADER"));
    const S::IKvnSelectStatus Selection(S::IKvnDocument(Doc).Get_SelectStatus());
    Header.ExecuteTextLink(Doc.Get());
    // No selection at all and a selection of some other symbol both pass; the failing case is the
    // relay being selected.
    const kvn::KvnPtr<kvn::IKvnSymbol> Selected = Selection.Get_CurSymbol();
    EXPECT_FALSE(Selected && S::IKvnSymbol(Selected).Get_Handle() == Relay.Get_Handle());
}

// Each page title and free text stands for one case of the collecting rules: digits and
// punctuation, digits with a letter, blanks, a plain word and a locked word.
TEST_F(ProjectWalk, PageTextsDividersAndLocksAsCollected)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument(2);
    const S::IKvnPage First(PageOf(Doc, 0));
    const S::IKvnPage Second(PageOf(Doc, 1));
    // A title without any letter is not collected, whereas "12 V" below is, on account of its
    // letter.
    First.Set_Title(QStringLiteral("12-34 / 5"));
    // The second page alone gets a page function, and it alone is expected as a chapter further
    // down, with IsDivider set and page index 1.
    Second.Set_PageFunction(13);
    Second.Set_PageNumber(QStringLiteral("B"));
    Second.Set_Title(QStringLiteral("Overview"));
    const S::IKvnTexts Free(First.Get_Texts());
    Free.AddXYZ(10000, 10000, 0, QStringLiteral("12 V"));
    Free.AddXYZ(10000, 20000, 0, QStringLiteral("   "));
    Free.AddXYZ(10000, 30000, 0, QStringLiteral("Motor"));
    S::IKvnText(Free.AddXYZ(10000, 40000, 0, QStringLiteral("Locked"))).Set_TranslateLock(true);

    TTranslation T;
    T.InitFromProjectSync(Doc.Get(), nullptr);
    const TProjectTexts& All = T.AllTexts();
    // Looked up in AllTexts, before any filter. These values are therefore dropped by the walk
    // itself and cannot be brought back by changing the excluded kinds.
    EXPECT_FALSE(WithValue(All, QStringLiteral("12-34 / 5")));
    EXPECT_FALSE(WithValue(All, QStringLiteral("   ")));
    const TProjectText* Volts = WithValue(All, QStringLiteral("12 V"));
    ASSERT_TRUE(Volts);
    EXPECT_EQ(Volts->Origin().OriginTextType, TOriginTextType::ottNormal);
    EXPECT_EQ(Volts->Origin().KvnTextTypeContainer, TTextTypeContainer::tcTexts);
    ASSERT_TRUE(Volts->Origin().Page());
    EXPECT_EQ(Volts->Origin().Page()->PageIndex(), 0);

    // The first page's number must not show up here: the chapter kind is kept for dividers, and
    // the kind for other page numbers is a separate one.
    const auto Chapters = OfKind(All, TOriginTextType::ottPageNumberChapter);
    ASSERT_EQ(Chapters.size(), 1u);
    EXPECT_TRUE(Chapters[0]->Origin().Page()->IsDivider());
    EXPECT_EQ(Chapters[0]->Origin().Page()->PageIndex(), 1);

    // A locked text is collected but never offered.
    const TProjectText* Locked = WithValue(All, QStringLiteral("Locked"));
    ASSERT_TRUE(Locked);
    // IndexOf gives -1 for a text that is not in the list. "Motor" is the control: it differs from
    // "Locked" by the lock, so its presence shows that the lock made the difference.
    EXPECT_EQ(T.Texts().IndexOf(Locked), -1);
    EXPECT_NE(T.Texts().IndexOf(WithValue(All, QStringLiteral("Motor"))), -1);
}

// Covers where connection texts come from, what locating one does to the view, and how a library
// type's titles turn into translations.
TEST_F(ProjectWalk, SymbolsConnectionsAndLibraryTypesAsCollected)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument();
    const S::IKvnPage Page(PageOf(Doc, 0));
    const QString Symbols = mrltest::SourceDir() + QStringLiteral("/data/Symbols/");
    // Placed first, so its place is 0, which the check on SymbolIndex below relies on.
    const S::IKvnSymbol Plc(Page.PlaceSymbol(50000, 50000, 0, Symbols + "IEC_PLC_I.SYM"));
    const S::IKvnSymbol Motor(Page.PlaceSymbol(90000, 50000, 0, Symbols + "IEC_M3.SYM"));
    // The rule that leaves out the pin function depends on the symbol type, so the test stops here
    // if the symbol file gives another one.
    ASSERT_EQ(Plc.Get_SymbolType1(), 12);
    const S::IKvnDrawing Drawing(S::IKvnDocument(Doc).Get_Drawing());
    // Loaded into the drawing but not placed on a page, which makes it the unused library type for
    // the title check at the end.
    ASSERT_TRUE(S::IKvnLibTypes(Drawing.Get_LibTypes()).Load(Symbols + "IEC_LAMP.SYM"));
    // Both symbols get the same three texts on their first connection. The symbol's name in front
    // keeps the values distinct, so WithValue can tell the PLC's from the motor's.
    for (const S::IKvnSymbol* Symbol : {&Plc, &Motor}) {
        const S::IKvnConnectionTexts Texts(
            S::IKvnConnection(S::IKvnConnections(Symbol->Get_Connections()).Get_Item(0))
                .Get_Texts());
        const String Name = Symbol->Get_Name();
        S::IKvnText(Texts.Get_PinFunctionText()).Set_Text(Name + QStringLiteral(" function"));
        S::IKvnText(Texts.Get_PinLabelText()).Set_Text(Name + QStringLiteral(" label"));
        S::IKvnText(Texts.Get_PinDescriptionText()).Set_Text(Name + QStringLiteral(" description"));
    }
    const S::IKvnFigure MotorType(Motor.Get_LibType().Query<kvn::IKvnFigure>());
    MotorType.Set_LanguageTitle(0x0407, QStringLiteral("Drehstrommotor"));
    MotorType.Set_LanguageTitle(0x0006, QStringLiteral("Trefasemotor"));

    TProjectTexts All;
    All.AddTextsFromProject(Doc.Get(), nullptr);
    // A PLC symbol's pin function stays out; its pin name, label and description come in.
    const String PlcName = Plc.Get_Name();
    // The motor's pin function is collected, as checked below, so it is the symbol's type that
    // keeps this one out and not the kind of text.
    EXPECT_FALSE(WithValue(All, PlcName + QStringLiteral(" function")));
    const TProjectText* Label = WithValue(All, PlcName + QStringLiteral(" label"));
    ASSERT_TRUE(Label);
    EXPECT_EQ(Label->Origin().KvnTextTypeContainer, TTextTypeContainer::tcConnectionTexts);
    EXPECT_EQ(Label->Origin().CollectionIndex, 2);
    ASSERT_TRUE(Label->Origin().Connection());
    EXPECT_EQ(Label->Origin().Symbol()->SymbolIndex(), 0);
    EXPECT_TRUE(WithValue(All, PlcName + QStringLiteral(" description")));
    EXPECT_TRUE(WithValue(All, Motor.Get_Name() + QStringLiteral(" function")));

    // Locating a connection text zooms on it, widened by its own size on each side.
    const auto* LabelLink = dynamic_cast<const TKvnRegularTextLink*>(Label->KvnTextLink());
    // Only the regular link gives access to the text object, which is needed to measure it.
    ASSERT_TRUE(LabelLink);
    kvn::TKvnRect R{};
    S::IKvnText(LabelLink->KvnText()).GetTextRect(1, R);
    // ExecuteTextLink is not const while WithValue returns a const pointer. The cast is valid
    // because All itself is not const.
    const_cast<TProjectText*>(Label)->ExecuteTextLink(Doc.Get());
    const QVariantList Zoom = Drawing.Get_SystemVariable(QStringLiteral("CurrentZoom")).toList();
    ASSERT_EQ(Zoom.size(), 4);
    // Heights are taken as top minus bottom, since y grows upwards. A text from 1000 to 1400 has W
    // = 400, so the window must reach from 600 or less to 1800 or more.
    const int W = R.Right - R.Left, H = R.Top - R.Bottom;
    // Left, top, bottom, right: the window may show more, never less.
    EXPECT_LE(Zoom[0].toInt(), std::max(0, R.Left - W));
    EXPECT_GE(Zoom[1].toInt(), R.Top + H);
    EXPECT_LE(Zoom[2].toInt(), std::max(0, R.Bottom - H));
    EXPECT_GE(Zoom[3].toInt(), R.Right + W);
    // The limits above would also hold for a view of the whole page, so the width is bounded too:
    // with W = 400 it must stay under 8020. The added 1 keeps the bound above zero for a text
    // without width.
    EXPECT_LT(Zoom[3].toInt() - Zoom[0].toInt(), 20 * (W + 1)) << "zoomed in, not all";

    // A library type's title carries its built-in language titles; an unused one gives nothing.
    const TProjectText* Title = nullptr;
    // The loop looks at the titles of all library types, so a title for the lamp fails wherever it
    // stands in the order.
    for (const TProjectText* Text : OfKind(All, TOriginTextType::ottSymbolTitle)) {
        EXPECT_NE(Text->Origin().LibType()->Name(), QStringLiteral("IEC_LAMP.SYM"));
        if (Text->Origin().LibType()->Name() == QStringLiteral("IEC_M3.SYM"))
            Title = Text;
    }
    ASSERT_TRUE(Title);
    EXPECT_EQ(Title->Translations().GetItem(0x0407), QStringLiteral("Drehstrommotor"));
    EXPECT_EQ(Title->Translations().GetItem(0x0006), QStringLiteral("Trefasemotor"));
    // Titles are kept under the exact language id: the one set for 0x0006 does not answer for
    // 0x0406, though both share the same primary language.
    EXPECT_TRUE(Title->Translations().GetItem(0x0406).isEmpty());
}

// A link addresses one part of a data field. Writing to a part that is empty is ignored without an
// error, so a translation cannot give a field a name or prefix it did not have.
TEST_F(ProjectWalk, DataFieldLinksWriteOnlyTheirPartAndNeverFillAnEmptyOne)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument();
    const kvn::KvnPtr<kvn::IKvnPage> Page = PageOf(Doc, 0);
    const S::IKvnSymbol Motor(S::IKvnPage(Page).PlaceSymbol(
        90000, 50000, 0, mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_M3.SYM")));
    const S::IKvnDatafields Fields(Motor.Get_Datafields());
    ASSERT_TRUE(Fields);
    const kvn::KvnPtr<kvn::IKvnDatafield> Field =
        Fields.Add(kvn::TKvnPoint3D{100000, 60000, 0}, QStringLiteral("Old value"));
    ASSERT_TRUE(Field);
    const S::IKvnDatafield F(Field);
    // The starting state the test needs: the field has a value but no name.
    ASSERT_TRUE(F.Get_FieldName().isEmpty());
    // Builds a new link to the same field for each part; AExtra alone decides which part is read
    // and written.
    const auto Link = [&](TDatafieldTextType AExtra) {
        return TKvnRegularTextLink(Field, Page, AExtra);
    };
    // Both writes must return quietly and leave the parts empty; the two checks after them read
    // the field itself, not the link.
    Link(TDatafieldTextType::df_FieldName).SetValue(QStringLiteral("Name"));
    Link(TDatafieldTextType::df_PreText).SetValue(QStringLiteral("Prefix"));
    EXPECT_TRUE(F.Get_FieldName().isEmpty());
    EXPECT_TRUE(F.Get_PreText().isEmpty());
    // The value is not empty, so this link may write, and the result is read back from the field's
    // own text.
    auto Value = Link(TDatafieldTextType::df_FieldValue);
    EXPECT_EQ(Value.Value(), QStringLiteral("Old value"));
    Value.SetValue(QStringLiteral("New value"));
    EXPECT_EQ(F.Get_Text(), QStringLiteral("New value"));
}

// Shows that excluding affects the offered list alone: the texts are still collected.
TEST_F(ProjectWalk, EveryTextExcludedLeavesNothingOffered)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument();
    S::IKvnTexts(S::IKvnPage(PageOf(Doc, 0)).Get_Texts()).AddXYZ(0, 0, 0, QStringLiteral("Pump"));
    TTranslation T;
    TTextTypesToTranslate Kinds;
    // A normal text's kind is made of its text type and whether it belongs to a library type, so
    // both have to be gone through: 16 types times 2 gives 32 kinds.
    for (int J = 0; J <= 15; ++J)
        for (const bool Lib : {false, true})
            Kinds.SetIsTranslated({J, TOriginTextType::ottNormal, Lib}, false);
    // The other origins are told apart by the origin type, so here the text type stays 0 and K
    // runs through the enumeration.
    for (int K = 0; K < OriginTextTypeCount; ++K)
        Kinds.SetIsTranslated({0, TOriginTextType(K), false}, false);
    Exclude(T.TextKindFilter(), Kinds);
    T.InitFromProjectSync(Doc.Get(), nullptr);
    EXPECT_GT(T.AllTexts().Count(), 0);
    EXPECT_EQ(T.TextCount(), 0);
}

// Goes through the whole way back from a collected text to the project: value, changed mark and
// translate lock.
TEST_F(ProjectWalk, LinksWriteIntoTheProjectAndMarkItChanged)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument();
    const S::IKvnPage Page(PageOf(Doc, 0));
    Page.Set_Title(QStringLiteral("Wiring"));
    const kvn::KvnPtr<kvn::IKvnText> Free =
        S::IKvnTexts(Page.Get_Texts()).AddXYZ(0, 0, 0, QStringLiteral("Pump"));
    // Clears the changed mark left by the setup. Without this the later check on Get_Saved would
    // pass even if the links marked nothing.
    S::IKvnDocument(Doc).Set_Saved(true);

    TTranslation T;
    T.InitFromProjectSync(Doc.Get(), nullptr);
    TProjectTexts& All = T.AllTexts();
    // WithValue returns const pointers, but the texts belong to T and are not const, so they may
    // be written through these.
    auto* Pump = const_cast<TProjectText*>(WithValue(All, QStringLiteral("Pump")));
    auto* Title = const_cast<TProjectText*>(WithValue(All, QStringLiteral("Wiring")));
    ASSERT_TRUE(Pump && Title);
    auto* Regular = dynamic_cast<TKvnRegularTextLink*>(Pump->KvnTextLink());
    ASSERT_TRUE(Regular);
    EXPECT_TRUE(Regular->Undoable());

    // Setting the value of a connected text goes straight through its link into the project. The
    // checks read it back through Free and Page, which were obtained independently of the walk.
    Title->SetValue(QStringLiteral("Verdrahtung"));
    Pump->SetValue(QStringLiteral("Pumpe"));
    EXPECT_EQ(S::IKvnText(Free).Get_Text(), QStringLiteral("Pumpe"));
    EXPECT_EQ(Page.Get_Title(), QStringLiteral("Verdrahtung"));
    EXPECT_FALSE(S::IKvnDocument(Doc).Get_Saved());
    // An equal value is not written again: the project keeps what it holds.
    S::IKvnText(Free).Set_Text(QStringLiteral("Pumpe"));
    // Has to follow the Set_Text before it, as that write may itself mark the project changed and
    // so hide what SetValueInProject does.
    S::IKvnDocument(Doc).Set_Saved(true);
    Pump->SetValueInProject(QStringLiteral("Pumpe"));
    EXPECT_TRUE(S::IKvnDocument(Doc).Get_Saved());

    // The lock is written into the project's text, and the filter heeds it at once: Pump was
    // offered before and is now refused, with the excluded kinds unchanged.
    Regular->SetNotTranslated(true);
    EXPECT_TRUE(S::IKvnText(Free).Get_TranslateLock());
    EXPECT_FALSE(T.TextKindFilter().MustInclude(*Pump));

    // Beyond the pages: nothing shown, nothing raised.
    TProjectText Far;
    // Page index 99 in a project of one page. Locating has to cope with an origin whose page does
    // not exist.
    Far.Origin().SetPage(QStringLiteral("99"), 99, false);
    Far.Origin().SetSymbol(QStringLiteral("-K1"), 0);
    EXPECT_NO_THROW(Far.ExecuteTextLink(Doc.Get()));
    EXPECT_NO_THROW(Pump->ExecuteTextLink(Doc.Get()));
}

// Needs no open program: the kind is examined before anything is looked up, so a state with
// nothing but the kind filled in is enough.
TEST(TextLinks, KindsWithoutALinkAreRefused)
{
    for (const TOriginTextType Kind : {TOriginTextType::ottUnknown, TOriginTextType::ottPageName,
                                       TOriginTextType::ottProjectDescription}) {
        TTextOriginData State;
        State.OriginTextType = Kind;
        try {
            // Has to raise. If it returns, the failure names the kind by its number, since the
            // loop tries several.
            MakeTextLink(State, {});
            ADD_FAILURE() << int(Kind);
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Cannot resolve KvnTextLink"));
        }
    }
}

// Tests the filter on texts built by hand, without a project. Neighbouring cases differ in a
// single property, so each shows which one decides.
TEST(TextKindFilter, DefaultsSymbolTypesAndConfiguredKinds)
{
    TTextKindFilterObj Filter;
    TTextTypesToTranslate Kinds;
    Kinds.ResetToDefault();
    Exclude(Filter, Kinds);
    Filter.AddExludedTextType({5, TOriginTextType::ottNormal, false});
    // The configuration's "lib.name" is among the built-in exclusions already.
    EXPECT_EQ(Filter.ExcludedTextTypes().size(), Kinds.GetExcluded().size() + 1);

    // Makes a text that belongs either to a library type or to a symbol. The returned pointer is a
    // temporary that lives to the end of the statement, long enough for MustInclude to read the
    // text.
    const auto Text = [](int AType, bool ALib, int ASymbolType) {
        auto T = std::make_unique<TProjectText>();
        T->Origin().OriginTextType = TOriginTextType::ottNormal;
        T->Origin().KvnTextType = AType;
        T->Origin().SymbolType = ASymbolType;
        if (ALib)
            T->Origin().SetLibtype(QStringLiteral("L"));
        else
            T->Origin().SetSymbol(QStringLiteral("-K1"), 0);
        return T;
    };
    EXPECT_FALSE(Filter.MustInclude(*Text(5, false, 0))) << "s.article";
    EXPECT_TRUE(Filter.MustInclude(*Text(6, false, 0))) << "s.function";
    // Same text type as the line before, but from a library type: a kind is excluded for the two
    // separately.
    EXPECT_FALSE(Filter.MustInclude(*Text(6, true, 0))) << "lib.function";
    // The symbol type overrules the kind: type 6 of a symbol passes above with symbol type 0 and
    // is refused here with 30.
    EXPECT_FALSE(Filter.MustInclude(*Text(6, false, 30))) << "symbol type 30";
    // The same holds for a library type: text type 1 is refused with symbol type 30 and accepted
    // with 0 in the next line.
    EXPECT_FALSE(Filter.MustInclude(*Text(1, true, 30))) << "library type of type 30";
    EXPECT_TRUE(Filter.MustInclude(*Text(1, true, 0))) << "lib.freetext";
}

} // namespace

namespace {

using namespace translation;
namespace S = kvn::safe;

class TranslatedCopy : public ProjectWalk {};

// Translates every second offered text, so the copy has to show three outcomes at once:
// translated, offered without a translation, and not offered.
TEST_F(TranslatedCopy, OpensARenamedUnsavedCopyWithTheTranslations)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = OpenSample();
    ASSERT_TRUE(Doc);
    QFile Original(Path("MotorStarter.PRO"));
    ASSERT_TRUE(Original.open(QIODevice::ReadOnly));
    // The file's bytes are taken before the run and compared at the end, which would also reveal a
    // save that left the visible texts alike.
    const QByteArray Before = Original.readAll();
    Original.close();

    TTranslation T;
    T.SetLanguage(0x0407);
    T.AddLanguages(0x0409);
    ExcludeDefaults(T.TextKindFilter());
    T.InitFromProjectSync(Doc.Get(), nullptr);
    ASSERT_GT(T.TextCount(), 1);
    // Offered positions 0, 2, 4 and so on get a translation; the odd ones are left without.
    for (int I = 0; I < T.TextCount(); I += 2)
        T.GetText(I)->Translations().SetItem(0x0409, QStringLiteral("EN ") + T.GetText(I)->Value());

    const TTranslatedProject Result = CreateTranslatedProjectSync(T, nullptr);
    ASSERT_TRUE(Result.Copy);
    EXPECT_TRUE(Result.WriteErrors.empty());
    const S::IKvnDocument Copy(Result.Copy);
    // The suffix comes from the target language 0x0409 and goes before the extension, whose
    // capitals are kept.
    EXPECT_EQ(QFileInfo(Copy.Get_FileName()).fileName(), QStringLiteral("MotorStarter_ENU.PRO"));
    EXPECT_EQ(QFileInfo(Copy.Get_FileName()).absolutePath(), QFileInfo(Path("x")).absolutePath());
    EXPECT_FALSE(Copy.Get_Saved());
    EXPECT_FALSE(QFileInfo::exists(Copy.Get_FileName())) << "never saved";

    TProjectTexts Walked;
    Walked.AddTextsFromProject(Result.Copy.Get(), nullptr);
    // The loop pairs both walks by index, so the counts must agree first; beyond this point a
    // shifted text would make every later comparison meaningless.
    ASSERT_EQ(Walked.Count(), T.AllTexts().Count());
    for (int I = 0; I < Walked.Count(); ++I) {
        const TProjectText* From = T.AllTexts().GetProjectText(I);
        const int Offered = T.Texts().IndexOf(From);
        // An offered text without a translation is marked with the language id: "Pump" at offered
        // position 1 would become "(0409)Pump", at position 2 "EN Pump". A text not offered has -1
        // and stays as it is.
        const String Expected = Offered < 0        ? From->Value()
                                : Offered % 2 == 0 ? QStringLiteral("EN ") + From->Value()
                                                   : QStringLiteral("(0409)") + From->Value();
        EXPECT_EQ(Walked.GetProjectText(I)->Value(), Expected) << I;
    }
    // The source project and its file are untouched.
    EXPECT_EQ(T.GetText(0)->Value(), static_cast<TProjectText*>(T.GetText(0))->ValueInProject());
    ASSERT_TRUE(Original.open(QIODevice::ReadOnly));
    EXPECT_EQ(Original.readAll(), Before);

    const S::IApp OldApp(kvn::AutomationApplication().Query<kvn::IApp>());
    // Application data is read from the project chosen here, so the copy has to be selected before
    // the language is asked for.
    ASSERT_TRUE(OldApp.SetOleProject(Copy.Get_Handle()));
    String Language;
    EXPECT_TRUE(OldApp.ApplicationDataReadString(-1, QStringLiteral("Locale"),
                                                 QStringLiteral("Language"), String(), Language));
    // The language is stored as a decimal text: 0x0409 is 1033.
    EXPECT_EQ(Language, QStringLiteral("1033"));
}

// Both refusals come as exceptions whose message tells the cause, first without a connected
// project, then with one whose file has gone.
TEST_F(TranslatedCopy, RefusesWithoutAProjectOrItsFile)
{
    // Returns the message of the exception, or an empty text if nothing was raised, so a run that
    // wrongly succeeds fails the comparison.
    const auto Refusal = [](TTranslation& AT) {
        try {
            CreateTranslatedProjectSync(AT, nullptr);
        } catch (const Exception& E) {
            return E.Message();
        }
        return String();
    };
    TTranslation Unconnected;
    Unconnected.AddLanguages(0x0409);
    EXPECT_EQ(Refusal(Unconnected), QStringLiteral("No project"));

    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument();
    TTranslation T;
    T.AddLanguages(0x0409);
    T.InitFromProjectSync(Doc.Get(), nullptr);
    const String Name = S::IKvnDocument(Doc).Get_FileName();
    // Removed after the project was collected: the document is still open and connected, yet the
    // copy is made from the file and so must be refused.
    QFile::remove(Name);
    EXPECT_EQ(Refusal(T), QStringLiteral("File not found ") + Name);
}

} // namespace

namespace {

using namespace translation;
namespace S = kvn::safe;

using TranslatedCopyMismatch = ProjectWalk;

// The copy is walked again and compared with the source's texts by position. A difference must
// stop the run instead of writing a translation into the wrong text.
TEST_F(TranslatedCopyMismatch, ADifferingOriginNamesItsPositionAndKeepsWhatWasWritten)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument();
    const S::IKvnTexts Free(S::IKvnPage(PageOf(Doc, 0)).Get_Texts());
    for (int I = 0; I < 8; ++I)
        Free.AddXYZ(10000, 10000 + I * 5000, 0, QStringLiteral("Text %1").arg(QChar(u'A' + I)));
    // The copy is opened from the file, so the eight texts have to be saved to appear in it.
    S::IKvnDocument(Doc).Save();

    TTranslation T;
    T.AddLanguages(0x0409);
    T.InitFromProjectSync(Doc.Get(), nullptr);
    // Position 5 must exist and have at least one text after it, or the check on the untouched
    // rest would be empty.
    ASSERT_GT(T.AllTexts().Count(), 6);
    for (int I = 0; I < T.TextCount(); ++I)
        T.GetText(I)->Translations().SetItem(0x0409, QStringLiteral("Done"));
    // Changes the source's collected origin, not the project. The copy's walk still gives the real
    // index, so the two first differ at position 5.
    T.AllTexts().GetProjectText(5)->Origin().CollectionIndex = 99;
    try {
        CreateTranslatedProjectSync(T, nullptr);
        ADD_FAILURE() << "a differing copy passed as translated";
    } catch (const Exception& E) {
        // The message has to give both the position and the source's value there, so the text can
        // be found.
        EXPECT_TRUE(E.Message().contains(QStringLiteral("at text 5 (\"") +
                                         T.AllTexts().GetProjectText(5)->Value()))
            << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("incomplete")));
    }
    // The copy stays open: positions before 5 are written, the rest keep the source's.
    const S::IKvnDocuments Documents(
        S::IKvnApplication(kvn::AutomationApplication()).Get_Documents());
    kvn::KvnPtr<kvn::IKvnDocument> Copy;
    // The exception leaves no result to take the copy from, so it is looked up among the open
    // documents by the ending the run gives its name.
    for (int I = 0; I < Documents.Get_Count(); ++I)
        if (S::IKvnDocument(Documents.Item(I)).Get_FileName().endsWith(QStringLiteral("_ENU.pro")))
            Copy = Documents.Item(I);
    ASSERT_TRUE(Copy);
    TProjectTexts Walked;
    Walked.AddTextsFromProject(Copy.Get(), nullptr);
    for (int I = 0; I < Walked.Count(); ++I) {
        const bool Offered = T.Texts().IndexOf(T.AllTexts().GetProjectText(I)) >= 0;
        // Compares two truth values: "Done" must stand exactly where a text was offered and lies
        // before 5. Position 5 itself is not written, since the comparison comes first.
        EXPECT_EQ(Walked.GetProjectText(I)->Value() == QStringLiteral("Done"), Offered && I < 5)
            << I;
    }
}

} // namespace

namespace {

using namespace translation;
namespace S = kvn::safe;

// Counts reports; raises or asks to stop at the report given.
class TScriptedProgress : public IProgressManager {
public:
    // Counts from 1 for the first report, so the -1 in the two fields below matches no report and
    // switches that action off.
    int Reports = 0;
    int RaiseAt = -1;
    int AbortAt = -1;
    bool GetAborted() const override { return FAborted; }
    void SetAborted(bool AAborted) override { FAborted = AAborted; }
    // The longer forms go through the one with a single argument, so a report counts once
    // whichever form is called, and the stop wish is handed back afterwards.
    void Progress(double, bool& AAbort, const String&) override
    {
        Progress(0);
        AAbort = FAborted;
    }
    void Progress(double, bool& AAbort) override
    {
        Progress(0);
        AAbort = FAborted;
    }
    void Progress(double) override
    {
        // The report is counted before it raises. Raising comes before the stop check, so with
        // both set to the same report the exception wins and FAborted stays as it was.
        if (++Reports == RaiseAt)
            throw Exception(QStringLiteral("walk broken"));
        if (Reports == AbortAt)
            FAborted = true;
    }
    void ChangeCaption(const String&) override {}
    void SectionsNext() override {}
    void SectionsBegin(double) override {}
    void SectionsEnd() override {}

private:
    // Once set it stays set for later reports too, until SetAborted(false) is called.
    bool FAborted = false;
};

// Blocks the test, not the event loop, which the runs need in order to begin.
void WaitFor(TTranslationRun& ARun)
{
    // A run that is already over will not send Finished again, so entering the loop for it would
    // wait forever.
    if (ARun.IsFinished())
        return;
    QEventLoop Loop;
    QObject::connect(&ARun, &TTranslationRun::Finished, &Loop, &QEventLoop::quit);
    Loop.exec();
}

using TranslationRuns = ProjectWalk;

// Starting a run returns at once; the work is done in the event loop, and errors are kept in the
// run until someone asks for them.
TEST_F(TranslationRuns, RunsBeginInTheEventLoopAndKeepTheirErrors)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument(3);
    for (int P = 0; P < 3; ++P)
        S::IKvnPage(PageOf(Doc, P)).Set_Title(QStringLiteral("Page title %1").arg(P));

    TTranslation T;
    const auto Run = InitFromProject(T, Doc.Get(), nullptr);
    // Checked before any event is processed. The caller thus has time to connect to the run before
    // it does anything.
    EXPECT_FALSE(Run->IsFinished()) << "queued, not run in place";
    EXPECT_EQ(T.AllTexts().Count(), 0);
    WaitFor(*Run);
    EXPECT_EQ(Run->ReturnValue(), 0);
    EXPECT_NO_THROW(Run->RaiseIfFailed());
    const int Full = T.AllTexts().Count();
    // The three page titles make 3, so at least one more text of the project itself is expected.
    EXPECT_GE(Full, 4);
    EXPECT_TRUE(T.Connected());

    // Broken after the second page: the texts so far stay, the error is told with its cause.
    TScriptedProgress Broken;
    // The exception leaves the walk at the second report, which gives a partial result that is
    // neither empty nor complete.
    Broken.RaiseAt = 2;
    TTranslation Partial;
    const auto Failed = InitFromProject(Partial, Doc.Get(), &Broken);
    WaitFor(*Failed);
    EXPECT_EQ(Failed->ReturnValue(), -1);
    EXPECT_TRUE(Failed->ExceptionObject());
    EXPECT_EQ(Failed->LastExceptionMsg(), QStringLiteral("walk broken"));
    try {
        // Raises the kept error again with the task put in front, whereas LastExceptionMsg gives
        // the bare cause.
        Failed->RaiseIfFailed();
        ADD_FAILURE();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Unexpected error loading project texts: walk broken"));
    }
    EXPECT_GT(Partial.AllTexts().Count(), 0);
    EXPECT_LT(Partial.AllTexts().Count(), Full);
    // The offered list is filled for the texts that were collected, even though the walk did not
    // reach its end.
    EXPECT_EQ(Partial.TextCount(), Partial.AllTexts().Count());
}

// The texts are made by hand, so no project is needed. Each goes into AllTexts, which creates it,
// and then into Texts, which the run works through.
TEST_F(TranslationRuns, AnAbortedTranslationStopsAfterTheCurrentText)
{
    TTranslation T;
    T.SetLanguage(0x0409);
    T.AddLanguages(0x040C);
    for (const char* Value : {"Pump", "Fan", "Valve"}) {
        TProjectText* Text = T.AllTexts().Add();
        Text->SetValue(QString::fromUtf8(Value), true);
        T.Texts().Add(Text);
    }
    translationtest::TMemoryTextDictionary Dic(0x0409, {0x040C});
    Dic.Load("Pump", {{0x040C, "Pompe"}});
    Dic.Load("Fan", {{0x040C, "Ventilateur"}});
    TScriptedProgress Abort;
    // The first report asks to stop, but the text in hand is finished: "Pump" is counted and
    // translated before the run ends.
    Abort.AbortAt = 1;
    const auto Run = TranslateUsingDictionary(T, Dic, &Abort, {}, {}, {});
    WaitFor(*Run);
    EXPECT_EQ(Run->ProcessedCount(), 1);
    EXPECT_EQ(Run->TranslatedCount(), 1);
    EXPECT_EQ(T.GetText(0)->Translations().GetItem(0x040C), QStringLiteral("Pompe"));
    // "Fan" is in the dictionary, so its missing translation shows that the run stopped and not
    // that the word was unknown.
    EXPECT_TRUE(T.GetText(1)->Translations().GetItem(0x040C).isEmpty());
}

// Failures of opening are told by an empty result, those of a run by its return value and message;
// neither reaches the caller as an exception.
TEST_F(TranslationRuns, AnUnopenableFileOpensNothing)
{
    // OpenProject takes the application from this shared place, so it is set for the two calls and
    // cleared afterwards, leaving no reference behind for later tests.
    SetSharedKvnApplication(kvn::AutomationApplication());
    QFile Junk(Path("junk.pro"));
    ASSERT_TRUE(Junk.open(QIODevice::WriteOnly));
    Junk.write("not a project");
    Junk.close();
    EXPECT_FALSE(OpenProject(Path("junk.pro")));
    EXPECT_FALSE(OpenProject(Path("missing.pro")));
    SetSharedKvnApplication({});

    TTranslation Unconnected;
    const auto Run = CreateTranslatedProject(Unconnected, nullptr);
    WaitFor(*Run);
    // The same refusal that CreateTranslatedProjectSync raises is kept in the run here, with -1 as
    // the return value.
    EXPECT_EQ(Run->ReturnValue(), -1);
    EXPECT_EQ(Run->LastErrorMsg(), QStringLiteral("No project"));
}

} // namespace

namespace {

using namespace translation;
namespace S = kvn::safe;

// Reads the dictionary with Python's own sqlite3 module, so what the program wrote is checked
// without the program's database code. It needs python3 on the path. The column names hold the
// languages in decimal: 1033 is 0x0409 and 1036 is 0x040C. Each row comes as one line, its two
// values parted by a tab.
QString SqliteRows(const QString& AFile)
{
    QProcess Python;
    Python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                 "for r in c.execute('select \"FromText_1033\", \"ToText_1036\" "
                                 "from KvnDictionary order by 1'): print(r[0] + chr(9) + r[1])"),
                  AFile});
    // Waits without a time limit. A missing table or column makes the script end with an error,
    // which the exit code check reports along with Python's message.
    EXPECT_TRUE(Python.waitForFinished(-1));
    EXPECT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
    return QString::fromUtf8(Python.readAllStandardOutput());
}

using TranslationJourney = ProjectWalk;

// Takes the sample through the whole chain: collected, put into a dictionary, translated from it
// in a second translation, and written into a copy that is walked again.
TEST_F(TranslationJourney, CollectAddToADictionaryTranslateAndCopy)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = OpenSample();
    ASSERT_TRUE(Doc);
    // Whatever the ending says, the file is an SQLite database, which is why SqliteRows can open
    // it.
    const QString DicFile = Path("words.mdb");
    TDictionaryFiler::CreateNew(DicFile, 0x0409, {0x040C});

    // Collected and translated by hand, then added to the dictionary.
    TTranslation Source;
    Source.SetLanguage(0x0409);
    Source.AddLanguages(0x040C);
    ExcludeDefaults(Source.TextKindFilter());
    Source.InitFromProjectSync(Doc.Get(), nullptr);
    ASSERT_GT(Source.TextCount(), 3);
    QSet<QString> Values;
    for (int I = 0; I < Source.TextCount(); ++I) {
        TText* Text = Source.GetText(I);
        Text->Translations().SetItem(0x040C, QStringLiteral("FR ") + Text->Value());
        Values.insert(Text->Value());
    }
    {
        // The block closes this dictionary before the file is read from outside and opened a
        // second time below.
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(DicFile, nullptr);
        const auto Add =
            AddTextsToDictionary(Source, Dictionary, nullptr, {}, {}, TTextFilter::tfAll);
        WaitFor(*Add);
        ASSERT_EQ(Add->ReturnValue(), 0) << Add->LastExceptionMsg().toStdString();
        EXPECT_EQ(Add->ResultingStatus().CountProcessed, Source.TextCount());
    }
    // One row per distinct value (numbers become variables), each with its translation.
    const QStringList Rows = SqliteRows(DicFile).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GT(Rows.size(), 3);
    // Fewer rows than distinct values are allowed, since values that differ in their numbers alone
    // can share a row.
    EXPECT_LE(Rows.size(), Values.size());
    EXPECT_TRUE(Rows.contains(QStringLiteral("Main circuit\tFR Main circuit")));
    for (const QString& Row : Rows)
        EXPECT_EQ(QStringLiteral("FR ") + Row.section(u'\t', 0, 0), Row.section(u'\t', 1))
            << Row.toStdString();

    // A fresh document translated from that dictionary gets every translation back.
    TTranslation T;
    T.SetLanguage(0x0409);
    T.AddLanguages(0x040C);
    ExcludeDefaults(T.TextKindFilter());
    const auto Init = InitFromProject(T, Doc.Get(), nullptr);
    WaitFor(*Init);
    // Source and T use the same document, languages and filter, so the offered texts must match in
    // number; otherwise a word could be missing from the dictionary.
    ASSERT_EQ(T.TextCount(), Source.TextCount());
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(DicFile, nullptr);
    const auto Translate = TranslateUsingDictionary(T, Dictionary, nullptr, {}, {}, {});
    WaitFor(*Translate);
    EXPECT_EQ(Translate->ReturnValue(), 0);
    // Every offered value was added before, including those whose numbers were stored as
    // variables, so a single miss means that adding and looking up disagree.
    EXPECT_EQ(Translate->NotFoundCount(), 0);
    EXPECT_EQ(Translate->ProcessedCount(), T.TextCount());
    for (int I = 0; I < T.TextCount(); ++I)
        EXPECT_EQ(T.GetText(I)->Translations().GetItem(0x040C),
                  QStringLiteral("FR ") + T.GetText(I)->Value());

    // The copy holds the translations, walked again.
    const auto Copy = CreateTranslatedProject(T, nullptr);
    WaitFor(*Copy);
    ASSERT_EQ(Copy->ReturnValue(), 0) << Copy->LastErrorMsg().toStdString();
    EXPECT_TRUE(QFileInfo(S::IKvnDocument(Copy->Result().Copy).Get_FileName())
                    .fileName()
                    .endsWith(QStringLiteral("_FRA.PRO")));
    TProjectTexts Walked;
    Walked.AddTextsFromProject(Copy->Result().Copy.Get(), nullptr);
    ASSERT_EQ(Walked.Count(), T.AllTexts().Count());
    for (int I = 0; I < Walked.Count(); ++I) {
        const TProjectText* From = T.AllTexts().GetProjectText(I);
        // Texts outside the offered list must come out unchanged, without even the mark for a
        // missing translation.
        const bool Offered = T.Texts().IndexOf(From) >= 0;
        EXPECT_EQ(Walked.GetProjectText(I)->Value(),
                  Offered ? QStringLiteral("FR ") + From->Value() : From->Value())
            << I;
    }
    // The source and its copy side by side, saved when a folder is given (run under X to look).
    if (const QString Shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !Shots.isEmpty()) {
        Form->findChild<QMdiArea*>()->tileSubWindows();
        for (const kvn::KvnPtr<kvn::IKvnDocument>& D : {Doc, Copy->Result().Copy}) {
            S::IKvnDocument(D).Set_ActivePage(PageOf(D, 1));
            S::IKvnDocument(D).ZoomAll();
        }
        // Lets the windows lay out and paint after the tiling and zooming, so the picture shows
        // the final state.
        QCoreApplication::processEvents();
        EXPECT_TRUE(Form->grab().save(Shots + QStringLiteral("/translated_copy.png")));
    }
}

} // namespace

namespace {

using namespace translation;
namespace S = kvn::safe;

using TranslatedCopyLocks = ProjectWalk;

// The lock must reach the copy although the file it is opened from does not have it, and the text
// must get neither a translation nor the mark for a missing one.
TEST_F(TranslatedCopyLocks, ALockedTextIsLockedInTheCopyAndKeepsItsValue)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = NewDocument();
    const S::IKvnTexts Free(S::IKvnPage(PageOf(Doc, 0)).Get_Texts());
    Free.AddXYZ(10000, 10000, 0, QStringLiteral("Pump"));
    const kvn::KvnPtr<kvn::IKvnText> Locked =
        Free.AddXYZ(10000, 20000, 0, QStringLiteral("Brand name"));
    S::IKvnDocument(Doc).Save();
    // Locked after saving: the copy, opened from the file, gets the lock from the run.
    S::IKvnText(Locked).Set_TranslateLock(true);

    TTranslation T;
    T.AddLanguages(0x0409);
    T.InitFromProjectSync(Doc.Get(), nullptr);
    const TTranslatedProject Result = CreateTranslatedProjectSync(T, nullptr);
    TProjectTexts Walked;
    Walked.AddTextsFromProject(Result.Copy.Get(), nullptr);
    const TProjectText* Brand = WithValue(Walked, QStringLiteral("Brand name"));
    ASSERT_TRUE(Brand);
    EXPECT_TRUE(Brand->KvnTextLink()->NotTranslated());
    // "Pump" has no translation, so it gets the mark. This shows that the run did write into the
    // copy and that "Brand name" was left alone because of its lock.
    EXPECT_TRUE(WithValue(Walked, QStringLiteral("(0409)Pump")));
}

} // namespace
