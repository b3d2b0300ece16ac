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
        for (const TNetFileNet& net : content.Nets)
            for (const TNetFilePoint& point : net.Points)
                ARows.push_back({point.CompName, point.PinName, net.Name});
        return true;
    }
};

} // namespace

void RegisterNetFiles()
{
    SetNetFileIO(std::make_unique<TDefinedNetFiles>());
}
