#include "document/DocFreeNames.h"

#include "platform/rtl/Classes.h"

#include <vector>

void TFreeNameSearch::AddAll(const TStrings& AList)
{
    for (int I = 0; I < AList.Count(); ++I)
        FUsed.insert(AList.Strings(I));
}

TNameStrRec TFreeNameSearch::Find(const TNameStrRec& AStart, bool AFirstRun, TNoSys ANoSys,
                                  Integer AStartNo)
{
    // Prepared as FindFreeName prepares it (against no list it takes no step).
    TNameStrRec C;
    FindFreeName(AStart, nullptr, FFullName, C, AFirstRun, ANoSys, AStartNo);
    TNoSys NoSys = ANoSys;
    if (NoSys == nsAuto)
        NoSys = GuessCounterType(C.Name);
    else if (NoSys < ns2 || NoSys > ns8plusEn)
        NoSys = ns10;
    std::vector<String> Walked;
    // Never more steps than names in use, as FindFreeName bounds its walk.
    const int Steps = Count();
    for (int I = 0; I < Steps; ++I) {
        const String Full = FFullName(C, false);
        if (!FUsed.contains(Full))
            break;
        Walked.push_back(Full);
        // Used names stay used, so a walk from here ends where the earlier one ended or later.
        if (const auto It = FSkip.constFind(Full); It != FSkip.constEnd())
            C = It.value();
        else
            C.Name = IncrementCounterText(C.Name, true, NoSys, 1, false);
    }
    for (const String& W : Walked)
        FSkip.insert(W, C);
    return C;
}
