#pragma once
// The project's element comments: one text per element, kept per element
// type in ascending element-number order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CByteReader;
class CByteWriter;

// Type ids of the element letters X Y M S T C D P I Z V are 0 to 10; any other
// character is its own code. Type 11 carries the P-label aliases while
// comments travel to or from the PLC.
enum : int32_t { kCommentTypeI = 8, kCommentTypeAliases = 11 };

struct CommentEntry {
    int32_t m_nNumber = 0;  // the digits as written, read in decimal (X17 is 17)
    std::string m_strText;

    bool operator==(const CommentEntry&) const = default;
};

class CCommentTable {
public:
    explicit CCommentTable(int32_t type = 0) : m_nType(type) {}
    virtual ~CCommentTable() = default;

    // An empty text removes the entry and gives false.
    bool SetComment(int32_t number, const std::string& text);
    void RemoveComment(int32_t number);
    std::string GetComment(int32_t number) const;

    void Save(CByteWriter& out) const;
    // Reads one table record into this table; false on a damaged record.
    bool Load(CByteReader& in);
    void ConvertToBig5();

    int32_t m_nType;
    std::vector<CommentEntry> m_entries;
};

class CCommentStore {
public:
    CCommentStore() = default;
    virtual ~CCommentStore() = default;
    CCommentStore(const CCommentStore&) = delete;
    CCommentStore& operator=(const CCommentStore&) = delete;

    static int32_t TypeOfLetter(char letter);

    // False for an empty name and for I; true otherwise, also when an empty
    // text removed the entry.
    bool SetComment(const std::string& name, const std::string& text);
    int32_t RemoveComment(const std::string& name);
    std::string GetComment(const std::string& name) const;

    CCommentTable* FindTable(int32_t type) const;
    CCommentTable* AddTable(int32_t type);
    int32_t SetCommentById(int32_t type, int32_t number, const std::string& text);
    int32_t RemoveTable11();
    void Clear();
    void ConvertToBig5();

    // The comment section of the project file.
    void Save(CByteWriter& out) const;
    // Appends the tables of the section; a damaged section adds nothing and
    // gives false.
    bool Load(CByteReader& in);

    std::vector<std::unique_ptr<CCommentTable>> m_tables;

private:
    CCommentTable& TableOf(int32_t type);
};
