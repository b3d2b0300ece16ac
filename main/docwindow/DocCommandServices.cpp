/*
 * Stores the callback tables that other subsystems register for the window's commands and reports
 * entries that are absent. Each table lives in a static of its own type. Its set function replaces
 * it whole, and its get function returns a constant reference to it.
 */
#include "docwindow/DocCommandServices.h"

#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

namespace {

// One object per type, made on first use with empty callbacks, so a table can be read before it is
// registered. Two services of the same type would share one slot.
template <class T> T& Slot()
{
    static T Services;
    return Services;
}

} // namespace

void ReportServiceNotAvailable(const char* AEntry)
{
    const String Text = Format(GetLanguageText(63000), {String::fromLatin1(AEntry)});
    LogMessage(Text);
    MessageDlgOk(ProgramTitle(), Text, mtError);
}

// Setting a table does not merge it: an entry left empty in the new table is gone, even if the old
// one had it.
#define MRL_SERVICE_TABLE(Type, Name)                                                              \
    void Set##Name(Type AServices)                                                                 \
    {                                                                                              \
        Slot<Type>() = std::move(AServices);                                                       \
    }                                                                                              \
    const Type& Name()                                                                             \
    {                                                                                              \
        return Slot<Type>();                                                                       \
    }

MRL_SERVICE_TABLE(TListServices, ListServices)
MRL_SERVICE_TABLE(TListSetupServices, ListSetupServices)
MRL_SERVICE_TABLE(TEditorDialogServices, EditorDialogServices)
MRL_SERVICE_TABLE(TListFileServices, ListFileServices)
MRL_SERVICE_TABLE(TNetListServices, NetListServices)
MRL_SERVICE_TABLE(TListImportServices, ListImportServices)
MRL_SERVICE_TABLE(TComponentDbServices, ComponentDbServices)
MRL_SERVICE_TABLE(TDataInputServices, DataInputServices)

void HideSelectionWindowFor(const TDocWindow* AWindow, bool AOwnOnly)
{
    const TDataInputServices& S = DataInputServices();
    // Both entries are needed, one to learn the owner and one to hide the window.
    if (!S.SelectionWindowOwner || !S.HideSelectionWindow)
        return;
    const TDocWindow* Owner = S.SelectionWindowOwner();
    // If the selection window lists window A, then (A, true) and (B, false) hide it, while (A,
    // false) and (B, true) leave it.
    if (Owner && (!AWindow || (Owner == AWindow) == AOwnOnly))
        S.HideSelectionWindow();
}
MRL_SERVICE_TABLE(TObjectInfoServices, ObjectInfoServices)
MRL_SERVICE_TABLE(TEditorDialogs2Services, EditorDialogs2Services)
MRL_SERVICE_TABLE(TTerminalRowServices, TerminalRowServices)
MRL_SERVICE_TABLE(TLayoutRouterServices, LayoutRouterServices)
MRL_SERVICE_TABLE(TObjectListerServices, ObjectListerServices)
MRL_SERVICE_TABLE(TOpenTargetServices, OpenTargetServices)
