/*
 * Builds the aligned usage text and prints it when "--help" is among the arguments.
 */
#include "HelpSwitch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

String ProgramUsageText(const TProgramUsage& AUsage)
{
    // Works on a copy, so adding "--help" leaves the caller's list unchanged.
    auto Switches = AUsage.Switches;
    Switches.emplace_back("--help", "prints this text and ends");
    qsizetype Width = 0;
    for (const auto& [Switch, Text] : Switches)
        Width = std::max(Width, qsizetype(std::strlen(Switch)));
    String Usage = QStringLiteral("Usage: %1\n%2\n\n")
                       .arg(QString::fromUtf8(AUsage.Synopsis), QString::fromUtf8(AUsage.Purpose));
    // The padding is the longest switch plus 2: if that is "--help" with 6 characters,
    // descriptions start after 2 + 8 = 10 columns.
    for (const auto& [Switch, Text] : Switches)
        Usage += QStringLiteral("  ") + QString::fromUtf8(Switch).leftJustified(Width + 2) +
                 QString::fromUtf8(Text) + u'\n';
    return Usage;
}

bool AnswerHelpSwitch(int argc, char** argv, const TProgramUsage& AUsage)
{
    // Skips argv[0], the program name.
    for (int I = 1; I < argc; ++I)
        if (std::strcmp(argv[I], "--help") == 0) {
            std::fputs(ProgramUsageText(AUsage).toLocal8Bit().constData(), stdout);
            std::fflush(stdout);
            return true;
        }
    return false;
}
