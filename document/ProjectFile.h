#pragma once
// The project file ("rnx"): the main frame's project settings that travel
// with the document, and the password records.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/PrintSettings.h"
#include "document/ProjectRecords.h"
#include "monitor/ValueTable.h"
#include "simulator/SimRule.h"

class CByteReader;
class CByteWriter;
class CMainFrameState;

// What the main frame keeps for the open project and the file stores. A
// load reads into a copy and hands it to the frame only on success.
struct ProjectSettings {
    int32_t nModelCode = 0;
    int32_t nStation = 1;  // written (its low byte), never read back
    PrintSettings printSettings;
    std::vector<DeviceMemoryBlock> deviceBlocks;
    std::vector<SimRule> simRules;
    std::vector<ValueTableSlot> valueTables;
    int32_t nPasswordState = 0;
    int32_t nPasswordLevel = 0;
    int32_t bPasswordFlag = 1;
    std::string strPassword;

    static ProjectSettings CaptureFrom(const CMainFrameState& frame);
    // Also sets the frame's JQX flag by the model code and passes it to
    // the codec library.
    void ApplyTo(CMainFrameState& frame) const;
};

// A password record of the file: 50 bytes, state and password scrambled
// with a key from the date stamp, the rest filler, then a check sum.
struct PasswordRecord {
    static constexpr std::size_t kSize = 50;

    // A state of 1 or more is stored as 1. A record read from the file
    // (`loaded`) is written again as it stands while it holds the same
    // state and password under this date stamp; else a new one is made.
    static void Write(CByteWriter& out, int32_t state, const std::string& password,
                      const std::string& dateStamp, std::span<const uint8_t> loaded = {});
    enum Result {
        kRead,        // the state and password it holds
        kUnreadable,  // a right check sum over another writer's scrambling: no password (state 0, unset)
        kDamaged,     // a short record or a wrong check sum: nothing changed
    };
    // `stored` gets the record's bytes when it was read.
    static Result Read(CByteReader& in, const std::string& dateStamp, int32_t& state, std::string& password,
                       std::vector<uint8_t>* stored = nullptr);
};

// The date stamp an unstamped project gets.
extern const char* const kDefaultDateStamp;

// Gives the password records' filler a fixed sequence (tests); 0 seeds from
// the system's random source again.
void SeedPasswordFiller(uint32_t seed);
