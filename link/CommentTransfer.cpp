// The comment transfer: the element comments and the P-label aliases as
// 20-byte entries in the PLC's comment area behind the program.

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/TransferProgress.h"
#include "link/TransferSteps.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/CommentStore.h"

#include <algorithm>

namespace {

enum CommentStringId : int32_t {
    kStrWriteCommentsFailed = 61534,
    kStrReadCommentsFailed = 61539,
    kStrWritingComments = 61548,
    kStrReadingComments = 61552,
    kStrCommentAreaTooSmall = 62765,
    kStrCommentCut = 62820,
};

// An entry is one byte of type, two of number with the high byte first, up to 16 of text, and
// zeros to the end. The text ends at byte 18 at the latest, so byte 19 is zero in each entry
// written here; the read checks for that.
constexpr std::size_t kEntryBytes = 20;
constexpr std::size_t kEntryWords = 10;
constexpr std::size_t kTextBytes = 16;
// Twelve entries make a block of 120 words or 240 bytes. The JQX models get smaller blocks: 50
// words per write and 60 per read.
constexpr std::size_t kEntriesPerWrite = 12;
constexpr std::size_t kEntriesPerWriteJqx = 5;
constexpr std::size_t kEntriesPerRead = 12;
constexpr std::size_t kEntriesPerReadJqx = 6;
constexpr uint16_t kNoCommentsJqx = 0xFFFF;
// The program memory the comment area lies in ends below the system area.
constexpr int64_t kMemoryEnd = kWordBlockHeaders;

bool Jqx() { return GetMainFrameState()->m_bJQXModel.load() != 0; }
uint8_t Station() { return GetMainFrameState()->StationByte(); }

// Writes `entries` entries from `image` in parts of `perPart`.
bool WriteEntries(CPlcLink& link, uint16_t area, const std::vector<uint8_t>& image, std::size_t perPart,
                  std::string& status) {
    const std::size_t entries = image.size() / kEntryBytes;
    ITransferProgress& progress = FrameProgress();
    int32_t position = 0;
    for (std::size_t done = 0; done < entries;) {
        const std::size_t part = std::min(perPart, entries - done);
        // The address counts words and the image offset counts bytes: entry 12 starts at area +
        // 120 and at byte 240.
        const PlcFrame frame = BuildWriteBlockFrame(Station(), static_cast<uint16_t>(area + kEntryWords * done),
                                                    image.data() + kEntryBytes * done, kEntryWords * part);
        if (!ExchangeFor(link, frame, 8, kFnWriteSystem, status)) {
            return false;
        }
        done += part;
        progress.SetPosition(++position);
    }
    return true;
}

} // namespace

// Flattens the store's tables into one image, enlarges the PLC's comment area if it is too small
// and the model allows it, then writes the image and after it the entry count. Returns 1 on
// success, 0 otherwise.
int32_t CQY700Doc::WritePlcComments() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed) == 0) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrLinkError);
    EnsureCommentStore();
    CCommentStore& store = *m_pComments;
    // The aliases travel as one more comment table, so the packing loop below needs no case of its
    // own for them.
    for (const PLabelAlias& alias : m_aliases) {
        if (!alias.strAlias.empty()) {
            store.SetCommentById(kCommentTypeAliases, alias.nLabel, alias.strAlias);
        }
    }
    // The aliases' table lives only as long as the transfer.
    struct AliasTable {
        CCommentStore& store;
        // Runs on every return below, so a failed transfer does not leave the aliases among the
        // comments either.
        ~AliasTable() { store.RemoveTable11(); }
    } aliasTable{store};

    std::vector<uint8_t> image;
    bool cutShown = false;
    for (const std::unique_ptr<CCommentTable>& table : store.m_tables) {
        for (const CommentEntry& entry : table->m_entries) {
            std::array<uint8_t, kEntryBytes> bytes {};
            bytes[0] = static_cast<uint8_t>(table->m_nType);
            bytes[1] = static_cast<uint8_t>(entry.m_nNumber >> 8);
            bytes[2] = static_cast<uint8_t>(entry.m_nNumber);
            const std::string text = platform::CutToByteLimit(entry.m_strText, kTextBytes);
            // However many texts are cut, the message comes once per transfer.
            if (text.size() < entry.m_strText.size() && !cutShown) {
                ShowMessage(LoadLinkString(kStrCommentCut));
                cutShown = true;
            }
            std::copy(text.begin(), text.end(), bytes.begin() + 3);
            image.insert(image.end(), bytes.begin(), bytes.end());
        }
    }
    const std::size_t entries = image.size() / kEntryBytes;
    const int64_t steps = static_cast<int64_t>(kEntryWords * entries);
    if (m_nCommentCapacity < steps) {
        m_strLinkStatus =
            platform::Format(LoadLinkString(kStrCommentAreaTooSmall).c_str(), static_cast<int>(entries));
        // The area can grow only at the expense of the program memory, and on the JQX models not
        // at all; the transfer then ends with the text set above.
        if (Jqx() || m_nProgramCapacity < steps) {
            return 0;
        }
        ShowMessage(m_strLinkStatus);
        m_nCommentCapacity = static_cast<int32_t>(steps);
        // Both words describe one split of the memory and must agree: with 8000 steps in all and
        // 30 entries, the PLC gets 300 and 7700.
        if (!WriteSystemWords(*link, Station(), kWordCommentCapacity, {static_cast<uint16_t>(steps)}, m_strLinkStatus) ||
            !WriteSystemWords(*link, Station(), kWordProgramLessComments,
                              {static_cast<uint16_t>(m_nProgramCapacity - steps)}, m_strLinkStatus)) {
            return 0;
        }
    }
    // The comment area takes the last steps of the program memory: with capacities of 8000 and 300
    // it starts 7700 words in. The sum is kept in 64 bits so that the check below sees a start or
    // end outside the memory before the address is narrowed to 16 bits.
    const int64_t area = kWordProgramMemory + static_cast<int64_t>(m_nProgramCapacity) - m_nCommentCapacity;
    if (area < kWordProgramMemory || area + steps > kMemoryEnd) {
        m_strLinkStatus = LoadLinkString(kStrWriteCommentsFailed);
        return 0;
    }
    const std::size_t perPart = Jqx() ? kEntriesPerWriteJqx : kEntriesPerWrite;
    // Rounds up: 25 entries at 12 per part make 36 / 12 = 3 parts.
    FrameProgress().Begin(static_cast<int32_t>((entries + perPart - 1) / perPart), kStrWritingComments);
    m_strLinkStatus = LoadLinkString(kStrWriteCommentsFailed);
    // The count goes last, and only after all entries were accepted, so a broken transfer does not
    // announce entries that never arrived.
    if (!WriteEntries(*link, static_cast<uint16_t>(area), image, perPart, m_strLinkStatus) ||
        !WriteSystemWords(*link, Station(), kWordCommentCount, {static_cast<uint16_t>(entries)}, m_strLinkStatus)) {
        return 0;
    }
    return 1;
}

// Collects the entries in a store of its own and changes the document only after the last one has
// passed, so a failed read leaves the comments and aliases as they were.
int32_t CQY700Doc::ReadPlcComments() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr || UnlockPlc(UnlockRule::AnyLevel, kStrReadFailed) == 0) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrReadCommentsFailed);
    const std::optional<uint16_t> count = ReadSystemWord(*link, Station(), kWordCommentCount, m_strLinkStatus);
    if (!count) {
        return 0;
    }
    // On other models 0xFFFF is a plain count and fails the capacity check below, since 65535
    // entries would need 655350 words.
    const std::size_t entries = Jqx() && *count == kNoCommentsJqx ? 0 : *count;
    FrameProgress().Begin(static_cast<int32_t>(entries), kStrReadingComments);
    const std::optional<uint16_t> capacity = ReadSystemWord(*link, Station(), kWordCommentCapacity, m_strLinkStatus);
    if (!capacity) {
        return 0;
    }
    // The entries must lie inside the comment area, and that inside the
    // program memory.
    const int64_t area = kWordProgramMemory + static_cast<int64_t>(m_nProgramCapacity) - *capacity;
    if (static_cast<int64_t>(kEntryWords * entries) > *capacity || area < kWordProgramMemory ||
        area + static_cast<int64_t>(kEntryWords * entries) > kMemoryEnd) {
        m_strLinkStatus = LoadLinkString(kStrReadCommentsFailed);
        return 0;
    }

    auto store = std::make_unique<CCommentStore>();
    const std::size_t perPart = Jqx() ? kEntriesPerReadJqx : kEntriesPerRead;
    for (std::size_t done = 0; done < entries;) {
        const std::size_t part = std::min(perPart, entries - done);
        TransferReply reply;
        const PlcFrame frame = BuildReadSystemFrame(Station(), static_cast<uint16_t>(area + kEntryWords * done),
                                                    static_cast<uint16_t>(kEntryWords * part));
        // The data starts at byte 3 of the reply and two bytes follow it, so 12 entries make 245
        // bytes.
        if (!ExchangeFor(*link, frame, 5 + kEntryBytes * part, kFnReadSystem, m_strLinkStatus, &reply)) {
            return 0;
        }
        for (std::size_t k = 0; k < part; ++k) {
            const uint8_t* entry = reply.data() + 3 + kEntryBytes * k;
            // This zero also ends the text for the string constructor below, which would otherwise
            // run on into the next entry.
            if (entry[kEntryBytes - 1] != 0) {
                return 0;
            }
            const std::string text(reinterpret_cast<const char*>(entry + 3));
            store->SetCommentById(entry[0], entry[1] << 8 | entry[2], text);
        }
        done += part;
        FrameProgress().SetPosition(static_cast<int32_t>(done));
    }
    std::vector<PLabelAlias> aliases;
    if (const CCommentTable* table = store->FindTable(kCommentTypeAliases)) {
        for (const CommentEntry& entry : table->m_entries) {
            aliases.push_back({entry.m_nNumber, entry.m_strText});
        }
    }
    store->RemoveTable11();
    // The store object stays: the editors keep pointers to it.
    EnsureCommentStore();
    // The old tables move into the local store and are destroyed with it on return.
    m_pComments->m_tables.swap(store->m_tables);
    m_aliases = std::move(aliases);
    return 1;
}
