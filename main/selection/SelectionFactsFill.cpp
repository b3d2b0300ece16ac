/*
 * Copies what is selected into a flat facts record, so its readers need no access to the selected
 * objects. The current object of each kind is handled first, then the multi-selection, the object
 * groups, and last a single warning hint. Fields inside a kind's block are written only when that
 * kind has a current object, so F must arrive with its defaults set; a reused record would keep
 * values from an earlier selection.
 */
#include "selection/SelectionFactsFill.h"

#include "document/DocPage.h"
#include "docwindow/SelectionFacts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ExtObj.h"
#include "symbols/ObjectGroups.h"
#include "symbols/OleCommands.h"
#include "symbols/OleObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"

namespace {

// A null object counts as having no warning, which lets the hint loop at the end pass current
// objects that are not set.
bool Warned(const TStatusObject* O)
{
    return O && O->WarningsAndErrors().FKind != wkNone;
}

// The area's lists may be null as well as empty; both give false.
template <class L> bool NotEmpty(const L* AList)
{
    return AList && AList->Count() > 0;
}

} // namespace

void FillSelectionFacts(const TSelectStatus& S, TKvnCommand ACommand, TSelectionFacts& F)
{
    F.MultiSelect = S.MultiSelect;
    F.SymbolCount = S.NoOfSelectedSymbols();
    F.DBTransferEnabled = S.DBTransferEnabled;

    if (const TGdrSymbol* Sym = S.CurSymbol) {
        F.HasSymbol = true;
        F.SymbolType = Sym->SymbolType1();
        F.SymbolHasArticle = Sym->SymbolTexts() && !Sym->SymbolTexts()->Article().isEmpty();
        F.SymbolWarning = Warned(Sym);
    }
    if (const TConnection* C = S.CurConnection) {
        F.HasConnection = true;
        F.ConnectionJoined = C->JointTo() != nullptr;
        F.ConnectionWarning = Warned(C);
    }
    if (const TGdrLine* L = S.CurLine) {
        F.HasLine = true;
        F.HasLinePoint = S.CurLinePoint != nullptr;
        F.LineClosed = L->ClosedLine();
        F.LineIsJumper = L->JumperLink();
        F.LineWithoutWireNo = L->WithOutWireNo();
        F.LineIsRefFrame = L->LineObjectType() == ot_RefFrame;
        F.LineWarning = Warned(L);
        F.LineStyle = int(L->LineStyle());
    }
    if (const TJoinPoint* End = S.CurLinePointEndOfSegment) {
        F.HasSegmentEnd = true;
        F.EndHasArrow = End->WithArrow();
        F.EndHasIsolation = End->WithInsulation();
    }
    if (const TGdrText* T = S.CurText) {
        F.HasText = true;
        F.TextType = T->TextType();
        F.TextLinkable = T->IsLinkAble();
        F.TextIsMeasure = S.IsMeasureText();
    }
    F.HasArc = S.CurArc != nullptr;
    if (const TExtObj* P = S.CurPicture) {
        F.HasPicture = true;
        // Verbs are read only from an OLE object that has a container; for other pictures OleVerbs
        // keeps the value F came with.
        if (auto* Ole = dynamic_cast<const TOleObj*>(P); Ole && Ole->OleContainer())
            F.OleVerbs = OleVerbs(*Ole->OleContainer());
    }

    const TSelectArea* Area = S.CurArea;
    F.AreaHasPictures = NotEmpty(Area->Pictures());
    F.AreaHasConnections = NotEmpty(Area->Connections());
    F.TerminalsOnly = S.IsTerminalsSelectedOnly();
    F.CablesOnly = S.OnlyCablesSelected();

    const TDocPage* Page = S.CurrentPage;
    F.PageHasGroups = Page && NotEmpty(Page->ObjGrps());
    F.OneObjectGroup = S.OneObjectSelected(ACommand);
    if (F.OneObjectGroup > 0)
        F.OneObjectGroupName = Page->ObjGrps()->GetObjGrpName(F.OneObjectGroup);
    Integer Common = -1;
    // The group is asked for only while the area is highlighted. Otherwise, or when the selected
    // objects share no group, the fact is -1.
    F.AreaGroup = S.AreaHighLighted() && S.SameGroupSelected(Common) ? Common : -1;
    F.SymbolGroup = S.OneObjectSelected(c_Symbol);
    F.LineGroup = S.OneObjectSelected(c_Line);
    F.ArcGroup = S.OneObjectSelected(c_Arc);
    F.TextGroup = S.OneObjectSelected(c_Text);
    F.PictureGroup = S.OneObjectSelected(c_Area);

    // The line's warning first, then the symbol's, then the pin's.
    for (const TStatusObject* O : {static_cast<const TStatusObject*>(S.CurLine),
                                   static_cast<const TStatusObject*>(S.CurSymbol),
                                   static_cast<const TStatusObject*>(S.CurConnection)})
        if (Warned(O)) {
            // The loop stops at the first object with a warning, so if both the line and the pin
            // have one, the line's hint is taken.
            F.WarningHint = O->WarningsAndErrors().FHint;
            break;
        }
}
