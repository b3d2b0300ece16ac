/*
 * Takes the clipboard shortcuts off a window's actions and later gives them back, and holds two
 * helpers for font design. DisableShortcuts and RestoreShortcuts work as a pair on FList, with
 * FDisabled set in between. The font helpers share no state with them.
 */
#include "handlers/ClipboardShortcuts.h"

#include "commandcontrol/MainActions.h"
#include "model/FontEdit.h"
#include "platform/rtl/Exceptions.h"

#include <QAction>

#include <limits>

namespace {

bool IsClipboardKey(const QKeySequence& AKey)
{
    static const QKeySequence Keys[] = {
        QKeySequence(Qt::CTRL | Qt::Key_A),       QKeySequence(Qt::CTRL | Qt::Key_C),
        QKeySequence(Qt::CTRL | Qt::Key_Insert),  QKeySequence(Qt::SHIFT | Qt::Key_Insert),
        QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_X),
        QKeySequence(Qt::CTRL | Qt::Key_V)};
    for (const QKeySequence& K : Keys)
        if (AKey == K)
            return true;
    return false;
}

Integer Checked(long long AValue)
{
    if (AValue < std::numeric_limits<Integer>::min() ||
        AValue > std::numeric_limits<Integer>::max())
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return Integer(AValue);
}

} // namespace

void TSavedClipboardShortcuts::Add(QAction* AAction)
{
    if (AAction)
        FList.push_back({AAction, AAction->shortcut()});
}

void TSavedClipboardShortcuts::DisableShortcuts(const QWidget* AForm)
{
    // Saving again now would save the emptied shortcuts and lose the real ones.
    if (FDisabled)
        return;
    FList.clear();
    for (const TMainActionDef& Def : MainActionDefs()) {
        QAction* Action = FindMainAction(AForm, String::fromLatin1(Def.Name));
        if (!Action || !IsClipboardKey(Action->shortcut()))
            continue;
        // Add reads the shortcut from the action, so it has to run before the shortcut is emptied.
        Add(Action);
        Action->setShortcut(QKeySequence());
    }
    FDisabled = true;
}

void TSavedClipboardShortcuts::RestoreShortcuts()
{
    // Item.Action is a QPointer: an action deleted in the meantime reads as null and is skipped.
    for (const TItem& Item : FList)
        if (Item.Action)
            Item.Action->setShortcut(Item.Shortcut);
    FList.clear();
    FDisabled = false;
}

void OffsetMarginRect(const TLongRect& ARect, TLongRect& AInner)
{
    // The sums run in 64 bits so that Checked can see an overflow. Left 0 and Right 210000 become
    // 60000 and 150000. AInner is written last, so it is unchanged after an exception and may be
    // the same object as ARect.
    TLongRect R;
    R.Left = Checked((long long)ARect.Left + 60000);
    R.Bottom = Checked((long long)ARect.Bottom + 80000);
    R.Right = Checked((long long)ARect.Right - 60000);
    R.Top = Checked((long long)ARect.Top - 80000);
    AInner = R;
}

std::unique_ptr<TEditFontArray> LoadEditFontFile(const String& AFileName)
{
    auto Buffer = std::make_unique<TEditFontArray>();
    if (!Buffer->LoadFromFile(AFileName))
        return nullptr;
    return Buffer;
}
