#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"

#include <QChar>
#include <QList>
#include <QStringList>

// Filling string lists from delimited texts and back, and small list helpers.

// Empties AList and fills it from AText in one update bracket, split only at the list's
// delimiter: blanks and control characters before and after an item are skipped; an item that
// begins with the list's quote character is a quoted string (a doubled quote stands for one);
// any other item runs to the delimiter or a control character, blanks included. A delimiter at
// the very end adds an empty item.
void SetDelimitedTextStrict(const String& AText, TStrings* AList);
// The same, but an item may be quoted with a double quote, a single quote or the list's quote
// character.
void SetDelimitedTextAnyQuote(TStrings* AList, const String& AText);
// Empties AList and fills it from AText by the delimited-text rules of string lists: parts end
// at ADelimiter and also at blanks and control characters, a part in double quotes is taken
// whole, a delimiter at the very end adds an empty part. A quoted part without its closing quote
// raises EConvertError and leaves AList as it was.
void SetDelimitedList(QChar ADelimiter, const String& AText, TStrings* AList);
// The items of AList joined with ADelimiter, without quoting.
void ListToCommaText(QChar ADelimiter, const TStrings* AList, String& S);

// ADest emptied and filled with the items (and objects) of ASrc; returns ADest.
TStrings* AssignStringList(TStrings* ADest, const TStrings* ASrc);
// A new list holding the one item "0" (the layer list meaning all layers); the caller owns it.
TStringList* NewStringListWithZero();

// Sorts the rows AFirst to ALast (0-based, inclusive) by the text in column AColumn in natural
// order; a row without that column sorts as an empty text. Rows of equal text keep their order.
void SortRowsByColumn(QList<QStringList>& ARows, int AColumn, int AFirst, int ALast);

// When S is "%" followed by a whole number n (blanks allowed around it) and AList has a line n
// (from 0), S becomes that line and the result is true; otherwise S is unchanged.
bool ResolvePercentIndex(const TStrings* AList, String& S);
