/*
 * Defines a family of exceptions rooted at Exception, which derives from std::exception, so a
 * handler for either base catches them all. The other types add no members and differ only in
 * type, which lets a handler choose how broadly to catch: one for EStreamError also takes
 * EReadError, through EFilerError. EAbort belongs to the family too, so a handler that treats it
 * differently must come before one for Exception.
 */
#pragma once

#include "platform/rtl/Types.h"

#include <exception>
#include <string>

// The exception family the model raises and catches. Every error carries a message that the
// user sees in the program's message box.
class Exception : public std::exception {
public:
    explicit Exception(const String& message);
    ~Exception() override = default;

    const String& Message() const { return FMessage; }
    void SetMessage(const String& message);
    // The pointer refers to FUtf8 and is valid until SetMessage is called or the exception is
    // destroyed.
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    // UTF-8 copy of FMessage, made in advance so that what() has nothing to convert and can't
    // throw.
    std::string FUtf8;
};

// Inherits the base's constructors, so each type is built from a message. The base must be
// declared above its use.
#define MRL_DECLARE_EXCEPTION(Name, Base)                                                          \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

// Silent exception: aborts an operation without a message box.
MRL_DECLARE_EXCEPTION(EAbort, Exception)
MRL_DECLARE_EXCEPTION(EConvertError, Exception)
MRL_DECLARE_EXCEPTION(EListError, Exception)
MRL_DECLARE_EXCEPTION(EStringListError, EListError)
MRL_DECLARE_EXCEPTION(EIntError, Exception)
MRL_DECLARE_EXCEPTION(EIntOverflow, EIntError)
MRL_DECLARE_EXCEPTION(ERangeError, EIntError)
MRL_DECLARE_EXCEPTION(EDivByZero, EIntError)
MRL_DECLARE_EXCEPTION(EMathError, Exception)
MRL_DECLARE_EXCEPTION(EInvalidOp, EMathError)
MRL_DECLARE_EXCEPTION(EOverflow, EMathError)
MRL_DECLARE_EXCEPTION(EZeroDivide, EMathError)
MRL_DECLARE_EXCEPTION(EAbstractError, Exception)
MRL_DECLARE_EXCEPTION(EInvalidOperation, Exception)
MRL_DECLARE_EXCEPTION(EInvalidOpException, Exception)
MRL_DECLARE_EXCEPTION(EInvalidCast, Exception)
MRL_DECLARE_EXCEPTION(EArgumentException, Exception)
MRL_DECLARE_EXCEPTION(ENotSupportedException, Exception)
MRL_DECLARE_EXCEPTION(EOutOfMemory, Exception)
MRL_DECLARE_EXCEPTION(EInOutError, Exception)
MRL_DECLARE_EXCEPTION(EStreamError, Exception)
MRL_DECLARE_EXCEPTION(EFilerError, EStreamError)
MRL_DECLARE_EXCEPTION(EReadError, EFilerError)
MRL_DECLARE_EXCEPTION(EWriteError, EFilerError)
MRL_DECLARE_EXCEPTION(EFileStreamError, EStreamError)
MRL_DECLARE_EXCEPTION(EFOpenError, EFileStreamError)
MRL_DECLARE_EXCEPTION(EFCreateError, EFileStreamError)
MRL_DECLARE_EXCEPTION(EIniFileException, Exception)
