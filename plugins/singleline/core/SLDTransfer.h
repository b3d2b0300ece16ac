#pragma once
// Moving a finished diagram document into the project it was made from: a divider page first,
// then the diagram pages as the project's first or last pages.

#include "platform/rtl/Types.h"

#include "libraries/automation/abi/AllInterfaces.h"

namespace sld {

// The diagram document's first page becomes the divider: a bare copy of the project's first
// divider page, or a new page with the divider function; its page number and title are
// dividerTitle. With newProject the diagram document shows page 1 and then page 0.
void PrepareDividerPage(kvn::IKvnApplication* app, kvn::IKvnDocument* diagram,
                        kvn::IKvnDocument* source, const String& dividerTitle, bool newProject);
// Copies every diagram page into the project (first or last), "S" before the page numbers of
// all but the first; closes the diagram document unsaved and shows the first copied page.
void CopyDiagramPages(kvn::IKvnApplication* app, kvn::IKvnDocument* diagram,
                      kvn::IKvnDocument* source, bool first);

} // namespace sld
