// The renaming checks of the window that the page and insert commands call.

#include "designations/RefIDStrings.h"
#include "docwindow/DocWindow.h"
#include "foundation/LogMessages.h"

#include <atomic>

bool TDocWindow::CheckChangeSymbolRefIds(TDocPage* APage, TObject* AObject, bool AChangeAll,
                                         TFrameOrPageAction AAction, const TRefIDSyntax& ASyntax,
                                         TUndoList* AUndoList, const TRefIDRec& AOldRefID,
                                         TSymbTextLink* ASymbTextLink)
{
    if (!HasRefIdChangeCheck()) {
        // The symbols keep their designations; said once, the callers ask it often.
        static std::atomic_bool Logged{false};
        if (!Logged.exchange(true))
            LogMessage(QStringLiteral("The designation change check is not available: symbols "
                                      "keep their reference designations"));
        return true;
    }
    return RefIdChangeCheck()(*this, AUndoList, APage, AObject, AChangeAll, AAction, ASyntax,
                              AOldRefID, ASymbTextLink);
}
