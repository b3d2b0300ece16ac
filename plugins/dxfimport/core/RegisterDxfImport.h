#pragma once

// Start-up of the import's headless part: the DWG refusal in the tool texts, the test switches
// off. Called once when the plug-in is loaded.
void RegisterDxfImportCore();
