#pragma once

// Fills the services the automation objects call from the libraries that own them: the symbol
// library browser, the colour picker and the component database.
void RegisterAutomationServices();
