#pragma once
// What an editor's undo step file may meet on disk, for the tables of the
// editors' tests: bytes of the file changed, cut or added to, and contents
// changed under a check that still holds, as a fault before the check was
// taken would leave them.

#include "program/SnapshotFiles.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace steptest {

using Bytes = std::vector<uint8_t>;

struct StepDamage {
    const char* what;
    std::function<void(Bytes&)> change;
    bool content = false;  // changes what the check covers, then takes the check anew
};

inline Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file's bytes changed (or its content, checked anew).
inline void Damage(const std::string& path, const StepDamage& damage)
{
    if (!damage.content) {
        Bytes bytes = FileBytes(path);
        damage.change(bytes);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    std::optional<Bytes> content = ReadCheckedSnapshot(path);
    if (!content)
        return;
    damage.change(*content);
    const std::optional<std::string> rewritten = WriteCheckedSnapshot("damaged-", *content);
    if (rewritten)
        std::filesystem::rename(*rewritten, path);
}

// The damages every editor's step is tried with.
inline std::vector<StepDamage> FileDamages()
{
    return {
        {"its first byte flipped", [](Bytes& b) { b.front() ^= 0xFF; }},
        {"a byte of its middle flipped", [](Bytes& b) { b[b.size() / 2] ^= 0x01; }},
        {"its last byte flipped", [](Bytes& b) { b.back() ^= 0x80; }},
        {"its last byte cut", [](Bytes& b) { b.pop_back(); }},
        {"cut to half", [](Bytes& b) { b.resize(b.size() / 2); }},
        {"four bytes appended", [](Bytes& b) { b.insert(b.end(), {0, 0, 0, 0}); }},
        {"emptied", [](Bytes& b) { b.clear(); }},
        {"four bytes appended to its content", [](Bytes& b) { b.insert(b.end(), {0, 0, 0, 0}); }, true},
        {"its content cut by four bytes", [](Bytes& b) { b.resize(b.size() - 4); }, true},
    };
}

// While it lives, no file of this process grows past a few bytes, as on a
// full disk; the files there stay readable.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{8, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_limit{};
    void (*m_signal)(int) = nullptr;
};

} // namespace steptest
