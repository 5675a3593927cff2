/*
 * Keeps comment texts in one table per element type and saves and loads them as fixed-size
 * records. A name such as D100 is split into its letter, which selects the table, and its number,
 * which selects the entry. Tables are created when a comment is first set for their type, and
 * SetComment keeps their entries in ascending order, which its own binary search relies on.
 * Loading a table replaces its contents, while loading the store appends to the tables already
 * there.
 */
#include "program/CommentStore.h"

#include <algorithm>
#include <string_view>

#include "platform/Numbers.h"
#include "program/ByteStream.h"
#include "program/TextHelpers.h"

namespace {

// The field includes the closing zero, so a saved text has at most 1999 bytes and a longer one is
// cut by WriteTextField.
constexpr std::size_t kCommentTextField = 2000;
constexpr std::size_t kEntryRecordSize = 4 + kCommentTextField;
constexpr std::size_t kTableHeaderSize = 8;

// A letter's position is its type id, which is saved in the file: reordering the letters would
// attach saved comments to other elements.
constexpr std::string_view kTypeLetters = "XYMSTCDPIZV";

// The element number behind the letter, read as atoi reads it.
int32_t ElementNumber(std::string_view rest)
{
    return platform::LeadingInt(rest);
}

}  // namespace

bool CCommentTable::SetComment(int32_t number, const std::string& text)
{
    if (text.empty()) {
        RemoveComment(number);
        return false;
    }
    // Finds the first entry not below number, which is either the one to overwrite or the place to
    // insert: with 3 and 9 present, 5 goes in before 9.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), number,
        [](const CommentEntry& entry, int32_t n) { return entry.m_nNumber < n; });
    if (it != m_entries.end() && it->m_nNumber == number)
        it->m_strText = text;
    else
        m_entries.insert(it, CommentEntry{number, text});
    return true;
}

void CCommentTable::RemoveComment(int32_t number)
{
    // A plain scan, which does not depend on the order of m_entries.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
        [number](const CommentEntry& entry) { return entry.m_nNumber == number; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

std::string CCommentTable::GetComment(int32_t number) const
{
    for (const CommentEntry& entry : m_entries) {
        if (entry.m_nNumber == number)
            return entry.m_strText;
    }
    return {};
}

void CCommentTable::Save(CByteWriter& out) const
{
    out.WriteInt32(static_cast<int32_t>(m_entries.size()));
    out.WriteInt32(m_nType);
    for (const CommentEntry& entry : m_entries) {
        out.WriteInt32(entry.m_nNumber);
        out.WriteTextField(entry.m_strText, kCommentTextField);
    }
}

bool CCommentTable::Load(CByteReader& in)
{
    int32_t count = 0;
    int32_t type = 0;
    // Checked before the loop, so that a damaged count cannot drive it: 10 entries need 20040
    // bytes to remain.
    if (!in.ReadInt32(count) || !in.ReadInt32(type) || !in.Fits(count, kEntryRecordSize))
        return false;
    CCommentTable read(type);
    for (int32_t i = 0; i < count; ++i) {
        int32_t number = 0;
        std::string text;
        in.ReadInt32(number);
        in.ReadTextField(kCommentTextField, text);
        // Going through SetComment sorts records that come out of order, lets the later of two
        // with the same number win, and drops those with an empty text.
        read.SetComment(number, text);
    }
    *this = std::move(read);
    return true;
}

void CCommentTable::ConvertToBig5()
{
    // The leading :: reaches the free function; the plain name would find this member instead.
    for (CommentEntry& entry : m_entries)
        entry.m_strText = ::ConvertToBig5(entry.m_strText);
}

int32_t CCommentStore::TypeOfLetter(char letter)
{
    // D gives 6, its index in the letters, while A is not among them and gives its code, 65.
    const std::size_t index = kTypeLetters.find(letter);
    if (letter != '\0' && index != std::string_view::npos)
        return static_cast<int32_t>(index);
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xA4 gives 164.
    return static_cast<unsigned char>(letter);
}

CCommentTable& CCommentStore::TableOf(int32_t type)
{
    CCommentTable* table = FindTable(type);
    return table ? *table : *AddTable(type);
}

bool CCommentStore::SetComment(const std::string& name, const std::string& text)
{
    if (name.empty() || name[0] == 'I')
        return false;
    // The table's own result is dropped, because false there only means that an empty text removed
    // the entry.
    TableOf(TypeOfLetter(name[0])).SetComment(ElementNumber(std::string_view(name).substr(1)), text);
    return true;
}

int32_t CCommentStore::RemoveComment(const std::string& name)
{
    if (name.empty())
        return 1;
    if (CCommentTable* table = FindTable(TypeOfLetter(name[0])))
        table->RemoveComment(ElementNumber(std::string_view(name).substr(1)));
    return 1;
}

std::string CCommentStore::GetComment(const std::string& name) const
{
    if (name.empty())
        return {};
    const std::string_view rest = std::string_view(name).substr(1);
    const CCommentTable* table = FindTable(TypeOfLetter(name[0]));
    // Without the letter test, D10Z2 would be read as number 10 and return the comment of D10.
    if (!table || CountLetters(rest) > 0)
        return {};
    return table->GetComment(ElementNumber(rest));
}

// Gives the first table of the type, so a later one with the same type stays hidden behind it. The
// store owns the table; the pointer holds while others are added, but not after the table is
// removed.
CCommentTable* CCommentStore::FindTable(int32_t type) const
{
    for (const auto& table : m_tables) {
        if (table->m_nType == type)
            return table.get();
    }
    return nullptr;
}

CCommentTable* CCommentStore::AddTable(int32_t type)
{
    // Does not look for an existing table of this type; TableOf does that before calling.
    m_tables.push_back(std::make_unique<CCommentTable>(type));
    return m_tables.back().get();
}

int32_t CCommentStore::SetCommentById(int32_t type, int32_t number, const std::string& text)
{
    if (type == kCommentTypeI)
        return 0;
    TableOf(type).SetComment(number, text);
    return 1;
}

int32_t CCommentStore::RemoveTable11()
{
    std::erase_if(m_tables, [](const auto& table) { return table->m_nType == kCommentTypeAliases; });
    return 1;
}

void CCommentStore::Clear()
{
    m_tables.clear();
}

void CCommentStore::ConvertToBig5()
{
    for (const auto& table : m_tables)
        table->ConvertToBig5();
}

void CCommentStore::Save(CByteWriter& out) const
{
    out.WriteInt32(static_cast<int32_t>(m_tables.size()));
    for (const auto& table : m_tables)
        table->Save(out);
}

bool CCommentStore::Load(CByteReader& in)
{
    int32_t count = 0;
    // Each table takes at least its 8-byte header, so 3 tables need 24 bytes or more; the entries
    // are checked by each table's own Load.
    if (!in.ReadInt32(count) || !in.Fits(count, kTableHeaderSize))
        return false;
    std::vector<std::unique_ptr<CCommentTable>> read;
    for (int32_t i = 0; i < count; ++i) {
        auto table = std::make_unique<CCommentTable>();
        if (!table->Load(in))
            return false;
        read.push_back(std::move(table));
    }
    // Reached only when all tables were read, so a damaged section leaves the store as it was.
    // Tables already present stay in front and are found first.
    for (auto& table : read)
        m_tables.push_back(std::move(table));
    return true;
}
