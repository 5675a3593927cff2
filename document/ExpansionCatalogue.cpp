/*
 * Holds the fixed table of module kinds and finds rows by kind number. The table has static
 * storage, so the span and the row pointers handed out stay valid for the whole run. Kind numbers
 * have gaps, so a kind is not an index into the table; the lookup walks the rows and gives null
 * when none matches.
 */
#include "document/ExpansionCatalogue.h"

namespace {

// The four numbers behind the name are inputs, outputs, analog inputs and analog outputs: kind 40
// adds 4 analog inputs and 2 analog outputs.
constexpr ModuleKind kCatalogue[] = {
    {0, "NV1-16I", 16, 0, 0, 0, 32889, kModuleDialogOption},
    {1, "NV1-16O1", 0, 16, 0, 0, 32890, kModuleDialogOption},
    {2, "NV1-16O2", 0, 16, 0, 0, 32891, kModuleDialogOption},
    {3, "NV1-8I8O", 8, 8, 0, 0, 32892, kModuleDialogOption},
    {5, "NV1-16I16O", 16, 16, 0, 0, 32894, kModuleDialogOption},
    {6, "NV1-4AI", 0, 0, 4, 0, 32895, kModuleDialogAnalogInput},
    {8, "NV1-2AO", 0, 0, 0, 2, 32897, kModuleDialogAnalogOutput},
    {10, "NV2-16I", 16, 0, 0, 0, 32976, kModuleDialogOption},
    {11, "NV2-16O1", 0, 16, 0, 0, 32977, kModuleDialogOption},
    {12, "NV2-16I16O", 16, 16, 0, 0, 32975, kModuleDialogOption},
    {13, "NV2-16O2", 0, 16, 0, 0, 32978, kModuleDialogOption},
    {14, "NV2-8I8O1", 8, 8, 0, 0, 32979, kModuleDialogOption},
    {15, "NV2-8I8O2", 8, 8, 0, 0, 32901, kModuleDialogOption},
    {30, "NV2-8AI", 0, 0, 8, 0, 32900, kModuleDialogAnalogInput},
    {31, "NV2-4AI1", 0, 0, 4, 0, 32896, kModuleDialogAnalogInput},
    {32, "NV2-4AI2", 0, 0, 4, 0, 32990, kModuleDialogAnalogInput},
    {33, "NV2-4AI3", 0, 0, 4, 0, 32991, kModuleDialogAnalogInput},
    {34, "NV2-4AI4", 0, 0, 4, 0, 32994, kModuleDialogAnalogInput},
    {40, "NV2-4AI2AO", 0, 0, 4, 2, 32899, kModuleDialogAnalogInputOutput},
    {50, "NV2-2AO", 0, 0, 0, 2, 32898, kModuleDialogAnalogOutput},
};

} // namespace

std::span<const ModuleKind> ModuleCatalogue() { return kCatalogue; }

const ModuleKind* FindModuleKind(int32_t kind)
{
    for (const ModuleKind& row : kCatalogue)
        if (row.nKind == kind)
            return &row;
    return nullptr;
}
