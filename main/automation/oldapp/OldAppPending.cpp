// IApp members not built yet.

#include "automation/oldapp/OldApp.h"

#include "platform/automation/OleErrors.h"

namespace kvn {

namespace {

[[noreturn]] void Pending(const char* AMember)
{
    throw EOleException(E_NOTIMPL, QStringLiteral("IApp.%1 is not available in this program")
                                       .arg(QLatin1String(AMember)));
}

} // namespace





int32_t TApp::S_PlaceSymbol(const QString&, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("PlaceSymbol");
}

int32_t TApp::S_GetSymbolCount(int32_t)
{
    Pending("GetSymbolCount");
}

int32_t TApp::S_GetSymbolHandle(int32_t, int32_t)
{
    Pending("GetSymbolHandle");
}

void TApp::S_RemoveSymbol(int32_t, int32_t)
{
    Pending("RemoveSymbol");
}

void TApp::S_SetSymbolText(int32_t, int32_t, const QString&, const QString&, const QString&, const QString&)
{
    Pending("SetSymbolText");
}

void TApp::S_SetSymbolType(int32_t, int32_t, int32_t)
{
    Pending("SetSymbolType");
}

bool TApp::S_GetSymbolType(int32_t, int32_t, int32_t&)
{
    Pending("GetSymbolType");
}

void TApp::S_GetSymbolText(int32_t, int32_t, QString&, QString&, QString&, QString&)
{
    Pending("GetSymbolText");
}

void TApp::S_GetSymbolBox(int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&, int32_t&)
{
    Pending("GetSymbolBox");
}

void TApp::S_MoveSymbol(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("MoveSymbol");
}

void TApp::S_GetSymbolPos(int32_t, int32_t, int32_t&, int32_t&, int32_t&, int32_t&)
{
    Pending("GetSymbolPos");
}

void TApp::S_GetSymbolConnectionPosRel(int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&)
{
    Pending("GetSymbolConnectionPosRel");
}

void TApp::S_GetSymbolConnectionIOstatus(int32_t, int32_t, int32_t, int32_t&)
{
    Pending("GetSymbolConnectionIOstatus");
}

int32_t TApp::S_PlaceDynamicCable(int32_t, int32_t, int32_t, const QVariant&)
{
    Pending("PlaceDynamicCable");
}

int32_t TApp::S_GetSymbolConnectionCount(int32_t, int32_t)
{
    Pending("GetSymbolConnectionCount");
}


int32_t TApp::S_GetSymbolDataFieldCount(int32_t, int32_t)
{
    Pending("GetSymbolDataFieldCount");
}

void TApp::S_GetSymbolDataField(int32_t, int32_t, int32_t, QString&, QString&)
{
    Pending("GetSymbolDataField");
}

void TApp::S_SetSymbolDataField(int32_t, int32_t, int32_t, const QString&)
{
    Pending("SetSymbolDataField");
}

void TApp::S_SetSymbolConnectionText(int32_t, int32_t, int32_t, const QString&, const QString&, const QString&, const QString&)
{
    Pending("SetSymbolConnectionText");
}

void TApp::S_GetSymbolConnectionText(int32_t, int32_t, int32_t, QString&, QString&, QString&, QString&)
{
    Pending("GetSymbolConnectionText");
}


int32_t TApp::S_PlaceDynamicSymbol(const QString&, int32_t, int32_t, int32_t, int32_t, int32_t, const QVariant&)
{
    Pending("PlaceDynamicSymbol");
}

void TApp::S_GetSymbolFileName(int32_t, int32_t, QString&)
{
    Pending("GetSymbolFileName");
}

void TApp::S_GetSymbolTitle(int32_t, int32_t, QString&)
{
    Pending("GetSymbolTitle");
}

void TApp::S_SetSymbolNameData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolNameData");
}

void TApp::S_SetSymbolNamePos(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolNamePos");
}

void TApp::S_SetSymbolTypeTextData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolTypeTextData");
}

void TApp::S_SetSymbolTypeTextPos(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolTypeTextPos");
}

void TApp::S_SetSymbolArticleData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolArticleData");
}

void TApp::S_SetSymbolArticlePos(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolArticlePos");
}

void TApp::S_SetSymbolFunctionData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolFunctionData");
}

void TApp::S_SetSymbolFunctionPos(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolFunctionPos");
}


void TApp::S_GetSymbolFileNames(QVariant&)
{
    Pending("GetSymbolFileNames");
}


void TApp::S_SetSymbolConnTextsVisible(int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolConnTextsVisible");
}

void TApp::S_RotateSymbol(int32_t, int32_t, int32_t)
{
    Pending("RotateSymbol");
}



void TApp::S_NameGetSymbolHandles(int32_t, int32_t, const QString&, QVariant&)
{
    Pending("NameGetSymbolHandles");
}

void TApp::S_SetSymbolConnPinNameData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolConnPinNameData");
}


void TApp::S_SetSymbolScale(int32_t, int32_t, double)
{
    Pending("SetSymbolScale");
}




bool TApp::S_GetSymbolDataFields(int32_t, int32_t, QVariant&, QVariant&)
{
    Pending("GetSymbolDataFields");
}

bool TApp::S_SetSymbolDataFields(int32_t, int32_t, const QVariant&)
{
    Pending("SetSymbolDataFields");
}





void TApp::S_ConnectSymbol(int32_t, int32_t)
{
    Pending("ConnectSymbol");
}

int32_t TApp::S_PlaceCableWire(int32_t, int32_t, bool, int32_t, int32_t, int32_t)
{
    Pending("PlaceCableWire");
}

int32_t TApp::S_GetSymbolConnectionJoinIndex(int32_t, int32_t, int32_t)
{
    Pending("GetSymbolConnectionJoinIndex");
}

bool TApp::S_GetSymbolConnectionJoined(int32_t, int32_t, int32_t)
{
    Pending("GetSymbolConnectionJoined");
}

bool TApp::S_HighLightSymbol(int32_t, int32_t, int32_t)
{
    Pending("HighLightSymbol");
}

bool TApp::S_SetSymbolQuantity(int32_t, int32_t, double)
{
    Pending("SetSymbolQuantity");
}

bool TApp::S_SetSymbolConnTextData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("SetSymbolConnTextData");
}

int32_t TApp::S_CopySymbol(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("CopySymbol");
}

bool TApp::S_PinSwop(int32_t, int32_t, int32_t, int32_t)
{
    Pending("PinSwop");
}





bool TApp::S_SetPageTagData(int32_t, int32_t, const QVariant&)
{
    Pending("SetPageTagData");
}

bool TApp::S_GetPageTagData(int32_t, int32_t, QVariant&)
{
    Pending("GetPageTagData");
}

bool TApp::S_GetPageTagNames(int32_t, int32_t, QVariant&)
{
    Pending("GetPageTagNames");
}

bool TApp::S_CreatePageTags(int32_t)
{
    Pending("CreatePageTags");
}

int32_t TApp::S_GetInsertionProints(int32_t, int32_t, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&)
{
    Pending("GetInsertionProints");
}

bool TApp::S_LoadSubDrawing(const QString&)
{
    Pending("LoadSubDrawing");
}

bool TApp::S_ReleaseSubDrawing()
{
    Pending("ReleaseSubDrawing");
}

bool TApp::S_PlaceSubDrawing(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    Pending("PlaceSubDrawing");
}



bool TApp::S_MirrorSymbol(int32_t, int32_t, bool, bool)
{
    Pending("MirrorSymbol");
}

bool TApp::S_GetReferenceID(int32_t, int32_t, QString&, QString&, QString&, QString&)
{
    Pending("GetReferenceID");
}

bool TApp::S_SetReferenceID(int32_t, int32_t, const QString&, const QString&, const QString&, const QString&)
{
    Pending("SetReferenceID");
}

bool TApp::S_GetSymbolCompGroup(int32_t, int32_t, int32_t&, int32_t&)
{
    Pending("GetSymbolCompGroup");
}


int32_t TApp::S_PlaceCableScreen(int32_t, int32_t)
{
    Pending("PlaceCableScreen");
}

bool TApp::S_GetPageTemplateNames(int32_t, QVariant&)
{
    Pending("GetPageTemplateNames");
}

bool TApp::S_GetSymbolStates(int32_t, int32_t, QVariant&)
{
    Pending("GetSymbolStates");
}

bool TApp::S_SetSymbolState(int32_t, int32_t, int32_t)
{
    Pending("SetSymbolState");
}

bool TApp::S_GetSymbolState(int32_t, int32_t, int32_t&)
{
    Pending("GetSymbolState");
}

bool TApp::S_SetObjectVisible(int32_t, int32_t, int32_t, bool)
{
    Pending("SetObjectVisible");
}

bool TApp::S_SetSymbolConnectionpolygon(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const QVariant&, int32_t)
{
    Pending("SetSymbolConnectionpolygon");
}

bool TApp::S_SymbolApplicationDataReadString(int32_t, int32_t, const QString&, const QString&, const QString&, QString&)
{
    Pending("SymbolApplicationDataReadString");
}

bool TApp::S_SymbolApplicationDataWriteString(int32_t, int32_t, const QString&, const QString&, const QString&)
{
    Pending("SymbolApplicationDataWriteString");
}

} // namespace kvn
