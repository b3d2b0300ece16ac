#pragma once
// The web-update notice of the edition with an update notice of its own: what the web-update
// check found (release, patch), buttons that open their download pages and the technical
// information.

#include "platform/rtl/Types.h"

#include <functional>

class QWidget;
class TmrlWebUpdate;

// The edition (OEM type) whose web-update button and update check show this notice.
constexpr int oem_OwnUpdateNotice = 3;

// What the notice shows for the check's result, without the window.
struct TWebUpdateNoticeRows {
    String VersionFound, PatchFound;
    bool VersionButton = false, PatchButton = false;
    String VersionHint, PatchHint;
};
TWebUpdateNoticeRows WebUpdateNoticeRows(const TmrlWebUpdate& AUpdate);

struct TWebUpdateNoticeHost {
    int OemType = 0;
    // A document window is active and its project is unsaved or not new: a patch must wait.
    std::function<bool()> ProjectInWork;
    std::function<void()> ShowTechInfo;
    // Ends the program after the patch page was opened.
    std::function<void()> Terminate;
};

// The patch button: the download page, for this edition only after the question (and then the
// program ends). True when the notice is to close.
bool WebUpdateNoticePatch(TmrlWebUpdate& AUpdate, const TWebUpdateNoticeHost& AHost);

// Shows the notice modally.
void ShowWebUpdateNotice(QWidget* AOwner, TmrlWebUpdate& AUpdate,
                         const TWebUpdateNoticeHost& AHost);
