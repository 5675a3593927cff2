#pragma once
// What the find and replace dialogs hand to the editor that shows the
// current program. The dialogs do not search: each press packs the user's
// entry into a request and gives it, at once, to the receiver of the
// active editor window, which searches or replaces and shows the hit.
// Texts are code-page bytes, exactly as typed (blanks included); the
// receivers strip, upper-case and normalise them themselves.

#include <cstdint>
#include <string>

// Search codes of a find request: kind x 10 + where to start.
enum FindCode : int32_t {
    kFindElementUp = 0,
    kFindElementDown = 1,
    kFindElementFromStart = 2,    // the programs in list order, each from its top
    kFindInstructionUp = 10,
    kFindInstructionDown = 11,
    kFindInstructionFromStart = 12,
};

// Replace modes, plus kReplaceMovesComment when the comment goes along:
// the find element's comment becomes the replacement element's.
enum ReplaceMode : int32_t {
    kReplaceAtHit = 0,            // the element at the current hit
    kReplaceInProject = 256,      // every occurrence in every program
    kReplaceInProgram = 512,      // every occurrence in the current program
    kReplaceMovesComment = 1,
};

// What the ladder and FBD editors say about a request.
inline constexpr int32_t kStrInvalidElement = 61483;     // "无效元件名称!"
inline constexpr int32_t kStrSearchedToEnd = 61484;      // "已查找至最后!"
inline constexpr int32_t kStrCannotReplace = 61485;      // "无法替换元件!"
inline constexpr int32_t kStrInvalidInstruction = 62799; // "无效指令名称!"

struct FindRequest {
    int32_t nOption = kFindElementDown;
    std::string strText;
};

struct ReplaceRequest {
    int32_t nOption = 1;  // the direction choice: 0 up, 1 down, 2 from the start
    std::string strFind;
    std::string strReplace;
};

// The editor side: the instruction-list, ladder and FBD editors answer;
// a request lives only during the call, the receiver copies what it keeps.
class IFindReceiver {
public:
    virtual ~IFindReceiver() = default;
    virtual void OnFindNext(const FindRequest& request) = 0;
    virtual void OnReplace(const ReplaceRequest& request, int32_t mode) = 0;
};
