#pragma once
// Shared libraries the program loads by file name (the Windows design's LoadLibrary and
// GetProcAddress by ordinal). Only absolute paths are loaded, never through a search path, so
// a library can come only from the folder the caller names. Linux libraries have no ordinals:
// the caller gives each library kind a fixed table of export names, ordinal n being entry n-1.

#include "platform/rtl/Types.h"

#include <vector>

// The file in folder whose name equals fileName without regard to case (the exact name
// first); empty when there is none. Programs of the Windows design name files in any case.
String FindFileNoCase(const String& folder, const String& fileName);

class TSharedLibrary {
public:
    explicit TSharedLibrary(std::vector<const char*> ordinalNames = {});
    ~TSharedLibrary();
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    // Loads the library at an absolute path (freeing one already loaded); false with
    // ErrorText() set for a relative path or when the loader refuses it.
    bool Load(const String& absolutePath);
    void Free();
    bool Loaded() const { return FHandle != nullptr; }
    void* Handle() const { return FHandle; }
    const String& FileName() const { return FFileName; }
    const String& ErrorText() const { return FErrorText; }

    // The routine of an ordinal (1-based) or of a name; nullptr when the library is not loaded,
    // the ordinal is outside the table or the library lacks the export.
    void* Procedure(int ordinal) const;
    void* Procedure(const char* name) const;
    template <class F> F* Bind(int ordinal) const
    {
        return reinterpret_cast<F*>(Procedure(ordinal));
    }
    // True when every ordinal from 1 to count is bound.
    bool HasOrdinals(int count) const;

private:
    std::vector<const char*> FOrdinalNames;
    void* FHandle = nullptr;
    String FFileName;
    String FErrorText;
};
