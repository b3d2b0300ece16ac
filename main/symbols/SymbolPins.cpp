// Placed symbol: pin names and labels from lists and database sections, pin comparisons and the
// short forms of the pin names.

#include "foundation/DBStrings.h"
#include "foundation/ListItems.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"

#include <memory>

// Sections are parted by semicolons and counted from 1, their items by commas: section 2 of
// "1,2;3,4" gives "3" and "4". The caller owns the returned list. Null means a blank string, a
// section below 1 or one that doesn't exist. With DoSplit the list gets the bare pin names and
// AIOList, if given, one status per name, appended; the indexes agree only if AIOList came in
// empty.
TNameStringList* GetDBStringSectionList(const String& AStr, Integer ASection, TStrings* AIOList,
                                        bool DoSplit)
{
    if (IsBlank(AStr) || ASection < 1)
        return nullptr;
    String Rest = AStr;
    String Part;
    for (Integer I = 1; I <= ASection; ++I) {
        // A closing semicolon opens no further section: "1,2;" has no section 2. An empty section
        // between two semicolons does exist.
        if (Rest.isEmpty() && I > 1)
            return nullptr;
        const int Semi = Rest.indexOf(QLatin1Char(';'));
        if (Semi < 0) {
            Part = Rest;
            Rest.clear();
            if (I < ASection)
                return nullptr;
        } else {
            Part = Rest.left(Semi);
            Rest = Rest.mid(Semi + 1);
        }
    }
    // Held by a smart pointer until the return, so the exception below frees the partly filled
    // list.
    auto List = std::make_unique<TNameStringList>();
    String Item;
    TListReader Reader(Part, QLatin1Char(','), true);
    while (Reader.Next(Item)) {
        // Repeats inside repeats multiply: a short string can name millions of pins.
        if (List->Count() >= MaxDBStringEntries)
            throw EConvertError(QStringLiteral("Pin-name string has more than %1 entries: \"%2\"")
                                    .arg(MaxDBStringEntries)
                                    .arg(AStr.left(200)));
        if (Item.startsWith(QLatin1Char('\''))) {
            // A quoted item keeps its commas: up to the next quote; the rest of its item goes.
            String Quoted = Item.mid(1);
            const int Close = Quoted.indexOf(QLatin1Char('\''));
            if (Close >= 0) {
                Item = Quoted.left(Close).trimmed();
            } else {
                // The reader has cut the item at a comma inside the quotes, so the lost comma is
                // put back and the rest is read by hand. For "'A,B',C" the item is "'A" and After
                // is "B',C": the result is "A,B", and the skip of 3 characters makes "C" the next
                // item. Without a closing quote everything left belongs to this item.
                const QStringView After = Reader.Rest();
                const qsizetype End = After.indexOf(QLatin1Char('\''));
                Item = (Quoted + QLatin1Char(',') + (End >= 0 ? After.left(End) : After).toString())
                           .trimmed();
                const qsizetype Comma =
                    End >= 0 ? After.indexOf(QLatin1Char(','), End + 1) : qsizetype(-1);
                Reader.Skip(Comma >= 0 ? Comma + 1 : After.size());
            }
        }
        if (DoSplit) {
            const TDBPinSection S = ParseDBPinSection(Item);
            List->Add(S.PinName);
            if (AIOList)
                AIOList->Add(S.IOStatus);
        } else {
            List->Add(Item);
        }
    }
    return List.release();
}

// True for a terminal whose pins all carry one name, so that one entry stands for all of them. The
// readers, writers and comparisons in this class branch on it, and they must agree, or a list
// written by one would be misread by another.
bool TGdrSymbol::KeepPinNamesEqual() const
{
    if (FSymbolType1 != st_Terminal || !PinTextsInUse())
        return false;
    switch (FSymbolType2) {
    case st_Normal:
    case st_Relay:
    case st_Open:
    case st_Close:
    case st_Switch:
        return false;
    default:
        break;
    }
    if (!FConnections || FConnections->Count() < 2)
        return false;
    const TConnections* Lib = LibTypeConnections();
    if (!Lib || Lib->Count() == 0)
        return false;
    // Asks the library pins, not the placed ones, so that renaming placed pins doesn't change the
    // answer. Spaces around the names don't count.
    const String First = Lib->GetItem(0)->PinName().trimmed();
    for (int I = 1; I < Lib->Count(); ++I)
        if (Lib->GetItem(I)->PinName().trimmed() != First)
            return false;
    return true;
}

// Shared by SetPinNames and SetPinLabels. Items go to pins by index; a null or short list counts
// as blank items for the pins it doesn't reach. A blank item leaves the texts as they are, and
// with SetInv hides the pin: four pins and the items "1,2" leave the last two invisible. No pin is
// made visible again here.
void TGdrSymbol::WritePinItems(TNameStringList* AList, bool ALabels, bool DoSplitPinData,
                               bool SetFuncTxt, bool SetFuncVis, bool SetInv)
{
    if (!FConnections)
        return;
    bool Hidden = false;
    for (int I = 0; I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        TPinTexts* Texts = C->PinTexts();
        if (!Texts)
            continue;
        const String Item = AList && I < AList->Count() ? AList->Strings(I) : String();
        if (IsBlank(Item)) {
            if (SetInv && !C->Invisible()) {
                C->SetInvisible(true);
                Hidden = true;
            }
            continue;
        }
        const TDBPinSection S = DoSplitPinData ? ParseDBPinSection(Item) : TDBPinSection{};
        const String Name = DoSplitPinData ? S.PinName : Item;
        // A label takes just the name part of a split item; function, status and reference are
        // dropped.
        if (ALabels) {
            Texts->SetPinLabel(Name);
            continue;
        }
        Texts->SetPinName(Name);
        if (DoSplitPinData && SetFuncTxt) {
            // Blank parts mean "not given" and keep the pin's present value, so an item with a
            // name alone doesn't wipe function, status or reference.
            if (!IsBlank(S.Function)) {
                Texts->SetPinFunction(S.Function);
                if (SetFuncVis)
                    Texts->SetPinFunctionVisible(true);
            }
            if (!IsBlank(S.IOStatus))
                C->SetIOStatusIndex(IOStatusFromString(S.IOStatus));
            // "1" switches the reference on, any other non-blank text switches it off.
            if (!IsBlank(S.Ref))
                C->ActivateReference(S.Ref == QLatin1String("1"));
        }
        Texts->SetPinNameVisible(true);
    }
    // Comes after the loop because ActivateReference may have changed which pins have a reference.
    SetConnsWithRef(FConnections->HasReference());
    // The box is worked out once for all pins, and only when a visible pin was really hidden.
    if (Hidden)
        UpdateSymbolBox();
}

void TGdrSymbol::SetPinNames(TNameStringList* APinNameList, bool DoSplitPinData, bool SetFuncTxt,
                             bool SetFuncVis, bool SetInv)
{
    WritePinItems(APinNameList, false, DoSplitPinData, SetFuncTxt, SetFuncVis, SetInv);
}

void TGdrSymbol::SetPinLabels(TNameStringList* APinLabelList, bool DoSplitPinData, bool SetInv)
{
    WritePinItems(APinLabelList, true, DoSplitPinData, false, false, SetInv);
}

void TGdrSymbol::GetDBPinNameSection(const String& AStr, Integer ASection, bool SetFuncTxt,
                                     bool SetFuncVis, bool SetInv)
{
    // Read unsplit, because the later steps need the function, status and reference parts that
    // splitting here would drop.
    std::unique_ptr<TNameStringList> Items(GetDBStringSectionList(AStr, ASection, nullptr, false));
    if (!Items || Items->Count() == 0 || !FConnections)
        return;
    // One name for all pins: the first item counts, further items are ignored, and status,
    // reference and SetInv have no effect. A bus bar is handled alike but takes the name alone.
    if (KeepPinNamesEqual()) {
        const TDBPinSection S = ParseDBPinSection(Items->Strings(0));
        FConnections->SetPASPinTexts(tt_PinName, S.PinName);
        if (SetFuncTxt && !IsBlank(S.Function))
            FConnections->SetPASPinTexts(tt_PinFunction, S.Function);
    } else if (FSymbolType1 == st_BusBar) {
        FConnections->SetPASPinTexts(tt_PinName, ParseDBPinSection(Items->Strings(0)).PinName);
    } else {
        SetPinNames(Items.get(), true, SetFuncTxt, SetFuncVis, SetInv);
    }
}

void TGdrSymbol::GetDBPinLabelSection(const String& AStr, Integer ASection, bool SetInv)
{
    std::unique_ptr<TNameStringList> Items(GetDBStringSectionList(AStr, ASection, nullptr, false));
    if (Items && Items->Count() > 0 && FConnections)
        SetPinLabels(Items.get(), true, SetInv);
}

// The list's objects mark used entries: a matched entry gets its pin as object and can't match a
// second one. Objects are not reset here, so entries that come in with one are ignored, and marks
// set before a false result stay in the list.
bool TGdrSymbol::ComparePinNames(const TStringList* AIOStatusList, TNameStringList* APinNameList,
                                 bool MatchExactPins) const
{
    if (!FConnections)
        return false;
    // M counts the pins that fit, W the blank list entries, V tells whether an invisible pin was
    // met. Blank entries stand for invisible pins.
    int M = 0;
    int W = 0;
    bool V = false;
    const int ListCount = APinNameList ? APinNameList->Count() : 0;
    const int Tried =
        KeepPinNamesEqual() ? std::min(1, FConnections->Count()) : FConnections->Count();
    for (int I = 0; I < Tried; ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (C->Invisible()) {
            V = true;
            // Blank entries are counted once, when the first invisible pin turns up. Without such
            // a pin W stays 0, and a blank entry then makes the final count fail.
            if (W == 0)
                for (int K = 0; K < ListCount; ++K)
                    if (IsBlank(APinNameList->Strings(K)))
                        ++W;
            continue;
        }
        const String Pin = C->PinTexts() ? C->PinName() : String();
        if (Pin.isEmpty())
            return false;
        // Such a pin fits without using up an entry: pins "1" and "/?" against the list "1", "2"
        // give M = 2 and match.
        if (Pin == QLatin1String("/?")) {
            ++M;
            continue;
        }
        bool Matched = false;
        for (int K = 0; K < ListCount && !Matched; ++K) {
            const String Item = APinNameList->Strings(K);
            if (APinNameList->Objects(K) || Item.isEmpty())
                continue;
            bool Match;
            if (Item.startsWith(QLatin1Char('?'))) {
                // A lone "?" fits any pin name of one character. Otherwise just the second
                // characters are compared: "?1" fits "A1" and also "A12". Position and I/O status
                // are not checked for these entries.
                Match = (Item.size() == 1 && Pin.size() == 1) ||
                        (Item.size() >= 2 && Pin.size() >= 2 && Item[1] == Pin[1]);
            } else {
                // MatchExactPins also demands the same index in both lists. A status is compared
                // only where the status list has a non-blank text for this entry.
                Match = Item == Pin && (!MatchExactPins || K == I);
                if (Match && AIOStatusList && K < AIOStatusList->Count() &&
                    !IsBlank(AIOStatusList->Strings(K)))
                    Match = C->IOStatusIndex() == IOStatusFromString(AIOStatusList->Strings(K));
            }
            if (Match) {
                APinNameList->SetObjects(K, C);
                ++M;
                Matched = true;
            }
        }
        if (!Matched)
            return false;
    }
    // For a cable the list may hold more entries than the cable has pins, as long as each visible
    // pin found its partner.
    if (FSymbolType1 == st_Cable)
        return M > 0 && (W > 0) == V;
    // Every non-blank entry must be used: the list "1", blank, "2" against pins "1", invisible,
    // "2" gives 3 - 1 == 2, with both W > 0 and V true.
    return ListCount - W == M && (W > 0) == V;
}

// Compares numbers alone: visible pins against non-blank entries. A null list and a symbol without
// connections both count as 0.
bool TGdrSymbol::ComparePinCount(const TNameStringList* APinNameList) const
{
    int Visible = 0;
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        if (!FConnections->GetItem(I)->Invisible())
            ++Visible;
    int Items = 0;
    for (int I = 0; APinNameList && I < APinNameList->Count(); ++I)
        if (!IsBlank(APinNameList->Strings(I)))
            ++Items;
    return Visible == Items;
}

String TGdrSymbol::GetConnectionNames(Integer ACount, bool WithCount) const
{
    if (!HasConnections())
        return String();
    const bool Equal = KeepPinNamesEqual();
    const TConnections* Lib = LibTypeConnections();
    const auto Entry = [&](int I) -> String {
        const TConnection* C = FConnections->GetItem(I);
        if (!C->PinTexts())
            return String();
        String S = C->PinName();
        // A status that differs from the library pin's is shown behind the name, so that changed
        // pins stand out; with equal names the suffix is left out.
        if (!Equal && Lib && I < Lib->Count() &&
            C->IOStatusIndex() != Lib->GetItem(I)->IOStatusIndex())
            S += QStringLiteral("[/I:%1]").arg(IOStatusToString(C->IOStatusIndex()));
        return S;
    };
    String R = Entry(0);
    String Last = R;
    for (int I = 1; I < FConnections->Count(); ++I) {
        // ACount limits the pins looked at, though the first is written in any case. Pins 1 to 5
        // with ACount 3 and WithCount give "1,2,3...(5)".
        if (I >= ACount) {
            R += WithCount ? QStringLiteral("...(%1)").arg(FConnections->Count())
                           : QStringLiteral("...");
            break;
        }
        const String E = Entry(I);
        // With equal names only neighbouring repeats are dropped: 1,1,2,1 gives "1,2,1".
        if (Equal && E == Last)
            continue;
        R += QLatin1Char(',') + E;
        Last = E;
    }
    return R;
}

// Adds to lists passed in and creates a missing one when its first pin is found, so a null pointer
// stays null if no pin fits. The caller owns both lists; their objects are the symbol's own pins.
void TGdrSymbol::GetPLCAddresses(TNameStringList*& OutPuts, TNameStringList*& InPuts)
{
    const auto IsPlc = [](TSymbolType T) { return T == st_Plc || T == st_PlcRef; };
    if ((!IsPlc(FSymbolType1) && !IsPlc(FSymbolType2)) || !HasConnections())
        return;
    for (int I = 0; I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (C->Invisible() || !C->PinTexts())
            continue;
        TNameStringList** Target = nullptr;
        // Outputs are tested first, so a code that fits both filters is listed as an output.
        if (IOStatusInFilter(iof_PLCOutput, C->IOStatusIndex()))
            Target = &OutPuts;
        else if (IOStatusInFilter(iof_PLCInput, C->IOStatusIndex()))
            Target = &InPuts;
        if (!Target)
            continue;
        // The pin is handed out as the entry's object, so it must lead back to its symbol.
        C->SetSymbol(this);
        if (!*Target)
            *Target = new TNameStringList;
        (*Target)->AddObject(C->PinTexts()->PinFunction(), C);
    }
}

bool TGdrSymbol::HasNetList() const
{
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        if (const TPinTexts* T = FConnections->GetItem(I)->PinTexts(); T && !IsBlank(T->PinLabel()))
            return true;
    return false;
}

void TGdrSymbol::GetPinRowMask(String& AMask, Integer& ALen, TNameStringList*& AList) const
{
    // On this way out ALen and AList keep what the caller had in them; the empty mask is the sign
    // that there is no result.
    if (!HasConnections() || !PinTextsInUse()) {
        AMask.clear();
        return;
    }
    const auto Build = [&](const TConnections* Pins) {
        if (KeepPinNamesEqual()) {
            AList = new TNameStringList;
            AList->AddObject(Pins->GetItem(0)->PinName(), Pins->GetItem(0));
        } else {
            Pins->GetMaskList(AList);
        }
    };
    // The placed pins decide; the library pins step in when their mask is blank. If both are
    // blank, AList isn't touched.
    FConnections->GetPinRowMask(AMask, ALen);
    if (IsBlank(AMask)) {
        const TConnections* Lib = LibTypeConnections();
        if (Lib && Lib->Count() > 0) {
            Lib->GetPinRowMask(AMask, ALen);
            if (!IsBlank(AMask))
                Build(Lib);
        }
        return;
    }
    Build(FConnections);
}

void TGdrSymbol::GetPinTextList(TNameStringList*& AList)
{
    if (!PinTextsInUse() || !HasConnections())
        return;
    if (KeepPinNamesEqual()) {
        TConnection* C = FConnections->GetItem(0);
        const TPinTexts* T = C->PinTexts();
        // AList is overwritten with a new list for the caller. Its order is name, function, label,
        // description, with the pin as object of the first entry and the symbol as object of the
        // second.
        AList = new TNameStringList;
        AList->AddObject(T ? T->PinName() : String(), C);
        AList->AddObject(T ? T->PinFunction() : String(), this);
        AList->Add(T ? T->PinLabel() : String());
        AList->Add(T ? T->PinDescription() : String());
        return;
    }
    FConnections->GetPinTextList(AList, this);
}

void TGdrSymbol::SetPinTextList(TNameStringList* AList)
{
    if (!PinTextsInUse() || !HasConnections() || !AList)
        return;
    if (KeepPinNamesEqual()) {
        // Entry T - tt_PinName holds the text of type T, which relies on the type constants being
        // consecutive and in list order. A shorter list leaves the remaining texts unchanged; each
        // text goes to all pins.
        for (Integer T = tt_PinName; T <= tt_PinDescription; ++T)
            if (T - tt_PinName < AList->Count())
                FConnections->SetPASPinTexts(T, AList->Strings(T - tt_PinName));
        return;
    }
    FConnections->SetPinTextList(AList);
}

// Empty unless one name stands for all pins, since otherwise no single name could be given.
String TGdrSymbol::GetTerminalPinName() const
{
    if (KeepPinNamesEqual() && HasConnections() && PinTextsInUse())
        return FConnections->GetItem(0)->PinName();
    return String();
}

String TGdrSymbol::GetPowerRailNamePinName() const
{
    const String Name = FSymbolTexts ? FSymbolTexts->Name() : String();
    // For a bus bar the first pin speaks for the whole bar, as GetDBPinNameSection gives all its
    // pins the same name.
    if (FSymbolType1 == st_BusBar && HasConnections() && PinTextsInUse())
        return JoinWithColon(Name, FConnections->GetItem(0)->PinName());
    return Name;
}
