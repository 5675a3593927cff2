#include "codec/TableIndex.h"

#include "codec/KorribTables.h"
#include "codec/RestrictedSet.h"

#include <array>
#include <bit>
#include <cstring>

namespace korrib {

namespace {

// Open addressing on the mnemonic's first eight characters taken as one
// number: a lookup multiplies once and compares a number and a length in
// the usual case, without walking the token's characters again.
class MnemonicIndex {
public:
    MnemonicIndex() : m_rows(InstrSetTable()) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const std::string_view mnemonic = m_rows[i].mnemonic;
            const uint64_t key = Key(mnemonic);
            size_t slot = Slot(key);
            while (m_slots[slot].row >= 0) {
                slot = (slot + 1) & (kSlots - 1);
            }
            m_slots[slot] = {key, static_cast<int32_t>(i), static_cast<uint32_t>(mnemonic.size())};
        }
    }

    int32_t Find(std::string_view token) const { return Find(token, Key(token)); }

    // The statement's first `length` characters: when the statement holds
    // eight, they are read as one number and the rest masked off.
    int32_t FindLeading(std::string_view statement, size_t length) const {
        if (statement.size() < kKeyLength) {
            return Find(statement.substr(0, length));
        }
        uint64_t key;
        std::memcpy(&key, statement.data(), kKeyLength);
        if (length < kKeyLength) {
            key &= (uint64_t{1} << (8 * length)) - 1;
        }
        return Find(statement.substr(0, length), key);
    }

private:
    int32_t Find(std::string_view token, uint64_t key) const {
        for (size_t slot = Slot(key);; slot = (slot + 1) & (kSlots - 1)) {
            const Entry& entry = m_slots[slot];
            if (entry.row < 0) {
                return -1;
            }
            if (entry.key == key && entry.length == token.size() &&
                (token.size() <= kKeyLength || m_rows[entry.row].mnemonic == token)) {
                return entry.row;
            }
        }
    }

    static constexpr size_t kSlots = 1024;  // a power of two, well above 362
    static constexpr size_t kKeyLength = sizeof(uint64_t);

    struct Entry {
        uint64_t key = 0;
        int32_t row = -1;
        uint32_t length = 0;
    };

    // Character k in byte k. Put together in a register: a copy through
    // memory would make the read of the whole number wait for the bytes
    // written one by one.
    static uint64_t Key(std::string_view text) {
        static_assert(std::endian::native == std::endian::little);
        uint64_t key = 0;
        const size_t length = text.size() < kKeyLength ? text.size() : kKeyLength;
        for (size_t i = 0; i < length; ++i) {
            key |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
        }
        return key;
    }

    static size_t Slot(uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> (64 - 10); }
    static_assert(kSlots == size_t{1} << 10);

    std::span<const InstrSetEntry> m_rows;
    std::array<Entry, kSlots> m_slots{};
};

// The first operand row of each code; the rows of one instruction stand
// together in operand order.
struct OperandIndex {
    static constexpr int32_t kCodes = 512;
    std::array<int32_t, kCodes> first{};

    OperandIndex() {
        first.fill(-1);
        const auto rows = OperandTable();
        for (size_t i = rows.size(); i-- > 0;) {
            if (rows[i].code >= 0 && rows[i].code < kCodes && rows[i].operandNumber == 1) {
                first[rows[i].code] = static_cast<int32_t>(i);
            }
        }
    }
};

const MnemonicIndex& Mnemonics() {
    static const MnemonicIndex index;
    return index;
}

const OperandIndex& Operands() {
    static const OperandIndex index;
    return index;
}

using StatementRowTable = std::array<StatementRow, kInstrSetRowCount>;

StatementRowTable BuildStatementRows() {
    StatementRowTable table{};
    const auto rows = InstrSetTable();
    for (size_t i = 0; i < rows.size() && i < table.size(); ++i) {
        StatementRow& row = table[i];
        row.entry = &rows[i];
        row.restricted = IsRestrictedMnemonic(rows[i].mnemonic) >= 0;
        for (int n = 1; n <= kMostOperands && n <= rows[i].operandCount; ++n) {
            const OperandInfo* info = FindOperandRow(rows[i].code, n);
            row.operands[n - 1] = {info, info != nullptr ? LetterSet(info->letters) : LetterSet()};
        }
    }
    return table;
}

} // namespace

int32_t FindMnemonic(std::string_view token) { return Mnemonics().Find(token); }

int32_t FindLeadingMnemonic(std::string_view statement, size_t length) {
    return Mnemonics().FindLeading(statement, length);
}

std::span<const StatementRow> StatementRows() {
    static const StatementRowTable table = BuildStatementRows();
    return table;
}

const OperandInfo* FindOperandRow(int32_t code, int operandNumber) {
    if (code < 0 || code >= OperandIndex::kCodes || operandNumber < 1) {
        return nullptr;
    }
    const int32_t first = Operands().first[code];
    const auto rows = OperandTable();
    if (first >= 0) {
        const size_t row = static_cast<size_t>(first) + static_cast<size_t>(operandNumber - 1);
        if (row < rows.size() && rows[row].code == code && rows[row].operandNumber == operandNumber) {
            return &rows[row];
        }
    }
    // Rows out of the usual order are still found.
    const int32_t found = FindOperandInfo(code, operandNumber);
    return found >= 0 ? &rows[found] : nullptr;
}

} // namespace korrib
