#pragma once
// The commands of symbol design: the symbol mode switches, the symbol options, editing a placed
// symbol's type, states shown as layers, and the tidy-up of the symbol page before it is saved.

class QObject;
class TDocWindow;

// Tidies the page being designed before it is written: zero-length and extended segments go, the
// page's pen, drawing and reference flags follow its objects, doubled connections are shown (the
// save goes on), the connections are sorted (a bus bar's along the bar, others by pin name) and
// the stretch point is set.
void CheckSaveSymbol(TDocWindow& AWindow);

void FunctionsReferenceClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsConnectionsClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSymbolOptClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsEditFromProjectClick(TDocWindow& AWindow, QObject* ASender);
// ASender's checked state says whether the page shows its states as layers.
void StatesToLaysBtnClick(TDocWindow& AWindow, QObject* ASender);

void RegisterDesignCommands();
