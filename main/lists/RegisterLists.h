#pragma once

// Points the list-file seams of the lower libraries at the list files: the list files of the
// project services and the router output's spreadsheet writer; and gives the document windows
// their data-field evaluator (SetDataLinkServices).
void RegisterLists();
