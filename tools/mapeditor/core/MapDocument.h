#pragma once

// The edited map's file commands: new, open (a mapping file, or an outside program's map as a
// read-only, modified map), save in place and save as. A save applies the form's keys to the
// file as read and writes it once through a temporary file and a rename: keys the editor does
// not know stay, and a failed write leaves the old file whole and the map modified.

#include "MapFormData.h"

#include <functional>

namespace mapeditor {

class TMapDocument {
public:
    explicit TMapDocument(TMapFormData& AData);

    static const String NoName; // "NONAME.MAP"

    TMapFormData& Data() { return FData; }
    const String& MapFilename() const { return FMapFilename; }
    void SetMapFilename(const String& AName) { FMapFilename = AName; }
    bool HasFile() const;
    bool Modified() const { return FModified; }
    void SetModified(bool AModified = true) { FModified = AModified; }
    bool ReadOnly() const { return FReadOnly; }

    // Empties the map and forgets its file: a map that failed to open is never saved over the
    // previous one's file.
    void ClearMapData();
    // Empties the map; a "newfile.map" of the folder is taken as the template.
    void NewFile(const String& ATemplateFolder);
    // Raises, naming the file, on one that is no mapping file, and the open map stays with its
    // name; a map that fails while it is read is cleared.
    void OpenFile(const String& AFileName);
    // Save: Save As for a map without file or a read-only one. False when cancelled.
    bool Save();
    bool SaveAs();
    // Raises with the map still modified and the old file whole when the write fails.
    bool SaveFile(const String& AFileName, bool AFromScratch);

    // Whether a mapping file says it must not be overwritten.
    static bool IsReadOnlyMap(const String& AFileName);
    // The save dialog's refusal of a chosen file ("File %s is readonly"), empty when it may be
    // written.
    static String SaveAsRefusal(const String& AFileName);

    // The save dialog: the chosen file or empty when cancelled (it refuses read-only maps).
    std::function<String()> ChooseSaveAsName;
    // After each successful save, with the saved file.
    std::function<void(const String& AFileName)> OnSaved;
    String ProductVersion, FileVersion;

private:
    TMapFormData& FData;
    String FMapFilename = NoName;
    bool FModified = false;
    bool FReadOnly = false;
};

} // namespace mapeditor
