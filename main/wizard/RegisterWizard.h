#pragma once

// Fills the document window's slots this library serves (terminal rows, the designation change
// check); called once from RegisterAll().
void RegisterWizard();
