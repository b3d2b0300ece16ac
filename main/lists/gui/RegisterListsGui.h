#pragma once

// Fills the project services' list windows and the kit's text window with the lists' list
// window.
void RegisterListsGui();
