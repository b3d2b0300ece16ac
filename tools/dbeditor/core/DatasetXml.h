#pragma once

// A dataset saved in ADO's XML rowset persistence layout: the field schema (one attribute type
// per field) and one row element per record, a null value being an absent attribute.

#include "platform/rtl/Types.h"

class TmrlDataset;

namespace kvndb {

// Writes every record of the open dataset to AFile through a temporary file beside it, so an
// existing file is replaced only by a complete one; the current record stays current. Raises
// EInOutError naming the file when it cannot be written.
void SaveDatasetAsXml(TmrlDataset& ADataset, const String& AFile);

} // namespace kvndb
