#pragma once

// Component rules over lists of placed symbols: text comparison for sorting, the sort routines,
// group numbering by article and the component filters and counts. Entries that are no placed
// symbol are passed over (a sort routine puts them first).

#include "model/ObjectLists.h"
#include "symbols/Symbol.h"

// 1 when A's text of that type sorts after B's (natural order), -1 when they differ otherwise,
// 0 when equal; a symbol without texts sorts first.
int CompareSymbolTexts(TMainTextType ATextType, const TGdrSymbol* A, const TGdrSymbol* B,
                       bool WithSubName);
// What CompareSymbolTexts compares of one symbol, read once when many symbols are sorted.
struct TSymbolSortText {
    bool HasTexts = false;
    String Text;
};
TSymbolSortText SymbolSortText(TMainTextType ATextType, const TGdrSymbol* S, bool WithSubName);
// CompareSymbolTexts of the two symbols these were read from.
int CompareSymbolSortTexts(const TSymbolSortText& A, const TSymbolSortText& B);

// Sort routines of symbol lists (negative when the first sorts first).
int GroupANDArticleSort(TMainObject* O1, TMainObject* O2);
int ArticleAndGroupSort(TMainObject* O1, TMainObject* O2);
int ArticleAndGroupPinLengthSort(TMainObject* O1, TMainObject* O2);
int ArticleSort(TMainObject* O1, TMainObject* O2);
int NameSort(TMainObject* O1, TMainObject* O2);
int NameSubNameSort(TMainObject* O1, TMainObject* O2);
int NameGroupNoPinSort(TMainObject* O1, TMainObject* O2);
int NamePinNameSort(TMainObject* O1, TMainObject* O2);
int LineColorWidthNameSort(TMainObject* O1, TMainObject* O2);
int LineColorNameSort(TMainObject* O1, TMainObject* O2);
int LineWidthNameSort(TMainObject* O1, TMainObject* O2);

// Numbers the components of a list by article: ungrouped symbols with a blank article get 1,
// the others the next number no symbol of the list uses, shared by equal articles.
void AssignGroupIndex(TKvnObjectList* AList);
// TGdrSymbol::CheckArticleSetGroupIndex of every symbol; true when any changed.
bool CheckArticleSetGroupIndex(TKvnObjectList* AList, const String& AArticle);
// The filters compare with ASymbol's IsSameComponent, names not compared.
void RemoveNotSameComponent(TKvnObjectList* AList, const TGdrSymbol* ASymbol);
void RemoveSameComponent(TKvnObjectList* AList, const TGdrSymbol* ASymbol);
int CountComponentSymbols(const TKvnObjectList* AList, const TGdrSymbol* ASymbol);
// The number of components: symbols on pages that are neither normal schematic nor layout pages
// count for nothing.
int ComponentCount(const TKvnObjectList* AList);
