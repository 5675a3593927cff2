/*
 * Runs the name checks of two dialogs against a fixed list of existing names: the dialog for a new
 * program strips, shortens and refuses titles, while the one for renaming refuses just an exact
 * duplicate.
 */
#include "document/ProgramNameRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kNames = {"main", "Pump", "\xD6\xF7\xB3\xCC\xD0\xF2"};

struct TitleCase {
    const char* typed;
    int32_t message;
    const char* kept;
};

TEST(NewProgramDialog, TitlesAreStrippedAndUnique) {
    // Each row gives the typed title, the expected message (0 for accepted) and the title left in
    // the dialog. In the last row 25 letters and a two-byte character make 27 bytes; a cut at 26
    // would split the character, so 25 stay.
    const std::vector<TitleCase> cases = {
        {"   ", kMsgEnterProgramTitle, ""},
        {"", kMsgEnterProgramTitle, ""},
        {" main", kMsgProgramNameExists, "main"},
        {"pump", 0, "pump"},  // letter case makes another name
        {"\tValve \r\n", 0, "Valve"},
        {"\xD6\xF7\xB3\xCC\xD0\xF2", kMsgProgramNameExists, "\xD6\xF7\xB3\xCC\xD0\xF2"},
        // 26 bytes at most, cut on a character boundary.
        {"abcdefghijklmnopqrstuvwxy\xD6\xF7", 0, "abcdefghijklmnopqrstuvwxy"},
    };
    for (const TitleCase& c : cases) {
        CNewProgramDlgModel dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_nKind, 1) << "opens with the ladder kind";
        dialog.m_strTitle = c.typed;
        EXPECT_EQ(dialog.OnOK(kNames), c.message) << c.typed;
        // A refused title is stripped in the dialog as well, so " main" stands there as "main"
        // after the message.
        EXPECT_EQ(dialog.m_strTitle, c.kept) << c.typed;
    }
}

TEST(ProgramNameDialog, NamesAreTakenAsTyped) {
    CProgramNameDlgModel dialog;
    dialog.m_strName = "main";  // its own current name too
    EXPECT_EQ(dialog.OnOK(kNames), kMsgProgramNameExists);
    // The leading blank makes this another name, since nothing is stripped here. An empty name
    // passes too.
    dialog.m_strName = " main";
    EXPECT_EQ(dialog.OnOK(kNames), 0);
    EXPECT_EQ(dialog.m_strName, " main");
    dialog.m_strName = "";
    EXPECT_EQ(dialog.OnOK(kNames), 0);
    EXPECT_EQ(dialog.OnOK({}), 0);
}

} // namespace
