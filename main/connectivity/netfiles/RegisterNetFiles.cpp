/*
 * Connects the net commands to the definition-driven reader and writer through INetFileIO, once
 * RegisterNetFiles has run.
 */
#include "connectivity/netfiles/NetFiles.h"

#include "connectivity/NetFileIO.h"

namespace {

// The format names the net definition file.
class TDefinedNetFiles : public INetFileIO {
public:
    bool WriteNets(const Netgen::TNetList& ANetList, const String& AFileName, const String& AFormat,
                   const QStringList& ANetOptions, String& AError) override
    {
        return WriteNetListFile(ANetList, AFileName, AFormat, ANetOptions, AError);
    }
    bool ReadNets(const String& AFileName, const String& AFormat, std::vector<TNetFileRow>& ARows,
                  QStringList& ANetOptions, String& AError) override
    {
        TNetFileContent content;
        if (!ReadNetListFile(AFormat, AFileName, content, &ANetOptions, AError))
            return false;
        // One row per point, appended to whatever ARows holds. The index n keeps nets apart even
        // if they share a name; a net without points leaves no row, and the components read are
        // dropped.
        for (std::size_t n = 0; n < content.Nets.size(); ++n)
            for (const TNetFilePoint& point : content.Nets[n].Points)
                ARows.push_back({point.CompName, point.PinName, content.Nets[n].Name, int(n)});
        return true;
    }
};

} // namespace

void RegisterNetFiles()
{
    SetNetFileIO(std::make_unique<TDefinedNetFiles>());
}
