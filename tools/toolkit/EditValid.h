#pragma once
// Edit fields and combo boxes of the settings windows that check their text when the user leaves
// them (a number, an integer, a range, a multiple, a required text) and keep the focus while it
// is wrong.

#include "platform/rtl/Types.h"

#include <QComboBox>
#include <QLineEdit>

class QFocusEvent;
class QObject;

// The texts the checks show; one set for the whole program. MustBeBetween takes the minimum and
// the maximum, MustContainChar the required text, MustBeMultibleOf the step.
struct TValidErrorStrings {
    String NotANumber = QStringLiteral("A number is expected in this field");
    String NotAnInteger = QStringLiteral("An integer is expected in this field");
    String MustBeBetween = QStringLiteral("The number must be between %g and %g");
    String MustContainChar = QStringLiteral("The field must contain %s");
    String MustBeMultibleOf = QStringLiteral("The number must be a multible of %g");
};

class TValidation {
public:
    bool IsInteger() const { return FIsInteger; }
    // An integer is a number too.
    void SetIsInteger(bool value);
    bool IsNumber() const { return FIsNumber; }
    void SetIsNumber(bool value) { FIsNumber = value; }
    long double MinValue() const { return FMinValue; }
    void SetMinValue(long double value) { FMinValue = value; }
    long double MaxValue() const { return FMaxValue; }
    void SetMaxValue(long double value) { FMaxValue = value; }
    const String& MustContain() const { return FMustContain; }
    void SetMustContain(const String& value) { FMustContain = value; }
    long double MultibleOf() const { return FMultibleOf; }
    void SetMultibleOf(long double value) { FMultibleOf = value; }

    // False after showing the first broken rule's message (an information box, OK only). Numbers
    // take "," and "." alike; the range is checked only when its ends differ.
    bool Validate(const String& text) const;

    static TValidErrorStrings GetErrorStrings();
    static void SetErrorStrings(const TValidErrorStrings& strings);

private:
    bool FIsInteger = false;
    bool FIsNumber = false;
    long double FMinValue = 0;
    long double FMaxValue = 0;
    String FMustContain;
    long double FMultibleOf = 0;
};

// What both validated controls add: the rules and whether leaving the control checks them.
// Making one resets the program's error texts to the defaults: a window that sets its own does so
// after creating its fields.
class TValidatedControl {
public:
    TValidation& Validation() { return FValidation; }
    const TValidation& Validation() const { return FValidation; }
    bool AutoValidate() const { return FAutoValidate; }
    void SetAutoValidate(bool value) { FAutoValidate = value; }

protected:
    TValidatedControl();
    // Whether leaving is passed on: a wrong text keeps the focus (with a beep) instead. A window
    // losing activation (the message box itself) or a popup of the box is no exit.
    bool Leave(QWidget* control, const String& text, const QFocusEvent* event);

private:
    TValidation FValidation;
    bool FAutoValidate = true;
};

class TEditValid : public QLineEdit, public TValidatedControl {
    Q_OBJECT
public:
    explicit TEditValid(QWidget* parent = nullptr);
    bool Validate() const { return Validation().Validate(text()); }

signals:
    // The user left the field with a valid text (or without automatic checks).
    void Exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// An editable box of eight visible entries, unsorted.
class TComboboxValid : public QComboBox, public TValidatedControl {
    Q_OBJECT
public:
    explicit TComboboxValid(QWidget* parent = nullptr);
    bool Validate() const { return Validation().Validate(currentText()); }

signals:
    void Exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Every TEditValid inside the component, depth first in order: the first whose text fails gets
// the focus (when it can take it) and the answer is false.
bool ValidateEditFields(QObject* component);
// The same for TComboboxValid, leaving the focus where it is.
bool ValidateComboboxes(QObject* component);
