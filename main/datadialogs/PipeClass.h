#pragma once

// Pipe classes: named kinds of pipe with their nominal diameters, custom columns and
// allowed combinations, as an optional provider library reports them. A pipe line keeps the
// class and its property values in its function text (the pipe choice) and the diameter in
// its type text.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct TPipeSpecCustomColumn {
    String ColumnName;
    bool Mandatory = false;
    QStringList Values;
};

struct TPipeSpecCombination {
    String DN;
    QStringList Combination;
};

struct TPipeClass {
    String Name;
    QStringList DNs;
    std::vector<TPipeSpecCustomColumn> CustomColumns;
    std::vector<TPipeSpecCombination> AllowedCombinations;
};

// A value per custom column; nullopt is no value.
using TPipeValues = std::vector<std::optional<String>>;

class IPipeClassProvider {
public:
    virtual ~IPipeClassProvider() = default;
    virtual std::vector<TPipeClass> GetPipeClasses() = 0;
    virtual QStringList GetArticles(const String& AClass, const String& ADN) = 0;
    virtual QStringList GetArticles2(const String& AClass, const String& ADN,
                                     const TPipeValues& AValues) = 0;
    virtual bool IsCombinationAllowed(const String& AClass, const String& ADN,
                                      const TPipeValues& AValues) = 0;
};

// The pipe-choice text: the class name, "; " and the properties "column=value" joined by
// "; "; a value holding ";" goes in double quotes with inner quotes doubled.
struct TPipeSpec {
    String ClassName;
    std::vector<std::pair<String, String>> Properties;
};
String FormatPipeSpec(const TPipeSpec& ASpec);
// Split at every ";" outside quotes; names trimmed, values lose one level of quotes.
TPipeSpec ParsePipeSpec(const String& AText);
// One value per custom column of the class named exactly as in the pipe choice (names of
// columns compared without regard to case); none when no class matches or it has no columns.
TPipeValues PipeSpecValues(const std::vector<TPipeClass>& AClasses, const TPipeSpec& ASpec);

// The provider library's file: [PipeClasses] "Provider" of the user's settings, by default
// "PipeClassProvider.so" in the program folder.
String PipeClassProviderFile();

// The client of the provider library, loaded by absolute path.
class TPipeClassSupport {
public:
    // Raises when the provider cannot be loaded.
    explicit TPipeClassSupport(const String& AFile = PipeClassProviderFile());
    ~TPipeClassSupport();
    static bool IsInstalled(const String& AFile = PipeClassProviderFile());
    IPipeClassProvider& Provider() { return *FProvider; }
    // The articles joined with "," as delimited text.
    String GetArticlesStr(const String& AClass, const String& ADN);
    String GetArticlesStr2(const String& ASpec, const String& ADN);

private:
    std::unique_ptr<IPipeClassProvider> FProvider;
};

// Whether the provider is installed, as the main window found it once at its creation; the
// data dialog offers the pipe-class button only then.
bool PipeClassSupportInstalled();
void SetPipeClassSupportInstalled(bool AInstalled);

// Empty without asking the provider when either text is empty.
String GetPipeClassArticles(const String& ASpec, const String& ADN,
                            const String& AFile = PipeClassProviderFile());
