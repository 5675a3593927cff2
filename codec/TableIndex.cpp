#include "codec/TableIndex.h"

#include "codec/KorribTables.h"

#include <array>

namespace korrib {

namespace {

// Open addressing on a hash of the mnemonic: one comparison per lookup in
// the usual case.
struct MnemonicIndex {
    static constexpr size_t kSlots = 1024;  // a power of two, well above 362
    std::array<int32_t, kSlots> slots{};

    static size_t Hash(std::string_view text) {
        uint32_t hash = 2166136261u;
        for (char c : text) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        return hash & (kSlots - 1);
    }

    MnemonicIndex() {
        slots.fill(-1);
        const auto rows = InstrSetTable();
        for (size_t i = 0; i < rows.size(); ++i) {
            size_t slot = Hash(rows[i].mnemonic);
            while (slots[slot] >= 0) {
                slot = (slot + 1) & (kSlots - 1);
            }
            slots[slot] = static_cast<int32_t>(i);
        }
    }

    int32_t Find(std::string_view token) const {
        const auto rows = InstrSetTable();
        for (size_t slot = Hash(token);; slot = (slot + 1) & (kSlots - 1)) {
            const int32_t row = slots[slot];
            if (row < 0 || rows[row].mnemonic == token) {
                return row;
            }
        }
    }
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

} // namespace

int32_t FindMnemonic(std::string_view token) { return Mnemonics().Find(token); }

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
