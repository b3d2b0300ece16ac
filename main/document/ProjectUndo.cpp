/*
 * Carries undo records from project-wide changes to the registered hooks, which are one set shared
 * by the whole program. A TUndoGroupRecorder checks the hooks when it is constructed, makes its
 * group on the first record and passes it on in Finish, which its destructor also calls. A null
 * undo list turns recording off and makes the hooks unnecessary.
 */
#include "document/ProjectUndo.h"

#include "foundation/LogMessages.h"
#include "platform/rtl/Exceptions.h"

namespace {

TProjectUndoHooks& Hooks()
{
    // Built on the first call, so hooks can be registered during static initialisation too.
    static TProjectUndoHooks H;
    return H;
}

} // namespace

void SetProjectUndoHooks(TProjectUndoHooks AHooks)
{
    Hooks() = std::move(AHooks);
}

bool HasProjectUndoHooks()
{
    return Hooks().CreateGroup && Hooks().AddUndoItem;
}

void CheckProjectUndoHooks(const TObject* AUndoList, const char* AOperation)
{
    if (AUndoList && !HasProjectUndoHooks())
        throw EInvalidOpException(
            QStringLiteral("%1 cannot record undo items: the undo layer is not registered")
                .arg(QLatin1String(AOperation)));
}

void AddChangeUndoItem(TObject* AUndoList, TDocPage* APage, std::unique_ptr<TObject> ACopy,
                       TObject* AObject)
{
    if (AUndoList)
        Hooks().AddUndoItem(AUndoList, puf_Change, APage, std::move(ACopy), AObject);
}

TUndoGroupRecorder::TUndoGroupRecorder(TObject* AUndoList, const char* AOperation)
    : FUndoList(AUndoList)
{
    CheckProjectUndoHooks(AUndoList, AOperation);
}

TUndoGroupRecorder::~TUndoGroupRecorder()
{
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        Finish();
    } catch (const std::exception& E) {
        // Only reached while another failure unwinds; the undo list misses this group.
        LogMessage(QStringLiteral("An undo group could not be recorded: %1")
                       .arg(QString::fromUtf8(E.what())));
    }
}

void TUndoGroupRecorder::RecordChange(TDocPage* APage, TObject* AObject,
                                      const std::function<std::unique_ptr<TObject>()>& AMakeCopy)
{
    if (TObject* Group = List())
        Hooks().AddUndoItem(Group, puf_Change, APage, AMakeCopy(), AObject);
}

void TUndoGroupRecorder::RecordItem(int AFunction, TDocPage* APage, TObject* AObject)
{
    if (TObject* Group = List())
        Hooks().AddUndoItem(Group, AFunction, APage, std::unique_ptr<TObject>(), AObject);
}

TObject* TUndoGroupRecorder::List()
{
    if (FUndoList && !FGroup)
        FGroup = Hooks().CreateGroup();
    return FGroup.get();
}

void TUndoGroupRecorder::Finish()
{
    if (!FUndoList || !FGroup)
        return;
    // The list pointer is cleared before the hook runs. If the hook throws, the destructor's
    // Finish does not try again, and FGroup still owns the group and frees it.
    TObject* List = std::exchange(FUndoList, nullptr);
    Hooks().AddUndoItem(List, puf_Group, nullptr, std::unique_ptr<TObject>(), FGroup.get());
    // The list owns the group once the item is in.
    (void)FGroup.release();
}
