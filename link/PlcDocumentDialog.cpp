/*
 * Moves the PLC's 130 document texts between its registers and the program, as a whole table or
 * singly by number, and edits them in rows. Each transfer takes the connected link, unlocks the
 * PLC and only then exchanges frames; the first failure ends it, with the text for the user in
 * m_strLinkStatus. The whole-table methods work on m_documentTable. The dialog edits its own copy,
 * m_rows, which OnInitDialog fills and OnOK puts back: single writes send that copy, single reads
 * update both.
 */
#include "link/PlcDocumentDialog.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/TransferProgress.h"
#include "link/TransferSteps.h"
#include "platform/CodePage.h"

#include <charconv>

namespace {

enum DocumentStringId : int32_t {
    kStrDocumentFailed = 61576,
    kStrOutOfRange = 61577,
    kStrDocumentName = 61575,
    kStrWriteDocumentsFailed = 61592,
    kStrWritingDocuments = 61593,
    kStrReadDocumentsFailed = 61594,
    kStrReadingDocuments = 61595,
};

// Ten documents are 200 data bytes, 207 with the 7 bytes before them, which stays under the 255 a
// frame may hold before its CRC. The number must divide kPlcDocumentCount without remainder,
// because WriteDocumentToPlc sends whole groups only.
constexpr std::size_t kDocumentsPerWrite = 10;
constexpr std::size_t kRegistersPerDocument = kPlcDocumentBytes / 2;

uint8_t Station() { return GetMainFrameState()->StationByte(); }

// Documents lie 10 registers apart: index 2 gives 0x4B08 + 20 = 0x4B1C, and the last index, 129,
// gives 0x5012, so the cast loses nothing.
uint16_t DocumentRegister(std::size_t index) {
    return static_cast<uint16_t>(kPlcDocumentRegister + kRegistersPerDocument * index);
}

// Strips blanks only, not tabs, and keeps those inside the text. A text of nothing but blanks
// gives an empty one, which the alignment code takes as "no content".
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An empty text counts as 0, which the range check of the caller then refuses. from_chars must use
// up the whole text, so "2~3" fails, and so does a value too large for 32 bits.
std::optional<int32_t> Number(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Writes documents [first, first + count) of `texts` at their registers.
bool WriteDocuments(CPlcLink& link, const std::vector<std::string>& texts, std::size_t first, std::size_t count,
                    std::string& status) {
    std::string block;
    for (std::size_t i = 0; i < count; ++i) {
        // An index past the end of the table is sent as 20 blanks, so a short table still fills
        // its block and overwrites what the PLC held there.
        block += PlcDocumentBytes(first + i < texts.size() ? texts[first + i] : std::string());
    }
    // The failure text is put in place before the exchange, so callers must go by the return value
    // and not by the text being empty.
    status = LoadLinkString(kStrDocumentFailed);
    const PlcFrame frame = BuildWriteRegistersFrame(Station(), DocumentRegister(first),
                                                    reinterpret_cast<const uint8_t*>(block.data()), block.size());
    // The reply to a register write is 8 bytes: station, function, address, count and CRC.
    return ExchangeFor(link, frame, 8, kFnWriteRegisters, status);
}

std::optional<std::string> ReadDocument(CPlcLink& link, std::size_t index, std::string& status) {
    status = LoadLinkString(kStrDocumentFailed);
    TransferReply reply;
    // The reply is station, function, byte count, 20 data bytes and CRC, 25 bytes in all, so the
    // text starts at byte 3.
    if (!ExchangeFor(link, BuildReadRegistersFrame(Station(), DocumentRegister(index), kRegistersPerDocument),
                     5 + kPlcDocumentBytes, kFnReadRegisters, status, &reply)) {
        return std::nullopt;
    }
    return PlcDocumentText(reply.data() + 3);
}

} // namespace

std::string PlcDocumentBytes(const std::string& text) {
    std::string bytes = platform::CutToByteLimit(text, kPlcDocumentBytes);
    // The padding makes every result exactly 20 bytes long. WriteDocuments joins these results,
    // and a shorter one would shift all documents behind it to wrong registers.
    bytes.resize(kPlcDocumentBytes, ' ');
    return bytes;
}

std::string PlcDocumentText(const uint8_t* bytes) {
    std::string text;
    // The length is tested before the byte, so a document that fills all 20 bytes and has no 0 is
    // not read past its end.
    for (std::size_t i = 0; i < kPlcDocumentBytes && bytes[i] != 0; ++i) {
        text.push_back(static_cast<char>(bytes[i]));
    }
    return text;
}

// Splits at the commas and expands each range: "1,3~5,130" gives 1, 3, 4, 5, 130. Duplicates are
// kept and are transferred again. An empty text is a single empty item, worth 0, and so gives
// nullopt.
std::optional<std::vector<int32_t>> ParsePlcDocumentNumbers(const std::string& text) {
    if (text.find_first_not_of("0123456789,~") != std::string::npos) {
        return std::nullopt;
    }
    std::vector<int32_t> numbers;
    const auto valid = [](int32_t n) { return n >= 1 && n <= static_cast<int32_t>(kPlcDocumentCount); };
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const std::size_t tilde = item.find('~');
        if (tilde == std::string::npos) {
            const std::optional<int32_t> n = Number(item);
            if (!n || !valid(*n)) {
                return std::nullopt;
            }
            numbers.push_back(*n);
        } else {
            const std::optional<int32_t> a = Number(item.substr(0, tilde));
            // Only the first '~' splits the item, so "1~2~3" leaves "2~3" here and is refused;
            // "3~" is refused too, as its missing end counts as 0.
            const std::optional<int32_t> b = Number(item.substr(tilde + 1));
            if (!a || !b || !valid(*a) || !valid(*b)) {
                return std::nullopt;
            }
            // A falling range such as "5~3" passes the checks and adds nothing. The result can
            // therefore be an empty list, which is not the same as nullopt: the caller goes on,
            // with nothing to transfer.
            for (int32_t n = *a; n <= *b; ++n) {
                numbers.push_back(n);
            }
        }
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return numbers;
}

// --- The whole table ---------------------------------------------------------------

int32_t CQY700Doc::WriteDocumentToPlc() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrWriteDocumentsFailed);
    if (UnlockPlc(UnlockRule::Levels1And3, kStrWriteFailed) == 0) {
        return 0;
    }
    const std::size_t requests = kPlcDocumentCount / kDocumentsPerWrite;
    ITransferProgress& progress = FrameProgress();
    progress.Begin(static_cast<int32_t>(requests), kStrWritingDocuments);
    for (std::size_t r = 0; r < requests; ++r) {
        if (!WriteDocuments(*link, m_documentTable, kDocumentsPerWrite * r, kDocumentsPerWrite, m_strLinkStatus)) {
            return 0;
        }
        progress.SetPosition(static_cast<int32_t>(r) + 1);
    }
    return 1;
}

// Reads the documents one at a time, 130 exchanges, and returns 1 only when all of them arrived.
int32_t CQY700Doc::ReadDocumentFromPlc() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr) {
        return 0;
    }
    m_strLinkStatus = LoadLinkString(kStrReadDocumentsFailed);
    if (UnlockPlc(UnlockRule::Level1, kStrReadFailed, true) == 0) {
        return 0;
    }
    ITransferProgress& progress = FrameProgress();
    progress.Begin(static_cast<int32_t>(kPlcDocumentCount), kStrReadingDocuments);
    // The texts gather in a local table that replaces m_documentTable after the last one, so a
    // transfer that breaks off leaves the old table whole.
    std::vector<std::string> table(kPlcDocumentCount);
    for (std::size_t i = 0; i < kPlcDocumentCount; ++i) {
        const std::optional<std::string> text = ReadDocument(*link, i, m_strLinkStatus);
        if (!text) {
            return 0;
        }
        table[i] = *text;
        progress.SetPosition(static_cast<int32_t>(i) + 1);
    }
    m_documentTable = std::move(table);
    return 1;
}

// --- The dialog ----------------------------------------------------------------------

CPlcDocumentDlg::CPlcDocumentDlg(CMainFrameCore& frame, CQY700Doc& doc) : m_frame(frame), m_doc(doc) {}

void CPlcDocumentDlg::OnInitDialog() {
    m_rows = m_doc.m_documentTable;
    // The rows are brought to exactly 130, so that each number the parser accepts has a row at n -
    // 1.
    m_rows.resize(kPlcDocumentCount);
    m_nCurRow = -1;
}

bool CPlcDocumentDlg::TransfersEnabled() const { return m_frame.m_pLink != nullptr; }

std::string CPlcDocumentDlg::RowName(std::size_t row) {
    return LoadLinkString(kStrDocumentName) + std::to_string(row + 1);
}

std::string CPlcDocumentDlg::AlignLeft(const std::string& text) {
    std::string aligned = Trimmed(text);
    // "AB" gets 18 blanks behind it. A text of 20 bytes or more stays as long as it is;
    // PlcDocumentBytes cuts it when it is written.
    if (!aligned.empty() && aligned.size() < kPlcDocumentBytes) {
        aligned.resize(kPlcDocumentBytes, ' ');
    }
    return aligned;
}

std::string CPlcDocumentDlg::AlignRight(const std::string& text) {
    std::string aligned = Trimmed(text);
    // The size test also keeps the unsigned subtraction below from wrapping for a text longer than
    // 20 bytes.
    if (!aligned.empty() && aligned.size() < kPlcDocumentBytes) {
        aligned.insert(0, kPlcDocumentBytes - aligned.size(), ' ');
    }
    return aligned;
}

std::string CPlcDocumentDlg::AlignCenter(const std::string& text) {
    std::string aligned = Trimmed(text);
    // Without this return the loop would turn an empty text into 20 blanks.
    if (aligned.empty()) {
        return aligned;
    }
    // Blanks are added in pairs, so an odd length stops at 19 and gets its last blank in front: 5
    // bytes end up with 8 blanks before them and 7 behind.
    while (aligned.size() <= kPlcDocumentBytes - 2) {
        aligned = " " + aligned + " ";
    }
    if (aligned.size() == kPlcDocumentBytes - 1) {
        aligned.insert(0, 1, ' ');
    }
    return aligned;
}

// Applies one of the three alignments to the current row and does nothing while no row is current
// (-1).
void CPlcDocumentDlg::Align(std::string (*align)(const std::string&)) {
    if (m_nCurRow < 0 || static_cast<std::size_t>(m_nCurRow) >= m_rows.size()) {
        return;
    }
    std::string& row = m_rows[static_cast<std::size_t>(m_nCurRow)];
    // A row of blanks is left as it stands; the alignment functions would trim it to an empty
    // text.
    if (!Trimmed(row).empty()) {
        row = align(row);
    }
}

void CPlcDocumentDlg::OnAlignLeft() { Align(&AlignLeft); }
void CPlcDocumentDlg::OnAlignRight() { Align(&AlignRight); }
void CPlcDocumentDlg::OnAlignCenter() { Align(&AlignCenter); }

std::optional<std::vector<int32_t>> CPlcDocumentDlg::Numbers(const std::string& text) {
    std::optional<std::vector<int32_t>> numbers = ParsePlcDocumentNumbers(text);
    if (!numbers) {
        m_frame.ShowMessageById(kStrOutOfRange);
    }
    return numbers;
}

// Writes the rows as they are edited now, so changes reach the PLC before OnOK puts them in the
// document. The numbers are checked before the link is touched.
void CPlcDocumentDlg::OnWriteDocuments() {
    const std::optional<std::vector<int32_t>> numbers = Numbers(m_strWriteNumbers);
    if (!numbers) {
        return;
    }
    CPlcLink* link = m_doc.TakeConnectedLink();
    if (link == nullptr || m_doc.UnlockPlc(UnlockRule::Levels1And3, kStrWriteFailed, true) == 0) {
        m_frame.ShowMessage(m_doc.m_strLinkStatus);
        return;
    }
    for (const int32_t n : *numbers) {
        // The numbers may be scattered, so each document gets a request of its own. The first
        // failure ends the loop, and documents written before it stay written.
        if (!WriteDocuments(*link, m_rows, static_cast<std::size_t>(n - 1), 1, m_doc.m_strLinkStatus)) {
            m_frame.ShowMessage(m_doc.m_strLinkStatus);
            return;
        }
    }
}

void CPlcDocumentDlg::OnReadDocuments() {
    const std::optional<std::vector<int32_t>> numbers = Numbers(m_strReadNumbers);
    if (!numbers) {
        return;
    }
    CPlcLink* link = m_doc.TakeConnectedLink();
    if (link == nullptr || m_doc.UnlockPlc(UnlockRule::Level1, kStrReadFailed, true) == 0) {
        m_frame.ShowMessage(m_doc.m_strLinkStatus);
        return;
    }
    for (const int32_t n : *numbers) {
        const std::size_t index = static_cast<std::size_t>(n - 1);
        const std::optional<std::string> text = ReadDocument(*link, index, m_doc.m_strLinkStatus);
        if (!text) {
            m_frame.ShowMessage(m_doc.m_strLinkStatus);
            return;
        }
        m_rows[index] = *text;
        // The document's table may be shorter than 130 entries, so it is resized before it is
        // indexed. What was read is in the document at once, without OnOK, and remains there if a
        // later number fails.
        m_doc.m_documentTable.resize(kPlcDocumentCount);
        m_doc.m_documentTable[index] = *text;
    }
}

// The whole table is replaced, so rows edited but never sent to the PLC are taken over as well.
void CPlcDocumentDlg::OnOK() { m_doc.m_documentTable = m_rows; }
