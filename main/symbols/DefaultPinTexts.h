#pragma once

// A pin's texts from the project's defaults, for readers that get some of them from a file.

class TConnection;
class TDefTexts;

// Gives each pin text slot of APin that is still empty the default text of its type, placed at
// the pin as InitPinTexts places it; texts the pin holds stay. A pin without texts gets all four
// (InitPinTexts). Nothing more without defaults.
void AddDefaultPinTexts(TConnection& APin, const TDefTexts* ADefTexts);
