#include "handlers/HandlerServices.h"

namespace {
TScaleDialog& GScaleDialog()
{
    static TScaleDialog Dialog;
    return Dialog;
}
TAreaToolServices& GAreaTools()
{
    static TAreaToolServices Services;
    return Services;
}
TAvailPickServices& GAvailPick()
{
    static TAvailPickServices Services;
    return Services;
}
} // namespace

void SetScaleDialog(TScaleDialog ADialog)
{
    GScaleDialog() = std::move(ADialog);
}

bool RunScaleDialog(TScaleDialogArgs& AArgs)
{
    const TScaleDialog Dialog = GScaleDialog();
    return Dialog && Dialog(AArgs);
}

void SetAreaToolServices(TAreaToolServices AServices)
{
    GAreaTools() = std::move(AServices);
}

const TAreaToolServices& AreaToolServices()
{
    return GAreaTools();
}

void SetAvailPickServices(TAvailPickServices AServices)
{
    GAvailPick() = std::move(AServices);
}

const TAvailPickServices& AvailPickServices()
{
    return GAvailPick();
}
