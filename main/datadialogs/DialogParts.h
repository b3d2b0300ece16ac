#pragma once

// Small pieces the dialog sources share. They live here once, so that the sources compile in
// one batch without a file-local copy each.

#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Types.h"

#include <map>

class QWidget;

namespace datadlg {

inline String Txt(Word ANo)
{
    return GetLanguageText(ANo);
}

// Places the form where it last was in this run (else from ASection of "KvnForms.ini") each time
// it is shown and records the place when it is hidden; each section keeps its own record.
inline void RememberDialogPos(QWidget* AForm, const String& ASection)
{
    static std::map<String, TFormPos> Records;
    RememberFormPos(AForm, Records[ASection], ASection);
}

} // namespace datadlg
