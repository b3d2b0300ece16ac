#pragma once

// The error of an item that failed while a step was undone or redone: the code of the innermost
// failing item and what went wrong.

#include "editing/UndoItem.h"

class EUndoItemError : public EUndoError {
public:
    EUndoItemError(TUndoFunction AFunction, const String& AMessage)
        : EUndoError(UndoFunctionName(AFunction) + QStringLiteral(": ") + AMessage),
          FFunction(AFunction), FReason(AMessage)
    {}
    TUndoFunction Function() const { return FFunction; }
    const String& Reason() const { return FReason; }

private:
    TUndoFunction FFunction;
    String FReason;
};
