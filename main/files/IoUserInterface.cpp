/*
 * Keeps two process-wide sets of callbacks, each in a function-local static that starts empty, is
 * replaced as a whole by its setter and is handed out by const reference. Each Has function is
 * true only when no callback of its set is empty.
 */
#include "files/IoUserInterface.h"

namespace {

TIoUserInterface& Callbacks()
{
    static TIoUserInterface callbacks;
    return callbacks;
}

} // namespace

const TIoUserInterface& IoUserInterface()
{
    return Callbacks();
}

void SetIoUserInterface(const TIoUserInterface& AInterface)
{
    Callbacks() = AInterface;
}

bool HasIoUserInterface()
{
    const TIoUserInterface& C = Callbacks();
    return C.MessageBox && C.ErrorBox && C.InputText && C.ShowWarnings && C.SelectDefinitionFile &&
           C.Question && C.Notice;
}

namespace {

TCodePageQuestions& Questions()
{
    static TCodePageQuestions questions;
    return questions;
}

} // namespace

const TCodePageQuestions& CodePageQuestions()
{
    return Questions();
}

void SetCodePageQuestions(const TCodePageQuestions& AQuestions)
{
    Questions() = AQuestions;
}

bool HasCodePageQuestions()
{
    return Questions().Warning && Questions().Choose;
}
