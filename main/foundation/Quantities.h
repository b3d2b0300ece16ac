#pragma once

#include "platform/rtl/Types.h"

// Quantities: a whole quantity is stored as it is, any other as minus its hundredths.
// Quantities are never negative; encoding one raises ERangeError and keeps AStored.
void EncodeQuantity(Integer& AStored, double AQuantity);
double DecodeQuantity(Integer AStored);

// Designation order codes: three hexadecimal digits naming the aspect (1 function, 2 location,
// 3 product) at places 1, 2 and 3; 0x123 is the default order.
Integer AspectOrderItem(Integer APlace, Integer AOrder);
Integer AspectOrderPlace(Integer AValue, Integer AOrder); // 0 when the value does not occur
Integer MakeAspectOrder(Integer AFirst, Integer ASecond, Integer AThird);

bool IsWordRange(Int64 V);
Word ClampToWord(Int64 V);
Integer CompareIntegers(Int64 A, Int64 B);
Integer CompareIntegers2(Int64 A, Int64 B);
void MakeOddPenWidth(Integer& W);

// A signed percent step p stands for the factor (|p| + 100) / 100, its reciprocal below 0.
double SignedPercentToScale(Integer P);
Integer ScaleToSignedPercent(double F); // ERangeError for a factor that is not positive
String FormatScaleRatio(double Scale);  // "1:n" below 1, else "n:1"; ERangeError when not positive
