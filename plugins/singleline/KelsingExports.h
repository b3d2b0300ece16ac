#pragma once
// The three plain functions of Kelsing.so that draw a single-line diagram for another plug-in,
// without a form. The caller binds the library by its absolute path in the program folder and
// looks the functions up by these names.
//
// Conventions: C linkage, default visibility, no special calling convention. Text in is
// const char16_t* in the automation interfaces' string form (length-prefixed UTF-16; null is
// empty). Text out is a KvnBStr made with KvnAllocString, which the caller frees with
// KvnFreeString. Booleans are int32_t (0 false). The application is borrowed for the call.
// No function lets an exception out.

#include "libraries/automation/abi/AllInterfaces.h"

#include <cstdint>

extern "C" {

// The version of Kelsing.so in the program folder ("17.0.0.0"); "0" without file or version data.
void GetSLDVersionNumber(kvn::KvnBStr* version);
typedef void (*TGetSLDVersionNumber)(kvn::KvnBStr* version);

// The placeholder symbol file for a component without a single-line symbol: "SLDDummy".
void GetSLDDummyName(kvn::KvnBStr* name);
typedef void (*TGetSLDDummyName)(kvn::KvnBStr* name);

// Lays out the comma texts of connection and data lines and draws them into a new document of
// the application, which stays the active document. 1 when drawn without an application
// error, else 0 (a failure is logged).
int32_t Draw1LinesInAutomation(kvn::IKvnApplication* app, const char16_t* connections,
                               const char16_t* data, int32_t startX, int32_t startY,
                               int32_t spaceWidth, int32_t spaceHeight, int32_t pageWidth,
                               int32_t pageHeight, int32_t nameVisible, int32_t typeVisible,
                               int32_t functionMode, int32_t mergeRepeated, int32_t ignored,
                               int32_t textSelector, const char16_t* separator,
                               const char16_t* feedName, const char16_t* pageSize);
typedef int32_t (*TDraw1LinesInAutomation)(kvn::IKvnApplication*, const char16_t*, const char16_t*,
                                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                           const char16_t*, const char16_t*, const char16_t*);
}
