#pragma once
// The version of the project file being read. Unit bodies choose their
// record layouts by it; outside a read it is the version this program
// writes.

#include <cstdint>

inline constexpr int32_t kCurrentProjectFileVersion = 54;

// Set by the project file's reader to the version in the file's header for
// the length of the read, and back to the current version when it ends.
// Written and read on the window's thread only.
extern int32_t g_nProjectFileVersion;

// Holds g_nProjectFileVersion at a version while it lives, then puts the
// current version back, whatever way the read ends.
class CProjectFileVersionScope {
public:
    explicit CProjectFileVersionScope(int32_t version) { g_nProjectFileVersion = version; }
    ~CProjectFileVersionScope() { g_nProjectFileVersion = kCurrentProjectFileVersion; }
    CProjectFileVersionScope(const CProjectFileVersionScope&) = delete;
    CProjectFileVersionScope& operator=(const CProjectFileVersionScope&) = delete;
};
