#pragma once

// The "Other exports" group of the export page: the label texts saved to a file, and the
// structure file of the outside calculation program, saved or handed to it through the
// launcher. The files and command lines are panel_core's (PanelExports.h).

#include "plugins/panel/core/PanelExports.h"

#include <QObject>

namespace panel {

class TFormTessaro;

class TOtherExports : public QObject {
public:
    explicit TOtherExports(TFormTessaro& form);
    // The form's own, null before it is made.
    static TOtherExports* Of(const TFormTessaro& form);

    void ButtonToFileClick();
    void ExportEuroLink();
    // The calculation export needs modules, the marking export placed articles or panels.
    void UpdateOtherExportButtons();

    // The marking kinds of [CPMarking] into the list, old keys rewritten; the export controls
    // shown exactly when there is one.
    void LoadMarkingSettings();
    void ShowMarkingExportControls(bool visible);
    // The call of the first entry of the kind, or empty.
    String FindMarkingCall(const String& kind) const;
    void ButtonLaunchCPClick();
    // The marking program's shipped templates copied where it looks for them; false after the
    // message, the export controls hidden.
    bool PrepareMarkingProgramFiles();
    void ButtonClipProjectSetupClick();
    struct TCPMarkings {
        String Language, ID, CallStr;
        // The import setting the call names, checked before it is handed on.
        String Setting;
    };
    const std::vector<TCPMarkings>& CPMarkings() const { return FCPMarkings; }

    // The setup file of the calculation export in the work folder.
    String EuroLinkSetupFile() const;
    // Its records, the file written with its defaults when missing; false after the message.
    bool ReadEuroLinkSetup(std::vector<TEuroLinkSetupData>& setup);

private:
    bool WriteLabelExportFile(const String& path);
    bool WriteCEExportFile(const String& path);

    TFormTessaro& FForm;
    std::vector<TCPMarkings> FCPMarkings;
};

} // namespace panel
