// The simulation settings dialog on screen: its tree and page follow the
// model, and it is grabbed for a look.

#include "app/ui/CJTreeCtrl.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "simulator/ui/SimSettingsDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::vector<SimRule> ThreeRules()
{
    // The first rule keeps its defaults. The second compares two bit elements and has a delay, and
    // the third works on registers with set values.
    std::vector<SimRule> rules(3);
    rules[1].elementA = "M10";
    rules[1].useB = 1;
    rules[1].elementB = "X5";
    rules[1].delayMs = 1500;
    rules[1].actionElement = "Y10";
    rules[2].elementA = "D0";
    rules[2].widthA = 1;
    rules[2].valueA = 100;
    rules[2].actionElement = "D1";
    rules[2].widthAction = 1;
    rules[2].actionValue = -5;
    return rules;
}

// The real resource library, for the dialog's texts.
class SimSettingsDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running without its texts.
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
    }
    // Detaches the library before the fixture destroys it, so no pointer to it is left behind.
    void TearDown() override { SetResourceModule(nullptr); }

private:
    platform::SharedLibrary m_lingvar;
};

TEST_F(SimSettingsDlgTest, ShowsTheRulesAndTakesThePage) {
    CSimSettingsDlg dialog(ThreeRules(), false);
    dialog.resize(620, 480);
    CTreeItems& items = dialog.Tree()->Items();
    // The root plus three rules. Item data is 0 for the root and counts rules from 1, so item 2 is
    // Rules()[1].
    EXPECT_EQ(items.GetCount(), 4u);
    EXPECT_EQ(items.GetItemData(items.GetRootItem()), 0);

    dialog.OnRuleItemClicked(2);
    EXPECT_EQ(dialog.Page()->ElementA()->text(), QStringLiteral("M10"));
    EXPECT_TRUE(dialog.Page()->UseB()->isChecked());
    dialog.Page()->Delay()->setText(QStringLiteral("2500"));
    // The page's signal is emitted by hand here; it carries the new delay into the model.
    emit dialog.Page()->edited();
    EXPECT_EQ(dialog.Model().Rules()[1].delayMs, 2500);

    dialog.show();
    const QPixmap shot = dialog.grab();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vantor-sim-settings.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));

    // A new rule goes to the end and becomes the selected one.
    dialog.OnAddRule();
    EXPECT_EQ(items.GetCount(), 5u);
    EXPECT_EQ(dialog.Model().Selection(), 4);
    dialog.OnRuleItemClicked(2);
    dialog.OnDeleteRule();
    EXPECT_EQ(dialog.Model().Rules().size(), 3u);
    // After a deletion the rule that moves up into the gap is selected, and the page shows it at
    // once.
    EXPECT_EQ(dialog.Model().SelectedRule()->elementA, "D0");
    EXPECT_EQ(dialog.Page()->ElementA()->text(), QStringLiteral("D0"));
    // Clicking the root leaves no rule selected.
    dialog.OnRuleItemClicked(0);
    EXPECT_FALSE(dialog.Model().IsRuleSelected());

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
