#pragma once

// Fills the services the automation objects call from the libraries that own them: the symbol
// library browser and its folder aliases, the colour picker, the component database and its
// lookup dialog, the explorer window's sub-drawing tree, the main window's status panels and the
// product number of the settings.
void RegisterAutomationServices();
