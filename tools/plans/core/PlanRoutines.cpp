#include "PlanRoutines.h"

#include "PlanSymbols.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/IntList.h"
#include "plugins/base/ToolLanguage.h"

#include <QFileInfo>

#include <cstring>

namespace plan {

namespace {

// The in-process form of the calls the readers run.
QVariantList CallDirect(TKvn& K, const TPlanCallSpec& C)
{
    const auto Arg = [&](int I) { return int32_t(C.In.value(I).toInt()); };
    const std::string_view M = C.Member;
    if (M == "GetSymbolType") {
        int32_t Type = 0;
        const bool Ok = K.TKvnOle::GetSymbolType(Arg(0), Arg(1), Type);
        return {Type, Ok};
    }
    if (M == "GetSymbolText") {
        String N, T, A, F;
        K.GetSymbolText(Arg(0), Arg(1), N, T, A, F);
        return {N, T, A, F};
    }
    if (M == "GetSymbolFileName") {
        String F;
        K.GetSymbolFileName(Arg(0), Arg(1), F);
        return {F};
    }
    if (M == "GetSymbolCompGroup") {
        int32_t G = -1, P = -1;
        const bool Ok = K.GetSymbolCompGroup(Arg(0), Arg(1), G, P);
        return {G, P, Ok};
    }
    if (M == "GetReferenceID") {
        String F, L, N, S;
        const bool Ok = K.TKvnOle::GetReferenceID(Arg(0), Arg(1), F, L, N, S);
        return {F, L, N, S, Ok};
    }
    if (M == "GetSymbolConnectionCount")
        return {K.GetSymbolConnectionCount(Arg(0), Arg(1))};
    if (M == "GetSymbolConnectionText") {
        String N, F, L, D;
        K.GetSymbolConnectionText(Arg(0), Arg(1), Arg(2), N, F, L, D);
        return {N, F, L, D};
    }
    if (M == "GetSymbolConnectionIOstatus") {
        int32_t S = 0;
        K.GetSymbolConnectionIOstatus(Arg(0), Arg(1), Arg(2), S);
        return {S};
    }
    if (M == "GetSymbolConnectionPosRel") {
        int32_t X = 0, Y = 0, Z = 0;
        K.GetSymbolConnectionPosRel(Arg(0), Arg(1), Arg(2), X, Y, Z);
        return {X, Y, Z};
    }
    if (M == "GetSymbolBox") {
        int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        K.TKvnOle::GetSymbolBox(Arg(0), Arg(1), Arg(2), X1, Y1, X2, Y2);
        return {X1, Y1, X2, Y2};
    }
    if (M == "GetTermList") {
        std::unique_ptr<TIntList> L;
        K.GetTermList(Arg(0), L);
        QVariantList Values;
        for (int I = 0; L && I < L->Count(); ++I)
            Values << (*L)[I];
        return {QVariant(Values)};
    }
    if (M == "GetTermListData") {
        int32_t S = 0, Conn = 0;
        K.GetTermListData(Arg(0), Arg(1), S, Conn);
        return {S, Conn};
    }
    throw Exception(QStringLiteral("No in-process form of %1").arg(QString::fromLatin1(C.Member)));
}

thread_local std::uint64_t CallCount = 0;

} // namespace

std::uint64_t HostRunCallCount()
{
    return CallCount;
}

std::vector<QVariantList> RunHostCalls(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls)
{
    CallCount += ACalls.size();
    return AKvn.BulkCalls(
        int(ACalls.size()), [&](int K) { return ACalls[size_t(K)].Member; },
        [&](int K) { return ACalls[size_t(K)].In; },
        [&](int K) { return CallDirect(AKvn, ACalls[size_t(K)]); });
}

String GetSymbolFullName(kvn::IKvnDocument* ADoc, int32_t ASymbolHandle)
{
    if (!ADoc)
        return {};
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(ADoc).Get_Drawing();
    if (!Drawing)
        return {};
    const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
        kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(-1, ASymbolHandle);
    if (!Symbol)
        return {};
    const kvn::KvnPtr<kvn::IKvnSymbol4> Symbol4 = Symbol.Query<kvn::IKvnSymbol4>();
    if (!Symbol4)
        return {};
    const kvn::KvnPtr<kvn::IKvnComponentName> Name =
        kvn::safe::IKvnSymbol4(Symbol4).Get_ComponentName();
    return Name ? kvn::safe::IKvnComponentName(Name).Get_FullName() : String();
}

String FindProjectSymbolFile(TKvn& AKvn, const String& AName)
{
    String Wanted = AName;
    if (QFileInfo(QString(AName).replace(u'\\', u'/')).suffix().isEmpty())
        Wanted += QStringLiteral(".SYM");
    std::unique_ptr<TStringList> Files;
    AKvn.GetSymbolFileNames(Files);
    const auto NamePart = [](const String& S) {
        return S.mid(std::max(S.lastIndexOf(u'\\'), S.lastIndexOf(u'/')) + 1);
    };
    for (int I = 0; Files && I < Files->Count(); ++I)
        if (NamePart(Files->Strings(I)).compare(NamePart(Wanted), Qt::CaseInsensitive) == 0)
            return Files->Strings(I);
    return AName;
}

void RemovePowerRailHandles(TKvn& AKvn, std::vector<int32_t>& AHandles)
{
    std::vector<TPlanCallSpec> Calls;
    for (int32_t H : AHandles)
        Calls.push_back({"GetSymbolType", {-1, H}});
    const std::vector<QVariantList> Out = RunHostCalls(AKvn, Calls);
    for (size_t K = AHandles.size(); K-- > 0;)
        if (Out[K].value(0).toInt() == 33)
            AHandles.erase(AHandles.begin() + std::ptrdiff_t(K));
}

void MakePlainSymbol(TKvn& AKvn, const TKvnSymbol& ASymbol)
{
    switch (ASymbol.SymbolType) {
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 10:
        AKvn.SetSymbolType(ASymbol.Page(), ASymbol.Handle(), 0);
        break;
    default:
        break;
    }
}

String PageRangeText(TKvn& AKvn, int AFirstPage, int ALastPage)
{
    return QStringLiteral("%1 %2 - %3")
        .arg(GetToolString(15088), AKvn.GetPageNumber(AFirstPage),
             AKvn.GetPageNumberAndChapter(ALastPage));
}

} // namespace plan
