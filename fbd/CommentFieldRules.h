#pragma once
// The block comment field of the FBD property dialogs: a comment of at
// most 64 bytes shown in lines of 16 columns, a double-byte character two
// columns and never split (so a line may reach 17). The field's breaks are
// CR LF; the comment stored holds none. Texts are code-page bytes, places
// byte offsets.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kFbdCommentBytes = 64;
inline constexpr int kFbdCommentColumns = 16;

// Every CR and LF gone.
std::string UnwrapFbdComment(std::string_view text);
// Unwrapped, then broken with CR LF in front of a character that finds 16
// or more columns on its line.
std::string WrapFbdComment(std::string_view text);

// What the field shows after a change: the text and the caret.
struct FbdCommentFieldState {
    std::string text;
    std::size_t caret = 0;
    bool refused = false;
};
// A change of the field from `before` (caret `caretBefore`) to `after`
// (caret `caretAfter`): rewrapped with the caret behind the same character
// when the comment stays within 64 bytes, else the text before the change
// with its caret.
FbdCommentFieldState ChangeFbdCommentField(std::string_view before, std::size_t caretBefore, std::string_view after,
                                           std::size_t caretAfter);
