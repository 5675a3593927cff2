#pragma once
// The small records a project holds: the project file's header, P-label
// aliases, expansion-module records (the main unit's too), device-memory
// blocks, and the table of main-unit models.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CByteReader;
class CByteWriter;

// The first 28 bytes of a project file.
struct ProjectFileHeader {
    static constexpr std::size_t kSize = 28;
    static constexpr int32_t kKind = 1;

    std::array<char, 8> szTag{};  // "ZUVO" and four NUL bytes
    int32_t nKind = 0;
    uint16_t nVersion = 0;
    uint16_t nUnused = 0;         // offset 14, never read
    int32_t nUnused2 = 0;         // offset 16, never read
    int32_t nPrograms = 0;
    int32_t nCurProgram = -1;

    // The header this program writes.
    static ProjectFileHeader Make(uint16_t version, int32_t programs, int32_t current);
    void Write(CByteWriter& out) const;
    bool Read(CByteReader& in);
};

// The name a P label is shown with: Pn for nLabel n.
struct PLabelAlias {
    int32_t nLabel = 0;      // 0 to 255, never 63
    std::string strAlias;    // 1 to 10 bytes, no blank

    bool operator==(const PLabelAlias&) const = default;
};

// One module of the expansion chain, or the main unit (kind -1). Point
// numbers are 1-based: a module's inputs are nInputFirst to nInputLast,
// shown as X(nInputFirst - 1) to X(nInputLast - 1) in octal; both fields
// are equal for a module without inputs. In the main unit's record the
// first-point fields hold its first numbers counted from 0 and the last
// fields its counts.
struct ExpansionModule {
    static constexpr std::size_t kSize = 88;
    static constexpr std::size_t kNameSize = 48;
    static constexpr int32_t kMainUnitKind = -1;

    int32_t nKind = 0;
    int32_t nInputLast = 0;
    int32_t nInputFirst = 0;
    int32_t nOutputLast = 0;
    int32_t nOutputFirst = 0;
    int32_t nAiLast = 0;
    int32_t nAiFirst = 0;
    int32_t nAoLast = 0;
    int32_t nAoFirst = 0;
    std::array<char, kNameSize> szName{};  // used only in the main unit's record
    int32_t nReserved = 0;

    std::string Name() const;
    void SetName(const std::string& name);  // cut to 47 bytes on a character boundary

    void Write(CByteWriter& out) const;
    bool Read(CByteReader& in);
    bool operator==(const ExpansionModule&) const = default;
};

// Element kinds of a device-memory block.
enum DeviceKind : int32_t {
    kDeviceData = 0,       // D
    kDeviceTimer = 1,      // T
    kDeviceCounter16 = 2,  // C, 16-bit
    kDeviceCounter32 = 3,  // C, 32-bit
    kDeviceRelay = 4,      // M
    kDeviceStep = 5,       // S
};

struct DeviceKindInfo {
    int32_t nKind;
    char letter;
    // The numbers a block may use, by model line; a second run of 0..-1 is
    // none. A block lies wholly inside one run.
    std::array<int32_t, 4> jqxRuns;    // first, last, first, last
    std::array<int32_t, 4> otherRuns;
};

// The kind's row, null for a kind outside 0 to 5.
const DeviceKindInfo* FindDeviceKind(int32_t kind);
// Whether first..last lies wholly inside one run of the kind on the model line.
bool IsDeviceRangeAllowed(int32_t kind, int32_t first, int32_t last, bool jqxModel);

// A named run of consecutive elements of one kind with a preset value each.
struct DeviceMemoryBlock {
    static constexpr std::size_t kNameSize = 100;

    std::string szName;       // the dialogs allow 10 bytes; a full field of the file gives 100
    int32_t nKind = kDeviceData;
    int32_t nFirst = 0;
    int32_t nLast = 0;        // inclusive
    int32_t nWidth = 0;       // 0 16-bit, 1 32-bit, -1 relay block of the block window
    int32_t nFormat = 0;      // 0 HEX, 1 DEC, 2 FLOAT
    std::vector<int32_t> values;  // one per element, nFirst first

    bool operator==(const DeviceMemoryBlock&) const = default;
};

// One main-unit model.
struct MainUnitModel {
    int32_t nCode;
    int32_t nFirstInput;
    int32_t nInputCount;
    int32_t nFirstOutput;
    int32_t nOutputCount;
    int32_t nCapacity;  // program steps
};

// The 26 models, in the table's order.
std::span<const MainUnitModel> MainUnitModels();
// The model of the code, null for a code outside the table.
const MainUnitModel* FindMainUnitModel(int32_t code);
