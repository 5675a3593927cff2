#pragma once
// The system clipboard as the model's text clipboard: plain text, in the
// code page the project's texts are shown in.

#include "program/TextClipboard.h"

class CQtTextClipboard final : public ITextClipboard {
public:
    bool PlaceText(const std::string& text) override;
    std::string ReadText() override;
};
