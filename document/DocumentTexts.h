#pragma once
// The numbered texts the document keeps or shows, from the resource library.

#include <cstdint>
#include <string>

enum DocumentStringId : int32_t {
    kStrCannotOpenFile = 61482,    // the file cannot be read
    kStrOverCapacity = 61590,      // a program is larger than the PLC's capacity
    kStrNoErrorsFound = 61596,
    kStrPageNumberMark = 61682,
    kStrMainProgram = 62701,       // the name of a new project's first program
    kStrCannotSaveFile = 62702,
    kStrNewerFileVersion = 62856,  // written by a newer version of the program
    kStrPasswordsRemoved = 63301,  // a password record of another writer's scrambling
    kStrNotProjectFile = 63302,    // why a file did not open: no project file at all,
    kStrFileEndsEarly = 63303,     // a file cut short: at which byte, in which section,
    kStrCountOutOfRange = 63304,   // a count no file can hold,
    kStrSectionDamaged = 63305,    // a section the reader refused;
    kStrSectionHeader = 63306,     // the sections by name
    kStrSectionProgram = 63307,
    kStrSectionComments = 63308,
    kStrSectionParameters = 63309,
    kStrSectionPrint = 63310,
    kStrSectionDeviceBlocks = 63311,
    kStrSectionSimRules = 63312,
    kStrSectionEndPositions = 63313,
    kStrSectionPasswords = 63314,
    kStrSectionValueTables = 63315,
};

// The string resource (code-page bytes); empty without a resource module.
std::string LoadDocumentString(int32_t id);
// The string resource with every "%s" replaced by the value.
std::string FormatDocumentString(int32_t id, const std::string& value);
// The name the user sees for a PLC model code.
std::string FindModelName(int32_t code);
