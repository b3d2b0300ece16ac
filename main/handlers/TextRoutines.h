#pragma once

// The text tool's routines and the helpers they share (TextHandler.cpp, TextEdits.cpp).

#include "foundation/Counters.h"
#include "handlers/HandlerFrame.h"
#include "handlers/TextHandler.h"

class TGdrText;
class TTexts;

namespace texttool {

TTextToolServices& Services();
TSelectStatus& Sel(TDocWindow& W);
bool CtrlHeld(const TDocWindow& W);
double PageScale(const TDocWindow& W);
String BoxText();
TMainTextType CurTextType();
TTextCountRec& CountRec();
bool IsDataField(const TGdrText* T);
// The text in double quotes, cut to AMax characters.
String Shortened(const TGdrText* T, int AMax);
// The text under the point (the type filter, the Z rule of Alt and Shift).
TGdrText* FindTextAt(TDocWindow& W, const T3DLongPoint& P, TMainTextType AType, bool AWithDCt,
                     Integer& FindLay, TMainObject** ARefParent);
void StartTextRubberBand(TDocWindow& W, TGdrText& T, const T3DLongPoint& AOffset);
// The box's content, asked for first when AAsk (the captions' language texts); false when
// cancelled. The answer goes back into the box.
bool TextInputFromBox(TDocWindow& W, bool AAsk, bool AUpper, TMainTextType AType, int ACaption,
                      int APrompt, String& AResult);
// The text or the texts into the text link and the bar.
void LoadSpeedBar(TDocWindow& W, TGdrText* AText, TTexts* ATexts);
void ReadSpeedBarInto(TDocWindow& W, TGdrText* T);
void ChangeText(THandlerCall& C);

void CutOrDeleteText(THandlerCall& C);
void MoveText(THandlerCall& C);
void TextData(THandlerCall& C);
void CopyText(THandlerCall& C);
void PasteText(THandlerCall& C);
void SetTextData(THandlerCall& C);
void GetTextData(THandlerCall& C);
void SetTextVisible(THandlerCall& C);
void NegateOrUnderline(THandlerCall& C);
void AlignTexts(THandlerCall& C);
void SpaceTexts(THandlerCall& C);
void SwapTexts(THandlerCall& C);
void TextDrawOrder(THandlerCall& C);

} // namespace texttool
