#pragma once
// The applied instructions the sync update lists before it switches on
// (dialog 224): function number and mnemonic, in this fixed order.

#include <span>
#include <string_view>

struct AppInstrListRow {
    std::string_view number;    // "F46"
    std::string_view mnemonic;  // "ANS"
};

std::span<const AppInstrListRow> AppInstrListRows();

enum : int {
    kStrAppInstrNumber = 62797,  // "指令编号"
    kStrAppInstrName = 62798,    // "指令名称"
};
