// IApp members not built yet.

#include "automation/oldapp/OldApp.h"

#include "platform/automation/OleErrors.h"

namespace kvn {

namespace {

// Every member in this namespace block ends here by exception, so the bool and int32_t members
// need no return statement and their out parameters stay as the caller passed them; [[noreturn]]
// tells the compiler so.
[[noreturn]] void Pending(const char* AMember)
{
    // For SetPageTagData the text reads "IApp.SetPageTagData is not available in this program",
    // under the code E_NOTIMPL. AMember has to be Latin-1 text, since QLatin1String reads it byte
    // by byte.
    throw EOleException(E_NOTIMPL, QStringLiteral("IApp.%1 is not available in this program")
                                       .arg(QLatin1String(AMember)));
}

} // namespace







































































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









bool TApp::S_GetPageTemplateNames(int32_t, QVariant&)
{
    Pending("GetPageTemplateNames");
}








} // namespace kvn
