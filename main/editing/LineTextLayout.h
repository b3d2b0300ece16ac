#pragma once

// The layout of a part line's four texts along its longest segment: where along it the settings'
// position factor says, stacked above and below by the settings' order positions, the texts'
// gaps divided by the page scale.

class TDrawControl;
class TGdrLine;

void RestoreLineTextLayout(TGdrLine& ALine, TDrawControl* ADCt, double AScale);
