/*
 * Updates the references of a drawing and rebuilds the contact lists of its coils. A hook placed
 * on the drawing for the length of an update receives groups of symbols; each group's coil is
 * blanked and refilled from the component records of the coil and its contacts. The click handlers
 * wrap this with the command check, the question to the user and the marking of the file as
 * changed.
 */
#include "docwindow/commands/ReferenceCommands.h"

#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DBSymbolString.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/CommandSupport.h"
#include "editing/MainUndoList.h"
#include "foundation/DBStrings.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/SymbolTexts.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolListComponents.h"
#include "uicore/Dialogs.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Without an undo list nothing is hidden, as the change could not be taken back. The file is
// marked as changed only when the drawing reports that it hid something.
void HideUnreferenced(TDocWindow& AWindow, TSymbolType AType)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !AWindow.MainUndoList())
        return;
    if (D->SetUnreferencedSymbolsInvisible(AType, AWindow.MainUndoList())) {
        AWindow.FileHasChanged();
        AWindow.Redraw();
    }
}

} // namespace

// The hook is set only if the drawing has contact references switched on at this moment. It
// captures the window by pointer, so the window must outlive this scope.
TContactRefHookScope::TContactRefHookScope(TDocWindow& AWindow) : FDrawing(AWindow.Drawing())
{
    if (FDrawing && FDrawing->ContactRef() && FDrawing->ContactRef()->ContactRefOn()) {
        TDocWindow* Window = &AWindow;
        FDrawing->OnUpdateContactRef = [Window](const TRefGroupList& AList) {
            InsertContactRefs(*Window, AList);
        };
        FSet = true;
    }
}

// Clears the handler instead of putting an earlier one back, so these scopes must not be nested on
// one drawing.
TContactRefHookScope::~TContactRefHookScope()
{
    if (FSet)
        FDrawing->OnUpdateContactRef = nullptr;
}

namespace {

bool IsContactType(TSymbolType AType)
{
    return AType == st_Open || AType == st_Close || AType == st_Switch;
}

String ArticleOf(const TGdrSymbol* S)
{
    return S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
}

// Adds the contacts of one symbol's component record to the coil's contact list.
class TContactRefBuilder {
public:
    TContactRefBuilder(TDocWindow& AWindow, TGdrSymbol& ACoil) : FWindow(AWindow), FCoil(ACoil) {}
    // The first group seen is the coil's, because the coil is processed first; contacts sharing it
    // add nothing more. FLastGroup catches a repeat only when it follows directly, so contacts of
    // one group must arrive side by side. A group counts as done even if its article is not found.
    void Process(TGdrSymbol& S)
    {
        const Integer Group = S.MainGroupIndex();
        if (Group == FLastGroup || Group == FFirstGroup)
            return;
        if (FFirstGroup == -1)
            FFirstGroup = Group;
        FLastGroup = Group;
        const TComponentDatabaseBinding& DB = ComponentDatabaseBinding();
        if (DB.FindArticle(ArticleOf(&S)) <= 0)
            return;
        DB.GatherValues();
        const auto Value = [&DB](int AKind) {
            const String Column = DB.AssignedFieldName(AKind);
            return Column.isEmpty() ? String() : DB.FieldValue(Column);
        };
        const String Symbols = Value(dfSymbol);
        if (Symbols.trimmed().isEmpty())
            return;
        // Files, SubNames and Pins run in parallel by index. An entry without a matching sub name
        // is skipped, while a missing pin section just gives empty pins.
        TStringList Files, SubNames, Pins;
        ParseDBSectionString(Symbols, &Files, &SubNames);
        SplitDBStringSections(Value(dfPinName), &Pins);
        const String SubName = S.SymbolTexts() ? S.SymbolTexts()->StringSubName() : String();
        std::uint16_t Previous = 0;
        for (int I = 0; I < Files.Count(); ++I) {
            // The object slot carries a plain integer, not a pointer: the low 16 bits are a number
            // that groups neighbouring entries, the rest is kept as it is.
            const auto Attribute = Integer(reinterpret_cast<std::intptr_t>(Files.Objects(I)));
            const auto Low = std::uint16_t(Attribute & 0xFFFF);
            const bool Same = I > 0 && Low == Previous;
            Previous = Low;
            if (I >= SubNames.Count() || SubNames.Strings(I) != SubName)
                continue;
            // Neighbours with equal low parts share one number, and zero stays zero. With all sub
            // names matching, low parts 5, 5, 0, 7 become 1, 1, 0, 2 for a fresh builder; the
            // counter runs on into the next symbol, so numbers stay distinct across the coil's
            // components.
            std::uint16_t Number = 0;
            if (Low != 0 && !Same)
                Number = std::uint16_t(++FCounter);
            else if (Low != 0)
                Number = std::uint16_t(FCounter);
            const Integer Renumbered = Integer((Attribute & ~0xFFFF) | Number);
            AddContact(ParseDBSymbolString(Files.Strings(I)).FileName,
                       I < Pins.Count() ? Pins.Strings(I) : String(), Renumbered, S);
        }
    }

private:
    void AddContact(const String& AFile, const String& APins, Integer AAttribute, TGdrSymbol& S)
    {
        TDrawing* D = FWindow.Drawing();
        TGdrLibType* Type = FWindow.LoadLibType(AFile);
        if (!Type || !D || !D->LibTypes())
            return;
        // One contact type of the two is enough. A type that fails here and that nobody refers to
        // is offered for disposal, since it may have been loaded just for this test.
        if (!IsContactType(Type->SymbolType1()) && !IsContactType(Type->SymbolType2())) {
            if (Type->RefCount() == 0)
                D->LibTypes()->CanDispose(Type);
            return;
        }
        // The project lists the type; the contact entry holds it.
        if (Type->RefCount() == 0 && D->LibTypes()->IndexOf(Type) < 0)
            Type = D->LibTypes()->InsertLibType(Type, false);
        FCoil.Reference()->AddContactRef(Type, APins, AAttribute, S.TotGroupIndex());
    }

    TDocWindow& FWindow;
    TGdrSymbol& FCoil;
    Integer FLastGroup = -1;
    Integer FFirstGroup = -1;
    Integer FCounter = 0;
};

} // namespace

// An entry without a symbol names the page for the symbols after it. If several coils turn up the
// last one wins, and without a coil nothing is touched.
void InsertContactRefs(TDocWindow& AWindow, const TRefGroupList& AList)
{
    TDocPage* Walk = nullptr;
    TDocPage* CoilPage = nullptr;
    TGdrSymbol* Coil = nullptr;
    std::vector<TGdrSymbol*> Contacts;
    for (const TRefGroupEntry& E : AList) {
        if (!E.Symbol) {
            Walk = E.Page;
            continue;
        }
        if (ArticleOf(E.Symbol).trimmed().isEmpty())
            continue;
        if (E.Symbol->Reference() && E.Symbol->Reference()->RefType() == rt_FixedContactRef) {
            Coil = E.Symbol;
            CoilPage = Walk;
        } else if (IsContactType(E.Symbol->SymbolType1()) && E.Symbol->MainGroupIndex() > 0) {
            Contacts.push_back(E.Symbol);
        }
    }
    if (!Coil)
        return;
    // Undrawing must come before SetBlank, while the reference still holds what is on the screen.
    // It is needed only when the coil is on the page being shown.
    if (CoilPage && CoilPage == AWindow.CurPage() && AWindow.DrawControl())
        Coil->Reference()->UnDraw(AWindow.DrawControl());
    Coil->Reference()->SetBlank();
    TContactRefBuilder Builder(AWindow, *Coil);
    Builder.Process(*Coil);
    // Sorting brings the order the builder's group check relies on; being stable, it leaves ties
    // in list order.
    if (Contacts.size() > 1)
        std::stable_sort(Contacts.begin(), Contacts.end(), [](TGdrSymbol* A, TGdrSymbol* B) {
            return ArticleAndGroupSort(A, B) < 0;
        });
    for (TGdrSymbol* S : Contacts)
        Builder.Process(*S);
}

void RefUpdatePageChain(TDocWindow& AWindow, bool AChange, const TPageReference* APageReference,
                        const String& AFirstRef)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !AWindow.CurPage())
        return;
    D->RefUpdatePageChain(AWindow.DrawControl(), 0, AWindow.CurPage(), APageReference, AFirstRef);
    if (AChange) {
        AWindow.Redraw();
        AWindow.FileHasChanged();
    }
}

// Does not mark the file as changed; that is left to the callers. The local struct restores the
// cursor even if the update throws.
void UpdateReference(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct TNormal {
        ~TNormal() { QGuiApplication::restoreOverrideCursor(); }
    } Normal;
    D->UpdateReference(AWindow.DrawControl(), true, D, 0, AWindow.CurPage());
}

void FunctionsUpdateRefClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsUpdateRef, ASender))
        return;
    {
        TContactRefHookScope Hook(AWindow);
        UpdateReference(AWindow);
    }
    AWindow.FileHasChanged();
}

void FunctionsUnrefCablesInvClick(TDocWindow& AWindow, QObject*)
{
    HideUnreferenced(AWindow, st_Cable);
}

void FunctionsUnrefSignalsInvClick(TDocWindow& AWindow, QObject*)
{
    HideUnreferenced(AWindow, st_Signal);
}

// Any answer but 1 leaves the references alone. After recreating them it runs the normal update
// command, which fills them again under the contact hook.
void FunctionsReCreateReferenceClick(TDocWindow& AWindow, QObject* ASender)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !StandardClick(ci_FunctionsReCreateReference, ASender))
        return;
    if (AskYesNo(ProgramTitle(), GetLanguageText(1752), mtConfirmation, true) != 1)
        return;
    AWindow.FileHasChanged();
    D->ReCreateReference();
    FunctionsUpdateRefClick(AWindow, ASender);
}

// Works without a command check or question. The hook is built after the recreation, so it goes by
// the drawing's contact reference state at that point, and it lasts until the update is done.
void RecreateRelayReference(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return;
    AWindow.FileHasChanged();
    D->ReCreateRelayReference();
    TContactRefHookScope Hook(AWindow);
    UpdateReference(AWindow);
}
