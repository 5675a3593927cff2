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
};

// The string resource (code-page bytes); empty without a resource module.
std::string LoadDocumentString(int32_t id);
// The name the user sees for a PLC model code.
std::string FindModelName(int32_t code);
