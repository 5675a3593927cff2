#pragma once
// A clipboard that holds its text in memory, for tests and fuzz targets.
// Closed, it takes no text and reads as empty.

#include "program/TextClipboard.h"

#include <string>
#include <utility>

class StringClipboard : public ITextClipboard {
public:
    StringClipboard() = default;
    explicit StringClipboard(std::string text) : content(std::move(text)) {}

    bool PlaceText(const std::string& text) override
    {
        if (!open)
            return false;
        content = text;
        return true;
    }
    std::string ReadText() override { return open ? content : std::string(); }

    bool open = true;
    std::string content;
};
