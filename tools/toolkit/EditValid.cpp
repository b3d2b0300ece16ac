/*
 * Decides whether the text of an edit field or combo box obeys the rules set for it, and holds the
 * user in the control until it does. Losing the focus runs focusOutEvent, which hands the text to
 * Leave; Leave asks TValidation::Validate, and Exited is emitted only when Leave answers true.
 * ValidateEditFields and ValidateComboboxes run the same rules on demand over a whole tree of
 * objects. The checks share one set of messages, held by ErrorStrings.
 */
#include "EditValid.h"

#include "plugins/base/ToolUtil.h"

#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

#include <cmath>

namespace {

TValidErrorStrings& ErrorStrings()
{
    static TValidErrorStrings strings;
    return strings;
}

bool Refuse(const String& message)
{
    ToolMessageBox(message, String(), TToolDialogType::Information, 0, QMessageBox::Ok);
    return false;
}

// The text as a number of the user's notation, whichever of "," and "." it was typed with.
bool ReadNumber(String text, bool integer, long double& value)
{
    if (integer) {
        int number = 0;
        if (!TryStrToInt(Trim(text), number))
            return false;
        value = number;
        return true;
    }
    const TFormatSettings& settings = FormatSettings();
    const QChar separator = settings.DecimalSeparator;
    // With "," as the separator "2.5" is read as "2,5". Both marks end up as the separator, so a
    // grouped "1.234,5" becomes "1,234,5" and is no number.
    for (const QChar other : {QChar(u'.'), QChar(u',')})
        if (other != separator)
            text.replace(other, separator);
    double number = 0;
    if (!TryStrToFloat(text, number, settings))
        return false;
    value = number;
    return true;
}

bool CanTakeFocus(const QWidget* control)
{
    return control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

template <class TControl> bool ValidateAll(QObject* component, bool focus)
{
    for (QObject* child : component->children()) {
        // A control is checked before its children, and the first failure ends the whole walk, so
        // one call shows one message at most.
        if (auto* control = qobject_cast<TControl*>(child); control && !control->Validate()) {
            if (focus && CanTakeFocus(control))
                control->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (!ValidateAll<TControl>(child, focus))
            return false;
    }
    return true;
}

} // namespace

void TValidation::SetIsInteger(bool value)
{
    FIsInteger = value;
    // Switching integers off leaves FIsNumber set: the field still demands a number until
    // SetIsNumber(false).
    if (value)
        FIsNumber = true;
}

bool TValidation::Validate(const String& text) const
{
    const TValidErrorStrings& messages = ErrorStrings();
    if (FIsNumber) {
        long double value = 0;
        if (!ReadNumber(text, FIsInteger, value))
            return Refuse(FIsInteger ? messages.NotAnInteger : messages.NotANumber);
        // Both ends belong to the range: 1 to 10 accepts 10 and refuses 10.5. Equal ends, as in a
        // new object, mean that there is no range.
        if (FMaxValue != FMinValue && (value > FMaxValue || value < FMinValue))
            return Refuse(Format(messages.MustBeBetween, {double(FMinValue), double(FMaxValue)}));
        if (FMultibleOf != 0) {
            // With a step of 5, 15 gives 3 steps and passes; 12 gives 2.4, which trunc cuts to 2,
            // and is refused. The test for zero keeps the division defined.
            const long double steps = value / FMultibleOf;
            if (steps != std::trunc(steps))
                return Refuse(Format(messages.MustBeMultibleOf, {double(FMultibleOf)}));
        }
        return true;
    }
    // Number fields have returned above, so a required text counts only for fields that are not
    // numeric.
    if (!FMustContain.isEmpty() && !text.contains(FMustContain, Qt::CaseSensitive))
        return Refuse(Format(messages.MustContainChar, {FMustContain}));
    return true;
}

TValidErrorStrings TValidation::GetErrorStrings()
{
    return ErrorStrings();
}

void TValidation::SetErrorStrings(const TValidErrorStrings& strings)
{
    ErrorStrings() = strings;
}

TValidatedControl::TValidatedControl()
{
    TValidation::SetErrorStrings({});
}

bool TValidatedControl::Leave(QWidget* control, const String& text, const QFocusEvent* event)
{
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    // Without automatic checks Validate is not called at all, so no message appears and the exit
    // is passed on.
    if (!FAutoValidate || FValidation.Validate(text))
        return true;
    // The focus is taken back at once and again in the next turn of the event loop. The state is
    // tested anew there, since the control may have been hidden or disabled meanwhile; being the
    // timer's context, a destroyed control cancels the call.
    if (CanTakeFocus(control)) {
        control->setFocus(Qt::OtherFocusReason);
        // The window may give the focus back to where the user went once the box is gone.
        QTimer::singleShot(0, control, [control] {
            if (!control->hasFocus() && CanTakeFocus(control))
                control->setFocus(Qt::OtherFocusReason);
        });
    }
    QApplication::beep();
    return false;
}

TEditValid::TEditValid(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(false);
}

void TEditValid::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (Leave(this, text(), event))
        emit Exited();
}

TComboboxValid::TComboboxValid(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setMaxVisibleItems(8);
    setInsertPolicy(QComboBox::NoInsert);
}

void TComboboxValid::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (Leave(this, currentText(), event))
        emit Exited();
}

bool ValidateEditFields(QObject* component)
{
    return ValidateAll<TEditValid>(component, true);
}

bool ValidateComboboxes(QObject* component)
{
    return ValidateAll<TComboboxValid>(component, false);
}
