/*
 * Keeps one process-wide set of printing callbacks: SetPrintingServices swaps the set,
 * PrintingServices gives read-only access to it, and PrintingHooks reports which callbacks are
 * filled.
 */
#include "printing/PrintingServices.h"
#include "printing/RegisterPrinting.h"

namespace {

TPrintingServices& Hooks()
{
    // Built on the first call, so a registration during static initialisation finds it ready.
    static TPrintingServices H;
    return H;
}

} // namespace

void SetPrintingServices(TPrintingServices AHooks)
{
    // Replaces the whole set: callbacks left empty in AHooks are lost, even if filled before.
    Hooks() = std::move(AHooks);
}

const TPrintingServices& PrintingServices()
{
    return Hooks();
}

THookList PrintingHooks()
{
    return {
        {"printing: symbol hint texts", "docwindow_commands",
         [] { return bool(PrintingServices().SymbolHint); }},
        {"printing: line hint texts", "docwindow_commands",
         [] { return bool(PrintingServices().LineHint); }},
        // The contact references come from the component database.
        {"printing: contact references", "contact_references",
         [] { return bool(PrintingServices().InsertContactRefs); }},
        {"printing: layer dialog", "dialogs (later)",
         [] { return bool(PrintingServices().ShowLayers); }},
        {"printing: update all lists", "list updates",
         [] { return bool(PrintingServices().UpdateAllLists); }},
    };
}
