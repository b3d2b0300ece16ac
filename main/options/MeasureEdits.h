#pragma once

// The length edits as plain line edits: each wrapper moves the edit's text through the length
// routines of options_core, in the main window's measuring and system units.

#include "optionrules/LengthEdits.h"

class QLineEdit;

// The units the main window shows and reads lengths in (the measuring unit of the settings; the
// system unit mm).
TLengthUnits MainLengthUnits();

void SetEditMeasureText(QLineEdit* AEdit, Integer AValue, int ADecimals);
void CheckMeasureEdit(QLineEdit* AEdit, Integer AMin, Integer AMax, int ADecimals,
                      Integer AFallback);
void StepMeasureEdit(QLineEdit* AEdit, bool AUp, Integer AMin, int ADecimals, Integer AStep,
                     Integer AMax);
void NormalizeMeasureEdit(QLineEdit* AEdit, Integer AMin, Integer AMax, int ADecimals,
                          Integer& AValue);
void SpinMeasureEdit(QLineEdit* AEdit, bool AUp, Integer AMin, int ADecimals, Integer& AValue,
                     Integer AStep, Integer AMax);
