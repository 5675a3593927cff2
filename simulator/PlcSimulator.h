#pragma once
// The simulator's instruction engine: element access by operand text on
// the main frame's working memory, and one executor per instruction
// family. Made on the stack wherever elements are accessed, with m_pFrame
// set to the frame whose memory it works on; it owns nothing.

#include "simulator/DispatchTable.h"
#include "simulator/ElementAccess.h"
#include "simulator/Statement.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class CAppliedStatement;
class CMainFrameState;

// Executor results. Anything else is a program error the dispatcher turns
// into error relays (CMainFrameState::ApplyExecResult).
enum : int32_t {
    kExecDone = 0,
    kExecMissingOperand = 1,      // the statement lacks an operand: the PLC stops
    kExecOperandError = 6706,     // an operand cannot be read or written, or a value is refused
    kExecLabelMissing = 6507,
    kExecMpsOverflow = 6603,
    kExecMpsEmpty = 6604,
    kExecSretWithoutCall = 6607,
    kExecForWithoutNext = 6610,
    kExecMcNesting = 6613,
};

// What the dispatcher hands an executor; which fields matter is the row's
// argument form.
struct ExecCall {
    const CStatement& statement;
    int32_t condition;  // 0 or 1; STL replaces it
    int32_t* line;      // the line index; jumps move it (the scan goes on after it)
    int32_t dword;
    int32_t pulse;
    int32_t kind;
};

class CPlcSimulator {
public:
    CPlcSimulator() = default;
    virtual ~CPlcSimulator() = default;

    CMainFrameState* m_pFrame = nullptr;

    // --- Element access by text, on the working memory.
    // 1 with the value, 0 (value untouched) when the text cannot be read at
    // the width (0 bit, 16, 32). The text is taken as it stands.
    int32_t ReadOperand(const std::string& operand, int32_t* value, int32_t width) const;
    // 1 when stored; leading and trailing blanks are ignored.
    int32_t WriteOperand(const std::string& operand, int32_t value, int32_t width);
    // By element letter and number (for width 1: kind is the group text and
    // number the offset added to its first element).
    int32_t ReadElement(const std::string& kind, int32_t number, int32_t* value, int32_t width) const;
    int32_t WriteElement(const std::string& kind, int32_t number, int32_t value, int32_t width);
    // The bit at the end of the previous scan of the X, Y, M, S, T or C
    // element the text names (trimmed, any case); 0 for anything else.
    int32_t ReadPreviousBit(const std::string& operand) const;
    // Token `index` of the statement split at blanks (0 the mnemonic): 1
    // with it, 0 when there are fewer tokens.
    static int32_t GetOperandText(const std::string& statement, std::string* operand, int32_t index);

    // The operand text of the element after the one named: Y7 gives Y10,
    // K4M0 K4M16, D100Z2 D101Z2. A text that names nothing comes back as it is.
    static std::string NextElement(const std::string& operand);
    // Packed BCD of a value of 0 to 99999999; 1 for anything else.
    static int32_t ToBcd(int32_t value);
    // The number a packed BCD value holds; -1 when a digit is not decimal.
    static int32_t FromBcd(int32_t value);

    // --- The same on parsed operands.
    bool Read(const OperandRef& operand, int32_t width, int32_t& value) const;
    bool Write(const OperandRef& operand, int32_t value, int32_t width);
    bool ReadBit(char letter, int32_t number) const;  // a special relay; false when out of range
    void WriteBit(char letter, int32_t number, bool on);
    int32_t ReadPreviousBit(const OperandRef& operand) const;
    // The line's condition when it last ran; 0 for a line outside the record.
    int32_t PreviousCondition(const ExecCall& call) const;

    // --- Executors (DispatchTable.h names each row's family and form).
    // Contacts, blocks and stacks.
    int32_t ExecLD(ExecCall& call);   // kind 0 LD, 1 LDP, 2 LDF, 3 LDI
    int32_t ExecAND(ExecCall& call);  // kind 0 AND, 1 ANDP, 2 ANDF, 3 ANI
    int32_t ExecOR(ExecCall& call);   // kind 0 OR, 1 ORP, 2 ORF, 3 ORI
    int32_t ExecANB(ExecCall& call);
    int32_t ExecORB(ExecCall& call);
    int32_t ExecMPS(ExecCall& call);
    int32_t ExecMRD(ExecCall& call);
    int32_t ExecMPP(ExecCall& call);
    int32_t ExecINV(ExecCall& call);
    // Outputs.
    int32_t ExecOUT(ExecCall& call);
    int32_t ExecTimerCoil(ExecCall& call);    // OUT Tn: the set value is operand 2
    int32_t ExecCounterCoil(ExecCall& call);  // OUT Cn
    int32_t ExecOUTI(ExecCall& call);
    int32_t ExecSET(ExecCall& call);
    int32_t ExecRST(ExecCall& call);
    int32_t ExecPLS(ExecCall& call);
    int32_t ExecPLF(ExecCall& call);
    // Master controls.
    int32_t ExecMC(ExecCall& call);
    int32_t ExecMCR(ExecCall& call);
    int32_t ExecSMCS(ExecCall& call);
    int32_t ExecSMCR(ExecCall& call);
    // Program flow.
    int32_t ExecCJ(ExecCall& call);  // CJ; with kind 1 CALL, which keeps its line for SRET
    int32_t ExecSRET(ExecCall& call);
    int32_t ExecSTL(ExecCall& call);
    int32_t ExecRET(ExecCall& call);
    int32_t ExecFOR(ExecCall& call);
    int32_t ExecEND(ExecCall& call);  // END, FEND
    int32_t ExecJCS(ExecCall& call);
    int32_t ExecJCR(ExecCall& call);
    // OUT or SET of a step while a step is open: the target on (unless
    // `setTarget` is false), the open step group off.
    int32_t TransferStep(ExecCall& call, bool setTarget);
    // Comparison contacts: kind = relation * 3 + form (load, series, parallel).
    int32_t ExecCompareContact(ExecCall& call);
    // Applied instructions. Where one function serves a few mnemonics, the
    // row's kind tells them apart (ADD and SUB, INC and DEC, the word logic,
    // the rotations, the row shifts).
    int32_t ExecMOV(ExecCall& call);
    int32_t ExecCMP(ExecCall& call);
    int32_t ExecZCP(ExecCall& call);
    int32_t ExecSMOV(ExecCall& call);
    int32_t ExecCML(ExecCall& call);
    int32_t ExecBMOV(ExecCall& call);
    int32_t ExecFMOV(ExecCall& call);
    int32_t ExecXCH(ExecCall& call);
    int32_t ExecBCD(ExecCall& call);
    int32_t ExecBIN(ExecCall& call);
    int32_t ExecADD(ExecCall& call);  // ADD, SUB
    int32_t ExecMUL(ExecCall& call);
    int32_t ExecDIV(ExecCall& call);
    int32_t ExecINC(ExecCall& call);   // INC, DEC
    int32_t ExecWAND(ExecCall& call);  // WAND, WOR, WXOR
    int32_t ExecNEG(ExecCall& call);
    int32_t ExecRotate(ExecCall& call);    // ROR, ROL, RCR, RCL
    int32_t ExecShiftRow(ExecCall& call);  // SFTR, SFTL, WSFR, WSFL
    int32_t ExecSFWR(ExecCall& call);
    int32_t ExecSFRD(ExecCall& call);
    int32_t ExecZRST(ExecCall& call);
    int32_t ExecSUM(ExecCall& call);
    int32_t ExecBON(ExecCall& call);
    int32_t ExecMEAN(ExecCall& call);
    int32_t ExecSQR(ExecCall& call);
    int32_t ExecSER(ExecCall& call);
    int32_t ExecFLT(ExecCall& call);
    int32_t ExecALT(ExecCall& call);
    int32_t ExecTCMP(ExecCall& call);
    int32_t ExecDECO(ExecCall& call);
    int32_t ExecENCO(ExecCall& call);
    int32_t ExecANS(ExecCall& call);
    int32_t ExecANR(ExecCall& call);  // ANRP resets one annunciator a rise
    int32_t ExecRAMP(ExecCall& call);
    int32_t ExecSORT(ExecCall& call);
    int32_t ExecASC(ExecCall& call);
    int32_t ExecASCI(ExecCall& call);
    int32_t ExecHEX(ExecCall& call);
    int32_t ExecCCD(ExecCall& call);
    int32_t ExecCRC(ExecCall& call);
    int32_t ExecPRUN(ExecCall& call);
    int32_t ExecDECMP(ExecCall& call);
    int32_t ExecDEZCP(ExecCall& call);
    int32_t ExecDEBCD(ExecCall& call);
    int32_t ExecDEBIN(ExecCall& call);
    int32_t ExecDEADD(ExecCall& call);  // DEADD, DESUB, DEMUL
    int32_t ExecDEDIV(ExecCall& call);
    int32_t ExecDESQR(ExecCall& call);
    int32_t ExecINT(ExecCall& call);
    // DSIN, DCOS, DTAN, DEMOV, DEXP, DLOGE, DLOG10, DENEG.
    int32_t ExecFloatFunction(ExecCall& call);
    int32_t ExecSWAP(ExecCall& call);
    int32_t ExecTZCP(ExecCall& call);
    int32_t ExecTADD(ExecCall& call);
    int32_t ExecTSUB(ExecCall& call);
    int32_t ExecTRD(ExecCall& call);
    int32_t ExecTWR(ExecCall& call);
    int32_t ExecGRY(ExecCall& call);  // GRY, GBIN

    // Runs an applied instruction's own part through the skeleton (below)
    // when it is ready: body(CAppliedStatement&) returns a result, or true
    // for done and false for an operand it could not read or write.
    template <class Body>
    int32_t RunApplied(const ExecCall& call, size_t operandCount, Body&& body);

private:
    const PlcMemoryImage& Image() const;
    PlcMemoryImage& Image();
    bool IsJqx() const;
    int32_t ReadContact(const ExecCall& call, int32_t& value, int32_t& previous) const;
    // Writes 0 to the three bits from `first` on, then 1 to bit `chosen`.
    bool WriteBitRow(const OperandRef& first, int32_t chosen);
    bool ResetElement(const OperandRef& element, bool inRange);
    // `count` consecutive elements from `first` on, one at a time; false at
    // the first that cannot be read or written (those before stay written).
    bool ReadRow(const OperandRef& first, int32_t count, int32_t width, std::vector<int32_t>& values) const;
    bool WriteRow(const OperandRef& first, const std::vector<int32_t>& values, int32_t width);
    // `count` bytes from `first` on: one a register (its low byte), or two,
    // low byte first.
    bool ReadBytes(const OperandRef& first, int32_t count, bool onePerRegister, std::vector<uint8_t>& bytes) const;
    // PRUN's M groups of three or more digits, which skip M e+8 and M e+9.
    static bool IsWideMGroup(const OperandRef& operand);
    // An operand as a single: K and H constants converted, anything else
    // its 32 bits taken as one. WriteFloat narrows a result to a single.
    bool ReadFloatOperand(const CAppliedStatement& op, size_t index, float& value) const;
    bool WriteFloat(const CAppliedStatement& op, size_t index, double value);
    // The times of day the first times.size() operands begin, and whether
    // all of them are valid.
    bool ReadTimesOfDay(const CAppliedStatement& op, std::span<std::array<int32_t, 3>> times) const;
    static bool AreTimesOfDay(std::span<const std::array<int32_t, 3>> times);
    // A value the instruction refuses sets the operation error relay M8067
    // itself; returns whether the value is acceptable.
    bool CheckValue(bool acceptable);
    // Hour 0 to 23, minute and second 0 to 59.
    static bool IsTimeOfDay(const int32_t (&time)[3]);
};

// The skeleton every applied instruction runs: a pulse form acts only when
// its condition rose, nothing happens while the condition is off, a missing
// operand stops the PLC, and operands are read and written at the
// instruction's width (32 for the D forms, else 16). Executors build one
// and, when it is ready, do their own part through it.
class CAppliedStatement {
public:
    CAppliedStatement(CPlcSimulator& sim, const ExecCall& call, size_t operandCount);

    // False when the executor has nothing to do; Result() then says why.
    bool Ready() const { return m_bReady; }
    int32_t Result() const { return m_nResult; }
    int32_t Width() const { return m_nWidth; }
    const CStatement& Statement() const { return m_call.statement; }
    const OperandRef& Operand(size_t index) const { return m_call.statement.refs[index]; }
    const std::string& OperandText(size_t index) const { return m_call.statement.operands[index]; }

    // Operand `index` (from 0) at the instruction's width, or at one given.
    bool Read(size_t index, int32_t& value) const { return m_sim.Read(Operand(index), m_nWidth, value); }
    bool Read(size_t index, int32_t width, int32_t& value) const { return m_sim.Read(Operand(index), width, value); }
    bool Write(size_t index, int32_t value) { return m_sim.Write(Operand(index), value, m_nWidth); }
    bool Write(size_t index, int32_t value, int32_t width) { return m_sim.Write(Operand(index), value, width); }
    // A count operand read at 16 bits as a signed number; false when it
    // cannot be read or exceeds `limit` (what the instruction's store holds).
    bool ReadCount(size_t index, int32_t limit, int32_t& count) const
    {
        if (!Read(index, kAccess16, count)) {
            return false;
        }
        count = static_cast<int16_t>(static_cast<uint16_t>(count & 0xFFFF));
        return count <= limit;
    }
    // The element `steps` places after operand `index` (a 32-bit form steps
    // two words each), for instructions that run over consecutive elements.
    OperandRef Element(size_t index, int32_t steps) const
    {
        return Operand(index).Next(m_nWidth == kAccess32 ? 2 * steps : steps);
    }
    CPlcSimulator& Sim() const { return m_sim; }

private:
    CPlcSimulator& m_sim;
    const ExecCall& m_call;
    int32_t m_nWidth;
    int32_t m_nResult = kExecDone;
    bool m_bReady = false;
};

template <class Body>
int32_t CPlcSimulator::RunApplied(const ExecCall& call, size_t operandCount, Body&& body)
{
    CAppliedStatement op(*this, call, operandCount);
    if (!op.Ready()) {
        return op.Result();
    }
    if constexpr (std::is_same_v<decltype(body(op)), bool>) {
        return body(op) ? kExecDone : kExecOperandError;
    } else {
        return body(op);
    }
}
