#pragma once
// The load commands of the Functions menu and the go-to commands of the View menu, which show the
// selected symbol's layout or schematic counterpart or the next or previous symbol of its name.

class QObject;
class TDocWindow;

// The mechanical load: all layout symbols of the page replaced, a list read, or a point asked.
void FunctionsMecLoadClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsPowerLoadClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsPlaceAvailClick(TDocWindow& AWindow, QObject* ASender);

void ViewGotoMechSymbolClick(TDocWindow& AWindow, QObject* ASender);
void ViewGotoSchemaSymbolClick(TDocWindow& AWindow, QObject* ASender);
void ViewGotoNextSymbolClick(TDocWindow& AWindow, QObject* ASender);
void ViewGotoPrevSymbolClick(TDocWindow& AWindow, QObject* ASender);
// The sender is a menu item whose "Tag" property (else its action data) holds a symbol.
void ViewGotoSelectSymbolClick(TDocWindow& AWindow, QObject* ASender);
