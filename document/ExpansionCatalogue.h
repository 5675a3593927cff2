#pragma once
// The catalogue of expansion modules: what each kind adds to the chain.

#include <cstdint>
#include <span>

// Which setting dialog a module opens.
enum ModuleDialog : int32_t {
    kModuleDialogOption = 0,
    kModuleDialogAnalogInput = 1,
    kModuleDialogAnalogOutput = 2,
    kModuleDialogAnalogInputOutput = 3,  // analog input, then analog output
};

struct ModuleKind {
    int32_t nKind;
    const char* name;
    int32_t nInputs;
    int32_t nOutputs;
    int32_t nAnalogInputs;
    int32_t nAnalogOutputs;
    int32_t nInsertCommand;  // command of the I/O page's insert menu
    int32_t nDialog;

    // Kinds below 10 are the older generation.
    bool IsOlder() const { return nKind < 10; }
};

std::span<const ModuleKind> ModuleCatalogue();
// The kind's row, null for a kind outside the catalogue.
const ModuleKind* FindModuleKind(int32_t kind);
