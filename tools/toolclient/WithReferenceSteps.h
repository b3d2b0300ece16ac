#pragma once
// The with-reference display of symbols (handle, flag) of the active project over the bus, in
// three dependent steps: the symbols looked up, their flags read, and only those that differ set.
// Setting the flag renews the references of the symbol's whole page, so a symbol that shows as
// asked already is left alone. The first two steps send their calls through ATrack, which hands
// back the pending call it keeps for its caller's wait; each step reads the answers of the step
// before.

#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TWithReferenceSteps {
public:
    explicit TWithReferenceSteps(std::vector<std::pair<int32_t, bool>> AFlags)
        : FFlags(std::move(AFlags))
    {}
    const std::vector<std::pair<int32_t, bool>>& Flags() const { return FFlags; }
    static Exception Failed()
    {
        return Exception(
            QStringLiteral("Error setting reference on symbol (Symbol.WithReference)"));
    }

    template <class FTrack> void LookUp(const kvn::bus::TKvnBusObject& ADrawing, FTrack&& ATrack)
    {
        if (ADrawing.IsNil())
            throw Failed();
        const kvn::bus::IKvnDrawingProxy Drawing(ADrawing);
        for (const auto& [Handle, Flag] : FFlags)
            FSymbols.push_back(ATrack(Drawing.Send_GetSymbolFromHandle(-1, Handle)));
    }
    // Every answer of the step before is read before a call of this one goes: a caller that did
    // not wait for them waits once, not once a call.
    template <class FTrack> void Read(FTrack&& ATrack)
    {
        std::vector<kvn::bus::TKvnBusObject> Symbols;
        for (const kvn::bus::TBusPending<kvn::bus::TKvnBusObject>& P : FSymbols) {
            Symbols.push_back(P.Result());
            if (Symbols.back().IsNil())
                throw Failed();
        }
        for (const kvn::bus::TKvnBusObject& Symbol : Symbols)
            FShown.push_back(ATrack(kvn::bus::IKvnSymbolProxy(Symbol).Send_Get_WithReference()));
        FFound = std::move(Symbols);
    }
    // The flags read: the indexes of the symbols whose flag differs from the one asked.
    std::vector<std::size_t> ToSet() const
    {
        std::vector<bool> Shown;
        for (const kvn::bus::TBusPending<bool>& P : FShown)
            Shown.push_back(P.Result());
        std::vector<std::size_t> Result;
        for (std::size_t K = 0; K < FFlags.size(); ++K) {
            if (Shown[K] != FFlags[K].second)
                Result.push_back(K);
        }
        return Result;
    }
    kvn::bus::TBusPending<void> SendSet(std::size_t AIndex) const
    {
        return kvn::bus::IKvnSymbolProxy(FFound[AIndex])
            .Send_Set_WithReference(FFlags[AIndex].second);
    }

private:
    std::vector<std::pair<int32_t, bool>> FFlags;
    std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> FSymbols;
    std::vector<kvn::bus::TKvnBusObject> FFound;
    std::vector<kvn::bus::TBusPending<bool>> FShown;
};
