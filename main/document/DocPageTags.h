#pragma once

// The codes of a page's own texts in data lists: the object a data list entry of such a text
// carries names the page and the text.

class TDocPage;
class TObject;

constexpr int pte_Title = 1;
constexpr int pte_Name = 2;
constexpr int pte_Article = 3;
constexpr int pte_Type = 4;
constexpr int pte_Function = 5;
// Page data value i is pte_LocalData + i.
constexpr int pte_LocalData = 6;

// True when ACarrier is the entry of a page's own text; APage and ACode then name it.
bool PageTagEntryCode(const TObject* ACarrier, TDocPage*& APage, int& ACode);
