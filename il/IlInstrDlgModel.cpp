/*
 * Turns a typed instruction into the statement to store. Evaluate resolves the alias, refuses
 * foreign bytes, checks the statement, formats it and checks it again; m_strResult stays empty
 * unless all of it passes. m_strEntered is set before the first check, so a refused entry keeps
 * its resolved text.
 */
#include "il/IlInstrDlgModel.h"

#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

bool IsValid(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    // Without a parser instance no statement passes, so Evaluate answers 4.
    return parser != nullptr && parser->IsValidStatement(statement);
}

// Bytes no statement holds: controls, which the field would show as
// nothing, and a lead byte without its trail byte.
bool HoldsForeignBytes(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 && byte != '\t')
            return true;
        if (byte == 0x7F || byte == 0x80 || byte == 0xFF)
            return true;
        if (platform::IsDbcsLeadByte(byte)) {
            if (i + 1 >= text.size() || static_cast<unsigned char>(text[i + 1]) < 0x40)
                return true;
            // Steps over the trail byte: tested on its own, one of 0x80 would refuse the whole
            // text.
            ++i;
        }
    }
    return false;
}

} // namespace

int32_t CIlInstrDlgModel::Evaluate(const std::function<void(std::string&)>& resolveAlias)
{
    m_strResult.clear();
    std::string text = m_strStatement;
    if (resolveAlias)
        resolveAlias(text);
    m_strEntered = text;
    if (text.size() > kMaxStatement || HoldsForeignBytes(text))
        return kIlErrInvalidStatement;
    const std::string trimmed(TrimWhiteSpace(text));
    const std::string mnemonic = platform::ToUpperAscii(CBooleanProgram::GetMnemonic(trimmed));
    std::string statement = mnemonic == "ASC" ? CBooleanProgram::FormatAscStatement(trimmed)
                                              : platform::ToUpperAscii(trimmed);
    if (!IsValid(statement))
        return kIlErrInvalidStatement;
    if (mnemonic != "ASC")
        statement = CBooleanProgram::FormatStatement(text, kFormatStatement);
    if (!CPlcProgram::IsPointerLabel(mnemonic) && FindInstruction(mnemonic) == -1)
        return kIlErrInvalidStatement;
    // The formatted text is what gets stored, so it must pass as well; 3 tells this failure from
    // the 4 above.
    if (!IsValid(statement))
        return kIlErrInvalidFormatted;
    m_strResult = statement;
    return 0;
}

std::string CIlInstrDlgModel::HelpMnemonic() const
{
    const std::string trimmed(TrimWhiteSpace(m_strStatement));
    // Without a blank, find gives npos and substr takes the whole text: "LD X0" gives "LD", "END"
    // gives "END".
    return trimmed.substr(0, trimmed.find(' '));
}
