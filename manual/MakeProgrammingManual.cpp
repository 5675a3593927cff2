// Writes the programming manual from the program's own tables, at build
// time: `make_programming_manual <file>`. Runs from the folder that holds
// the two libraries, as the program does.

#include "app/ProgrammingManual.h"
#include "platform/Paths.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanParser.h"
#include "program/ResourceTexts.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_programming_manual <file>\n";
        return 2;
    }
    platform::SharedLibrary lingvar;
    if (!lingvar.Load(platform::ProgramFolder() + "liblingvar.so")) {
        std::cerr << "make_programming_manual: " << lingvar.LastError() << '\n';
        return 1;
    }
    SetResourceModule(&lingvar);
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    if (parser == nullptr || !parser->IsLoaded()) {
        std::cerr << "make_programming_manual: libkorrib.so cannot be loaded\n";
        return 1;
    }
    const std::string html = ProgrammingManualHtml(CollectManualInstructions());
    SetResourceModule(nullptr);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << html;
    out.close();
    if (!out) {
        std::cerr << "make_programming_manual: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
