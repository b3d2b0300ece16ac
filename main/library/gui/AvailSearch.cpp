/*
 * Works out which symbols of a component are still to be placed and offers them in the database
 * pick window, or in check mode only answers whether there are any. The placed symbols carrying
 * the component's name are collected, narrowed by article, sorted and fed one by one to a TSearch.
 * For each group it loads the symbol sections of the article's record or of the library type,
 * strikes out those already placed and hands the rest to the window. Record reads depend on the
 * article lookup made just before them. Messages raised meanwhile gather in one shared store while
 * a TAvailMessageRun is alive.
 */
#include "library/gui/AvailSearch.h"

#include "designations/ReferenceIDs.h"
#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DBStrings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/UiHelpers.h"
#include "library/gui/DBPickWindow.h"
#include "model/SymbolTexts.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"
#include "uicore/Dialogs.h"
#include "uikit/TabSet.h"

#include <QSet>
#include <algorithm>

namespace {

// The messages of a run, shown together when the outermost run ends.
struct TMessageRun {
    // Number of TAvailMessageRun objects alive; above zero, messages are stored instead of shown.
    int Depth = 0;
    QStringList Texts;
};

TMessageRun& MessageRun()
{
    static TMessageRun R;
    return R;
}

// Inside a run the text is kept once, however often it is reported, so a search repeated over many
// rows gives a single entry. Outside a run the dialog appears at once.
void ReportDBString(const String& AText)
{
    TMessageRun& R = MessageRun();
    if (R.Depth > 0) {
        if (!R.Texts.contains(AText))
            R.Texts << AText;
        return;
    }
    MessageDlgOk(ProgramTitle(), AText, mtError);
}

// Besides testing, it changes its argument: the marker "(IGNORE)", in any case and with
// surrounding spaces, becomes an empty string. Callers here drop the result and rely on that
// clearing.
bool IsBlankOrIgnore(String& S)
{
    if (S.trimmed().compare(QStringLiteral("(IGNORE)"), Qt::CaseInsensitive) == 0)
        S.clear();
    return IsBlank(S);
}

// Both ways of finding symbols by name use this set, so they agree on which object types count.
TObjectTypeSet SearchTypes()
{
    TObjectTypeSet T;
    T.Include(ot_Symbol);
    T.Include(ot_Cable);
    T.Include(ot_BusBar);
    return T;
}

// A null page does not count, so callers can pass the result of a failed cast or lookup directly.
bool CountedPage(const TDocPage* P)
{
    return P && P->PageFunction() == 0 &&
           (P->PageType() == pt_Schematic || P->PageType() == pt_GroundPlane);
}

// The project database's lookup: its rows first, the component database second.
int ProjectDatabaseFindArticle(TDrawing& ADrawing, const String& AArticle)
{
    // The record reads that follow a hit take no article, so this lookup has to come directly
    // before them. Without a component database the result is 0, which callers treat as not found.
    IComponentDatabase* Db = ADrawing.ComponentDatabase();
    return Db ? Db->FindArticle(AArticle) : 0;
}

// The drawing's page index counts from 1 while Pages counts from 0: index 3 gives Page(2). Index
// 0, or one beyond the count, gives null.
TDocPage* CurrentPage(const TDrawing& ADrawing)
{
    const TDocPages* Pages = ADrawing.Pages();
    const int I = ADrawing.PageIndex();
    return Pages && I > 0 && I <= Pages->Count() ? Pages->Page(I - 1) : nullptr;
}

String SymbolArticle(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
}

String SymbolSubName(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->StringSubName() : String();
}

// The symbol string of the current page's database field (the record's symbols when the page
// names none).
String RecordSymbols(TDrawing& ADrawing)
{
    IProjectDatabase* Db = ADrawing.ProjectDatabase();
    if (!Db)
        return String();
    const TDocPage* Page = CurrentPage(ADrawing);
    if (Page && !IsBlank(Page->MechLoadDBField()))
        return ADrawing.GetSymbolsFromProjectDatabase();
    return Db->GetSymbols();
}

// The working state of one search.
struct TSearch {
    // The references and pointers are only held, not copied, so the drawing, window and article
    // symbol must outlive the search. AWindow may be null only when ACheckOnly is set, since Flush
    // uses it unchecked otherwise.
    TSearch(bool ACheckOnly, TDBPickWindow* AWindow, TDrawing& ADrawing, TGdrSymbol* AArticleSymbol,
            const String& ARequested)
        : CheckOnly(ACheckOnly), Window(AWindow), Drawing(ADrawing), ArticleSymbol(AArticleSymbol),
          RequestedArticle(ARequested)
    {}
    bool CheckOnly;
    TDBPickWindow* Window;
    TDrawing& Drawing;
    TGdrSymbol* ArticleSymbol;
    String RequestedArticle;
    // Support symbols set aside by the caller; Flush matches them last and removes those it uses.
    TSymbols* Support = nullptr;
    String AName;
    TObjectRefID* RefID = nullptr;
    // -1 until a first group has been taken up; Step uses that to recognise the start of the
    // search.
    Integer CurGroup = -1;
    String CurArticle, CurType, CurFunction, DBSymbolString, PinNames;
    // SymbolList holds the sections still to place, with NameList and Articles as its companions
    // by position. Remove passes all three together so that they can be kept in step.
    TStringList SymbolList, NameList, Articles;
    // Starts at 1 and grows by one for each placed symbol that took a section: after two matches
    // it is 3.
    Integer SubGroupIndex = 1;
    TBorrowedList<TSymbols> PLCRefs;
    bool IsMecTerminals = false;
    // Set once a parsed record brings a name of its own. ClearGroup leaves it alone, so from then
    // on Step no longer spreads a symbol's sub-name over blank names, in later groups either.
    bool SomeSubNames = false;
    // Must be set before the first Step, which looks ahead in it for an article.
    const TSymbols* Found = nullptr;

    bool Mechanical() const
    {
        return CurrentPage(Drawing) && CurrentPage(Drawing)->PageType() == pt_GroundPlane;
    }
    bool Schematic() const
    {
        return CurrentPage(Drawing) && CurrentPage(Drawing)->PageType() == pt_Schematic;
    }

    // Empties what belongs to one group. The group index, article, type and function stay, as Step
    // overwrites them when it opens the next group.
    void ClearGroup()
    {
        SubGroupIndex = 1;
        DBSymbolString.clear();
        PinNames.clear();
        SymbolList.Clear();
        NameList.Clear();
        Articles.Clear();
    }

    // Pin names alone also count as something left, even when no symbol section remains.
    bool Pending() const { return SymbolList.Count() > 0 || !IsBlank(PinNames); }

    // Collects placed PLC references that have connections, to go along with the group's entry in
    // the window. The list is created on first use, so the window gets null when there are none.
    void AddPLCRef(TGdrSymbol* S)
    {
        if (CheckOnly || S->SymbolType1() != st_PlcRef || !S->Connections() ||
            S->Connections()->Count() == 0)
            return;
        if (!PLCRefs) {
            PLCRefs.reset(new TSymbols);
        }
        PLCRefs->Add(S);
    }

    // Strikes the section that the placed symbol S accounts for from the lists and from APins, and
    // tells whether one was found. State is required by the call but not used afterwards.
    bool Remove(TGdrSymbol* S, bool Exact, String& APins)
    {
        Integer State = 0;
        return S->RemoveDBStringSection(true, Exact, false, &SymbolList, &NameList, APins, State,
                                        nullptr, &Articles);
    }

    // Hands the current group to the window. In check mode it does nothing, since there may be no
    // window.
    void Flush()
    {
        if (CheckOnly || SymbolList.Count() == 0)
            return;
        // Supports are matched only against what the other symbols left over. Running backwards
        // keeps the indexes valid while deleting, and a used support is gone for later groups. The
        // scratch string keeps PinNames unchanged.
        if (Support)
            for (int i = Support->Count() - 1; i >= 0; --i) {
                String Empty;
                if (Remove(Support->Symbol(i), true, Empty))
                    Support->Delete(i);
            }
        // Counted again because the supports may have used up the last sections.
        if (SymbolList.Count() > 0)
            Window->InsertDBPickMenu(SymbolList, &NameList, PinNames, CurGroup, SubGroupIndex,
                                     RefID, AName, CurArticle, CurType, CurFunction, PLCRefs.get(),
                                     IsMecTerminals, &Articles);
        PLCRefs.reset();
    }

    // One found symbol; false to stop (check mode found something).
    bool Step(TGdrSymbol* S, int AIndex)
    {
        const Integer G = S->MainGroupIndex();
        const String A = SymbolArticle(S);
        // A new group starts when the group index changes or a different, non-blank article
        // appears. With group 4 and articles "A1", blank, "A2", the first two symbols stay
        // together and the third opens a new group.
        if (G != CurGroup || (!IsBlank(A) && A != CurArticle)) {
            // The previous group has seen all its symbols by now, so what is left of it is really
            // unplaced. In check mode that already settles the answer.
            if (CurGroup >= 0 && Pending()) {
                if (CheckOnly)
                    return false;
                Flush();
            }
            ClearGroup();
            CurArticle = A;
            CurType = S->SymbolTexts() ? S->SymbolTexts()->SymbType() : String();
            CurFunction = S->SymbolTexts() ? S->SymbolTexts()->SymbFunction() : String();
            // When the search starts with a symbol that has no article, the first later one that
            // has an article lends it, so the database can still be asked.
            if (CurGroup == -1 && IsBlank(CurArticle))
                for (int i = 1; i < Found->Count(); ++i)
                    if (const String Later = SymbolArticle(Found->Symbol(i)); !IsBlank(Later)) {
                        CurArticle = Later;
                        break;
                    }
            bool Handled = false;
            if (!IsBlank(CurArticle) && ProjectDatabaseFindArticle(Drawing, CurArticle) > 0) {
                DBSymbolString = RecordSymbols(Drawing);
                // A record marked to be ignored becomes blank here, which leaves Handled false and
                // lets the library type below supply the sections.
                IsBlankOrIgnore(DBSymbolString);
                PinNames = Drawing.GetPinNamesFromProjectDatabase();
                // A mechanical terminal without pin names in the record gets those of its own
                // connections, without repeats and sorted: pins 3, 1, 2, 2 become "1,2,3".
                if (IsBlank(PinNames) && Mechanical() && S->SymbolType1() == st_Terminal &&
                    (S->SymbolType2() == st_Normal || S->SymbolType2() == st_None)) {
                    IsMecTerminals = true;
                    if (const TConnections* C = S->Connections()) {
                        QStringList Names;
                        for (int i = 0; i < C->Count(); ++i)
                            if (!Names.contains(C->GetItem(i)->PinName()))
                                Names << C->GetItem(i)->PinName();
                        std::sort(Names.begin(), Names.end(), [](const String& X, const String& Y) {
                            return NaturalCompare(X, Y) < 0;
                        });
                        PinNames = Names.join(u',');
                    }
                }
                if (!IsBlank(DBSymbolString)) {
                    const String Upper = DBSymbolString.toUpper();
                    // On a schematic page, a record containing one of these marks offers nothing.
                    // The user is told only when it is the requested article. CurGroup is not
                    // advanced, so after a change of group index the next symbol of that group
                    // opens it again.
                    if ((Upper.contains(u"#R") || Upper.contains(u"#X")) && Schematic()) {
                        if (RequestedArticle == CurArticle) {
                            const String Text =
                                GetLanguageText(316) + u' ' +
                                (ArticleSymbol && ArticleSymbol->SymbolTexts()
                                     ? ArticleSymbol->SymbolTexts()->StringName()
                                     : String()) +
                                QStringLiteral("\r\n") + GetLanguageText(314) + u' ' +
                                RequestedArticle + QStringLiteral("\r\n") + DBSymbolString +
                                QStringLiteral("\r\n\r\n") +
                                GetLanguageText(3056).replace(QStringLiteral("%s"),
                                                              GetLanguageText(899).toLower());
                            ReportDBString(Text);
                        }
                        ClearGroup();
                        return true;
                    }
                    // The library type replaces both strings together, so that symbols and pin
                    // names come from the same source.
                    if (IsBlank(PinNames) && IsSimpleDBString(DBSymbolString) && S->LibType() &&
                        S->LibType()->MultiSymbol())
                        S->LibType()->GetSymbolAndPinStrings(DBSymbolString, PinNames);
                    ParseDBSectionString(DBSymbolString, &SymbolList, &NameList);
                    if (!SomeSubNames)
                        for (int i = 0; i < NameList.Count(); ++i)
                            if (!IsBlank(NameList[i]))
                                SomeSubNames = true;
                    // One article per section, to match SymbolList by position: three sections
                    // give three copies.
                    for (int i = 0; i < SymbolList.Count(); ++i)
                        Articles.Add(CurArticle);
                    // With a single section, the sub-name of the placed symbol takes precedence
                    // over the record's name.
                    if (!SymbolSubName(S).isEmpty() && NameList.Count() == 1)
                        NameList.SetStrings(0, SymbolSubName(S));
                    // The star has to be filled in before Remove compares pin names; the
                    // terminal's first connection supplies the text.
                    if (S->SymbolType1() == st_Terminal && PinNames.contains(u'*') &&
                        S->KeepPinNamesEqual() && S->Connections() && S->Connections()->Count() > 0)
                        PinNames =
                            ReplaceTerminalStar(PinNames, S->Connections()->GetItem(0)->PinName());
                    // The symbol that opens a group is matched loosely here, while the following
                    // ones must match exactly.
                    if (Remove(S, false, PinNames)) {
                        ++SubGroupIndex;
                        AddPLCRef(S);
                    }
                    // Set even if the symbol matched no section: a record with symbols rules out
                    // the library type.
                    Handled = true;
                }
            }
            if (!Handled && S->LibType() && S->LibType()->MultiSymbol()) {
                S->LibType()->GetSymbolAndPinStrings(DBSymbolString, PinNames);
                ParseDBSectionString(DBSymbolString, &SymbolList, &NameList);
                if (Remove(S, true, PinNames))
                    ++SubGroupIndex;
            }
            CurGroup = G;
        } else {
            // A further symbol of the open group takes its section out of what the earlier ones
            // left.
            if (SymbolList.Count() > 0 && Remove(S, true, PinNames)) {
                ++SubGroupIndex;
                AddPLCRef(S);
            }
            // The first symbol with a non-blank type or function supplies it for the whole group.
            if (IsBlank(CurType) && S->SymbolTexts())
                CurType = S->SymbolTexts()->SymbType();
            if (IsBlank(CurFunction) && S->SymbolTexts())
                CurFunction = S->SymbolTexts()->SymbFunction();
        }
        const String Sub = SymbolSubName(S);
        if (!IsBlank(Sub) && !SomeSubNames) {
            bool AllBlank = true;
            for (int i = 0; i < NameList.Count(); ++i)
                AllBlank = AllBlank && IsBlank(NameList[i]);
            // Only a wholly unnamed list takes the sub-name, and then in every entry, so the first
            // symbol with a sub-name decides.
            if (AllBlank)
                for (int i = 0; i < NameList.Count(); ++i)
                    NameList.SetStrings(i, Sub);
        }
        Q_UNUSED(AIndex);
        return true;
    }
};

} // namespace

TAvailMessageRun::TAvailMessageRun()
{
    ++MessageRun().Depth;
}

// Only the end of the outermost run shows the collected messages, in one dialog, so runs can be
// nested.
TAvailMessageRun::~TAvailMessageRun()
{
    TMessageRun& R = MessageRun();
    if (--R.Depth > 0 || R.Texts.isEmpty())
        return;
    // The store is emptied before the dialog opens, so a run that ends while it is up cannot show
    // the same texts again.
    const String Text = R.Texts.join(QStringLiteral("\r\n\r\n"));
    R.Texts.clear();
    MessageDlgOk(ProgramTitle(), Text, mtError);
}

// Finds the first section between semicolons whose star pattern fits the terminal's pin and puts
// the text the star stands for in place of every star. "L*;N*" with pin "L12" gives "L12;N12". If
// no section fits, the names come back unchanged.
String ReplaceTerminalStar(const String& APinNames, const String& ATerminalPin)
{
    if (!APinNames.contains(u'*'))
        return APinNames;
    for (const String& Section : APinNames.split(u';')) {
        const int P = Section.indexOf(u'*') + 1;
        if (P <= 0 || !WildCardMatch(Section, ATerminalPin))
            continue;
        // P is the star's position counted from 1. The text before the star is skipped and as many
        // characters as follow it are cut off: "X*a" with "X3a" first leaves "3a", then "3".
        String T = ATerminalPin.mid(P - 1);
        if (P < Section.size())
            T.chop(int(Section.size() - P));
        String Result = APinNames;
        return Result.replace(u'*', T);
    }
    return APinNames;
}

// The result is never null; it is empty when the name is unknown.
TBorrowedList<TSymbols> FindSymbolsWithName(TDrawing& ADrawing, const String& AComponentName)
{
    TBorrowedList<TSymbols> Result(new TSymbols);
    TElComponentManager* Manager = ADrawing.ComponentManager();
    TElComponentNameEntities* Names = Manager && Manager->ProjectComponents()
                                          ? Manager->ProjectComponents()->ComponentNameList()
                                          : nullptr;
    const TObjectTypeSet Types = SearchTypes();
    const TDocPages* Pages = ADrawing.Pages();
    if (!Names) {
        // A project without component registry: the names of the placed symbols.
        for (int p = 0; Pages && p < Pages->Count(); ++p) {
            const TDocPage* Page = Pages->Page(p);
            const TSymbols* Symbols = CountedPage(Page) ? Page->Symbols() : nullptr;
            for (int i = 0; Symbols && i < Symbols->Count(); ++i) {
                TGdrSymbol* S = Symbols->Symbol(i);
                if (S && Types.Contains(S->SymbolObjectType()) && S->SymbolTexts() &&
                    SameTextAZ(S->SymbolTexts()->StringFullName(), AComponentName))
                    Result->Add(S);
            }
        }
        return Result;
    }
    const TReferenceIDs* Store = ADrawing.ReferenceIDs();
    const TRefIDSyntax Syntax = Store ? Store->Syntax() : DefaultRefIDSyntax();
    TElComponentNameEntity* Entity =
        Names->FindByFullName(AComponentName, Syntax, QStringLiteral("FLN"));
    if (!Entity)
        return Result;
    // The registry may list symbols of other object types or pages, so the same filters as above
    // apply, and the page must also belong to this drawing.
    Entity->ForEachSymbol([&](TGdrSymbol* S) {
        if (!S || !Types.Contains(S->SymbolObjectType()))
            return;
        const TDocPage* Page = dynamic_cast<const TDocPage*>(S->Page());
        if (CountedPage(Page) && Pages && Pages->IndexOf(const_cast<TDocPage*>(Page)) >= 0)
            Result->Add(S);
    });
    return Result;
}

// Returns whether anything is left to place and, unless only checking, fills the window with it. A
// null window is accepted in check mode only; a window passed in that mode is still cleared and
// recaptioned.
bool FillDBPickWindow(bool ACheckOnly, TDBPickWindow* APickWindow, const TPoint&,
                      TGdrSymbol* ACompareSymbol, const String& AComponentName,
                      const String& AArticle, TDrawing& ADrawing, TGdrSymbol* AArticleSymbol,
                      TAvailOptions AAvailOptions)
{
    const bool Shift = IsShiftDown();
    String Requested = AArticle;
    if (Requested.isEmpty() && AArticleSymbol)
        Requested = SymbolArticle(AArticleSymbol);
    if (!ACheckOnly && !APickWindow)
        throw Exception(QStringLiteral("Parameter DBPickMenu cannot be NIL"));
    int OldTab = -1;
    if (APickWindow) {
        // Remembered before Clear so that the user's tab can be selected again at the end.
        OldTab = APickWindow->MenuTabs()->TabIndex();
        APickWindow->Clear();
        APickWindow->SetDisplayedComponentName(AComponentName);
        const String Shown = !AArticle.isEmpty() ? AArticle : Requested;
        if (!Shown.isEmpty())
            APickWindow->DisplayedArticles().Add(Shown);
        APickWindow->UpdateCaption();
    }
    TBorrowedList<TSymbols> Found;
    bool NoList = false;
    // With Shift held, the drawing's text search replaces the component registry as the source.
    if (!Shift)
        Found = FindSymbolsWithName(ADrawing, AComponentName);
    else {
        TSymbols* List = nullptr;
        ADrawing.TextFindSymbolsObject(SearchTypes(), tt_SymbolName, AComponentName,
                                       fs_SchematicAndMechanical, false, false, false, false, List);
        Found.reset(List);
        NoList = !List;
    }
    // The article narrows the list only if some symbol carries it. Otherwise all symbols of that
    // name stay, so a component placed without its article is still evaluated.
    if (Found && !IsBlank(Requested) && Found->Count() > 0) {
        TSymbols* ByArticle = nullptr;
        Found->TextFindSymbols(nullptr, tt_SymbolArticle, false, Requested, ByArticle);
        TBorrowedList<TSymbols> Matches(ByArticle);
        if (Matches && Matches->Count() > 0)
            Found = std::move(Matches);
    }
    // Reached only when the Shift search returned no list at all; ground plane pages are then
    // searched alone.
    if (NoList) {
        TSymbols* List = nullptr;
        ADrawing.TextFindSymbolsObject(SearchTypes(), tt_SymbolName, AComponentName, fs_GroundPlane,
                                       false, false, false, false, List);
        Found.reset(List);
    }
    if (!Found)
        Found.reset(new TSymbols);

    bool Result = false;
    TSearch Search(ACheckOnly, APickWindow, ADrawing, AArticleSymbol, Requested);
    TBorrowedList<TSymbols> SupportList(new TSymbols);
    TSymbols& Support = *SupportList;
    Search.Support = &Support;
    if (Found->Count() > 0) {
        // Away from a ground plane page the supports are taken out and left for Flush. Going
        // backwards while inserting at the front keeps their order.
        if (!CurrentPage(ADrawing) || CurrentPage(ADrawing)->PageType() != pt_GroundPlane)
            for (int i = Found->Count() - 1; i >= 0; --i)
                if (Found->Symbol(i)->SymbolType1() == st_Support) {
                    Support.Insert(0, Found->Symbol(i));
                    Found->Delete(i);
                }
        Search.AName = AComponentName;
        // The first symbol with a reference ID provides both the ID and the name given to the
        // window, so the two belong together.
        if (ADrawing.ReferenceIDs() && ADrawing.ReferenceIDs()->InUse())
            for (int i = 0; i < Found->Count(); ++i) {
                const TGdrSymbol* S = Found->Symbol(i);
                TObjectRefID* Ref = S->SymbolTexts() ? S->SymbolTexts()->NameRefID() : nullptr;
                if (Ref) {
                    Search.RefID = Ref;
                    Search.AName = S->SymbolTexts()->StringName();
                    break;
                }
            }
        // With a compare symbol, only its own group and article remain, so no sorting is needed.
        // Otherwise sorting brings the members of a group together, because Step notices a change
        // only between neighbours.
        if (ACompareSymbol) {
            for (int i = Found->Count() - 1; i >= 0; --i) {
                const TGdrSymbol* S = Found->Symbol(i);
                if (S->MainGroupIndex() != ACompareSymbol->MainGroupIndex() ||
                    SymbolArticle(S) != SymbolArticle(ACompareSymbol))
                    Found->Delete(i);
            }
        } else
            Found->SortSymbols(ArticleAndGroupPinLengthSort);
        Search.Found = Found.get();
        for (int i = 0; i < Found->Count(); ++i)
            if (!Search.Step(Found->Symbol(i), i)) {
                Result = true;
                break;
            }
        // Step closes a group when the next one begins, so the last group has to be closed here.
        if (!Result && Search.Pending()) {
            Result = true;
            Search.Flush();
        }
        Search.ClearGroup();
        TElComponent* Component = Found->Count() > 0 ? Found->Symbol(0)->Component() : nullptr;
        // Accessories are considered only when the component itself has nothing left. Found may
        // have been emptied by the steps above, hence the count check before taking its component.
        if (!Result && AAvailOptions.Contains(aoIncludeMecAccessories) && Component &&
            Component->Accessories()) {
            const TAccessoryList* List = Component->Accessories();
            for (int i = 0; i < List->Count(); ++i) {
                const String Art = List->Items(i)->Article();
                if (ProjectDatabaseFindArticle(ADrawing, Art) < 1)
                    continue;
                String Symbols = RecordSymbols(ADrawing);
                IsBlankOrIgnore(Symbols);
                const String Pins = ADrawing.GetPinNamesFromProjectDatabase();
                if (!Pins.isEmpty())
                    Search.PinNames += u';' + Pins;
                // Each accessory adds one entry to both lists, keeping symbols and articles
                // aligned.
                Search.SymbolList.Add(Symbols);
                Search.Articles.Add(Art);
            }
            // Placed symbols may already cover accessories, so they are struck out before deciding
            // whether anything is left.
            for (int i = 0; i < Found->Count(); ++i)
                Search.Remove(Found->Symbol(i), false, Search.PinNames);
            if (Search.SymbolList.Count() > 0) {
                Result = true;
                Search.Flush();
            }
        }
    }
    if (APickWindow) {
        // Without an earlier selection (-1) the first tab is used; a tab that no longer exists is
        // not selected.
        const int Tab = std::max(0, OldTab);
        if (Tab < APickWindow->MenuTabs()->Tabs().size())
            APickWindow->MenuTabs()->SetTabIndex(Tab);
    }
    return Result;
}

// ASymbol serves as both compare and article symbol. The result says whether there was something
// to offer, even if the user cancels; APicked is set only on a real pick and is otherwise left as
// the caller had it.
bool FillDBPickMenuFor(bool ACheckOnly, const TPoint& APosition, TGdrSymbol* ASymbol,
                       const String& AComponentName, const String& AArticle, TDrawing& ADrawing,
                       bool& APicked, int& APickIndex, TAvailOptions AAvailOptions)
{
    if (!ACheckOnly)
        CreateDBPickWindow(true);
    TDBPickWindow* Window = ACheckOnly ? nullptr : CurrentDBPickWindow();
    const bool R = FillDBPickWindow(ACheckOnly, Window, APosition, ASymbol, AComponentName,
                                    AArticle, ADrawing, ASymbol, AAvailOptions);
    if (ACheckOnly)
        return R;
    if (!R)
        MessageDlgOk(ProgramTitle(),
                     QStringLiteral("%1 (%2)").arg(GetLanguageText(900), AComponentName),
                     mtInformation);
    else if (Window->DoExecuteDBPickMenuModal(APosition.X, APosition.Y, APickIndex) != -1) {
        APicked = true;
        APickIndex = Window->SelectedSymbol();
    }
    return R;
}

// An open pick window is reused. If nothing is left to place, it returns without a message and
// AOnPick is not installed.
void ShowDBPickMenuForSymbol(const TPoint& APosition, TGdrSymbol* ACompareSymbol,
                             const String& AComponentName, const String& AArticle,
                             TDrawing& ADrawing, int APickIndex,
                             std::function<void(QObject*, int)> AOnPick, TGdrSymbol* AArticleSymbol)
{
    if (!CurrentDBPickWindow())
        CreateDBPickWindow(true);
    TDBPickWindow* Window = CurrentDBPickWindow();
    if (!FillDBPickWindow(false, Window, APosition, ACompareSymbol, AComponentName, AArticle,
                          ADrawing, AArticleSymbol, TAvailOptions()))
        return;
    // The handler must be in place before the modal call, as the choice is reported through it and
    // the call's result is not used.
    Window->OnPick = std::move(AOnPick);
    Window->DoExecuteDBPickMenuModal(APosition.X, APosition.Y, APickIndex);
}
