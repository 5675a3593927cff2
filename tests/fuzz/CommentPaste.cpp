// Clipboard text of any bytes pasted into the used-element list, and the
// same bytes as the go-to text: the rows stay as many as the type has,
// every comment cell keeps at most 50 bytes, the save stores no more than
// the rows hold, and a go-to row lies inside the list.

#include "app/MainFrameState.h"
#include "document/UsedElementList.h"
#include "program/CommentStore.h"
#include "program/TextClipboard.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/StringClipboard.h"
#include "tests/support/RecordingFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    RecordingFrameState frame;
    CCommentStore store;
    frame.m_bJQXModel = data[0] & 1;
    CUsedElementListModel model(frame);
    model.m_pComments = &store;
    model.OnInitDialog();
    model.OnTypeChange(data[0] % kUsedElementTypeCount);
    const int32_t rows = model.m_list.GetRowCount();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    FUZZ_CHECK(model.OnPress(data[0] % rows, CUsedElementListModel::kColumnComment));
    StringClipboard clipboard(text);
    model.InsertClipboardComments(clipboard);
    FUZZ_CHECK(model.m_list.GetRowCount() == rows);
    for (int32_t row = 0; row < rows; ++row) {
        const std::string& cell = model.m_list.GetText(row, CUsedElementListModel::kColumnComment);
        FUZZ_CHECK(cell.size() <= CUsedElementListModel::kCommentBytes);
    }
    model.SaveComments();
    const CCommentTable* table = store.FindTable(model.m_nType);
    FUZZ_CHECK(table != nullptr && table->m_entries.size() <= static_cast<std::size_t>(rows));

    const ElementGoto result = model.OnGotoElement(fuzz::Text(data + 1, size - 1, 64));
    FUZZ_CHECK(result.nTopRow < model.m_list.GetRowCount());
    FUZZ_CHECK(result.nTopRow >= 0 || result.nTopRow == -1);
    return 0;
}
