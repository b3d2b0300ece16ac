// The external-object record and the picture blocks behind it: the contents of embedded pictures
// and OLE objects of the project document and of every page, written as text blocks after the
// record and read back in the same order.

#include "cadfile/IoCadFile.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/IoDataFields.h"
#include "files/KvnFiles.h"
#include "symbols/ExtObj.h"

void TIoCadFile::RegisterExtObjRecords()
{
    SetRecordRoutines({io_ExtObjData},
                      {nullptr, &TIoCadFile::StoreExtObjData, &TIoCadFile::SaveExtObjData});
}

std::vector<TExtObjs*> TIoCadFile::ExtObjLists() const
{
    // Blocks are matched to objects by order alone: the project's list first, then page by page.
    std::vector<TExtObjs*> lists;
    if (!FDrawing)
        return lists;
    if (TExtObjs* own = FDrawing->Pictures(); own && own->SaveToExternealFile())
        lists.push_back(own);
    const TDocPages* pages = FDrawing->Pages();
    for (int p = 0; pages && p < pages->Count(); ++p)
        if (TExtObjs* list = pages->Page(p)->Pictures(); list && list->SaveToExternealFile())
            lists.push_back(list);
    return lists;
}

void TIoCadFile::StoreExtObjData(TIODataType* ARecord)
{
    Q_UNUSED(ARecord);
    TKvnFile* file = kvnFile();
    if (!file)
        return;
    bool missing = false;
    try {
        // The blocks' lines come from the same line views as the records'; each counts as a line
        // of the file, so later messages name the right line.
        const TExtObjLineSource lines = [this, file](QStringView& ALine) {
            if (!file->NextLine(ALine))
                return false;
            SetLineNo(LineNo() + 1);
            return true;
        };
        Int64 read = 0;
        for (TExtObjs* list : ExtObjLists()) {
            bool failed = false;
            read += list->LoadObjectsFromLines(lines, failed);
            missing = missing || failed;
        }
        SetBytesRead(Integer(std::min<Int64>(BytesRead() + read, 0x7FFFFFFF)));
    } catch (const EKvnFileError& e) {
        SetIoErrorNo(Word(e.ErrorCode()));
    } catch (const std::exception&) {
        SetIoErrorNo(2000);
    }
    if (missing)
        AddWarning(ExtObjsMissing, String());
}

void TIoCadFile::SaveExtObjData(TIODataType* ARecord)
{
    bool first = true;
    try {
        for (TExtObjs* list : ExtObjLists()) {
            if (IoErrorNo() != 0)
                break;
            if (first) {
                SetString(ARecord->IoDataFields(), String(), df_TheText);
                SaveEncodedData(ARecord);
                first = false;
            }
            // The blocks go to the container directly, behind what the buffer holds.
            IoFlush();
            if (IoErrorNo() == 0 && kvnFile())
                list->SaveObjectsToAsciiFile(*kvnFile());
        }
    } catch (const EKvnFileError& e) {
        SetIoErrorNo(Word(e.ErrorCode()));
    } catch (const std::exception&) {
        SetIoErrorNo(1000);
    }
}
