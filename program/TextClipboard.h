#pragma once
// The system clipboard's plain text, as the model sees it: code-page bytes.
// The window layer implements it over the real clipboard (converting from
// and to the code page); tests use a plain string.

#include <string>

class ITextClipboard {
public:
    virtual ~ITextClipboard() = default;
    // Replaces the clipboard's content; false when it could not be opened.
    virtual bool PlaceText(const std::string& text) = 0;
    // The clipboard's text, empty when it holds none or cannot be opened.
    virtual std::string ReadText() = 0;
    // The clipboard holds text (a paste would take something).
    virtual bool HasText() { return !ReadText().empty(); }
};
