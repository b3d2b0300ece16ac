/*
 * Keeps a single set of dialog hooks in a function-local static, built empty on first use, so
 * registration and lookups share it whatever the static initialization order.
 */
#include "document/RefIDDialogs.h"

namespace {

TRefIDDialogs& Hooks()
{
    static TRefIDDialogs Value;
    return Value;
}

} // namespace

void SetRefIDDialogs(const TRefIDDialogs& ADialogs)
{
    Hooks() = ADialogs;
}

const TRefIDDialogs& RefIDDialogs()
{
    return Hooks();
}

std::uint8_t ShowPageReferenceDialog(QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage)
{
    return HasPageReferenceDialog() ? Hooks().ShowReferenceDialog(AOwner, ADrawing, APage) : 0;
}

bool HasPageReferenceDialog()
{
    return static_cast<bool>(Hooks().ShowReferenceDialog);
}
