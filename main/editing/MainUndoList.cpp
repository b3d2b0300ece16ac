/*
 * Keeps the history of titled undo steps together with a redo list that mirrors it: running a step
 * collects the items that reverse it, and these become one step on the other list.
 * AddUndoItemObject is the gate for recorded steps; it diverts them into an open OLE group, wraps
 * untitled ones and empties the redo list unless the step comes from a redo. SetNextTitle has to
 * be called before the step is recorded, because SetControls then overwrites the title.
 */
#include "editing/MainUndoList.h"

#include "editing/UndoStepError.h"
#include "foundation/Language.h"

#include <QApplication>

namespace {

// Null for a null item or for one that carries no title.
TMainUndoItem* Titled(TUndoItem* AItem)
{
    return dynamic_cast<TMainUndoItem*>(AItem);
}

} // namespace

TMainUndoList::TMainUndoList(int ACapacity)
    : TUndoList(ACapacity), FRedoList(std::make_unique<TUndoList>(0))
{}

TMainUndoList::~TMainUndoList()
{
    // Dropped first, so nothing is notified while the lists are emptied.
    FOnSetControls = nullptr;
    TUndoList::ClearList();
    FRedoList->ClearList();
}

// Without a handler it sounds only in a widgets application; with no application or a plain core
// one it stays silent.
void TMainUndoList::Beep()
{
    if (OnBeep)
        OnBeep();
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

// Joins the parts with single spaces and skips ids of zero or below and empty texts; if nothing is
// left, text 345 stands in.
String TMainUndoList::MakeTitle(int Id1, int Id2, const String& AStr)
{
    String R;
    auto Add = [&R](const String& S) {
        if (S.isEmpty())
            return;
        if (!R.isEmpty())
            R += u' ';
        R += S;
    };
    if (Id1 > 0)
        Add(GetLanguageTextNoHotkey(Word(Id1)));
    if (Id2 > 0)
        Add(GetLanguageTextNoHotkey(Word(Id2)));
    Add(AStr);
    return R.isEmpty() ? GetLanguageTextNoHotkey(345) : R;
}

void TMainUndoList::SetNextTitle(int Id1, int Id2, const T3DLongPoint& ALastPos, const String& AStr)
{
    NextTitle = MakeTitle(Id1, Id2, AStr);
    LastPos = ALastPos;
}

void TMainUndoList::SetLastTitle(int Id1, int Id2, const String& AStr)
{
    TMainUndoItem* Last = Titled(this->Last());
    if (!Last)
        throw EUndoError(QStringLiteral("The undo history holds no step to title"));
    Last->FTitle = MakeTitle(Id1, Id2, AStr);
    SetControls();
}

String TMainUndoList::StepTitle(int AIndex) const
{
    const TMainUndoItem* M = Titled(Items(AIndex));
    return M ? M->FTitle : String();
}

TUndoItem* TMainUndoList::MakeItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                                   TMainObject* AChangeObject)
{
    return new TMainUndoItem(NextTitle, LastPos, AFunction, APage, AUndoObject, AChangeObject);
}

void TMainUndoList::AddUndoItemObject(TUndoItem* AUndoItem)
{
    // Held here so that the item is freed if CheckRecording throws.
    std::unique_ptr<TUndoItem> Item(AUndoItem);
    CheckRecording();
    if (FOleUndoList) {
        FOleUndoList->AddUndoItemObject(Item.release());
        return;
    }
    if (!Titled(Item.get())) {
        auto* M = new TMainUndoItem(NextTitle, LastPos, Item->UndoFunction(), Item->UndoPage(),
                                    Item->UndoObject(), Item->ChangeObject());
        // The new item takes over what the old one held; Release comes before reset, which deletes
        // the old one.
        M->SetParked(Item->TakeParked());
        Item->Release();
        Item.reset(M);
    }
    // A redone step must leave the remaining redo steps in place; any other new step makes them
    // obsolete.
    if (Item->UndoFunction() == uf_ListFromRedo)
        Item->SetUndoFunction(uf_List);
    else
        FRedoList->ClearList();
    TUndoList::AddUndoItemObject(Item.release());
    SetControls();
}

void TMainUndoList::ClearList()
{
    TUndoList::ClearList();
    FRedoList->ClearList();
    SetControls();
}

void TMainUndoList::SetControls()
{
    const TMainUndoItem* Last = Titled(this->Last());
    NextTitle = GetLanguageTextNoHotkey(345);
    if (Last)
        NextTitle += u' ' + Last->FTitle;
    if (FOnSetControls)
        FOnSetControls(Count() > 0, RedoCount() > 0, NextTitle);
}

// Always throws. An empty collector is simply dropped, and SetControls runs beforehand because the
// callers' own calls to it are not reached.
void TMainUndoList::FailStep(const String& ATitle, const T3DLongPoint& ALastPos,
                             std::unique_ptr<TUndoList> ACollector, bool ToRedo,
                             const String& AReason)
{
    // What was undone of the step stays reachable, so nothing it took off the page is lost.
    if (ACollector && ACollector->Count() > 0) {
        auto* Step =
            new TMainUndoItem(ATitle, ALastPos, uf_List, nullptr, ACollector.release(), nullptr);
        if (ToRedo) {
            Step->SetIsRedo(true);
            FRedoList->AddUndoItemObject(Step);
        } else {
            // Marked as coming from a redo so that the remaining redo steps survive the recording.
            Step->SetUndoFunction(uf_ListFromRedo);
            AddUndoItemObject(Step);
        }
    }
    SetControls();
    throw EUndoError(
        QStringLiteral("The step \"%1\" could not be %2: %3")
            .arg(ATitle, ToRedo ? QStringLiteral("undone") : QStringLiteral("redone"), AReason));
}

void TMainUndoList::Undo(TDrawControl* ADCt, int ACount, TDocPage*& ACurPage, TDrawing*& ADrawing,
                         T3DLongPoint& ALastPos)
{
    // Closes an open group so that it is the first step undone.
    EndOleUndo();
    bool Any = false;
    for (int K = 0; K < ACount; ++K) {
        // Asking for 5 steps with 3 recorded undoes the three, then beeps.
        if (Count() == 0) {
            Beep();
            if (Any)
                SetControls();
            return;
        }
        TUndoItem* Step = Last();
        // Read now, because UndoNext uses up the step.
        const String Title = Titled(Step) ? Titled(Step)->FTitle : String();
        const T3DLongPoint StepPos = Titled(Step) ? Titled(Step)->FLastPos : T3DLongPoint{};
        ALastPos = StepPos;
        auto Collector = std::make_unique<TUndoListRedoItems>();
        std::vector<TGdrSymbol*> Refs;
        TUndoRun Run{ADCt, ACurPage, ADrawing, Collector.get(), &Refs};
        try {
            UndoNext(Run);
            UpdatePendingReferences(Run);
        } catch (const EUndoItemError& E) {
            // What was undone before the failure stays undone, so the page, the drawing and the
            // references must be brought up to date before FailStep throws.
            ACurPage = Run.CurPage;
            ADrawing = Run.Drawing;
            UpdatePendingReferences(Run);
            FailStep(Title, StepPos, std::move(Collector), true, E.Message());
        }
        ACurPage = Run.CurPage;
        ADrawing = Run.Drawing;
        Any = true;
        // The redo step keeps the title and position of the step it reverses; an empty step
        // gets one too, or a later redo would land on another step.
        auto* Redo =
            new TMainUndoItem(Title, StepPos, uf_List, nullptr, Collector.release(), nullptr);
        Redo->SetIsRedo(true);
        FRedoList->AddUndoItemObject(Redo);
    }
    SetControls();
}

void TMainUndoList::Redo(TDrawControl* ADCt, TDocPage*& ACurPage, TDrawing*& ADrawing,
                         T3DLongPoint& ALastPos)
{
    // Closing an open group records a new step, which empties the redo list; Redo then only beeps.
    EndOleUndo();
    if (RedoCount() == 0) {
        Beep();
        return;
    }
    TUndoItem* Step = FRedoList->Last();
    const String Title = Titled(Step) ? Titled(Step)->FTitle : NextTitle;
    const T3DLongPoint StepPos = Titled(Step) ? Titled(Step)->FLastPos : LastPos;
    auto Collector = std::make_unique<TUndoList>(0);
    std::vector<TGdrSymbol*> Refs;
    TUndoRun Run{ADCt, ACurPage, ADrawing, Collector.get(), &Refs};
    try {
        FRedoList->UndoNext(Run);
        UpdatePendingReferences(Run);
    } catch (const EUndoItemError& E) {
        ACurPage = Run.CurPage;
        ADrawing = Run.Drawing;
        UpdatePendingReferences(Run);
        FailStep(Title, StepPos, std::move(Collector), false, E.Message());
    }
    ACurPage = Run.CurPage;
    ADrawing = Run.Drawing;
    AddUndoItemObject(
        new TMainUndoItem(Title, StepPos, uf_ListFromRedo, nullptr, Collector.release(), nullptr));
    SetControls();
}

void TMainUndoList::BeginOleUndo(const String& ATitle)
{
    // An open group may hold items that earlier steps reach: it becomes a step of its own.
    EndOleUndo();
    FOleUndoList = std::make_unique<TUndoList>(0);
    FOleTitle = ATitle;
}

void TMainUndoList::EndOleUndo()
{
    if (!FOleUndoList)
        return;
    // Moved out first, since AddUndoItemObject would otherwise put the group into itself.
    std::unique_ptr<TUndoList> Group = std::move(FOleUndoList);
    NextTitle = FOleTitle;
    LastPos = T3DLongPoint{};
    AddUndoItemObject(
        new TMainUndoItem(FOleTitle, T3DLongPoint{}, uf_List, nullptr, Group.release(), nullptr));
}
