// "ERR.DAT": the error texts of any bytes; every text found is one of them.

#include "app/ErrorTexts.h"
#include "tests/fuzz/FuzzSupport.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<ErrorText> texts = ParseErrorTexts(in);
    for (const ErrorText& text : texts)
        FUZZ_CHECK(text.strText.find('\n') == std::string::npos);
    if (!texts.empty())
        FUZZ_CHECK(FindErrorText(texts, texts.front().nNumber) == texts.front().strText);
    return 0;
}
