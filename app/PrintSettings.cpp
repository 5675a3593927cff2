/*
 * Fills one header slot and one footer slot, each with both its text and its choice number.
 */
#include "app/PrintSettings.h"

PrintSettings PrintSettings::Defaults(const std::string& pageNumberMark)
{
    PrintSettings settings;
    settings.headerTexts[0] = pageNumberMark;
    settings.footerTexts[1] = pageNumberMark;
    settings.headerChoices[0] = kPageCountChoice;
    settings.footerChoices[1] = kPageCountChoice;
    return settings;
}
