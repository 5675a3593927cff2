/*
 * Keeps named blocks of bytes as files in the per-user folder, so that one window can write a
 * block and another read it. The functions build the file's path with CopyBufferPath, and its
 * empty result ends the call with false. A write fills a fresh temporary file in the same folder
 * and then renames it.
 */
#include "program/CopyBufferFile.h"

#include "platform/Paths.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include <sys/stat.h>

std::string CopyBufferPath(std::string_view name)
{
    const std::string folder = platform::UserFolder();
    return folder.empty() ? std::string() : folder + std::string(name);
}

bool CopyBufferExists(std::string_view name)
{
    const std::string path = CopyBufferPath(name);
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteCopyBufferFile(std::string_view name, std::span<const uint8_t> bytes)
{
    const std::string path = CopyBufferPath(name);
    if (path.empty())
        return false;
    // From here until the rename succeeds, a reader finds no file under the name.
    std::remove(path.c_str());
    // A private new file, whole before it takes the name.
    const std::optional<std::string> temporary =
        platform::CreateUniqueFile(platform::UserFolder(), std::string(name) + ".", ".new");
    if (!temporary)
        return false;
    {
        std::ofstream out(*temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The flush brings out write errors still waiting in the stream's buffer, such as a full
        // disk, before the rename.
        if (!out.flush()) {
            std::remove(temporary->c_str());
            return false;
        }
    }
    if (std::rename(temporary->c_str(), path.c_str()) != 0) {
        std::remove(temporary->c_str());
        return false;
    }
    return true;
}

bool ReadCopyBufferFile(std::string_view name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::string path = CopyBufferPath(name);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
