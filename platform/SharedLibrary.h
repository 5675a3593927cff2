#pragma once
// A shared library loaded by file name, with symbols bound by name.

#include <string>

namespace platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;

    // Loads the library at path; false (with LastError set) when it cannot.
    // Loading a file that is already loaded in the process gives the same copy.
    bool Load(const std::string& path);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }

    // Address of an exported symbol, null when the library has none of that name.
    void* Symbol(const char* name) const;

    template <typename Fn>
    Fn Function(const char* name) const { return reinterpret_cast<Fn>(Symbol(name)); }

    const std::string& LastError() const { return m_error; }
    void* Handle() const { return m_handle; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace platform
