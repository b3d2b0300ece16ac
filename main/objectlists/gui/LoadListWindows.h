#pragma once

// The open list import windows of all document windows, the entry that opens one, and the
// routines that keep them in step with their document windows.

#include "objectlists/ListImport.h"

class TDocWindow;
class TLoadListWindow;

struct TImportListRequest {
    bool CompList = true;
    bool AllMechPages = false;
    // The order of the file filters of the five configurable imports.
    bool ImportFilterOrder = false;
    String SearchStr;
    // In: the last file; out: the chosen one.
    String FileName;
    // Blank: "ReadComp.ini" or "ReadPart.ini".
    String DefinitionFile;
    listimport::TLoadListWinMode Mode = listimport::lm_FromFile;
    // The file is not asked for when it exists.
    bool Silent = false;
};

// Opens a list import window for the document window; true when it was shown. Cancelling the
// file dialog or a list file that fails to read opens none.
bool ImportListFile(TDocWindow& AWindow, TImportListRequest& ARequest);
// The window that opens one becomes visible 16 pixels right of and one caption height below the
// window opened before it.
TLoadListWindow* LastLoadListWindow();

// The windows of the document window match their rows again a little later.
void SignalLoadListWindowsOf(TDocWindow& AWindow);
// The windows of the document window close (before its drawing goes).
void CloseLoadListWindowsOf(TDocWindow& AWindow);
// Every window's stay-on-top style and translucency.
void SetLoadListWindowsStayOnTop(bool AOnTop);
void SetLoadListWindowsAlphaBlend(bool AOn, int AValue);

// The window list as the windows keep it.
void AddLoadListWindow(TLoadListWindow* AWindow);
void RemoveLoadListWindow(TLoadListWindow* AWindow);
// The window added before AWindow; nil for the first.
TLoadListWindow* LoadListWindowBefore(const TLoadListWindow* AWindow);
int LoadListWindowCount();

// Fills the document window's list-import commands and the change signals of the editing code.
void RegisterListImportWindows();
