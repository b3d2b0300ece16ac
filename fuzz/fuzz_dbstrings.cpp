// Fuzzing of the component database's symbol and pin-name strings and of the shown text of a
// data field. The input (UTF-8) is split at its first newline into a symbol string and a
// pin-name string, which are also taken as a data field's pretext and value. A parsed string
// must keep within its limits, the entry search never answers 0 and removing entries in turn
// must shorten every list by one (down to an empty component for lists of up to 1,000 entries).
// The data field composes its text with the symbol string as pretext and the ";" parts of the
// pin-name string as its values, and collects several values within the bound.

#include "foundation/DBStrings.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Exceptions.h"
#include "startup/RegisterAll.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/Symbol.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAll();
    return 0;
}

namespace {

void ComposeField(const String& APreText, const String& AValues)
{
    const QStringList Values = AValues.split(u';');
    int Calls = 0;
    TDataField F(AValues.left(16), 0, 25, 0, to_LB, 0, {0, 0, 0});
    F.DataFunction = [&](const String&, Integer AIndex, Byte, TDfOptions*, TDataField*) {
        ++Calls;
        return AIndex >= 0 && AIndex < Values.size() ? Values[AIndex] : String();
    };
    F.SetPreText(APreText);
    F.SetFieldWidth(Integer(APreText.size() % 24));
    F.SetWrapText(APreText.size() % 2 == 0);
    F.SetFillChar(APreText.isEmpty() ? QChar(u' ') : APreText.back());
    String S;
    for (const Integer No : {5, 14, 17, 84}) {
        F.SetDataNo(No);
        for (const Word Status : {Word(0), Word(ds_ShowData), Word(ds_ShowData | ds_Computed),
                                  Word(ds_ShowData | ds_Computed | ds_ShowTextOnData)}) {
            F.SetDataStatus(Status);
            F.GetDrawText(F.TheText(), nullptr, S);
            F.IsBlank();
        }
        S.clear();
        Calls = 0;
        F.GetRefIDOrRefRemarksDatafieldValue(Integer(Values.size() % 5), 1 << 30, S, 0);
        if (Calls > 2 * MaxDataFieldValues + 1)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size > 8192)
        return 0;
    const String Input = QString::fromUtf8(reinterpret_cast<const char*>(Data), int(Size));
    const int Newline = Input.indexOf(u'\n');
    const String Symbols = Newline < 0 ? Input : Input.left(Newline);
    String Pins = Newline < 0 ? String() : Input.mid(Newline + 1);

    for (int Flags = 0; Flags < 4; ++Flags)
        ComposeDataFieldText(Symbols, Pins, Flags & 1, Flags & 2);
    std::array<bool, Ean13ModuleCount> Modules{};
    Ean13Modules(Symbols, Modules);
    ComposeField(Symbols, Pins);

    TStringList List, Names, Articles;
    try {
        ParseDBSectionString(Symbols, &List, &Names);
    } catch (const EConvertError&) {
        if (List.Count() != 0)
            std::abort();
        return 0;
    }
    if (List.Count() > MaxDBStringEntries || Names.Count() != List.Count())
        std::abort();
    for (int I = 0; I < List.Count(); ++I)
        Articles.Add(List.Strings(I));

    String Item;
    for (int N = 1; N <= 64 && GetDBStringSection(Symbols, N, Item); ++N)
        if (FindDBStringSectionIndex(Item, Symbols) == 0)
            std::abort();
    IsSimpleDBString(Symbols);
    try {
        for (int S = 1; S <= 8; ++S)
            std::unique_ptr<TNameStringList>(GetDBStringSectionList(Pins, S, nullptr, S % 2 == 0));
    } catch (const EConvertError&) {
        // a section of more pins than a string may hold
    }

    // Each removal shifts the lists, so emptying a list of thousands costs seconds: long lists
    // lose only their first entries.
    TRemovedSection Removed;
    const int Removals = List.Count() > 1000 ? 64 : List.Count();
    for (int Guard = 0; Guard < Removals && List.Count() > 0; ++Guard) {
        const int Before = List.Count();
        RemoveDBStringSectionItem(0, Pins, String(), &Removed, &Names, &List, &Articles);
        if (List.Count() >= Before || Names.Count() != List.Count() ||
            Articles.Count() != List.Count() || Guard > MaxDBStringEntries)
            std::abort();
    }
    return 0;
}
