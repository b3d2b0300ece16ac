/*
 * Decides whether a ground plane may get an isometric view, and fills that view with copies of the
 * plane's objects. A page of another type, or one with neither lines nor symbols, is refused with
 * an error box before the user is asked. The filling reads the iso page's angle to turn the texts,
 * so the angle has to be set beforehand.
 */
#include "handlers/Isometric.h"

#include "document/DocPage.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <cmath>

bool ConfirmIsometricView(TDocPage& APage)
{
    if (APage.PageType() != pt_GroundPlane) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(36), mtError);
        return false;
    }
    const bool NoLines = !APage.Lines() || APage.Lines()->Count() == 0;
    const bool NoSymbols = !APage.Symbols() || APage.Symbols()->Count() == 0;
    if (NoLines && NoSymbols) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(37), mtError);
        return false;
    }
    return AskYesNoCancel(ProgramTitle(), GetLanguageText(35), mtConfirmation, 1) == 1;
}

TLongPoint GetIsometricOrigin(const TDocPage&)
{
    return TLongPoint{0, 0};
}

// The turn grows with the part of the quarter covered: with angle 600, direction 450 loses 300 *
// 450 / 900 = 150 and becomes 300, while 900 becomes 600.
Integer IsometricTextDirection(Integer ADirection, Integer AAngle)
{
    const int D = ADirection;
    const int R = D % 1800;
    if (R == 0)
        return ADirection;
    // Multiples of 1800 have returned already, so a remainder of 0 means an upright text, which
    // takes the full turn.
    int Q = R % 900;
    if (Q == 0)
        Q = 900;
    const double Turn = double(900 - AAngle) * Q / 900.0;
    return Integer(D - int(std::nearbyint(Turn)));
}

void SetPageIsometricOrigin(TDrawControl* ADCt, TDocPage& AGroundPage, TDocPage& AIsoPage)
{
    if (TLines* Lines = AGroundPage.Lines())
        for (int I = 0, N = Lines->Count(); I < N; ++I)
            AIsoPage.InsertLine(Lines->Line(I)->Copy());
    if (TTexts* Texts = AGroundPage.Texts())
        for (int I = 0, N = Texts->Count(); I < N; ++I) {
            TGdrText* Copy = Texts->Items(I)->Copy();
            Copy->SetDirection(IsometricTextDirection(Copy->Direction(), AIsoPage.ISOangle()));
            AIsoPage.InsertText(Copy);
        }
    if (TArcs* Arcs = AGroundPage.Arcs())
        for (int I = 0, N = Arcs->Count(); I < N; ++I)
            AIsoPage.InsertArc(Arcs->Arc(I)->Copy());
    if (TSymbols* Symbols = AGroundPage.Symbols())
        for (int I = 0, N = Symbols->Count(); I < N; ++I)
            AIsoPage.InsertSymbol(Symbols->Symbol(I)->Copy());
    if (!ADCt)
        return;
    // Comes after the copying, so the page already holds its objects when it is asked for its
    // centring origin.
    AIsoPage.SetISOorigo(AIsoPage.GetCentrateOrigo(ADCt));
    ADCt->SetISOorigo(AIsoPage.ISOorigo());
}
