#pragma once
// The options dialog joined to the main window: the runner of the options commands, the host
// the dialog asks, the options set-up of a new project and of the page list.

void RegisterOptionsWiring();
