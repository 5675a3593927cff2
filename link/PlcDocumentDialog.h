#pragma once
// The PLC's document table: 130 texts of 20 bytes in D2000 to D3299, the
// whole table moved by the PLC read and write, and the document dialog
// without its window, which edits the texts and reads or writes single
// documents by number.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CMainFrameCore;
class CQY700Doc;

inline constexpr std::size_t kPlcDocumentCount = 130;
inline constexpr std::size_t kPlcDocumentBytes = 20;
inline constexpr uint16_t kPlcDocumentRegister = 0x4B08;  // D2000

// The 20 bytes a text occupies: its first 20 bytes, padded with blanks.
std::string PlcDocumentBytes(const std::string& text);
// A document as read: the bytes up to the first 0 byte, trailing blanks kept.
std::string PlcDocumentText(const uint8_t* bytes);

// "1,3~5,130": the numbers in the order given; a~b stands for a to b
// (nothing when b is below a), an empty item for 0. Nothing when a
// character other than digits, ',' and '~' is there or a number lies
// outside 1 to 130.
std::optional<std::vector<int32_t>> ParsePlcDocumentNumbers(const std::string& text);

class CPlcDocumentDlg {
public:
    CPlcDocumentDlg(CMainFrameCore& frame, CQY700Doc& doc);

    void OnInitDialog();
    // The transfer controls need a link object.
    bool TransfersEnabled() const;

    // Alignment of the current row's content to 20 characters.
    void OnAlignLeft();
    void OnAlignRight();
    void OnAlignCenter();
    // The documents of the two number fields.
    void OnWriteDocuments();
    void OnReadDocuments();
    // OK and closing the window: the rows become the table.
    void OnOK();

    static std::string AlignLeft(const std::string& text);
    static std::string AlignRight(const std::string& text);
    static std::string AlignCenter(const std::string& text);
    // The name of row i: "文档" and i + 1.
    static std::string RowName(std::size_t row);

    int32_t m_nCurRow = -1;
    std::vector<std::string> m_rows;  // the content column, the working copy
    std::string m_strWriteNumbers;
    std::string m_strReadNumbers;

private:
    // The numbers of a field, or nothing after 61577.
    std::optional<std::vector<int32_t>> Numbers(const std::string& text);
    void Align(std::string (*align)(const std::string&));

    CMainFrameCore& m_frame;
    CQY700Doc& m_doc;
};
