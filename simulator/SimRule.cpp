/*
 * Turns a rule into its file record and back, and decides whether a rule can run. Write and Read
 * pass through the fields in the same order, so a change to one needs the same change in the other
 * and in kRecordSize: eight 32-bit integers and three 10-byte texts make 62 bytes. Read takes
 * whatever values the record holds; judging them is left to IsRunnable.
 */
#include "simulator/SimRule.h"

#include <algorithm>
#include <vector>

#include "program/ByteStream.h"
#include "simulator/SimSettingsModel.h"

namespace {

// Up to 10 bytes of the text, padded with NUL; a text of 10 bytes or more
// fills the field and carries no NUL.
void WriteRuleText(CByteWriter& out, const std::string& text)
{
    std::vector<uint8_t> field(SimRule::kTextSize, 0);
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
    out.WriteBytes(field);
}

void ReadRuleText(CByteReader& in, std::string& text)
{
    std::span<const uint8_t> field;
    in.ReadBytes(SimRule::kTextSize, field);
    // With no NUL in the field, find returns its end and all 10 bytes are kept; "Y000" and six
    // NULs read back as four characters.
    text.assign(field.begin(), std::find(field.begin(), field.end(), uint8_t{0}));
}

} // namespace

void SimRule::Write(CByteWriter& out) const
{
    out.WriteInt32(widthA);
    WriteRuleText(out, elementA);
    for (int32_t field : {valueA, useB, widthB})
        out.WriteInt32(field);
    WriteRuleText(out, elementB);
    for (int32_t field : {valueB, delayMs, widthAction})
        out.WriteInt32(field);
    WriteRuleText(out, actionElement);
    out.WriteInt32(actionValue);
}

bool SimRule::Read(CByteReader& in)
{
    // One check for the whole record, made first, so that a short one cannot leave the rule half
    // overwritten.
    if (in.Remaining() < kRecordSize)
        return false;
    in.ReadInt32(widthA);
    ReadRuleText(in, elementA);
    for (int32_t* field : {&valueA, &useB, &widthB})
        in.ReadInt32(*field);
    ReadRuleText(in, elementB);
    for (int32_t* field : {&valueB, &delayMs, &widthAction})
        in.ReadInt32(*field);
    ReadRuleText(in, actionElement);
    return in.ReadInt32(actionValue);
}

// B's width code must be valid even when B is unused, but its element is then not looked at. The
// values and the delay are not judged here.
bool SimRule::IsRunnable() const
{
    auto isWidth = [](int32_t code) { return code >= 0 && code <= 2; };
    // The other models' ranges hold those of the JQX line.
    auto names = [](const std::string& element, int32_t width) {
        return CSimSettingsDlgModel::IsValidRuleElement(element, width, false);
    };
    return isWidth(widthA) && isWidth(widthB) && isWidth(widthAction) && names(elementA, widthA) &&
           (useB == 0 || names(elementB, widthB)) && names(actionElement, widthAction);
}
