/*
 * Keeps an exception's two copies of its message in step.
 */
#include "platform/rtl/Exceptions.h"

Exception::Exception(const String& message)
{
    SetMessage(message);
}

void Exception::SetMessage(const String& message)
{
    FMessage = message;
    FUtf8 = message.toStdString();
}
