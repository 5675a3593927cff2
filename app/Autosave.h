#pragma once
// Autosave copies and crash recovery. Every running instance has an entry
// in the index "save.sav" of the per-user "save" folder and writes a copy
// of its project there, "save<pid>.rnx", every five minutes; its close
// deletes both. An entry whose process no longer runs is what an instance
// that ended abnormally left behind: the next start offers its copy.
//
// The index: int32 n, then n records of {int32 process id, 1000-byte path
// ended by a zero byte}, little-endian; it is rewritten in place and never
// shortened, so bytes past the n records are left over and ignored.
// Instances take it in turns through an exclusive lock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AutosaveEntry {
    int32_t nProcessId = 0;
    std::string strPath;  // empty when the record held no ended text
    bool bAlive = false;  // found running at the check; never stored

    bool operator==(const AutosaveEntry&) const = default;
};

inline constexpr std::size_t kAutosavePathField = 1000;
inline constexpr std::size_t kAutosaveRecordSize = 4 + kAutosavePathField;

// The entries of an index, as many as it claims and its bytes hold.
std::vector<AutosaveEntry> ParseAutosaveIndex(std::string_view bytes);
std::string FormatAutosaveIndex(const std::vector<AutosaveEntry>& entries);

// What the recovery check found.
struct RecoveryCheckResult {
    bool bStartTimer = false;  // the autosave timer runs this session
    // The copy of a dead instance to offer, when it exists; only one per start.
    std::optional<std::string> deadCopy;
};

class CAutosaveSession {
public:
    static constexpr int kLockTries = 10;
    static constexpr int kLockPauseMs = 100;

    // The session of the process `processId` in `folder` (ending with '/');
    // instances are the processes whose executable is named `executable`.
    CAutosaveSession(std::string folder, int64_t processId, std::string executable);
    // This process, its executable and the per-user "save" folder.
    static CAutosaveSession ForThisProcess();

    const std::string& Folder() const { return m_strFolder; }
    // This instance's copy: the folder, "save", the process id, ".rnx".
    std::string CopyPath() const;
    std::string IndexPath() const { return m_strFolder + "save.sav"; }

    // Registers this instance, and finds the first entry of an instance that
    // no longer runs, drops it from the index and gives its copy when that
    // exists.
    RecoveryCheckResult Check();
    // The offered copy, declined: renamed with a "~" before its file name.
    void KeepAside(const std::string& copy) const;
    // The offered copy, taken over at the next Open: renamed to this
    // instance's own copy name; the name the dialog then proposes.
    std::string TakeOver(const std::string& copy) const;
    // At the close: this instance's entries dropped, their copies deleted.
    void Cleanup() const;

    // Whether a path is a copy in this folder: "save<digits>.rnx" directly in
    // it. Only such files are ever opened, renamed or deleted.
    bool IsCopyPath(const std::string& path) const;

private:
    std::string m_strFolder;
    int64_t m_nProcessId;
    std::string m_strExecutable;
};

// At start-up: the new files that saves cut off before their rename (a
// killed or crashed program) left beside each of the projects and beside
// the session's autosave copies.
void RemoveLeftoverSaves(const std::vector<std::string>& projects, const CAutosaveSession& session);
