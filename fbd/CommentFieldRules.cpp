/*
 * Keeps a comment field wrapped while it is edited. Each change is stripped of its breaks,
 * measured against the byte limit and wrapped anew. The caret is carried over by counting
 * non-break bytes, which are the same before and after wrapping.
 */
#include "fbd/CommentFieldRules.h"

#include "platform/CodePage.h"

#include <algorithm>

std::string UnwrapFbdComment(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n')
            plain += c;
    return plain;
}

std::string WrapFbdComment(std::string_view text)
{
    const std::string plain = UnwrapFbdComment(text);
    std::string wrapped;
    int columns = 0;
    for (std::size_t i = 0; i < plain.size();) {
        // A lead byte at the very end has no partner and counts as a single byte, so nothing is
        // read past the text.
        const bool wide = platform::IsDbcsLeadByte(static_cast<unsigned char>(plain[i])) && i + 1 < plain.size();
        const std::size_t length = wide ? 2 : 1;
        // Tested before appending, so 16 narrow characters get no break and a 17th puts one in
        // front of itself.
        if (columns >= kFbdCommentColumns) {
            wrapped += "\r\n";
            columns = 0;
        }
        wrapped.append(plain, i, length);
        columns += static_cast<int>(length);
        i += length;
    }
    return wrapped;
}

namespace {

// How many bytes of the text before a place are no line break.
std::size_t PlainBytesBefore(std::string_view text, std::size_t place)
{
    const std::string_view head = text.substr(0, std::min(place, text.size()));
    return static_cast<std::size_t>(std::count_if(head.begin(), head.end(), [](char c) { return c != '\r' && c != '\n'; }));
}

// The place behind the given count of non-break bytes.
std::size_t PlaceAfterPlainBytes(std::string_view text, std::size_t plain)
{
    std::size_t place = 0;
    // Stops in front of a following break: 16 plain bytes give place 16, not 18.
    for (; place < text.size() && plain > 0; ++place)
        if (text[place] != '\r' && text[place] != '\n')
            --plain;
    return place;
}

} // namespace

FbdCommentFieldState ChangeFbdCommentField(std::string_view before, std::size_t caretBefore, std::string_view after,
                                           std::size_t caretAfter)
{
    FbdCommentFieldState state;
    const std::string plain = UnwrapFbdComment(after);
    // Breaks do not count: 64 narrow characters pass, though shown with three breaks they fill 70
    // bytes.
    if (plain.size() > kFbdCommentBytes) {
        state.text = std::string(before);
        state.caret = std::min(caretBefore, before.size());
        state.refused = true;
        return state;
    }
    state.text = WrapFbdComment(plain);
    state.caret = PlaceAfterPlainBytes(state.text, PlainBytesBefore(after, caretAfter));
    return state;
}
