#pragma once

// Fills the slots the reference designation dialogs serve; called once from RegisterAll().
void RegisterProjectGui();
