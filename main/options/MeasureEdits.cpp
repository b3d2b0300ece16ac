/*
 * Moves lengths between line edits and the text routines, reading the main window's units afresh
 * on each call, so a changed measuring unit counts from the next call on.
 */
#include "options/MeasureEdits.h"

#include "options/PointerPage.h"

#include <QLineEdit>

TLengthUnits MainLengthUnits()
{
    return TLengthUnits{SettingsMeasureUnit(), 2};
}

void SetEditMeasureText(QLineEdit* AEdit, Integer AValue, int ADecimals)
{
    AEdit->setText(MeasureEditText(AValue, ADecimals, MainLengthUnits()));
}

void CheckMeasureEdit(QLineEdit* AEdit, Integer AMin, Integer AMax, int ADecimals,
                      Integer AFallback)
{
    AEdit->setText(
        CheckMeasureText(AEdit->text(), AMin, AMax, ADecimals, AFallback, MainLengthUnits()));
}

void StepMeasureEdit(QLineEdit* AEdit, bool AUp, Integer AMin, int ADecimals, Integer AStep,
                     Integer AMax)
{
    // The step works on a copy, written back only on a true answer; otherwise the edit keeps its
    // text, cursor and selection, which setText would reset.
    String Text = AEdit->text();
    if (StepMeasureText(Text, AUp, AMin, ADecimals, AStep, AMax, MainLengthUnits()))
        AEdit->setText(Text);
}

void NormalizeMeasureEdit(QLineEdit* AEdit, Integer AMin, Integer AMax, int ADecimals,
                          Integer& AValue)
{
    AEdit->setText(
        NormalizeMeasureText(AEdit->text(), AMin, AMax, ADecimals, AValue, MainLengthUnits()));
}

void SpinMeasureEdit(QLineEdit* AEdit, bool AUp, Integer AMin, int ADecimals, Integer& AValue,
                     Integer AStep, Integer AMax)
{
    // Unlike StepMeasureEdit, the text goes back whatever the routine did, and AValue is handed
    // through by reference.
    String Text = AEdit->text();
    SpinMeasureText(Text, AUp, AMin, ADecimals, AValue, AStep, AMax, MainLengthUnits());
    AEdit->setText(Text);
}
