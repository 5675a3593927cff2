#pragma once
// The system clipboard as the model's text clipboard: plain text converted
// from and to the project's code page.

#include "program/TextClipboard.h"

class CQtTextClipboard final : public ITextClipboard {
public:
    bool PlaceText(const std::string& text) override;
    std::string ReadText() override;
    bool HasText() override;
};
