#include "filetypes/SearchFilter.h"

#include "foundation/Paths.h"

String GetCommonFilesFolder()
{
    return GetSpecialFolderPath(43); // Common Files: no counterpart, empty
}

String ReadCommonFilesDir()
{
    return {};
}
