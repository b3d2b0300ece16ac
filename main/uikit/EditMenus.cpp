/*
 * Builds and runs two kinds of context menu for text boxes. The shared menu keeps one fixed set of
 * items, and Bind() points them at the box about to show it and sets their state. The other kind
 * is built per box by a helper, which adds the chosen items, runs them on the box and refreshes
 * their enabled state each time the menu opens. AttachEditBoxPopupMenu() creates such a menu once
 * and records it in a property of the box. Captions and the symbol shortcut come from program-wide
 * settings read during building, so they must be set beforehand.
 */
#include "uikit/EditMenus.h"

#include "uicore/Dialogs.h"
#include "uikit/SmallDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

struct TKvnPopUpCaptions {
    const char* Undo = "&Undo";
    const char* Cut = "Cu&t";
    const char* Copy = "&Copy";
    const char* Paste = "&Paste";
    const char* Delete = "&Delete";
    const char* UpLine = "Up&Line";
    const char* UnderLine = "U&nderLine";
    const char* InsertChar = "&Insert Char";
    const char* SelectAll = "Select &All";
    const char* LinkText = "Text Link";
};

// Created at the first call and then shared by all menus. Later changes do not reach captions
// already copied into actions.
TEditBoxPopupLangStrings& LangStrings()
{
    static TEditBoxPopupLangStrings Strings;
    return Strings;
}

TEditBoxPopupShortcuts& Shortcuts()
{
    static TEditBoxPopupShortcuts Keys;
    return Keys;
}

// Attaching and looking up must use the same property name, or a box would be given a second menu.
const char* const PopupMenuProperty = "mrlPopupMenu";

} // namespace

// The order of these calls is the order on screen. The items start without text, which
// SetAllText() fills in.
TKvnPopUp::TKvnPopUp(QWidget* AParent) : QMenu(AParent)
{
    fMenuItemUndo = addAction(QString());
    fMenuItem1 = addSeparator();
    fMenuItemCut = addAction(QString());
    fMenuItemCopy = addAction(QString());
    fMenuItemPaste = addAction(QString());
    fMenuItemDelete = addAction(QString());
    fMenuItem2 = addSeparator();
    fMenuItemUpLine = addAction(QString());
    fMenuItemUnderLine = addAction(QString());
    fMenuItem3 = addSeparator();
    fMenuItemInsertChar = addAction(QString());
    fMenuItem4 = addSeparator();
    fMenuItemSelectAll = addAction(QString());
    fMenuItem5 = addSeparator();
    FMenuItemLinkText = addAction(QString());
    SetAllText();
}

// Overwrites captions given through the setters, so those must be called again afterwards. The
// character picker's texts stay as they are.
void TKvnPopUp::SetAllText()
{
    const TKvnPopUpCaptions C;
    fMenuItemUndo->setText(QString::fromUtf8(C.Undo));
    fMenuItemCut->setText(QString::fromUtf8(C.Cut));
    fMenuItemCopy->setText(QString::fromUtf8(C.Copy));
    fMenuItemPaste->setText(QString::fromUtf8(C.Paste));
    fMenuItemDelete->setText(QString::fromUtf8(C.Delete));
    fMenuItemUpLine->setText(QString::fromUtf8(C.UpLine));
    fMenuItemUnderLine->setText(QString::fromUtf8(C.UnderLine));
    fMenuItemInsertChar->setText(QString::fromUtf8(C.InsertChar));
    fMenuItemSelectAll->setText(QString::fromUtf8(C.SelectAll));
    FMenuItemLinkText->setText(QString::fromUtf8(C.LinkText));
    for (QAction* Separator : {fMenuItem1, fMenuItem2, fMenuItem3, fMenuItem4, fMenuItem5})
        Separator->setSeparator(true);
}

// The state is a snapshot, so this has to run before each showing of the menu. Handlers of the
// previous box are replaced in full.
void TKvnPopUp::Bind(QObject* AOwner, const TBinding& B)
{
    // The pointers refer into B and are used only during this call; connect() stores its own copy
    // of the handler.
    const std::pair<QAction*, const std::function<void()>*> Items[] = {
        {fMenuItemUndo, &B.Undo},
        {fMenuItemCut, &B.Cut},
        {fMenuItemCopy, &B.Copy},
        {fMenuItemPaste, &B.Paste},
        {fMenuItemDelete, &B.Delete},
        {fMenuItemSelectAll, &B.SelectAll},
        {fMenuItemUpLine, &B.UpLine},
        {fMenuItemUnderLine, &B.UnderLine},
        {fMenuItemInsertChar, &B.InsertChar},
        {FMenuItemLinkText, &B.LinkText},
    };
    for (const auto& [Action, Handler] : Items) {
        // Drops every connection made from the action's signals, so a box bound earlier no longer
        // reacts to the item.
        Action->disconnect();
        // An empty function would throw when called, so it is not connected. AOwner as context
        // ends the connection when the box is destroyed.
        if (*Handler)
            connect(Action, &QAction::triggered, AOwner, *Handler);
    }
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    fMenuItemUndo->setEnabled(B.CanUndo);
    for (QAction* A : {fMenuItemCut, fMenuItemCopy, fMenuItemDelete})
        A->setEnabled(B.Selected);
    // Looks at text only: with just a picture on the clipboard, Paste is grey.
    fMenuItemPaste->setEnabled(Clipboard && !Clipboard->text().isEmpty());
    fMenuItemSelectAll->setEnabled(B.HasText);
    fMenuItemUpLine->setVisible(B.UpLineShown);
    fMenuItemUnderLine->setVisible(B.UnderLineShown);
    // The separator belongs to both mark items: it stays if only one of them is shown and goes
    // when neither is.
    fMenuItem2->setVisible(B.UpLineShown || B.UnderLineShown);
    fMenuItemUpLine->setEnabled(B.Selected);
    fMenuItemUnderLine->setEnabled(B.Selected);
    // The two public flags are read here, so a change to them shows at the next Bind().
    fMenuItemInsertChar->setEnabled(fEnabledInsertChar);
    fMenuItemInsertChar->setVisible(fVisibleInsertChar);
    fMenuItem3->setVisible(fVisibleInsertChar);
    FMenuItemLinkText->setVisible(bool(B.LinkText));
    fMenuItem5->setVisible(bool(B.LinkText));
}

void TKvnPopUp::SetUndoText(const String& AText)
{
    fMenuItemUndo->setText(AText);
}

void TKvnPopUp::SetCutText(const String& AText)
{
    fMenuItemCut->setText(AText);
}

void TKvnPopUp::SetCopyText(const String& AText)
{
    fMenuItemCopy->setText(AText);
}

void TKvnPopUp::SetPasteText(const String& AText)
{
    fMenuItemPaste->setText(AText);
}

void TKvnPopUp::SetDeleteText(const String& AText)
{
    fMenuItemDelete->setText(AText);
}

void TKvnPopUp::SetUnderLineText(const String& AText)
{
    fMenuItemUnderLine->setText(AText);
}

void TKvnPopUp::SetUpLineText(const String& AText)
{
    fMenuItemUpLine->setText(AText);
}

void TKvnPopUp::SetInsertCharText(const String& AText)
{
    fMenuItemInsertChar->setText(AText);
}

void TKvnPopUp::SetSelectAllText(const String& AText)
{
    fMenuItemSelectAll->setText(AText);
}

void TKvnPopUp::SetLinkTextText(const String& AText)
{
    FMenuItemLinkText->setText(AText);
}

void TKvnPopUp::SetInsertDlgText(const String& AText)
{
    FInsertDlgText = AText;
    // The picker takes its three texts together, so each of these setters sends all of them. If
    // only the Ok text is changed, the caption goes along as "Insert Char" and the other button as
    // "&Cancel".
    SetCharPickerTexts(FInsertDlgText, FOkText, FCancelText);
}

void TKvnPopUp::SetOkText(const String& AText)
{
    FOkText = AText;
    SetCharPickerTexts(FInsertDlgText, FOkText, FCancelText);
}

void TKvnPopUp::SetCancelText(const String& AText)
{
    FCancelText = AText;
    SetCharPickerTexts(FInsertDlgText, FOkText, FCancelText);
}

void TKvnPopUp::SetInsertDlgShortcut(const QKeySequence& AShortcut)
{
    fMenuItemInsertChar->setShortcut(AShortcut);
}

QKeySequence TKvnPopUp::InsertDlgShortcut() const
{
    // The action itself holds the shortcut; there is no second copy to keep in step.
    return fMenuItemInsertChar->shortcut();
}

// The order given here has no effect on the menu, whose order is fixed in the helper's
// constructor.
TGenPopupOptions AllPopupOptions()
{
    return {goUndo, goCut, goCopy, goDelete, goPaste, goSelectAll, goInsertSymbol};
}

void TEditBoxPopupHelper::SetLanguageStrings(const TEditBoxPopupLangStrings& AStrings)
{
    LangStrings() = AStrings;
}

void TEditBoxPopupHelper::SetLanguageStrings(const String& AUndo, const String& ACut,
                                             const String& ACopy, const String& ADelete,
                                             const String& APaste, const String& ASelectAll,
                                             const String& AInsertSymbol)
{
    // The parameters are all strings and their order differs from that of the struct's fields,
    // with Delete before Paste. The compiler cannot notice two swapped arguments.
    TEditBoxPopupLangStrings S;
    S.Undo = AUndo;
    S.Cut = ACut;
    S.Copy = ACopy;
    S.Delete = ADelete;
    S.Paste = APaste;
    S.SelectAll = ASelectAll;
    S.InsertSymbol = AInsertSymbol;
    LangStrings() = S;
}

void TEditBoxPopupHelper::SetShortcuts(const TEditBoxPopupShortcuts& AShortcuts)
{
    Shortcuts() = AShortcuts;
}

TEditBoxPopupHelper::TEditBoxPopupHelper(QWidget* AEditBox, TEditBoxPopupMenu* AMenu,
                                         TGenPopupOptions AOptions)
    : QObject(AEditBox), FEditBox(AEditBox), FPopupMenu(AMenu)
{
    // At most one of the two pointers is set, and the lambdas below choose by it. They are
    // captured by value, because the lambdas outlive this constructor.
    auto* Line = qobject_cast<QLineEdit*>(AEditBox);
    auto* Memo = qobject_cast<QPlainTextEdit*>(AEditBox);
    const auto Selected = [Line, Memo] {
        return Line ? Line->hasSelectedText() : Memo && Memo->textCursor().hasSelection();
    };
    // Pairs the line edit's method with the memo's method of the same purpose and returns one
    // function that calls whichever fits the box.
    const auto Call = [Line, Memo](auto ALine, auto AMemo) {
        return [=] {
            if (Line)
                (Line->*ALine)();
            else if (Memo)
                (Memo->*AMemo)();
        };
    };
    const TEditBoxPopupLangStrings& S = LangStrings();
    const auto HasItems = [this] { return !FPopupMenu->actions().isEmpty(); };
    if (AOptions.Contains(goUndo))
        AddItem(QStringLiteral("PopupUndo"), S.Undo, Call(&QLineEdit::undo, &QPlainTextEdit::undo),
                [Line, Memo] {
                    return Line ? Line->isUndoAvailable()
                                : Memo && Memo->document()->isUndoAvailable();
                });
    // Added only below existing items: with goCopy alone the menu is still empty here and does not
    // begin with a separator.
    if (HasItems())
        FPopupMenu->addSeparator();
    if (AOptions.Contains(goCut))
        AddItem(QStringLiteral("PopupCut"), S.Cut, Call(&QLineEdit::cut, &QPlainTextEdit::cut),
                Selected);
    if (AOptions.Contains(goCopy))
        AddItem(QStringLiteral("PopupCopy"), S.Copy, Call(&QLineEdit::copy, &QPlainTextEdit::copy),
                Selected);
    // Paste stays enabled whatever the clipboard holds, unlike in the shared menu.
    if (AOptions.Contains(goPaste))
        AddItem(QStringLiteral("PopupPaste"), S.Paste,
                Call(&QLineEdit::paste, &QPlainTextEdit::paste), [] { return true; });
    if (AOptions.Contains(goDelete))
        AddItem(
            QStringLiteral("PopupDelete"), S.Delete,
            [Line, Memo] {
                // Without a selection del() would remove the character after the cursor; the item
                // is enabled only with one, so it removes the selected text. textCursor() returns
                // a copy, but the removal through it changes the document.
                if (Line)
                    Line->del();
                else if (Memo)
                    Memo->textCursor().removeSelectedText();
            },
            Selected);
    if (AOptions.Contains(goInsertSymbol)) {
        if (HasItems())
            FPopupMenu->addSeparator();
        AddItem(
            QStringLiteral("PopupInsertSymbol"), S.InsertSymbol, [this] { InsertSymbol(); },
            [] { return true; });
    }
    if (AOptions.Contains(goSelectAll)) {
        if (HasItems())
            FPopupMenu->addSeparator();
        AddItem(QStringLiteral("PopupSelectAll"), S.SelectAll,
                Call(&QLineEdit::selectAll, &QPlainTextEdit::selectAll), [Line, Memo] {
                    return Line ? !Line->text().isEmpty() : Memo && !Memo->document()->isEmpty();
                });
    }
    // Selection and undo state change while the menu is closed, so they are read just before it
    // appears.
    connect(FPopupMenu, &QMenu::aboutToShow, this, &TEditBoxPopupHelper::UpdateItems);
}

void TEditBoxPopupHelper::AddItem(const String& AName, const String& ACaption,
                                  std::function<void()> AExecute, std::function<bool()> AEnabled)
{
    // The caption serves as the key, so an item whose text is already in the menu is skipped.
    // Translated captions must therefore differ from one another.
    for (const QAction* Existing : FPopupMenu->actions())
        if (Existing->text() == ACaption)
            return;
    // The box owns the action, since adding an action to a menu does not hand over ownership.
    auto* Action = new QAction(ACaption, FEditBox);
    Action->setObjectName(QStringLiteral("Act") + AName);
    // Adding the action to the box as well makes the key work without opening the menu, and the
    // widget context limits it to the time when this box has the focus.
    if (AName == QStringLiteral("PopupInsertSymbol") && !Shortcuts().InsertSymbol.isEmpty()) {
        Action->setShortcut(Shortcuts().InsertSymbol);
        Action->setShortcutContext(Qt::WidgetShortcut);
        FEditBox->addAction(Action);
    }
    connect(Action, &QAction::triggered, this, std::move(AExecute));
    FPopupMenu->addAction(Action);
    // Kept beside its test so that UpdateItems() can ask again at each opening.
    FUpdates.emplace_back(Action, std::move(AEnabled));
}

void TEditBoxPopupHelper::UpdateItems()
{
    for (auto& [Action, Enabled] : FUpdates)
        Action->setEnabled(Enabled());
}

void TEditBoxPopupHelper::InsertSymbol()
{
    const QChar Char = AskForSymbolChar();
    // A null character means there is nothing to insert, and the box is left unchanged.
    if (Char.isNull())
        return;
    // Typed into the box, as if from the keyboard.
    QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, String(Char));
    // Key code 0 leaves the text to carry the character, so the box handles it as typing, and a
    // selection is replaced. sendEvent() returns after the event is handled, which allows it to
    // live on the stack.
    QApplication::sendEvent(FEditBox, &Press);
}

TEditBoxPopupMenu::TEditBoxPopupMenu(QWidget* AEditBox, TGenPopupOptions AOptions)
    : QMenu(AEditBox), FOwner(AEditBox)
{
    // The helper is a child of the box, not of this menu. It fills the menu at once, so the items
    // exist when the constructor ends.
    FPopupHelper = new TEditBoxPopupHelper(AEditBox, this, AOptions);
}

QMenu* EditBoxPopupMenu(QWidget* AEditBox)
{
    // A box without the property yields an empty variant, which becomes a null pointer and so a
    // null result.
    return qobject_cast<QMenu*>(AEditBox->property(PopupMenuProperty).value<QObject*>());
}

QMenu* AttachEditBoxPopupMenu(QWidget* AEditBox, TGenPopupOptions AOptions)
{
    // The options are not looked at for a box that already has its menu, so a second call cannot
    // add items.
    if (QMenu* Existing = EditBoxPopupMenu(AEditBox))
        return Existing;
    auto* Menu = new TEditBoxPopupMenu(AEditBox, AOptions);
    // Stored as a plain QObject pointer, the type EditBoxPopupMenu() asks for when it reads the
    // property.
    AEditBox->setProperty(PopupMenuProperty, QVariant::fromValue<QObject*>(Menu));
    // With this policy Qt emits the signal used below instead of opening the box's standard menu.
    AEditBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position within the box while popup() expects screen coordinates. Menu as
    // context ends the connection if the menu is deleted before the box.
    QObject::connect(
        AEditBox, &QWidget::customContextMenuRequested, Menu,
        [AEditBox, Menu](const QPoint& APos) { Menu->popup(AEditBox->mapToGlobal(APos)); });
    return Menu;
}
