// "zb05.spe": the model list of any bytes; one description a name.

#include "document/ModelList.h"
#include "tests/fuzz/FuzzSupport.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const ModelList list = ParseModelList(in);
    FUZZ_CHECK(list.names.size() == list.descriptions.size());
    return 0;
}
