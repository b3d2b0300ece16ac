/*
 * Collects component rows from the pages of a drawing into a TComponentSort and prepares them for
 * parts lists, component lists and unit lists. A FindComps method reads the options of the master,
 * gathers rows, lets criteria and merging thin them out, then counts and sorts them; the update
 * methods go on to fill the list pages. Rows are discarded in two steps: cd_NotListed marks them
 * and RemoveNotListed takes them out, so the marking loops run over stable indexes. The drawing
 * shares the handler's sorter, and criteria, repeats and replaces are borrowed from the master.
 */
#include "lists/CompHandlers.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "lists/DataLink.h"
#include "model/ApplicationData.h"
#include "model/Lines.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/DataField.h"
#include "symbols/SelectArea.h"
#include "symbols/StringTable.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QHash>
#include <QLoggingCategory>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(LogCompLists, "mrl.lists.complists")

// The symbol text kind a sort letter names; AKeep for another letter.
TMainTextType SortFieldOf(const String& AValue, TMainTextType AKeep)
{
    // An empty value becomes a null character and so ends in default, as does the blank that
    // stands for a missing value. The letters are matched in upper case, which the parameter
    // parser provides.
    switch (AValue.isEmpty() ? u'\0' : AValue.at(0).unicode()) {
    case u'A':
        return tt_SymbolArticle;
    case u'F':
        return tt_SymbolFunction;
    case u'N':
        return tt_SymbolName;
    case u'T':
        return tt_SymbolType;
    default:
        return AKeep;
    }
}

bool IsAccessoryRow(const TCompData& ARow)
{
    return ARow.IsOptionalAccessory() || (ARow.Status() & cd_ExtraArticle) != 0;
}

// A page with a ground plane never counts as electric here, and FindComps treats it as mechanical,
// so a page falls under one kind at most.
bool ElectricPage(const TDocPage& APage)
{
    return (APage.PageFunction() == pf_Normal || APage.PageFunction() == pf_Power) &&
           !APage.NormalGroundPlane();
}

} // namespace

// ---------------------------------------------------------------- criteria on component rows

bool CompRowPassesCriterias(const TCriterias& ACriterias, const TCompData& ARow,
                            const TComponentSort& ASort)
{
    // The criteria decide how the single answers combine; the callback fetches the row's text for
    // a data number and tests it. A number without a case answers true and so does not restrict
    // the row.
    return ACriterias.Check([&](const TCriteria& C) {
        String Text;
        switch (C.DataNo()) {
        case 61:
            Text = ARow.GetStringCmpFullName(ASort.Syntax());
            break;
        case 62:
            Text = ARow.CmpType();
            break;
        case 63:
            Text = ARow.CmpArticle();
            break;
        case 64:
            Text = ARow.CmpFunction();
            break;
        case 82:
            Text = ARow.StringCmpSymbolType();
            break;
        case 300:
            Text = ARow.GetSymbolDataValue(C.Name());
            break;
        case 60: {
            // A criterion whose field the database lacks has lost its name: it selects nothing.
            if (IsBlank(C.Name()))
                return false;
            IComponentDatabase* Db = ASort.Database();
            Text = Db ? Db->GetIndexedFieldValue(ARow.CmpArticle(), C.Name()) : String();
            break;
        }
        default:
            return true;
        }
        return C.CheckCriteria(Text);
    });
}

// AAccessories picks the group of rows to be tested; the other group is not marked. FinishRows
// calls it with false before it inserts additional rows and with true afterwards.
void CheckCompSort(const TCriterias& ACriterias, TComponentSort& ASort, bool AAccessories)
{
    if (ACriterias.Count() == 0 || ASort.Count() == 0)
        return;
    for (int I = 0; I < ASort.Count(); ++I) {
        TCompData* R = ASort.Items(I);
        if (IsAccessoryRow(*R) == AAccessories && !CompRowPassesCriterias(ACriterias, *R, ASort))
            R->SetStatusBit(cd_NotListed, true);
    }
    ASort.RemoveNotListed();
}

// ---------------------------------------------------------------- the parameter string

std::unique_ptr<TPartMaster> CreatePartMasterFromString(TPageFunction APageFunction,
                                                        const String& AParams)
{
    if (IsBlank(AParams))
        return nullptr;
    auto M = std::make_unique<TPartMaster>(APageFunction);
    for (const String& Item : AParams.toUpper().split(u';')) {
        const qsizetype Eq = Item.indexOf(u'=');
        String Value = Eq >= 0 ? Item.mid(Eq + 1).trimmed() : String();
        // A missing value turns into a single space: it does not start with Y, so a bare LI
        // switches lines off, and it names no sort field, so a bare PR changes nothing.
        if (Value.isEmpty())
            Value = QStringLiteral(" ");
        const String Key = Item.trimmed();
        if (Key.startsWith(u"LI"))
            M->SetIncludeLines(Value.startsWith(u'Y'));
        else if (Key.startsWith(u"AD"))
            M->SetIncludeAdditionals(Value.startsWith(u'Y'));
        else if (Key.startsWith(u"FR"))
            M->SetStartPage(Value);
        else if (Key.startsWith(u"TO"))
            M->SetEndPage(Value);
        else if (Key.startsWith(u"LA")) {
            TStringList* Layers = M->GroupLayers();
            Layers->Clear();
            // One entry that is no number spoils the whole choice: 1,x leaves the single layer 0,
            // which GetPageQuantity takes as all layers. A missing value ends the same way.
            bool AllNumbers = true;
            for (const String& L : Value.split(u',')) {
                bool Ok = false;
                L.trimmed().toInt(&Ok);
                AllNumbers = AllNumbers && Ok;
                Layers->Add(L.trimmed());
            }
            if (!AllNumbers) {
                Layers->Clear();
                Layers->Add(QStringLiteral("0"));
            }
        } else if (Key.startsWith(u"MA"))
            M->SetMajorSort(Value);
        else if (Key.startsWith(u"PR"))
            M->SetSortField1(SortFieldOf(Value, M->SortField1()));
        else if (Key.startsWith(u"SE"))
            M->SetSortField2(SortFieldOf(Value, M->SortField2()));
    }
    return M;
}

// ---------------------------------------------------------------- the database table

bool TDatabaseTableSwitch::SwitchTo(const String& ATable)
{
    // A second switch is refused while one is pending, because it would overwrite the remembered
    // table with the temporary one.
    if (FChanged || IsBlank(ATable))
        return false;
    // The old table and flag must be read before the change. When the change fails, FChanged stays
    // false and Restore has nothing to do.
    FOldTable = kvndbdlg::GetDBTableName();
    FOldOn = SettingsProcessState().DatabaseOnFlag;
    FChanged = kvndbdlg::ChangeDataBase(ATable);
    return FChanged;
}

void TDatabaseTableSwitch::Restore()
{
    if (!FChanged)
        return;
    FChanged = false;
    // The database goes on again before the table is changed back, and the flag takes the outcome.
    // If it was off before the switch, the flag is left alone.
    if (FOldOn) {
        SettingsProcessState().DatabaseOnFlag = kvndbdlg::SetDatabaseOn(true);
    }
    if (!kvndbdlg::ChangeDataBase(FOldTable))
        qCWarning(LogCompLists).noquote()
            << "the component database could not switch back to table" << FOldTable;
}

// ---------------------------------------------------------------- component-sorting base

TCompSortHandler::~TCompSortHandler()
{
    // Another handler may have registered its own sorter with the drawing since; the pointer is
    // cleared only if it would dangle once FSorter is destroyed.
    if (Drawing() && Drawing()->CompSort == FSorter.get())
        Drawing()->CompSort = nullptr;
}

// Must run before other methods use FSorter; the constructors of the parts and component handlers
// see to that. The drawing gets a plain pointer to the sorter, which the destructor takes back.
void TCompSortHandler::MakeSorter(bool APartsFinder)
{
    FSorter = std::make_unique<TComponentSort>(Drawing());
    if (Drawing())
        Drawing()->CompSort = FSorter.get();
    if (APartsFinder)
        FSorter->UsePartFinder();
    else
        FSorter->UseCompFinder();
    if (TDrawing* D = Drawing())
        FSorter->SetOnGetExtArticlesLists(
            [D](TStringList*& Arts, TStringList*& Facts, TStringList*& Vals) {
                D->GetExtArticlesLists(Arts, Facts, Vals);
            });
    FSorter->SetElecMecMode(em_Mechanical);
}

// Works out how many list places the groups take when gaps separate them, and puts into ASkips[g]
// the empty places before group g. APerPage must be above 0, as it divides. Rest carries free
// places from one group to the next.
Integer SeparatedListItems(const std::vector<Integer>& AGroups, Integer APerPage,
                           TListSeparation ASeparation, Integer ALines, bool ADontBreak,
                           std::vector<Integer>& ASkips)
{
    const Integer P = APerPage;
    ASkips.assign(AGroups.size(), 0);
    const auto SkipNext = [&ASkips](size_t AGroup, Integer ACount) {
        if (AGroup + 1 < ASkips.size())
            ASkips[AGroup + 1] = ACount;
    };
    Integer Items = 0;
    Integer Rest = 0;
    for (size_t G = 0; G < AGroups.size(); ++G) {
        const Integer A = AGroups[G];
        if (ASeparation == ls_None) {
            // Without separation a group that does not fit is moved whole to the next page. With
            // 10 places and groups of 6 and 7, 4 places are free after the first; 7 does not fit,
            // so the 4 are skipped and the total is 6 + 4 + 7 = 17.
            if (ADontBreak) {
                if (Rest == 0)
                    Rest = P - (A % P);
                else if (Rest < A) {
                    Items += Rest;
                    ASkips[G] = Rest;
                    Rest = 0;
                } else
                    Rest -= A;
            }
            Items += A;
        } else if (ASeparation == ls_Page) {
            // A group starts on a page of its own. With 10 places, groups of 4 and 7 leave 6 and 3
            // free: the second group gets a skip of 6 and the total is 20. A group of 12 takes two
            // pages, 10 * (12 / 10 + 1) = 20. A multiple of the page size leaves no gap.
            Integer R = P - (A % P);
            if (R == P)
                R = 0;
            Items += A <= P ? P : P * (A / P + (R > 0 ? 1 : 0));
            if (R > 0)
                SkipNext(G, R);
        } else {
            if (Rest == 0) {
                Rest = P - (A % P);
                if (Rest == P)
                    Rest = 0;
            } else if (Rest < A) {
                // Rest was already reduced by the separating lines, and the skip noted for them is
                // overwritten here, so both are added. With 10 places, 2 lines and groups of 4 and
                // 5, Rest is 4 after the first group; 5 does not fit, the skip becomes 4 + 2 = 6
                // and the second group starts at the top of the next page.
                if (ADontBreak) {
                    Items += Rest;
                    ASkips[G] = Rest + ALines;
                    Rest = P - (A % P);
                } else
                    Rest = Rest + P - (A % P);
            } else
                Rest -= A;
            // The separating lines go behind the group. If fewer places are left on the page, the
            // gap ends with the page, so that the next page does not begin with blank lines.
            if (Rest > 0) {
                if (ALines > Rest) {
                    Items += Rest;
                    SkipNext(G, Rest);
                    Rest = 0;
                } else {
                    Items += ALines;
                    Rest -= ALines;
                    SkipNext(G, ALines);
                }
            }
            Items += A;
        }
    }
    return Items;
}

// Cuts the rows into groups with ACountRun, lets SeparatedListItems place them, and reports the
// gaps through ASetSkip at the first row of a group. ACountRun gets the start index, returns the
// length of the run and must move the index past it, or the loop would not end. A length of 0 or
// less gives -1 before a skip is set.
Integer SeparateRuns(int ARowCount, Integer APerPage, const TListMaster& AMaster, bool ADontBreak,
                     const std::function<int(int& AIndex)>& ACountRun,
                     const std::function<void(int ARow, Integer ASkip)>& ASetSkip)
{
    Integer Lines = AMaster.SeparationLines();
    if (Lines < 0) {
        // Only a damaged file stores a negative count.
        qCWarning(LogCompLists) << "separation lines" << Lines << "read as 1";
        Lines = 1;
    }
    std::vector<Integer> Groups;
    std::vector<int> Starts;
    for (int Index = 0; Index < ARowCount;) {
        Starts.push_back(Index);
        const int A = ACountRun(Index);
        if (A <= 0)
            return -1;
        Groups.push_back(A);
    }
    std::vector<Integer> Skips;
    const Integer Items =
        SeparatedListItems(Groups, APerPage, AMaster.ListSeparation(), Lines, ADontBreak, Skips);
    for (size_t G = 0; G < Groups.size(); ++G)
        if (Skips[G] > 0)
            ASetSkip(Starts[G], Skips[G]);
    return Items;
}

void TCompSortHandler::GetListItems(TListMaster* AMasterData)
{
    // The plain row count stands unless a separation applies. The check on PageNextCount below
    // also keeps the division by places per page from meeting 0.
    SetListItems(ItemCount());
    auto* Master = dynamic_cast<TPartMaster*>(AMasterData);
    if (!Master || !FSorter || !Master->AnyListSeparation() || PageNextCount() <= 0)
        return;
    // Groups are runs of rows that CountMajor takes together, so the rows must already be in their
    // final order. A negative result leaves the plain count.
    const Integer Items = SeparateRuns(
        FSorter->Count(), PageNextCount(), *Master, Master->DontBreak(),
        [this](int& AIndex) {
            Integer Index = AIndex;
            const Integer A = FSorter->CountMajor(Index);
            AIndex = int(Index);
            return int(A);
        },
        [this](int ARow, Integer ASkip) { FSorter->SetSeparationCount(ARow, ASkip); });
    if (Items >= 0)
        SetListItems(Items);
}

Integer TCompSortHandler::GetSkipCount(Integer ANextIndex)
{
    return FSorter ? FSorter->GetSeparationCount(ANextIndex) : 0;
}

// Lines are gathered without AInclude and with the existence check on, whatever the caller passes
// for symbols. Criteria thus reach line rows later, through CheckCompSort.
void TCompSortHandler::CollectPage(TDocPage* APage, bool ACheckExists, TMainTextType AType1,
                                   TMainTextType AType2, bool AIncludeLines, bool AJumpersOnly,
                                   const TOnIncludeComponent& AInclude, bool AAddOptAccessory)
{
    const bool Mechanical = APage->NormalGroundPlane();
    if (APage->Symbols())
        FSorter->GetComponents(APage, ACheckExists, Mechanical, false, APage->Symbols(), AType1,
                               AType2, false, AInclude, String(), GroupLayers(), AAddOptAccessory);
    if (AIncludeLines && APage->Lines())
        FSorter->GetComponents(APage, true, Mechanical, false, APage->Lines(), AType1, AType2,
                               AJumpersOnly, {}, String(), GroupLayers(), false);
}

// The order matters: criteria first thin out the main rows, then additional rows are inserted,
// then optional accessories without an owner go, and at last the criteria may be put to the
// accessories. The first criterion alone decides through CritOnAccessories whether that last pass
// runs; it also brings about the insertion when both options are off, so that there are rows to
// test.
void TCompSortHandler::FinishRows(const TCriterias* ACriterias, bool AIncludeUnit,
                                  bool AIncludeAdditionals)
{
    const bool HasCriterias = ACriterias && ACriterias->Count() > 0;
    const TCriteria* First = HasCriterias ? ACriterias->Criteria(0) : nullptr;
    const bool OnAccessories = First && First->CritOnAccessories();
    if (HasCriterias)
        CheckCompSort(*ACriterias, *FSorter, false);
    if (AIncludeUnit || AIncludeAdditionals || OnAccessories)
        FSorter->InsertAdditionals(AIncludeAdditionals, AIncludeUnit);
    // An optional accessory is listed only with its owner.
    QSet<String> Owners;
    const TRefIDSyntax Syntax = FSorter->Syntax();
    for (int I = 0; I < FSorter->Count(); ++I) {
        const TCompData* R = FSorter->Items(I);
        // The separator keeps article and name apart: without it AB with C and A with BC would
        // give one key. Owners are collected in a pass of their own because an accessory can stand
        // before its owner.
        if (!R->IsOptionalAccessory())
            Owners.insert(R->CmpArticle() + u'\x1f' + R->GetStringCmpFullName(Syntax));
    }
    for (int I = 0; I < FSorter->Count(); ++I) {
        TCompData* R = FSorter->Items(I);
        if (R->IsOptionalAccessory() &&
            !Owners.contains(R->OptionalAccessoryOwnerCmpArticle() + u'\x1f' +
                             R->OptionalAccessoryOwnerCmpName()))
            R->SetStatusBit(cd_NotListed, true);
    }
    FSorter->RemoveNotListed();
    if (OnAccessories && HasCriterias)
        CheckCompSort(*ACriterias, *FSorter, true);
}

// Must follow the last removal, since the counts are copies. A first item of -1 marks an empty
// list.
void TCompSortHandler::CountRows()
{
    SetItemCount(FSorter->Count());
    SetListItems(FSorter->Count());
    FSorter->SetItemCount(FSorter->Count());
    SetFirstItem(FSorter->Count() > 0 ? 0 : -1);
}

// ---------------------------------------------------------------- parts handlers

TPartsHandler::TPartsHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TCompSortHandler(AWindow, std::move(AIsWantedField))
{
    MakeSorter(true);
    SetListPageType(pf_Part);
    SetLinkListType(lt_Part);
}

String TPartsHandler::ListName() const
{
    return GetLanguageText(942);
}

// Counts the symbols that carry the article of the given unit page and notes their names without
// repetition: symbols K1, K1 and K2 give a quantity of 3 and two names. AIncludeAll ignores the
// page range and the layers. A unit page without an article gives 0.
void TPartsHandler::GetPageQuantity(int APageIndex, bool AIncludeAll)
{
    if (TNameStringList* Names = FSorter->PageQuantityList())
        Names->Clear();
    const TDocPage* Unit = PageAt(APageIndex);
    const String Article = Unit ? Unit->GetPageCompText(tt_SymbolArticle) : String();
    Integer Count = 0;
    if (!IsBlank(Article)) {
        const int From = AIncludeAll ? 0 : std::max<Integer>(FirstPage(), 0);
        const int To = AIncludeAll || LastPage() < 0 || LastPage() >= PageCount() ? PageCount() - 1
                                                                                  : LastPage();
        const TStringList* Layers = GroupLayers();
        const bool AllLayers = !Layers || Layers->IndexOf(QStringLiteral("0")) >= 0;
        for (int I = From; I <= To; ++I) {
            TDocPage* P = PageAt(I);
            if (!P || (P->PageFunction() != pf_Normal && P->PageFunction() != pf_Power) ||
                !P->Symbols())
                continue;
            for (int K = 0; K < P->Symbols()->Count(); ++K) {
                TGdrSymbol* S = P->Symbols()->Symbol(K);
                if (!S || !S->SymbolTexts())
                    continue;
                if (!AIncludeAll && !AllLayers && Layers->IndexOf(String::number(S->Lay())) < 0)
                    continue;
                if (S->SymbolTexts()->Article() != Article)
                    continue;
                ++Count;
                if (TNameStringList* Names = FSorter->PageQuantityList()) {
                    const String Name = S->SymbolTexts()->Name();
                    if (Names->IndexOf(Name) < 0)
                        Names->AddObject(Name, S->SymbolTexts()->NameRefID());
                }
            }
        }
    }
    FSorter->SetPageQuantity(Count);
}

bool TUnitHandler::FindPage(int APageIndex)
{
    // Set even if the page turns out to be no unit page, so after a false result the handler
    // points at the rejected page.
    SetFirstListPage(APageIndex);
    SetNumber(1);
    const TDocPage* P = PageAt(APageIndex);
    return P && P->PageFunction() == pf_Unit;
}

void TUnitHandler::FindComps(TListMaster* AMasterData)
{
    // These may still point into the master of an earlier call and are dropped first, so that a
    // call without a part master leaves none behind.
    SetRepeats(nullptr);
    SetReplaces(nullptr);
    FCriterias = nullptr;
    auto* Master = dynamic_cast<TPartMaster*>(AMasterData);
    bool Lines = false, JumpersOnly = false;
    String Major;
    TMainTextType S1 = tt_SymbolName, S2 = tt_SymbolName;
    if (Master) {
        Lines = Master->IncludeLines();
        JumpersOnly = Master->IncludeJumpersOnly();
        if (Master->HasCriterias())
            FCriterias = Master->Criterias.get();
        SetRepeats(Master->Repeats.get());
        SetReplaces(Master->Replaces.get());
        Major = Master->MajorSort();
        S1 = Master->SortField1();
        S2 = Master->SortField2();
    }
    FSorter->SetUseExtArticles(false);
    if (TDocPage* P = PageAt(FirstListPage()))
        CollectPage(P, true, tt_SymbolArticle, tt_None, Lines, JumpersOnly, {}, false);
    if (FCriterias)
        CheckCompSort(*FCriterias, *FSorter, false);
    CountRows();
    FSorter->SortComponents(Major, S1, S2);
}

// Checks the page, the fields and the number of rows that can be shown before it collects
// anything; a failure brings a message and ends the update. Too many rows bring a warning, and the
// fields are filled all the same.
void TUnitHandler::UpdateUnit(int APageIndex)
{
    FSorter->SetPartList(true);
    if (!FindPage(APageIndex)) {
        ErrorMessageBox(GetLanguageText(133));
        return;
    }
    TListMaster* Master = GetMasterData();
    const int Missing = FindFields(Master);
    if (Missing >= 0) {
        ErrorMessageBox(Format(GetLanguageText(914), {GetLanguageText(942), PageName(Missing)}));
        return;
    }
    if (NextCount() == 0) {
        ErrorMessageBox(Format(GetLanguageText(132), {PageName(APageIndex)}));
        return;
    }
    FindComps(Master);
    GetPageQuantity(APageIndex, true);
    if (FSorter->Count() > NextCount())
        MessageDlgOk(ProgramTitle(),
                     Format(GetLanguageText(135), {GetLanguageText(942), PageName(APageIndex),
                                                   NextCount(), Integer(FSorter->Count())}),
                     mtWarning);
    UpdateDataFields(false, false);
}

void TUnitHandler::LoadUnit(int APageIndex)
{
    FSorter->SetPartList(true);
    if (FindPage(APageIndex)) {
        FindComps(GetMasterData());
        GetPageQuantity(APageIndex, true);
    }
}

void TSimplePartListHandler::ReLoad()
{
    TListHandler::ReLoad();
    // FindComps adds to what the sorter holds, so the old rows must go first.
    FSorter->DisposeComps();
    FindListPages();
    TListMaster* Master = GetMasterData();
    FindFields(Master);
    FindComps(Master);
}

// Needs the page range and the layers set by FindComps, as they limit the count of
// GetPageQuantity. A unit placed nowhere within them adds nothing.
void TSimplePartListHandler::InsertUnitPages()
{
    FSorter->SetUseExtArticles(false);
    for (int I = 0; I < PageCount(); ++I) {
        TDocPage* P = PageAt(I);
        if (!P || P->PageFunction() != pf_Unit)
            continue;
        GetPageQuantity(I, false);
        const Integer Count = FSorter->PageQuantity();
        if (Count <= 0)
            continue;
        // The components of the unit page are gathered with the number of placements as increment,
        // 3 for a unit placed three times. It must return to 1 afterwards, because FindComps goes
        // on to gather the ordinary pages with the same sorter.
        FSorter->SetQuantityInc(Count);
        FSorter->SetPageQuantity(0);
        CollectPage(P, true, tt_SymbolArticle, tt_None, false, false, {}, false);
        bool Existed = false;
        FSorter->InsertComponent(P, true, false, P, false, GroupLayers(), Existed);
        FSorter->SetQuantityInc(1);
    }
}

void TSimplePartListHandler::FindComps(TListMaster* AMasterData)
{
    SetRepeats(nullptr);
    SetReplaces(nullptr);
    FCriterias = nullptr;
    auto* Master = dynamic_cast<TPartMaster*>(AMasterData);
    bool Unit = false, Lines = false, JumpersOnly = false, Additionals = true, ListOne = false;
    String Major;
    TMainTextType S1 = tt_SymbolArticle, S2 = tt_SymbolArticle;
    if (Master) {
        if (ProgramType() == 1 && SettingsProcessState().DatabaseOnFlag && !FTable.Changed() &&
            !IsBlank(Master->Database()))
            FTable.SwitchTo(Master->Database());
        Unit = Master->IncludeUnit();
        Lines = Master->IncludeLines();
        JumpersOnly = Master->IncludeJumpersOnly();
        Additionals = Master->IncludeAdditionals();
        FSorter->SetUseExtArticles(Master->UseExtArticles());
        GetFirstANDLastPage(Master->StartPage(), Master->EndPage());
        GroupLayers()->Assign(Master->GroupLayers());
        if (Master->HasCriterias())
            FCriterias = Master->Criterias.get();
        SetRepeats(Master->Repeats.get());
        SetReplaces(Master->Replaces.get());
        ListOne = Master->ListOne();
        Major = Master->MajorSort();
        S1 = Master->SortField1();
        S2 = Master->SortField2();
    }
    ClampLastPage();
    if (Unit)
        InsertUnitPages();
    for (int I = std::max<Integer>(FirstPage(), 0); I <= LastPage(); ++I) {
        TDocPage* P = PageAt(I);
        if (P && (P->PageFunction() == pf_Normal || P->PageFunction() == pf_Power))
            CollectPage(P, true, tt_SymbolArticle, tt_None, Lines, JumpersOnly, {}, false);
    }
    FSorter->JoinDevicesToTheirArticles();
    FinishRows(FCriterias, Unit, Additionals);
    // GetFirstNames gets the rows sorted by name, which is why they are sorted here and again at
    // the end in the order asked for.
    if (ListOne) {
        FSorter->SortComponents(Major, tt_SymbolName, S2);
        FSorter->GetFirstNames();
    }
    if (Unit || ListOne)
        FSorter->RemoveNotListed();
    CountRows();
    FSorter->SortComponents(Major, S1, S2);
}

void TSimplePartListHandler::UpdatePartList(int AStartPage)
{
    FSorter->SetPartList(true);
    if (!FindPagesAndFields(AStartPage))
        return;
    auto* Master = dynamic_cast<TPartMaster*>(GetMasterData());
    const bool AllInIndex = Master && Master->AllPagesInIndex();
    const bool InTitle = Master && Master->ItemsInTitle();
    const bool NameOnly = Master && Master->ItemsInTitleNameOnly();
    FindComps(Master);
    UpdateListPages(942, InTitle, NameOnly);
    if (AllInIndex)
        if (TDocPage* P = PageAt(FirstListPage()))
            P->SetExcludeIndexList(false);
    SetIndexAllPages(AllInIndex);
}

void TSimplePartListHandler::LoadPartList(TListMaster* AMasterData)
{
    FSorter->SetPartList(true);
    FindComps(AMasterData);
}

// ---------------------------------------------------------------- component lists

TCompListHandler::TCompListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TCompSortHandler(AWindow, std::move(AIsWantedField))
{
    MakeSorter(false);
    SetListPageType(pf_Comp);
    SetLinkListType(lt_Comp);
}

String TCompListHandler::ListName() const
{
    return GetLanguageText(943);
}

// Gathers from one of three sources: the highlighted area, the highlighted symbol or line, or the
// pages in range. Both selection cases need a current page; without one, or with nothing
// highlighted, the pages are used.
void TCompListHandler::FindComps(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    SetRepeats(nullptr);
    SetReplaces(nullptr);
    FCriterias = nullptr;
    auto* Master = dynamic_cast<TPartMaster*>(AMasterData);
    bool Unit = false, Lines = false, JumpersOnly = false, Additionals = true, Simple = false,
         ListOne = false;
    String Major;
    if (Master) {
        Unit = Master->IncludeUnit();
        Lines = Master->IncludeLines();
        JumpersOnly = Master->IncludeJumpersOnly();
        Additionals = Master->IncludeAdditionals();
        Simple = Master->SimpleList();
        FSorter->SetUseExtArticles(Master->UseExtArticles());
        GetFirstANDLastPage(Master->StartPage(), Master->EndPage());
        GroupLayers()->Assign(Master->GroupLayers());
        if (Master->HasCriterias()) {
            // A database criterion on a field the table lacks selects nothing.
            IComponentDatabase* Db = FSorter->Database();
            // Without a database the field list is empty, so every criterion on data number 60
            // loses its name. The change is made in the master's own criteria, not in a copy, and
            // CompRowPassesCriterias later refuses rows on the blank name.
            const QStringList Fields = Db ? Db->DatabaseFieldNames() : QStringList();
            for (int I = 0; I < Master->Criterias->Count(); ++I) {
                TCriteria* C = Master->Criterias->Criteria(I);
                if (C && C->DataNo() == 60 && !Fields.contains(C->Name(), Qt::CaseInsensitive)) {
                    C->SetName(String());
                    C->SetCritText(String());
                }
            }
            FCriterias = Master->Criterias.get();
            FSorter->SetIncludeWirenumbers(Master->Criterias->WirenumberIsCriteria());
        } else {
            FSorter->SetIncludeWirenumbers(false);
        }
        SetRepeats(Master->Repeats.get());
        SetReplaces(Master->Replaces.get());
        ListOne = Master->ListOne();
        Major = Master->MajorSort();
        FSortField1 = Master->SortField1();
        FSortField2 = Master->SortField2();
        FSorter->SetNameOrder(Master->NameOrder());
    }
    if (SinglePageList()) {
        SetFirstPage(FirstListPage());
        SetLastPage(FirstListPage());
    } else {
        ClampLastPage();
    }
    FSorter->ClearArrayOfProcessedAccessory();
    const TCriterias* Crit = FCriterias;
    // Filters symbols by four of their texts while the pages are gathered. Other data numbers
    // answer true here and are decided in FinishRows, when the rows exist. Selections are gathered
    // without this filter.
    TOnIncludeComponent Include;
    if (Crit)
        Include = [Crit](const TCompDataStrings& AData, const TCompDataTypes&) {
            return Crit->Check([&](const TCriteria& C) {
                switch (C.DataNo()) {
                case 61:
                    return C.CheckCriteria(AData.StringFullName);
                case 62:
                    return C.CheckCriteria(AData.StringType);
                case 63:
                    return C.CheckCriteria(AData.StringArticle);
                case 64:
                    return C.CheckCriteria(AData.StringFunction);
                default:
                    return true;
                }
            });
        };
    const bool CheckExists = !Simple;
    TDocPage* Current = Window().CurPage();
    if (ASelection && ASelection->HiLiArea && ASelection->CurArea && Current) {
        TSelectArea* Area = ASelection->CurArea;
        if (Area->Symbols())
            FSorter->GetComponents(Current, CheckExists, false, false, Area->Symbols(),
                                   tt_SymbolName, tt_SymbolArticle, false, {}, String(),
                                   GroupLayers(), false);
        if (Lines && Area->Lines())
            FSorter->GetComponents(Current, true, false, false, Area->Lines(), tt_SymbolName,
                                   tt_SymbolArticle, JumpersOnly, {}, String(), GroupLayers(),
                                   false);
    } else if (ASelection && Current &&
               (ASelection->SymbolHighLighted() || ASelection->LineHighLighted())) {
        // Only what the user chose: the window's current symbol alone chooses nothing.
        if (ASelection->SymbolHighLighted())
            FSorter->GetComponents(Current, CheckExists, false, false, ASelection->CurSymbol,
                                   tt_SymbolName, tt_SymbolArticle, false, {}, String(),
                                   GroupLayers(), false);
        if (Lines && ASelection->LineHighLighted())
            FSorter->GetComponents(Current, true, false, false, ASelection->CurLine, tt_SymbolName,
                                   tt_SymbolArticle, JumpersOnly, {}, String(), GroupLayers(),
                                   false);
    } else {
        const TLHPageTypes Kinds = LHPageTypes();
        for (int I = std::max<Integer>(FirstPage(), 0); I <= LastPage(); ++I) {
            TDocPage* P = PageAt(I);
            if (!P)
                continue;
            const bool Electric = (Kinds == lh_All || Kinds == lh_Electric) && ElectricPage(*P);
            const bool Mechanic =
                (Kinds == lh_All || Kinds == lh_Mechanic) && P->NormalGroundPlane();
            if (Electric || Mechanic)
                CollectPage(P, CheckExists, tt_SymbolName, tt_SymbolArticle, Lines, JumpersOnly,
                            Include, true);
        }
    }
    FinishRows(FCriterias, Unit, Additionals);
    // Units are expanded after the criteria have run, so the criteria judge the row that places a
    // unit and not the components replacing it. Terminals are packed after that, so those from
    // units are included.
    if (Unit)
        InsertUnitPages();
    if (FSorter->AnyTerminals())
        PackTerminals();
    if (ListOne) {
        FSorter->SortComponents(Major, tt_SymbolName, FSortField2);
        FSorter->GetFirstNames();
    }
    FSorter->RemoveNotListed();
    CountRows();
    FSorter->SortComponents(Major, FSortField1, FSortField2);
}

void TCompListHandler::GetUnitComps(TDocPage* AUnitPage, TCompData* ARow)
{
    // The forced name settings hold only for this collection.
    struct TForceScope {
        TComponentSort& S;
        ~TForceScope()
        {
            S.SetForceName(String());
            S.SetForceRefID(nullptr);
            S.SetNameAsSubName(false);
        }
    } Scope{*FSorter};
    // The components take the name and reference of the row they replace, and their own names
    // become sub-names. They are gathered for the page of that row, not for the unit page.
    FSorter->SetForceName(ARow->StringCmpName());
    FSorter->SetForceRefID(ARow->ReferenceID());
    FSorter->SetNameAsSubName(true);
    if (AUnitPage->Symbols())
        FSorter->GetComponents(ARow->Page(), false, false, false, AUnitPage->Symbols(),
                               tt_SymbolName, tt_SymbolArticle, false, {}, String(), GroupLayers(),
                               false);
}

void TCompListHandler::InsertUnitPages()
{
    FSorter->SetUseExtArticles(false);
    for (int I = 0; I < PageCount(); ++I) {
        TDocPage* Unit = PageAt(I);
        if (!Unit || Unit->PageFunction() != pf_Unit)
            continue;
        const String Article = Unit->GetPageCompText(tt_SymbolArticle);
        if (IsBlank(Article))
            continue;
        // The rows to replace, taken before the unit's components are appended.
        std::vector<TCompData*> Replaced;
        // GetUnitComps adds rows, so a unit holding a symbol with its own article could keep a
        // loop over the growing list from ending. The list holds pointers, so replaced rows are
        // just marked here and are removed at the end of FindComps.
        for (int K = 0; K < FSorter->Count(); ++K) {
            TCompData* R = FSorter->Items(K);
            if ((R->Status() & cd_NotListed) == 0 && R->CmpArticle() == Article)
                Replaced.push_back(R);
        }
        for (TCompData* R : Replaced) {
            R->SetStatusBit(cd_NotListed, true);
            GetUnitComps(Unit, R);
        }
    }
}

void TCompListHandler::PackTerminals()
{
    // One row per strip and article: the first row of each takes the quantities of the rest.
    QHash<String, TCompData*> First;
    const TRefIDSyntax Syntax = FSorter->Syntax();
    for (int I = 0; I < FSorter->Count(); ++I) {
        TCompData* R = FSorter->Items(I);
        // Rows already marked were replaced by a unit's components, and adding their quantity
        // would count them twice. Terminals with group index 0 or less stay on rows of their own.
        if (!R->IsTerminal() || R->CmpGroupIndex() <= 0 || (R->Status() & cd_NotListed) != 0)
            continue;
        const String Key = R->GetStringCmpFullName(Syntax) + u'\x1f' + R->CmpArticle();
        auto It = First.find(Key);
        if (It == First.end()) {
            First.insert(Key, R);
            continue;
        }
        R->SetStatusBit(cd_NotListed, true);
        It.value()->SetQuantity(It.value()->Quantity() + R->Quantity());
    }
}

// Gives each row the sum over the rows of its article: quantities 2 and 3 make 5 on both. The sum
// is complete only after the first pass, hence the second. An extra cable length counts only if it
// was added before. Rows without an article share one total.
void TCompListHandler::CountTotalQuantity()
{
    QHash<String, double> Totals;
    for (int I = 0; I < FSorter->Count(); ++I) {
        const TCompData* R = FSorter->Items(I);
        Totals[R->CmpArticle()] += R->Quantity();
    }
    for (int I = 0; I < FSorter->Count(); ++I) {
        TCompData* R = FSorter->Items(I);
        R->SetTotalQuantity(Totals.value(R->CmpArticle()));
    }
}

// Adds the extra length to each line or cable row with a quantity. A second call on the same rows
// adds it again, so the callers leave it out for a part list, where FindParts does it.
void TCompListHandler::AddCableAdditional()
{
    if (CableAdditional() <= 0)
        return;
    for (int I = 0; I < FSorter->Count(); ++I) {
        TCompData* R = FSorter->Items(I);
        if ((R->IsLine() || R->IsCable()) && R->Quantity() != 0)
            R->SetQuantity(R->Quantity() + CableAdditional());
    }
}

void TCompListHandler::GetCableAdditional(int APageIndex)
{
    if (APageIndex < 0)
        return;
    const TDocPage* P = PageAt(APageIndex);
    if (!P || !P->ApplicationData())
        return;
    const Integer Stored = P->ApplicationData()->ReadInteger(QStringLiteral("[ListSetup]"),
                                                             QStringLiteral("CableAddOnLength"), 0);
    // Stored in millionths: 500000 gives 0.5. A page without application data leaves the earlier
    // value, a missing entry sets 0.
    SetCableAdditional(double(Stored) / 1000000.0);
}

// Saves the values that the list fields hold now, keyed by article, into the sorter's data list.
// UpdateCompList calls it before UpdateListPages so that the old contents are read and not the new
// ones. A field with IsNextData opens a row, and the fields up to the next such field belong to
// it.
void TCompListHandler::SavePreveousDBFields()
{
    String ArticleColumn;
    String Article;
    std::vector<std::pair<String, String>> Pairs;
    const auto RowEnd = [&] {
        if (Pairs.empty()) {
            Article.clear();
            return;
        }
        if (!FSorter->DataList()) {
            auto* List = new TStringListArray;
            String First = ArticleColumn;
            if (IsBlank(First)) {
                IComponentDatabase* Db = FSorter->Database();
                First = Db ? Db->AssignedFieldName(0) : String();
                if (IsBlank(First))
                    First = QStringLiteral("Unknown");
            }
            List->SetColumn(0, First);
            FSorter->SetDataList(List);
        }
        TStringListArray* List = FSorter->DataList();
        const String FirstColumn = List->GetColumn(0);
        // A value whose name matches the first column replaces the article taken from data number
        // 63; without either, the row's values are dropped.
        for (const auto& P : Pairs)
            if (P.first.compare(FirstColumn, Qt::CaseInsensitive) == 0)
                Article = P.second;
        if (!IsBlank(Article))
            for (const auto& P : Pairs)
                List->NamesAddValue(Article, P.first, P.second, false);
        Pairs.clear();
        Article.clear();
    };
    bool InRow = false;
    for (const TListEntry& E : Entries()) {
        if (!E.Field)
            continue;
        TDataField* F = E.Field;
        if (F->IsNextData()) {
            // Values met before the first opening field are not closed off here, so they join the
            // first row.
            if (InRow)
                RowEnd();
            InRow = true;
        }
        const Integer No = F->DataNo();
        if (No == 63) {
            Article = F->DataStr();
            if (ArticleColumn.isEmpty())
                ArticleColumn = F->TheText();
        } else if ((No == 60 || No == 71 || No == 72) && !IsBlank(F->DataStr())) {
            // Data number 60 is kept under the field's text, 71 and 72 under DATANO71 and
            // DATANO72.
            const String Name =
                No == 60 ? F->TheText() : QStringLiteral("DATANO") + String::number(No);
            if (!IsBlank(Name))
                Pairs.emplace_back(Name, F->DataStr());
        }
    }
    RowEnd();
}

void TCompListHandler::ReLoad()
{
    TListHandler::ReLoad();
    FSorter->DisposeComps();
    FSorter->SetPartList(false);
    FindListPages();
    FindFields(GetMasterData());
    FindComps(GetMasterData(), nullptr);
    // The refill repeats the add-on and the totals of the first fill.
    if (!FIsPartList)
        AddCableAdditional();
    CountTotalQuantity();
    GetListItems(GetMasterData());
}

void TCompListHandler::UpdateCompList(int AStartPage, Word ATextNo, bool AIsPartList)
{
    FIsPartList = AIsPartList;
    FSorter->SetPartList(false);
    FSorter->SetSimpleList(false);
    if (!FindPagesAndFields(AStartPage))
        return;
    auto* Master = dynamic_cast<TPartMaster*>(GetMasterData());
    const bool AllInIndex = Master && Master->AllPagesInIndex();
    const bool InTitle = Master && Master->ItemsInTitle();
    const bool NameOnly = Master && Master->ItemsInTitleNameOnly();
    FindComps(Master, nullptr);
    if (!AIsPartList)
        AddCableAdditional();
    CountTotalQuantity();
    GetListItems(Master);
    FSorter->SetPartList(AIsPartList);
    SavePreveousDBFields();
    UpdateListPages(ATextNo, InTitle, NameOnly);
    if (AllInIndex)
        if (TDocPage* P = PageAt(FirstListPage()))
            P->SetExcludeIndexList(false);
    SetIndexAllPages(AllInIndex);
}

void TCompListHandler::LoadCompList(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    FSorter->SetPartList(false);
    FSorter->SetSimpleList(false);
    FindComps(AMasterData, ASelection);
    CountTotalQuantity();
}

TPartListHandler::TPartListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TCompListHandler(AWindow, std::move(AIsWantedField))
{
    SetListPageType(pf_Part);
    FSortField1 = tt_SymbolArticle;
    FSortField2 = tt_SymbolArticle;
    // Keeps ReLoad from adding the cable length, which is the task of FindParts here.
    FIsPartList = true;
    SetLinkListType(lt_Part);
}

String TPartListHandler::ListName() const
{
    return GetLanguageText(942);
}

// The base counts before equal articles are merged, so the rows are counted again. GetPartNames
// runs while the merged rows are still present, marked but not removed.
void TPartListHandler::FindComps(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    TCompListHandler::FindComps(AMasterData, ASelection);
    FindParts();
    FSorter->GetPartNames();
    FSorter->RemoveNotListed();
    CountRows();
}

void TPartListHandler::FindParts()
{
    // Comes before merging so that each cable gets its own extra: 10 and 5 with an extra of 1 make
    // 11 + 6 = 17, while merging first would give 16.
    AddCableAdditional();
    QHash<String, TCompData*> First;
    for (int I = 0; I < FSorter->Count(); ++I) {
        TCompData* R = FSorter->Items(I);
        // A blank article names no part: the rows without one stay apart, one per name.
        if ((R->Status() & cd_NotListed) != 0 || IsBlank(R->CmpArticle()))
            continue;
        auto It = First.find(R->CmpArticle());
        if (It == First.end()) {
            First.insert(R->CmpArticle(), R);
            continue;
        }
        It.value()->SetQuantity(It.value()->Quantity() + R->Quantity());
        R->SetStatusBit(cd_NotListed, true);
    }
    JoinComponentsToTheirArticles();
}

void TPartListHandler::JoinComponentsToTheirArticles()
{
    // A component whose article only some of its symbols carry (a coil drawn before its
    // contacts had one) counts in that article's row; group 0 is any group of the name.
    const TRefIDSyntax Syntax = FSorter->Syntax();
    QHash<String, std::vector<TCompData*>> WithArticle;
    for (int I = 0; I < FSorter->Count(); ++I) {
        TCompData* R = FSorter->Items(I);
        if (!IsBlank(R->CmpArticle()) && !R->IsOptionalAccessory())
            WithArticle[R->GetStringCmpFullNameInclSubName(Syntax)].push_back(R);
    }
    for (int I = 0; I < FSorter->Count(); ++I) {
        TCompData* R = FSorter->Items(I);
        if (!IsBlank(R->CmpArticle()) || R->IsOptionalAccessory() ||
            (R->Status() & cd_NotListed) != 0)
            continue;
        // The first row with the same full name and a fitting group takes the component; groups 2
        // and 3 do not match, 0 and 3 do. The quantity of R is not added, as the component is
        // already counted there. Without a match R stays listed with its blank article.
        for (TCompData* A : WithArticle.value(R->GetStringCmpFullNameInclSubName(Syntax))) {
            if (R->CmpGroupIndex() != 0 && A->CmpGroupIndex() != 0 &&
                R->CmpGroupIndex() != A->CmpGroupIndex())
                continue;
            // A relay or master symbol becomes the object of the row, with its page, in place of
            // the one that brought the article.
            if (const auto* S = dynamic_cast<const TGdrSymbol*>(R->AObject());
                S && (S->SymbolType1() == st_Relay || S->SymbolType1() == st_MasterRef)) {
                A->SetAObject(R->AObject());
                A->SetPage(R->Page());
            }
            for (TMainObject* P : R->PageList())
                A->AddPage(P);
            R->SetStatusBit(cd_NotListed, true);
            break;
        }
    }
}

void TPartListHandler::ReLoad()
{
    TCompListHandler::ReLoad();
    // Set after the base method, which turns the flag off while it gathers.
    FSorter->SetPartList(true);
}

void TPartListHandler::LoadCompList(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    TCompListHandler::LoadCompList(AMasterData, ASelection);
    FSorter->SetPartList(true);
}
