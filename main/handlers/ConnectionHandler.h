#pragma once

// The pin tool: what the symbol tool does while its mode is the pin mode. In symbol design the
// pins of the designed symbol are started, placed (each click a copy of the template, its name
// counted on), picked, moved, copied, pasted, deleted, aligned and spaced; on pages a placed
// symbol's pin is selected, moved within its symbol's box, swapped with another pin, counted,
// and a cable's core removed. No state of its own.

#include "docwindow/DocWindowServices.h"
#include "foundation/SharedTypes.h"

#include <functional>
#include <optional>

class TConnection;
class TDocPage;
class TDocWindow;
class TGdrSymbol;

void HandleConnectionCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                             TCommFunc AFunc, TMouseButton AButton);

// The undo-title texts of a pin and of a pin pair.
String ConnectionTitleText(const TGdrSymbol* ASymbol, const TConnection& AConnection);
String PinPairTitleText(const TGdrSymbol* S1, const TGdrSymbol* S2, const TConnection& C1,
                        const TConnection& C2);

// The data dialog on the window's connection and symbol-text links (the data dialogs register
// it); true on OK. Absent: a new pin is placed as it is and the data command does nothing.
struct TConnectionToolServices {
    std::function<bool(TDocWindow& AWindow, TDataDlgMode AMode)> ShowDataDialog;
};
void SetConnectionToolServices(TConnectionToolServices AServices);
const TConnectionToolServices& ConnectionToolServices();

// The data dialog for one connection; on OK its values are written into it.
bool AskNewConnectionData(TDocWindow& AWindow, TDataDlgMode AMode, TConnection& AConnection,
                          TDocPage* APage, TGdrSymbol* ASymbol);
