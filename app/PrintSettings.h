#pragma once
// The print choices of a project: programs to print with their step ranges,
// what the pages show, margins, and the header and footer slots. The main
// frame keeps them; the project file stores them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PrintJob {
    int32_t nProgram = 0;  // index in the program list
    int32_t nFirst = -1;   // step range, -1 for the whole program
    int32_t nLast = -1;

    bool operator==(const PrintJob&) const = default;
};

struct PrintSettings {
    static constexpr std::size_t kSlotTextSize = 100;
    static constexpr int32_t kPageCountChoice = 61530;  // string number of the page-count field

    std::vector<PrintJob> jobs;
    int32_t bElementComments = 0;
    int32_t bCommentList = 0;
    int32_t bOutputComments = 0;
    int32_t bBlockComments = 0;
    int32_t bParameters = 0;
    float fTopMargin = 1.5f;  // centimetres
    float fBottomMargin = 1.5f;
    float fRightMargin = 1.5f;
    float fLeftMargin = 1.5f;
    std::array<std::string, 3> headerTexts;  // each at most 99 bytes, 100 from a full field of the file
    std::array<std::string, 3> footerTexts;
    std::array<int32_t, 3> headerChoices{};  // string numbers of the fields shown
    std::array<int32_t, 3> footerChoices{};

    // The settings of a new project: nothing chosen, margins 1.5, the page
    // number in the first header and the second footer slot.
    static PrintSettings Defaults(const std::string& pageNumberMark);

    bool operator==(const PrintSettings&) const = default;
};
