/*
 * Compares list rows with the symbols placed in the project and marks them vacant, partly placed
 * or taken. UpdateRowStatus indexes the searched pages once and then matches either component rows
 * by name and article or part rows by quantity. The rows come from a list file or from
 * ProjectComponentRows, whose cell order ProjectRowRoles describes. Rows for sub-drawings take a
 * separate path: a name cell starting with "|" and a filled article cell lead to a section lookup.
 * The index holds plain symbol pointers, so the project must not change while a match is running.
 */
#include "objectlists/ListImportMatch.h"

#include "database/library/client/KvnDBDlg.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/TextUtils.h"
#include "lists/CompHandlers.h"
#include "lists/ListUpdates.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/ComponentSort.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace listimport {

namespace {

using TSymbolRun = std::vector<TGdrSymbol*>;

bool HasWildCards(const String& S)
{
    return S.contains(u'*') || S.contains(u'?');
}

// The key only preselects candidates, but a symbol filed under another key is never offered to
// CompareSymbolText. If that comparison should become more tolerant, this key has to follow.
String Key(const String& S)
{
    return S.trimmed().toUpper();
}

// A TNameText supplies its full name; any other text object gives its plain text. The cast also
// covers a missing text, which ends as an empty string.
String NameValue(const TGdrSymbol& S)
{
    TGdrText* T = S.SymbolTexts() ? S.SymbolTexts()->NameText() : nullptr;
    if (auto* Name = dynamic_cast<TNameText*>(T))
        return Name->GetStringFullName();
    return T ? T->TheText() : String();
}

String ArticleValue(const TGdrSymbol& S)
{
    TGdrText* T = S.SymbolTexts() ? S.SymbolTexts()->ArticleText() : nullptr;
    return T ? T->TheText() : String();
}

// The symbols and cables of the searched pages by name and by article, in page order. A lookup
// checks each candidate with the symbol's own comparison, so the answers are those of a search
// over the pages.
class TPlacedIndex {
public:
    // Files the symbols under both keys in one pass. On the schematic side processed pages and
    // pages of other types are left out; on the other side only ground-plane pages count.
    // FPageType must describe the same choice, because wildcard searches go through the drawing
    // and not through these maps.
    TPlacedIndex(const TDrawing& ADrawing, bool AOnSchematic)
        : FDrawing(ADrawing), FPageType(AOnSchematic ? fs_NormalSchematic : fs_GroundPlane)
    {
        const TDocPages* Pages = ADrawing.Pages();
        for (int I = 0; Pages && I < Pages->Count(); ++I) {
            TDocPage* P = Pages->Page(I);
            if (!P || !P->Symbols())
                continue;
            if (AOnSchematic ? P->Processed() || !P->NormalOrPowerSchematic()
                             : P->PageType() != pt_GroundPlane)
                continue;
            TSymbols* List = P->Symbols();
            for (int K = 0; K < List->Count(); ++K) {
                TGdrSymbol* S = List->Symbol(K);
                if (!S || !S->HasSymbolTexts())
                    continue;
                const TObjectType Type = S->SymbolObjectType();
                if (Type != ot_Symbol && Type != ot_Cable)
                    continue;
                if (const String N = Key(NameValue(*S)); !N.isEmpty())
                    FByName[N].push_back(S);
                if (const String A = Key(ArticleValue(*S)); !A.isEmpty())
                    FByArticle[A].push_back(S);
            }
        }
    }

    TSymbolRun Find(TMainTextType ATextType, const String& AText) const
    {
        TSymbolRun Found;
        if (IsBlank(AText))
            return Found;
        // A pattern can't be looked up by hash key, so such texts take the slower search over the
        // pages.
        if (HasWildCards(AText)) {
            TSymbols* Hits = nullptr;
            FDrawing.Pages()->TextFindSymbolsObject(TObjectTypeSet{ot_Symbol, ot_Cable}, ATextType,
                                                    AText, FPageType, false, false, false, false,
                                                    Hits);
            const TBorrowedList<TSymbols> Own(Hits);
            for (int I = 0; Hits && I < Hits->Count(); ++I)
                Found.push_back(Hits->Symbol(I));
            return Found;
        }
        // Any text type other than the name is looked up among the articles.
        const auto& Map = ATextType == tt_SymbolName ? FByName : FByArticle;
        const auto It = Map.constFind(Key(AText));
        if (It == Map.constEnd())
            return Found;
        for (TGdrSymbol* S : *It)
            if (S->CompareSymbolText(ATextType, false, false, AText))
                Found.push_back(S);
        return Found;
    }

private:
    const TDrawing& FDrawing;
    TFindSymbolPageType FPageType;
    QHash<String, TSymbolRun> FByName;
    QHash<String, TSymbolRun> FByArticle;
};

TSymbolRun WithArticle(const TSymbolRun& AFound, const String& AArticle)
{
    TSymbolRun Kept;
    // A blank article cell stands for the components without article.
    const bool Blank = IsBlank(AArticle);
    for (TGdrSymbol* S : AFound)
        if (Blank ? IsBlank(ArticleValue(*S))
                  : S->CompareSymbolText(tt_SymbolArticle, false, false, AArticle))
            Kept.push_back(S);
    return Kept;
}

// Each component (full name and main group) counts once, however many symbols show it.
int PlacedComponents(TSymbolRun ASymbols)
{
    std::stable_sort(ASymbols.begin(), ASymbols.end(),
                     [](TGdrSymbol* A, TGdrSymbol* B) { return NameGroupNoPinSort(A, B) < 0; });
    int Count = 0;
    String Previous;
    Integer PreviousGroup = 0;
    for (size_t I = 0; I < ASymbols.size(); ++I) {
        const String Name = NameValue(*ASymbols[I]);
        const Integer Group = ASymbols[I]->MainGroupIndex();
        if (I == 0 || Name != Previous || Group != PreviousGroup)
            ++Count;
        Previous = Name;
        PreviousGroup = Group;
    }
    return Count;
}

void MatchComponentRows(TImportRows& ARows, const TListRoles& R, const TMatchContext& C,
                        const TPlacedIndex& AIndex, TMatchCounts& ACounts)
{
    // A symbol can satisfy one row only. With two rows "K1" and a single symbol K1, the first row
    // becomes taken and the second vacant; rows are served in list order.
    QSet<const TGdrSymbol*> Claimed;
    for (TListRow& Row : ARows) {
        // A row too short to have a name cell keeps its status and enters no count.
        if (R.NameCol < 0 || R.NameCol >= Row.Cells.size())
            continue;
        const String Name = Row.Cells[R.NameCol];
        const bool HasArticleCell = R.ArtCol >= 0 && R.ArtCol < Row.Cells.size();
        // Only a sub-drawing row with a filled article takes the section path; with an empty
        // article it goes on to the ordinary search by name. Section rows are not included in the
        // counts.
        const String SectionArticle =
            Name.startsWith(u'|') && HasArticleCell ? Row.Cells[R.ArtCol] : String();
        if (!SectionArticle.isEmpty()) {
            if (C.EndSectionCommand)
                C.EndSectionCommand();
            // The page may have gone from the project since the rows were made.
            const bool PageThere =
                Row.SectionPage && C.Drawing->Pages()->IndexOf(Row.SectionPage) >= 0;
            // The row stores the section number in GroupIndex, and the page translates it into the
            // number the drawing is asked for. A missing page gives 0, which leaves the row
            // vacant.
            const Integer SecNo = PageThere ? Row.SectionPage->GetSecNo(Row.GroupIndex) : 0;
            Row.Status = SecNo >= 1 && C.Drawing->SubDrawingSectionPlaced(SecNo, C.OnSchematic,
                                                                          !C.OnSchematic)
                             ? vs_Taken
                             : vs_Vacant;
            continue;
        }
        const TSymbolRun Found = AIndex.Find(tt_SymbolName, Name);
        if (Found.empty()) {
            Row.Status = vs_Vacant;
            ++ACounts.Vacant;
            continue;
        }
        TSymbolRun Kept = Found;
        if (HasArticleCell) {
            Kept = WithArticle(Found, Row.Cells[R.ArtCol]);
            if (Kept.empty()) {
                Row.Status = vs_Vacant;
                ++ACounts.Vacant;
                continue;
            }
            // A partly placed row is counted as vacant as well, so Partly is a share of Vacant and
            // must not be added to it. This branch claims no symbol, which leaves the symbols free
            // for later rows.
            if (C.OnSchematic && C.PartlyUpdate && C.HasSymbolsToPlace &&
                C.HasSymbolsToPlace(Name, Row.Cells[R.ArtCol])) {
                Row.Status = vs_PartLy;
                ++ACounts.Vacant;
                ++ACounts.Partly;
                continue;
            }
        }
        // Without an article column a row found by name is placed as well, one row a symbol.
        const auto Free = std::find_if(Kept.begin(), Kept.end(),
                                       [&](const TGdrSymbol* S) { return !Claimed.contains(S); });
        if (Free == Kept.end()) {
            Row.Status = vs_Vacant;
            ++ACounts.Vacant;
        } else {
            Claimed.insert(*Free);
            Row.Status = vs_Taken;
            ++ACounts.Taken;
        }
    }
}

void MatchPartRows(TImportRows& ARows, const TListRoles& R, const TMatchContext& C,
                   const TPlacedIndex& AIndex, TMatchCounts& ACounts)
{
    if (R.ArtCol < 0)
        return;
    for (TListRow& Row : ARows) {
        if (Row.Cells.size() <= 1 || R.ArtCol >= Row.Cells.size())
            continue;
        const String Article = Row.Cells[R.ArtCol];
        const String SubDrawing = C.SubDrawingOf ? C.SubDrawingOf(Article) : String();
        // With 5 required and 2 placed, 3 remain: the row is partly placed and its cell reads "5
        // (3)". With 7 placed the rest is -2, which counts as taken. A required quantity of 0 is
        // taken at once.
        int Still = Row.Required;
        if (SubDrawing.isEmpty()) {
            TSymbolRun Found = AIndex.Find(tt_SymbolArticle, Article);
            // Symbols whose article text has a group number other than 0 are left out before the
            // components are counted.
            std::erase_if(Found, [](const TGdrSymbol* S) {
                const TGdrText* T = S->SymbolTexts()->ArticleText();
                return T && T->GroupNo() != 0;
            });
            Still -= PlacedComponents(std::move(Found));
        } else {
            Still -= C.Drawing->Pages()->CountSubDrawings(Article);
        }
        Row.HasCount = true;
        Row.StillToPlace = Still;
        if (Still < 1) {
            Row.Status = vs_Taken;
            ++ACounts.Taken;
        } else {
            Row.Status = Still == Row.Required ? vs_Vacant : vs_PartLy;
            ++ACounts.Vacant;
            if (Row.Status == vs_PartLy)
                ++ACounts.Partly;
        }
        if (R.NumbCol >= 0 && R.NumbCol < Row.Cells.size())
            Row.Cells[R.NumbCol] = QStringLiteral("%1 (%2)").arg(Row.Required).arg(Still);
    }
}

} // namespace

// Building the index once per call spares a search over the pages for each plain row. Without a
// drawing the rows stay as they are and all counts are zero.
TMatchCounts UpdateRowStatus(TImportRows& ARows, const TListRoles& ARoles,
                             const TMatchContext& AContext)
{
    TMatchCounts Counts;
    if (!AContext.Drawing)
        return Counts;
    const TPlacedIndex Index(*AContext.Drawing, AContext.OnSchematic);
    if (ARoles.CompList)
        MatchComponentRows(ARows, ARoles, AContext, Index, Counts);
    else
        MatchPartRows(ARows, ARoles, AContext, Index, Counts);
    return Counts;
}

namespace {

// The article names a layout symbol in the database (the article is cut before a data tag).
bool HasLayoutSymbol(const String& AArticle)
{
    String Article = AArticle;
    // "ABC/@x" is looked up as "ABC". An article that begins with the tag becomes blank and is
    // rejected by the next test.
    if (const int Tag = Article.indexOf(QStringLiteral("/@")); Tag >= 0)
        Article.truncate(Tag);
    if (IsBlank(Article) || !kvndbdlg::IsDatabaseLibraryLoaded() ||
        kvndbdlg::FindDBArticle(Article) <= 0)
        return false;
    kvndbdlg::GetFieldValues();
    return !kvndbdlg::GetMecSymbolField().isEmpty();
}

String PageValue(const TDocPage* APage, const String& ASection, const String& AKey)
{
    const TApplicationData* Data = APage ? APage->ApplicationData() : nullptr;
    return Data ? Data->ReadString(ASection, AKey, String()) : String();
}

} // namespace

// These numbers mirror the order in which ProjectComponentRows fills its cells (name, article,
// type, function), so the two must be changed together.
TListRoles ProjectRowRoles(bool ACompList)
{
    TListRoles R;
    R.NameCol = 0;
    R.NumbCol = 0;
    R.ArtCol = 1;
    R.TypeCol = 2;
    R.FuncCol = 3;
    R.CompList = ACompList;
    return R;
}

// Works in two passes over the same component list. The first joins the components of each
// sub-drawing section into one row and marks them as done; the second gives each remaining
// component a row of its own. Section rows therefore come first.
TImportRows ProjectComponentRows(TDocWindow& AWindow, bool AMechanical)
{
    TImportRows Rows;
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return Rows;
    const TRefIDSyntax Syntax = ListSyntax(D);
    const TDocPage* Current = AWindow.CurPage();
    // A window without a current page is treated like one that shows a schematic.
    const bool OnSchematic = !Current || Current->PageType() != pt_GroundPlane;

    TCompListHandler Handler(AWindow, IsPartListField);
    Handler.SetLHPageTypes(AMechanical ? lh_Mechanic : lh_Electric);
    Handler.LoadCompList(nullptr, nullptr);
    TComponentSort* Sort = Handler.Sorter();
    const int Count = Sort ? Sort->Count() : 0;
    std::vector<bool> Done(size_t(Count), false);

    for (int I = 0; I < Count; ++I) {
        const TCompData* C = Sort->Items(I);
        const Integer Section = C->SubDrawingSection();
        if (Done[size_t(I)] || Section <= 0)
            continue;
        auto* Page = dynamic_cast<TDocPage*>(C->Page());
        TListRow Row;
        String Names;
        for (int K = I; K < Count; ++K) {
            const TCompData* Other = Sort->Items(K);
            // Section numbers are compared together with the page, so equal numbers on different
            // pages give separate rows.
            if (Done[size_t(K)] || Other->SubDrawingSection() != Section ||
                dynamic_cast<TDocPage*>(Other->Page()) != Page)
                continue;
            Done[size_t(K)] = true;
            // The bar precedes each name, the first one included: "|K1|K2". MatchComponentRows
            // recognises section rows by this leading bar.
            Names += QStringLiteral("|") + Other->GetStringCmpFullName(Syntax);
        }
        const String No = String::number(Section);
        // Article and type of a section come from the page's own data under numbered keys: section
        // 2 reads "DBart2" and "Val2". Without a page or its data both cells are empty.
        Row.Cells = {
            Names, PageValue(Page, QStringLiteral("[DataTemplates]"), QStringLiteral("DBart") + No),
            PageValue(Page, QStringLiteral("[ModelTag]"), QStringLiteral("Val") + No),
            C->CmpFunction()};
        Row.GroupIndex = Section;
        Row.SectionPage = Page;
        Rows.push_back(std::move(Row));
    }
    for (int I = 0; I < Count; ++I) {
        if (Done[size_t(I)])
            continue;
        const TCompData* C = Sort->Items(I);
        // For a layout page, components whose article has no layout symbol in the database are
        // left out.
        if (!OnSchematic && !HasLayoutSymbol(C->CmpArticle()))
            continue;
        TListRow Row;
        Row.Cells = {C->GetStringCmpFullName(Syntax), C->CmpArticle(), C->CmpType(),
                     C->CmpFunction()};
        Row.GroupIndex = C->CmpGroupIndex();
        Rows.push_back(std::move(Row));
    }
    Sort->DisposeComps();
    return Rows;
}

// Settles a partly placed row at what is already there: 5 required with 2 still to place becomes 3
// required and 0 to place. Rows with nothing placed or nothing left to place return false
// unchanged. Status and cell text keep their old values until UpdateRowStatus runs again.
bool AcceptPlacedQuantity(TListRow& ARow, const TListRoles& ARoles)
{
    if (ARow.Cells.size() <= 1 || ARoles.ArtCol < 0 || ARoles.ArtCol >= ARow.Cells.size())
        return false;
    if (ARow.StillToPlace <= 0 || ARow.StillToPlace == ARow.Required)
        return false;
    ARow.Required -= ARow.StillToPlace;
    ARow.StillToPlace = 0;
    return true;
}

} // namespace listimport
