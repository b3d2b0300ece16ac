/*
 * Carries out a list of calls to the program and returns their answers in the order of the calls.
 * With an application bus, calls are sent in windows and then read back; without one they are made
 * by name, one after another. An exception while reading an answer is stored in it, so the caller
 * decides what a failure means: Check raises it, Number reads it as 0.
 */
#include "tools/symboldoc/app/GlimmarPhases.h"

#include "tools/toolclient/Kvn.h"

#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace symboldoc {

std::vector<TPhaseAnswer> RunPhase(TKvn& AKvn, const std::vector<TPhaseCall>& ACalls, int AWindow)
{
    // Sized up front, so answer K always belongs to call K, failed or not.
    std::vector<TPhaseAnswer> Answers(ACalls.size());
    const auto Fail = [&](size_t AIndex, const std::exception& AError) {
        Answers[AIndex].Failed = true;
        Answers[AIndex].Error = String::fromUtf8(AError.what());
    };
    if (!AKvn.ApplicationBus()) {
        for (size_t K = 0; K < ACalls.size(); ++K) {
            try {
                // Objects of the object model come only over the bus.
                if (!ACalls[K].Object.IsNil())
                    throw Exception(QStringLiteral("%1.%2 needs the bus")
                                        .arg(QLatin1String(ACalls[K].Interface),
                                             QLatin1String(ACalls[K].Member)));
                Answers[K].Out = AKvn.CallByName(QLatin1String(ACalls[K].Member), ACalls[K].In);
            } catch (const std::exception& E) {
                Fail(K, E);
            }
        }
        return Answers;
    }
    std::vector<kvn::bus::TBusPendingCall> Open;
    // At least 1, or Start would never advance. 1200 calls with a window of 500 go out as 0-499,
    // 500-999 and 1000-1199.
    const size_t Window = size_t(std::max(1, AWindow));
    for (size_t Start = 0; Start < ACalls.size(); Start += Window) {
        const size_t End = std::min(ACalls.size(), Start + Window);
        Open.clear();
        for (size_t K = Start; K < End; ++K) {
            const TPhaseCall& C = ACalls[K];
            Open.push_back(C.Object.IsNil() ? AKvn.SendByName(QLatin1String(C.Member), C.In)
                                            : C.Object.Send(QLatin1String(C.Interface),
                                                            QLatin1String(C.Member), C.In));
        }
        for (size_t K = Start; K < End; ++K) {
            try {
                // Open starts again at 0 in each window: call 700 in the window from 500 is
                // Open[200].
                Answers[K].Out = Open[K - Start].Result();
            } catch (const std::exception& E) {
                Fail(K, E);
            }
        }
    }
    return Answers;
}

void Check(const std::vector<TPhaseAnswer>& AAnswers)
{
    for (const TPhaseAnswer& A : AAnswers)
        if (A.Failed)
            throw Exception(A.Error);
}

String Text(const TPhaseAnswer& A, int AIndex)
{
    // A failed call has an empty Out, and value() then yields an invalid variant rather than
    // reading out of range.
    return kvn::KvnVariantToString(A.Out.value(AIndex));
}

int32_t Number(const TPhaseAnswer& A, int AIndex)
{
    return A.Failed ? 0 : kvn::KvnVariantToNumber<int32_t>(A.Out.value(AIndex));
}

} // namespace symboldoc
