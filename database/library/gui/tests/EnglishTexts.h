#pragma once

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLibrary.h"

#include <QtGlobal>

// The library's English texts from the program folder. The library state comes first: making
// it resets the texts to the library's own folder.
inline void UseEnglishDBTexts()
{
    DBLibrary();
    InitDBLanguage(qEnvironmentVariable("MRL_PROGRAM_DIR"));
}
