/*
 * Brings article, type, function, pin names and data fields of schematic symbols into line with
 * the component database. The entry function collects symbols, clears their processed flags and
 * hands them one by one to a run object, which widens each to its component, looks the article up
 * and pairs the component's symbols with entries of the record's symbol string in successive
 * passes. Values are read from the record found last, so one component must be finished before the
 * next lookup. Finish has to close the run, because it resets the processed flags.
 */
#include "library/DBUpdate.h"

#include "cadfile/ProjectFileIo.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DBStrings.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolStrings.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <algorithm>
#include <map>
#include <memory>

TDBUpDateResults::TDBUpDateResults(Word AFlags)
{
    // A list exists only when its flag is set, and a null list means that this kind of finding is
    // not collected; code that reads or appends must therefore test the pointer first.
    if (AFlags & dbu_MissingArticles)
        MissingArt = std::make_unique<TDBSymbolList>();
    if (AFlags & dbu_UnknownArticles)
        UnknownArt = std::make_unique<TDBSymbolList>();
    if (AFlags & dbu_SymbolMatch)
        WrongSymb = std::make_unique<TDBSymbolList>();
    if (AFlags & dbu_UnknownSymbols)
        UnknownSymb = std::make_unique<TDBSymbolList>();
}

bool TDBUpDateResults::AnyResults() const
{
    for (const auto* list : {&MissingArt, &UnknownArt, &WrongSymb, &UnknownSymb})
        if (*list && !(*list)->empty())
            return true;
    return false;
}

bool TDBUpDateResults::AnyUpdates() const
{
    return TypeUpdCount > 0 || FuncUpdCount > 0 || PinsUpdCount > 0;
}

int TDBUpDateResults::ErrorCount() const
{
    // Updates are added to the list sizes: two type updates and one missing article give 3, and a
    // symbol with both its type and its pins updated counts twice.
    int count = TypeUpdCount + FuncUpdCount + PinsUpdCount;
    for (const auto* list : {&MissingArt, &UnknownArt, &WrongSymb, &UnknownSymb})
        if (*list)
            count += int((*list)->size());
    return count;
}

TDocPage* SymbolPage(const TGdrSymbol* ASymbol)
{
    return ASymbol ? dynamic_cast<TDocPage*>(ASymbol->Page()) : nullptr;
}

// Needs the article's record to be the current one, as the field values come from there; returns
// true only if a text really differed.
bool UpdateSymbolDBDataFields(TGdrSymbol* ASymbol)
{
    TDataFields* fields = ASymbol ? ASymbol->DataFields() : nullptr;
    if (!fields)
        return false;
    bool changed = false;
    for (int i = 0; i < fields->Count(); ++i) {
        TDataField* field = fields->GetItem(i);
        if (!field || field->DataNo() != 301 || !field->TheText().startsWith(u"DB["))
            continue;
        const String text = field->TheText();
        // Cuts the three leading characters and the last one: "DB[PRICE]" has 9 characters, so
        // mid(3, 5) gives "PRICE".
        const String value = kvndbdlg::FindFieldValue(text.mid(3, text.size() - 4));
        // An empty database value clears the field only when OemType() is 1; otherwise the old
        // text stays.
        if ((OemType() == 1 || !value.isEmpty()) && field->DataStr() != value) {
            field->SetDataText(value);
            changed = true;
        }
    }
    return changed;
}

namespace {

bool HasUnnamedPins(const TGdrSymbol* S)
{
    const TConnections* connections = S->Connections();
    for (int i = 0; connections && i < connections->Count(); ++i)
        if (const TConnection* c = connections->GetItem(i); c && c->PinName().contains(u'?'))
            return true;
    return false;
}

String BaseLibName(const TGdrSymbol* S)
{
    return S->LibType() ? DBLibTypeName(S->LibType()->LibName()) : String();
}

// One run of the update: the mode, the collector, the processed symbols, the undo receiver.
class TUpdateRun {
public:
    TUpdateRun(TDrawControl* ADCt, Word AMode, TDrawing* ADrawing, TDocPage* ACurrentPage,
               TDBUpDateResults* AResults, IDBUpdateUndo* AUndo)
        : FDCt(ADCt), FMode(AMode), FDrawing(ADrawing), FCurrentPage(ACurrentPage),
          FResults(AResults), FUndo(AUndo)
    {}
    void UpdateComponentOf(TGdrSymbol* S);
    void Finish();

private:
    void UpdateComponent(TGdrSymbol* S, const String& AArticle);
    void ApplyValues(TGdrSymbol* S, bool AFound, const String* APins, const String* ALabels);
    // The passes over the unmatched symbols; the number left unmatched without group number.
    void MatchPasses(TDBSymbolList& AUnmatched, Integer AGroup, bool AGiveGroup);
    void Add(std::unique_ptr<TDBSymbolList>& AList, TGdrSymbol* S)
    {
        if (AList)
            AList->push_back(S);
    }

    TDrawControl* FDCt;
    Word FMode;
    TDrawing* FDrawing;
    TDocPage* FCurrentPage;
    TDBUpDateResults* FResults;
    IDBUpdateUndo* FUndo;
    TDBSymbolList FProcessed;
    // What a library symbol file of the symbol string is, read once per run.
    struct TFileFacts {
        bool Exists = false;
        TSymbolType Type = st_None;
        int Connections = 0;
    };
    const TFileFacts& FactsOf(const String& AName);
    std::map<String, TFileFacts> FFiles;
    // The changed pages' time stamp of the component in progress.
    Integer FTime = 0;
    // The record of the component in progress.
    String FArticle;
    String FSymbols;
    String FPinNames;
    String FPinLabels;
    Integer FComponentGroup = 0;
    TStringList FSymbolList;
    TStringList FNameList;
};

void TUpdateRun::UpdateComponentOf(TGdrSymbol* S)
{
    if (!S || S->Processed())
        return;
    const String article = S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
    if (article.trimmed().isEmpty()) {
        // The symbol is not marked processed here, so a later symbol of the same component that
        // has an article can still gather it and pass that article on.
        if (FResults)
            Add(FResults->MissingArt, S);
        return;
    }
    UpdateComponent(S, article);
}

void TUpdateRun::UpdateComponent(TGdrSymbol* S, const String& AArticle)
{
    TDBSymbolList gathered;
    FComponentGroup = S->MainGroupIndex();
    if (FDrawing) {
        TBorrowedList<TSymbols> found(new TSymbols());
        FDrawing->FindAllComponent(false, true, S, found, FComponentGroup);
        for (int i = 0; i < found->Count(); ++i)
            if (TGdrSymbol* g = found->Symbol(i); g && !g->Processed())
                gathered.push_back(g);
    }
    if (std::find(gathered.begin(), gathered.end(), S) == gathered.end())
        gathered.insert(gathered.begin(), S);
    FArticle = AArticle;
    FTime = DateTimeToFileDate(Now());
    if (kvndbdlg::FindDBArticle(AArticle) == 0) {
        // An unknown article still goes through ApplyValues, which writes the article text to the
        // gathered symbols and marks them processed, but leaves type, function, pins and data
        // fields alone.
        for (TGdrSymbol* g : gathered) {
            ApplyValues(g, false, nullptr, nullptr);
            if (FResults)
                Add(FResults->UnknownArt, g);
        }
        return;
    }
    kvndbdlg::GetFieldValues();
    FSymbols.clear();
    FPinNames.clear();
    FPinLabels.clear();
    if (FMode & (dbu_PinNames | dbu_SymbolMatch)) {
        FSymbols = kvndbdlg::GetSymbolValExpanded();
        FPinNames = kvndbdlg::GetPinNameValExpanded();
        if (OemType() == 1)
            FPinLabels = kvndbdlg::GetPinLabelValExpanded();
        // A record that names one plain symbol but no pins can take both strings from the symbol's
        // own library type, provided that type is the one named.
        if (!FSymbols.trimmed().isEmpty() && FPinNames.trimmed().isEmpty() &&
            IsSimpleDBString(FSymbols) && S->LibType() && S->MultiSymbolName() &&
            BaseLibName(S) == FSymbols.toUpper())
            S->LibType()->GetSymbolAndPinStrings(FSymbols, FPinNames);
        ParseDBSectionString(FSymbols, &FSymbolList, &FNameList);
        // For a cable only the first entry counts, in upper case, because the names pass compares
        // it as a whole with the cable's library name.
        if (S->SymbolObjectType() == ot_Cable && !FSymbols.trimmed().isEmpty() &&
            FSymbolList.Count() > 0)
            FSymbols = FSymbolList[0].toUpper();
    }
    if (!(FMode & (dbu_PinNames | dbu_SymbolMatch))) {
        for (TGdrSymbol* g : gathered)
            ApplyValues(g, true, nullptr, nullptr);
        return;
    }
    // The first run looks for symbols carrying the component's group number. If some with group 0
    // remain, a second run tries them and gives the matched ones that number; the lists are parsed
    // anew for it, but FPinNames keeps only what the first run left in it.
    TDBSymbolList unmatched = gathered;
    MatchPasses(unmatched, FComponentGroup, false);
    const bool someUngrouped =
        std::any_of(unmatched.begin(), unmatched.end(),
                    [](const TGdrSymbol* g) { return g->MainGroupIndex() == 0; });
    if (!unmatched.empty() && FComponentGroup != 0 && someUngrouped) {
        ParseDBSectionString(FSymbols, &FSymbolList, &FNameList);
        MatchPasses(unmatched, 0, true);
    }
}

void TUpdateRun::MatchPasses(TDBSymbolList& AUnmatched, Integer AGroup, bool AGiveGroup)
{
    // S must still be in the list, since erasing end() is undefined; the loops below walk a copy
    // so that this erase cannot disturb their iteration.
    const auto take = [&AUnmatched](TGdrSymbol* S) {
        AUnmatched.erase(std::find(AUnmatched.begin(), AUnmatched.end(), S));
    };
    const auto giveGroup = [&](TGdrSymbol* S) {
        if (AGiveGroup && S->MainGroupIndex() == 0)
            S->SetMainGroupIndex(FComponentGroup);
    };
    // Pins: a symbol whose pins fit an entry of the symbol list.
    if (!FPinNames.trimmed().isEmpty())
        for (TGdrSymbol* S : TDBSymbolList(AUnmatched)) {
            if (S->MainGroupIndex() != AGroup)
                continue;
            // The call works on a copy, and only a fit writes the remainder back, so the next
            // symbol is not offered the same section again.
            String pins = FPinNames;
            Integer state = 0;
            TRemovedSection removed;
            if (!S->RemoveDBStringSection(false, true, false, &FSymbolList, &FNameList, pins, state,
                                          &removed, nullptr))
                continue;
            FPinNames = pins;
            take(S);
            giveGroup(S);
            if (FMode & dbu_PinNames) {
                if (S->HasConnections() && !S->IsTerminal() && S->Connections()) {
                    // TextChangedFlag is shared, so it is cleared right before the call whose
                    // effect is to be read; the page gets a new time only if that call changed
                    // something.
                    SetTextChangedFlag(false);
                    S->Connections()->SetPinTextVisible(7, true);
                    if (TDocPage* page = SymbolPage(S); page && TextChangedFlag())
                        page->SetPageTime(FTime);
                }
                // Names from the database are written only if some pin name still contains "?";
                // fully named pins that already fit are left as they are.
                ApplyValues(S, true, HasUnnamedPins(S) ? &removed.PinNames : nullptr, nullptr);
            } else {
                ApplyValues(S, true, nullptr, nullptr);
            }
            if ((FMode & dbu_SymbolMatch) && state != S->State() && S->ValidState(state))
                S->SetState(state);
        }
    // Names: a symbol named in the symbol list, with or without fitting pins.
    if (!FSymbols.trimmed().isEmpty())
        for (TGdrSymbol* S : TDBSymbolList(AUnmatched)) {
            TDocPage* page = SymbolPage(S);
            bool matched = false;
            const String* pins = nullptr;
            TRemovedSection removed;
            if (page && page->NormalSchematic()) {
                if (S->SymbolObjectType() == ot_Cable) {
                    matched = BaseLibName(S) == FSymbols.toUpper();
                } else if (S->MainGroupIndex() == AGroup) {
                    String names = FPinNames;
                    Integer state = 0;
                    matched = S->RemoveDBStringSection(false, false, false, &FSymbolList,
                                                       &FNameList, names, state, &removed, nullptr);
                    if (!matched && !FPinLabels.isEmpty()) {
                        names = FPinLabels;
                        matched =
                            S->RemoveDBStringSection(false, false, false, &FSymbolList, &FNameList,
                                                     names, state, &removed, nullptr);
                    }
                    if (matched && ((FMode & dbu_PinNames) || OemType() == 1))
                        pins = &removed.PinNames;
                    // ApplyValues copies the symbol for undo later than this point and would copy
                    // the new state, so with an undo receiver the state stays untouched here.
                    if (matched && (FMode & dbu_SymbolMatch) && !FUndo && state != S->State() &&
                        S->ValidState(state))
                        S->SetState(state);
                }
            } else if (page && page->NormalGroundPlane()) {
                // On a ground plane page the page's own symbol name decides, whatever the group.
                // The "#" is added when only the library name has it: "REL" against "#REL" becomes
                // "#REL" and matches.
                String mec = page->GetDBMecSymbol().toUpper();
                const String own = BaseLibName(S);
                if (own.startsWith(u'#') && !mec.startsWith(u'#'))
                    mec.prepend(u'#');
                matched = !mec.isEmpty() && mec == own;
            }
            if (!matched)
                continue;
            take(S);
            giveGroup(S);
            ApplyValues(S, true, pins, nullptr);
        }
    // Types: a relay or contact takes the first entry whose file is of its type and pin count.
    if (!FSymbols.trimmed().isEmpty())
        for (TGdrSymbol* S : TDBSymbolList(AUnmatched)) {
            const TSymbolType type = S->SymbolType1();
            if (S->MainGroupIndex() != AGroup ||
                (type != st_Relay && type != st_Open && type != st_Close && type != st_Switch))
                continue;
            const int pins = S->Connections() ? S->Connections()->Count() : 0;
            for (int j = 0; j < FSymbolList.Count(); ++j) {
                // An entry may carry a type letter after "=" and more text after "?": "K1=R?x" is
                // cut to "K1=R", R is turned into a type and "K1" is left to look up. Without a
                // usable letter the file's own type decides.
                String entry = FSymbolList[j];
                if (const qsizetype q = entry.indexOf(u'?'); q >= 0)
                    entry.truncate(q);
                TSymbolType entryType = st_None;
                if (const qsizetype eq = entry.indexOf(u'='); eq >= 0) {
                    if (eq + 1 < entry.size())
                        entryType = SymbolTypeFromChar(entry[eq + 1].toUpper());
                    entry.truncate(eq);
                }
                entry = SplitDBEntry(entry).Name.trimmed();
                const TFileFacts& facts = FactsOf(entry);
                if (!facts.Exists || (entryType == st_None ? facts.Type : entryType) != type ||
                    facts.Connections != pins)
                    continue;
                // The pairing rests on type and pin count only, so the symbol is reported when its
                // library name is not in the record's symbol string.
                if (FResults && FResults->WrongSymb &&
                    FindDBStringSectionIndex(BaseLibName(S), FSymbols) < 0)
                    FResults->WrongSymb->push_back(S);
                TRemovedSection removed;
                // Removing entry j changes the lists that this loop walks, so the loop has to end
                // after it; the next symbol then chooses among the remaining entries.
                RemoveDBStringSectionItem(j, FPinNames, String(), &removed, &FNameList,
                                          &FSymbolList);
                take(S);
                giveGroup(S);
                ApplyValues(S, true, &removed.PinNames, nullptr);
                break;
            }
        }
    // The rest: values only; those of the component's group are reported.
    for (TGdrSymbol* S : TDBSymbolList(AUnmatched)) {
        if (AGroup != 0 && S->MainGroupIndex() != AGroup)
            continue;
        take(S);
        ApplyValues(S, true, nullptr, nullptr);
        if (FResults && FResults->UnknownSymb &&
            FindDBStringSectionIndex(BaseLibName(S), FSymbols) < 0)
            FResults->UnknownSymb->push_back(S);
    }
}

void TUpdateRun::ApplyValues(TGdrSymbol* S, bool AFound, const String* APins, const String* ALabels)
{
    TDocPage* page = SymbolPage(S);
    // The copy must precede the changes below; it passes to the undo receiver if something changed
    // and is otherwise freed on return.
    std::unique_ptr<TGdrSymbol> before(FUndo ? S->Copy() : nullptr);
    const bool undraw = FDCt && page && page == FCurrentPage;
    // The old picture is erased while the symbol still has its old texts, and LayDraw follows once
    // the new ones are in place.
    if (undraw)
        S->UnDraw(FDCt);
    bool changed = false;
    const bool plc = S->IOSymbolType() == st_Plc || S->IOSymbolType() == st_PlcRef;
    // Terminals keep their pin names, and a "*" in the section stops the writing too. PinsUpdCount
    // goes up once per symbol, however many pins changed.
    if (APins && !S->IsTerminal() && !APins->contains(u'*')) {
        SetTextChangedFlag(false);
        S->GetDBPinNameSection(*APins, 1, !plc, false, true);
        if (TextChangedFlag()) {
            changed = true;
            if (FResults)
                ++FResults->PinsUpdCount;
        }
        if (OemType() == 1 && ALabels)
            S->GetDBPinLabelSection(*ALabels, 1, true);
    }
    TSymbolTexts* texts = S->SymbolTexts();
    if (texts) {
        SetTextChangedFlag(false);
        // The gathered symbols all receive the article of the symbol that started the update, even
        // if the database does not know it.
        texts->SetArticle(FArticle);
        changed = changed || TextChangedFlag();
    }
    if (AFound && texts) {
        // Decides whether a text is written. With the fill flag alone, an old "K1" stays and a
        // blank text takes the value. A text with a nonzero TagNo is left alone unless the results
        // object has NoVarsOnly set, so without a results object it is never written.
        const auto replace = [&](bool AReplace, bool AFill, TGdrText* AText, const String& AOld,
                                 const String& AValue, bool AEmptyReplaces) {
            if (!(AReplace || (AFill && AOld.trimmed().isEmpty())))
                return false;
            if (AText && AText->TagNo() != 0 && !(FResults && FResults->NoVarsOnly))
                return false;
            if (AValue.isEmpty() && !AEmptyReplaces)
                return false;
            return AOld != AValue;
        };
        if (kvndbdlg::ISDBFieldAssigned(dfType)) {
            const String value = kvndbdlg::GetTypeVal();
            if (replace(FMode & dbu_TypeReplace, FMode & dbu_TypeFill, texts->TypeText(),
                        texts->SymbType(), value, true)) {
                texts->SetSymbType(value);
                changed = true;
                if (FResults)
                    ++FResults->TypeUpdCount;
            }
        }
        if (kvndbdlg::ISDBFieldAssigned(dfFunction)) {
            const String value = kvndbdlg::GetFunctionVal();
            // The final false means that an empty database function never clears the text, whereas
            // an empty type does replace an old one under the replace flag.
            if (replace(FMode & dbu_FunctionReplace, FMode & dbu_FunctionFill,
                        texts->FunctionText(), texts->SymbFunction(), value, false)) {
                texts->SetSymbFunction(value);
                changed = true;
                if (FResults)
                    ++FResults->FuncUpdCount;
            }
        }
        if (S->HasSymbolDBDataFields() && UpdateSymbolDBDataFields(S))
            changed = true;
    }
    if (undraw)
        S->LayDraw(FDCt);
    S->SetProcessed(true);
    FProcessed.push_back(S);
    if (changed && page)
        page->SetPageTime(FTime);
    if (changed && FUndo)
        FUndo->SymbolChanged(page, std::move(before), S);
}

const TUpdateRun::TFileFacts& TUpdateRun::FactsOf(const String& AName)
{
    const String key = AName.toUpper();
    if (const auto at = FFiles.find(key); at != FFiles.end())
        return at->second;
    // The entry is stored before the file is looked at, so a missing or unreadable file is
    // remembered as not existing and not tried again. References into a std::map stay valid when
    // more entries are added.
    TFileFacts& facts = FFiles[key];
    if (AName.isEmpty() || !FDrawing || !SymbolFileExists(AName))
        return facts;
    std::unique_ptr<TGdrLibType> read(LoadSymbolAsLibType(AName, *FDrawing, 0, true, String()));
    if (!read)
        return facts;
    facts.Exists = true;
    facts.Type = read->SymbolType1();
    facts.Connections = read->Connections() ? read->Connections()->Count() : 0;
    // A type the project holds already stays with it.
    if (FDrawing->LibTypes() && FDrawing->LibTypes()->IndexOf(read.get()) >= 0)
        read.release();
    return facts;
}

void TUpdateRun::Finish()
{
    // Symbols reported early may have gained an article since, through another member of their
    // component, and are dropped from the list; in dbu_Objects mode the list stays as collected.
    if (FResults && FResults->MissingArt && !(FMode & dbu_Objects)) {
        auto& missing = *FResults->MissingArt;
        missing.erase(std::remove_if(missing.begin(), missing.end(),
                                     [](const TGdrSymbol* S) {
                                         return S->SymbolTexts() &&
                                                !S->SymbolTexts()->Article().trimmed().isEmpty();
                                     }),
                      missing.end());
    }
    for (TGdrSymbol* S : FProcessed)
        S->SetProcessed(false);
}

} // namespace

// With dbu_Objects, AObject is a symbol or a symbol list; with dbu_ThisPage it is the page to
// update; otherwise it is ignored and the drawing's pages are used. An AObject of another type
// leads to no update.
void UpdateSymbolsFromDatabase(TDrawControl* ADCt, Word AMode, TDrawing* ADrawing, TObject* AObject,
                               TDocPage* ACurrentPage, TDBUpDateResults* AResults,
                               IDBUpdateUndo* AUndo)
{
    TUpdateRun run(ADCt, AMode, ADrawing, ACurrentPage, AResults, AUndo);
    if (AMode & dbu_Objects) {
        if (auto* symbol = dynamic_cast<TGdrSymbol*>(AObject)) {
            symbol->SetProcessed(false);
            run.UpdateComponentOf(symbol);
        } else if (auto* list = dynamic_cast<TSymbols*>(AObject)) {
            // The flags are cleared for the whole list first; in a single loop, clearing a symbol
            // that an earlier one's component had already covered would update it twice.
            for (int i = 0; i < list->Count(); ++i)
                if (TGdrSymbol* s = list->Symbol(i))
                    s->SetProcessed(false);
            for (int i = 0; i < list->Count(); ++i)
                run.UpdateComponentOf(list->Symbol(i));
        }
        run.Finish();
        return;
    }
    std::vector<TDocPage*> pages;
    if (AMode & dbu_ThisPage) {
        if (auto* page = dynamic_cast<TDocPage*>(AObject))
            pages.push_back(page);
    } else if (ADrawing && ADrawing->Pages()) {
        for (int p = 0; p < ADrawing->Pages()->Count(); ++p)
            pages.push_back(ADrawing->Pages()->Page(p));
    }
    std::vector<TGdrSymbol*> symbols;
    for (TDocPage* page : pages) {
        if (!page || !page->NormalOrPowerSchematic() || !page->Symbols())
            continue;
        for (int i = 0; i < page->Symbols()->Count(); ++i) {
            TGdrSymbol* s = page->Symbols()->Symbol(i);
            const TObjectType kind = s ? s->SymbolObjectType() : ot_Symbol;
            if (s && (kind == ot_Symbol || kind == ot_Cable || kind == ot_BusBar)) {
                s->SetProcessed(false);
                symbols.push_back(s);
            }
        }
    }
    // The order matters because the first symbol with an article supplies it to its whole
    // component; the stable sort keeps the collected page order among symbols that compare equal.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](TGdrSymbol* A, TGdrSymbol* B) { return GroupANDArticleSort(A, B) < 0; });
    for (TGdrSymbol* s : symbols)
        run.UpdateComponentOf(s);
    run.Finish();
}
