#pragma once
// The ASC block: a standard box whose left operand is a text of up to
// eight characters, kept as typed, not an element.

#include "fbd/blocks/OperationBox.h"

#include <cstddef>
#include <string>

class CFBDASC : public COperationBox {
public:
    CFBDASC();

    static constexpr std::size_t kTextLength = 8;

    void LoadFromStatement(const std::string& statement) override;
    void CollectOperandUsage(std::vector<OperandUsage>& usage) const override;
    bool Check() override;
    bool BuildStatement(std::string& statement) const override;
    int32_t ComputeWidth() override;

protected:
    std::string OperandValue(int32_t position, const std::string& operand) const override;
};
