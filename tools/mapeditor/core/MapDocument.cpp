/*
 * Keeps the map's file name, modified flag and read-only flag in step with the form data while
 * files are opened and saved. Opening checks the file first, then empties the form and fills it
 * from the INI file. Save, SaveAs and SaveFile hand over to one another: a map without a file, or
 * a read-only one, is led to the ChooseSaveAsName callback, and SaveFile does the writing.
 */
#include "MapDocument.h"

#include "EditorTexts.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/dxfimport/core/MapFile.h"

#include <QDir>
#include <QFileInfo>

namespace mapeditor {

const String TMapDocument::NoName = QStringLiteral("NONAME.MAP");

TMapDocument::TMapDocument(TMapFormData& AData) : FData(AData) {}

bool TMapDocument::HasFile() const
{
    return FMapFilename.compare(NoName, Qt::CaseInsensitive) != 0;
}

void TMapDocument::ClearMapData()
{
    FData.ClearMapData();
    FReadOnly = false;
    FModified = false;
    FMapFilename = NoName;
}

void TMapDocument::NewFile(const String& ATemplateFolder)
{
    ClearMapData();
    const String Template = QDir(ATemplateFolder).filePath(QStringLiteral("newfile.map"));
    if (QFileInfo::exists(Template)) {
        OpenFile(Template);
        // OpenFile has left the template's name here; with NoName back, the first Save asks for a
        // name and does not overwrite the template.
        FMapFilename = NoName;
    }
}

void TMapDocument::OpenFile(const String& AFileName)
{
    // A copy: the name given may be this document's own, which the clearing resets.
    const String Name = AFileName;
    const bool OutsideMap =
        QFileInfo(Name).suffix().compare(QLatin1String("INI"), Qt::CaseInsensitive) == 0;
    // A file that is no map leaves the open one as it was, and its name.
    TMapFormData::CheckMapFile(Name, OutsideMap);
    ClearMapData();
    if (OutsideMap) {
        FData.LoadFormMapDataAkiaFile(Name);
        const QFileInfo Info(Name);
        // "plant.a.ini" becomes "plant.a.MAP" in the same folder. The read-only flag set next
        // makes Save ask for a name before anything is written there.
        FMapFilename = QDir(Info.path()).filePath(Info.completeBaseName() + QStringLiteral(".MAP"));
        FReadOnly = true;
        FModified = true;
        return;
    }
    FReadOnly = false;
    TKvnIniFile Ini(Name);
    FData.LoadFormMapData(Ini);
    FReadOnly = FData.FileReadOnly;
    FMapFilename = Name;
    FModified = false;
}

bool TMapDocument::Save()
{
    if (!HasFile())
        return SaveAs();
    return SaveFile(FMapFilename, false);
}

bool TMapDocument::SaveAs()
{
    const String Name = ChooseSaveAsName ? ChooseSaveAsName() : String();
    if (Name.isEmpty())
        return false;
    const bool WasReadOnly = FReadOnly;
    // SaveFile sends a read-only map back to SaveAs, so the flag has to drop first or the dialog
    // would come up again.
    FReadOnly = false;
    try {
        return SaveFile(Name, true);
    } catch (...) {
        FReadOnly = WasReadOnly;
        throw;
    }
}

bool TMapDocument::SaveFile(const String& AFileName, bool AFromScratch)
{
    if (AFileName.compare(NoName, Qt::CaseInsensitive) == 0 || FReadOnly)
        return SaveAs();
    TKvnIniFile Ini(AFileName);
    if (AFromScratch) {
        // The chosen file may already exist; its sections go so that its keys do not mix with this
        // map's.
        TStringList Sections;
        Ini.ReadSections(&Sections);
        for (int I = 0; I < Sections.Count(); ++I)
            Ini.EraseSection(Sections[I]);
    }
    FData.SaveFormMapData(Ini, ProductVersion, FileVersion);
    Ini.UpdateFile();
    // Only now: a failed write keeps the changes to be saved (and asked for at close).
    FModified = false;
    FMapFilename = AFileName;
    if (OnSaved)
        OnSaved(AFileName);
    return true;
}

bool TMapDocument::IsReadOnlyMap(const String& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return false;
    TKvnIniFile Ini(AFileName);
    return Ini.ReadBool(QStringLiteral("System"), QStringLiteral("ReadOnly"), false);
}

String TMapDocument::SaveAsRefusal(const String& AFileName)
{
    if (!IsReadOnlyMap(AFileName))
        return String();
    return Format(ToolTextOr(5028, QStringLiteral("File %s is readonly")), {AFileName});
}

} // namespace mapeditor
