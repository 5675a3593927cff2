#pragma once
// The comparison contacts: one box over the operator table. A contact is
// the standard instruction box of its load form with its two operands,
// without an input side: it always starts a chain, and a gate that has it
// on its lower input writes its AND or OR form instead.

#include "fbd/blocks/OperationBox.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct CompareContactRow {
    OperationBoxRow box;                       // the load forms, their codes, operands and record
    std::array<std::string_view, 2> andForms;  // plain, 32-bit
    std::array<std::string_view, 2> orForms;
};

std::span<const CompareContactRow> CompareContactRows();
const CompareContactRow* FindCompareContactRowByTypeId(int32_t typeId);
// The row one of whose load, AND or OR forms is the mnemonic.
const CompareContactRow* FindCompareContactRowByMnemonic(std::string_view mnemonic);

class CFBDCompareContact : public COperationBox {
public:
    explicit CFBDCompareContact(const CompareContactRow& row);

    // The load, AND and OR forms all give the contact of that width.
    void LoadFromStatement(const std::string& statement) override;
    std::string GetORStatement() const override;
    std::string GetANDStatement() const override;
    bool Check() override;
    bool PlanIL(CEmitPlan& plan, const EmitCall& call) override;
    DrawPoint GetInputPinPos() const override;
    void Draw(CDrawContext& dc) override;

private:
    std::string FormWithOperands(const std::array<std::string_view, 2>& forms) const;

    const CompareContactRow& m_contact;
};

// A contact class of one row, named by the row's type id.
template <int32_t TypeId>
class CCompareContactOf : public CFBDCompareContact {
public:
    CCompareContactOf() : CFBDCompareContact(*FindCompareContactRowByTypeId(TypeId)) {}
};

using CFBDLDEQ = CCompareContactOf<224>;
using CFBDLDGT = CCompareContactOf<225>;
using CFBDLDLT = CCompareContactOf<226>;
using CFBDLDNE = CCompareContactOf<228>;
using CFBDLDLE = CCompareContactOf<229>;
using CFBDLDGE = CCompareContactOf<230>;
