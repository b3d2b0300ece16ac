#pragma once

// The C interface of an optional pipe-class provider library. Texts in are zero-terminated
// UTF-16 (null = empty); texts out are allocated by the library and freed with
// MrlPipeFreeText. No exception crosses the boundary: a failing call answers null.
//
// MrlPipeGetClasses: one record per line, fields separated by tabs:
//   "C" name            a pipe class (the records up to the next "C" are its own)
//   "D" diameter        a nominal diameter
//   "M" column 0|1 v... a custom column, mandatory flag, allowed values
//   "K" diameter v...   an allowed combination, one value per custom column
// MrlPipeGetArticles(2): the articles, one per line. The values of MrlPipeGetArticles2 are
// joined by tabs, one per custom column; "\x01" stands for no value.
// MrlPipeIsCombinationAllowed: the values (as for MrlPipeGetArticles2) for the class and
// diameter; 1 allowed, 0 not, anything else a failure.

#include <cstdint>

extern "C" {
using TMrlPipeGetClasses = char16_t*();
using TMrlPipeGetArticles = char16_t*(const char16_t* AClass, const char16_t* ADN);
using TMrlPipeGetArticles2 = char16_t*(const char16_t* AClass, const char16_t* ADN,
                                       const char16_t* AValues);
using TMrlPipeIsCombinationAllowed = int(const char16_t* AClass, const char16_t* ADN,
                                         const char16_t* AValues);
using TMrlPipeFreeText = void(char16_t* AText);
}
