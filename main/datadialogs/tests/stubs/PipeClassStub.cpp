// A pipe-class provider for the tests: two classes, loaded by path like an installed one. It
// remembers the last articles call for the tests (MrlPipeStubLastCall).

// The exports follow datadialogs/PipeClassAbi.h (a provider builds without the program).

#include <cstring>
#include <string>

namespace {

std::u16string LastCall;

char16_t* Copy(const std::u16string& AText)
{
    auto* R = new char16_t[AText.size() + 1];
    std::memcpy(R, AText.c_str(), (AText.size() + 1) * sizeof(char16_t));
    return R;
}

std::u16string In(const char16_t* AText)
{
    return AText ? std::u16string(AText) : std::u16string();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) char16_t* MrlPipeGetClasses()
{
    return Copy(u"C\tPN16\nD\tDN25\nD\tDN50\n"
                u"M\tMaterial\t1\tSteel\tSteel;coated\n"
                u"M\tSeal\t0\tEPDM\tFKM\n"
                u"K\tDN25\tSteel\tEPDM\nK\tDN25\tSteel;coated\t\nK\tDN50\tSteel\tFKM\n"
                u"C\tPLAIN\nD\tDN10\n");
}

__attribute__((visibility("default"))) char16_t* MrlPipeGetArticles(const char16_t* AClass,
                                                                    const char16_t* ADN)
{
    LastCall = u"1|" + In(AClass) + u"|" + In(ADN);
    return Copy(u"P-" + In(AClass) + u"-" + In(ADN));
}

__attribute__((visibility("default"))) char16_t*
MrlPipeGetArticles2(const char16_t* AClass, const char16_t* ADN, const char16_t* AValues)
{
    LastCall = u"2|" + In(AClass) + u"|" + In(ADN) + u"|" + In(AValues);
    // A class outside the list whose diameter is the article, for tests over a real database.
    if (In(AClass) == u"SAMPLE")
        return Copy(In(ADN));
    return Copy(u"PIPE-" + In(ADN) + u"\nFLANGE, \"A\"");
}

// The listed combinations of PN16, a missing value (\x01) standing for an empty one.
__attribute__((visibility("default"))) int
MrlPipeIsCombinationAllowed(const char16_t* AClass, const char16_t* ADN, const char16_t* AValues)
{
    std::u16string Clean;
    for (char16_t C : In(AValues))
        if (C != u'\x01')
            Clean += C;
    const std::u16string Key = In(AClass) + u"|" + In(ADN) + u"|" + Clean;
    for (const char16_t* Allowed : {u"PN16|DN25|Steel\tEPDM", u"PN16|DN25|Steel;coated\t",
                                    u"PN16|DN50|Steel\tFKM", u"PLAIN|DN10|"})
        if (Key == Allowed)
            return 1;
    return 0;
}

__attribute__((visibility("default"))) void MrlPipeFreeText(char16_t* AText)
{
    delete[] AText;
}

__attribute__((visibility("default"))) char16_t* MrlPipeStubLastCall()
{
    return Copy(LastCall);
}
}
