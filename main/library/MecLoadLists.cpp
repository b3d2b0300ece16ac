#include "library/MecLoadLists.h"

#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/MecComps.h"
#include "symbols/SymbolList.h"

#include <QCursor>
#include <QGuiApplication>

#include <exception>
#include <utility>

namespace {

constexpr Word txMecLoadReport = 1171;
constexpr Word txPowerLoadReport = 1561;
constexpr Word txSymbolSetReport = 1602;

bool PowerPage(const TDocPage& APage)
{
    return APage.PageType() == pt_Schematic && APage.PageFunction() == pf_Power;
}

TMecComps* NewList(TDrawing& ADrawing, const String& ASearchText, bool AAccessories)
{
    FreeMecLoadList(ADrawing);
    ADrawing.MecComps = new TMecComps(&ADrawing);
    ADrawing.MecComps->BuildMecComps(ASearchText, AAccessories);
    return ADrawing.MecComps;
}

// Runs ABuild; a failure frees the list and is reported instead of being lost.
template <class F> bool Guarded(TDrawing& ADrawing, Word ACaption, F&& ABuild)
{
    try {
        return std::forward<F>(ABuild)();
    } catch (const Exception& E) {
        FreeMecLoadList(ADrawing);
        ReportMecLoadFailure(ACaption, E.Message());
    } catch (const std::exception& E) {
        FreeMecLoadList(ADrawing);
        ReportMecLoadFailure(ACaption, String::fromUtf8(E.what()));
    }
    return false;
}

} // namespace

TMecLoadWaitCursor::TMecLoadWaitCursor()
    : FActive(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (FActive)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TMecLoadWaitCursor::~TMecLoadWaitCursor()
{
    if (FActive)
        QGuiApplication::restoreOverrideCursor();
}

void FreeMecLoadList(TDrawing& ADrawing)
{
    delete std::exchange(ADrawing.MecComps, nullptr);
}

void ReportMecLoadFailure(Word ACaption, const String& AError)
{
    TMemoWindowRequest R;
    R.Caption = GetLanguageTextNoHotkey(ACaption);
    R.Width = 450;
    R.Height = 200;
    R.Lines << AError;
    ShowMemoWindow(R);
}

bool BuildMecLoadList(bool APower, bool AAllLayoutPages, TDrawing& ADrawing, bool AAccessories,
                      const String& ASearchText, TDocPage* APage)
{
    FreeMecLoadList(ADrawing);
    if (!APage)
        return false;
    const bool Suits =
        APower ? PowerPage(*APage)
               : (APage->PageType() == pt_Schematic || APage->PageType() == pt_GroundPlane) &&
                     APage->PageFunction() == pf_Normal;
    if (!Suits)
        return false;
    return Guarded(ADrawing, APower ? txPowerLoadReport : txMecLoadReport, [&] {
        TMecComps* List = NewList(ADrawing, ASearchText, AAccessories);
        if (AAllLayoutPages) {
            TMecLoadWaitCursor Wait;
            for (int I = 0; ADrawing.Pages() && I < ADrawing.Pages()->Count(); ++I) {
                TDocPage* P = ADrawing.Pages()->Page(I);
                if (P && P->NormalGroundPlane() && !List->FindMissing(P, nullptr)) {
                    FreeMecLoadList(ADrawing);
                    break;
                }
            }
            return ADrawing.MecComps != nullptr;
        }
        if (List->FindMissing(APage, nullptr))
            return true;
        FreeMecLoadList(ADrawing);
        return false;
    });
}

bool BuildSymbolSetList(TDrawing& ADrawing, TDocPage* APage, const String& ASearchText)
{
    FreeMecLoadList(ADrawing);
    if (!APage || APage->PageType() != pt_Schematic ||
        (APage->PageFunction() != pf_Normal && APage->PageFunction() != pf_Power))
        return false;
    return Guarded(ADrawing, txSymbolSetReport, [&] {
        if (NewList(ADrawing, ASearchText, false)->Count() > 0)
            return true;
        FreeMecLoadList(ADrawing);
        return false;
    });
}

void FindUnknownMecSymbols(bool APower, TDrawing& ADrawing, TDocPage* APage, TSymbols* AList)
{
    if (!APage || !AList || (APower ? !PowerPage(*APage) : !APage->NormalGroundPlane()))
        return;
    // The pending list of a load command stays as it is.
    TMecComps Comps(&ADrawing);
    try {
        Comps.BuildMecComps(String(), false);
        Comps.FindMissing(APage, AList);
    } catch (const std::exception&) {
        // A selection aid: nothing found is the answer.
    }
}
