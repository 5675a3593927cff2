// The rows of the instruction set, the operand rules and the operand
// descriptions, one line a row, in row order. The descriptions are Big5
// bytes, with their text in the comment beside them.

#include "program/rows/InstructionRows.h"

#include <array>

#pragma GCC visibility push(hidden)
namespace instrrows {
namespace {

// mnemonic, code, ladder symbol, operand count, width class, group, label
constexpr std::array<InstrSetEntry, kInstrSetRowCount> kInstrSetRows{{
    // basic instructions
    {"NOP", 0, 0, 0, -1, 0, ""},
    {"ANB", 1, -1, 0, -1, 0, ""},
    {"ORB", 2, -1, 0, -1, 0, ""},
    {"MPS", 3, -1, 0, -1, 0, ""},
    {"MRD", 4, -1, 0, -1, 0, ""},
    {"MPP", 5, -1, 0, -1, 0, ""},
    {"INV", 6, 7, 0, -1, 0, ""},
    {"JCS", 7, 16, 0, -1, 0, ""},
    {"JCR", 8, 16, 0, -1, 0, ""},
    {"SET", 20, 13, 1, -1, 0, ""},
    {"RST", 21, 13, 1, -1, 0, ""},
    {"LD", 22, 3, 1, -1, 0, ""},
    {"LDI", 23, 4, 1, -1, 0, ""},
    {"AND", 24, 3, 1, -1, 0, ""},
    {"ANI", 25, 4, 1, -1, 0, ""},
    {"OR", 26, 3, 1, -1, 0, ""},
    {"ORI", 27, 4, 1, -1, 0, ""},
    {"OUT", 28, 11, 1, 0, 0, ""},
    {"OUTI", 29, 12, 1, -1, 0, ""},
    {"LDP", 40, 5, 1, -1, 0, ""},
    {"LDF", 41, 6, 1, -1, 0, ""},
    {"ANDP", 42, 5, 1, -1, 0, ""},
    {"ANDF", 43, 6, 1, -1, 0, ""},
    {"ORP", 44, 5, 1, -1, 0, ""},
    {"ORF", 45, 6, 1, -1, 0, ""},
    {"PLS", 46, 13, 1, -1, 0, ""},
    {"PLF", 47, 13, 1, -1, 0, ""},
    {"SMCS", 387, 16, 0, -1, 0, ""},
    {"SMCR", 388, 16, 0, -1, 0, ""},
    // contact comparisons, 16-bit then 32-bit
    {"LD=", 60, 8, 2, 0, 14, "f224"},
    {"LD<>", 62, 8, 2, 0, 14, "f228"},
    {"AND=", 64, 8, 2, 0, 14, "f232"},
    {"AND<>", 66, 8, 2, 0, 14, "f236"},
    {"OR=", 68, 8, 2, 0, 14, "f240"},
    {"OR<>", 70, 8, 2, 0, 14, "f244"},
    {"LD>", 72, 8, 2, 0, 14, "f225"},
    {"LD<=", 74, 8, 2, 0, 14, "f229"},
    {"AND>", 76, 8, 2, 0, 14, "f233"},
    {"AND<=", 78, 8, 2, 0, 14, "f237"},
    {"OR>", 80, 8, 2, 0, 14, "f241"},
    {"OR<=", 82, 8, 2, 0, 14, "f245"},
    {"LD<", 84, 8, 2, 0, 14, "f226"},
    {"LD>=", 86, 8, 2, 0, 14, "f230"},
    {"AND<", 88, 8, 2, 0, 14, "f234"},
    {"AND>=", 90, 8, 2, 0, 14, "f238"},
    {"OR<", 92, 8, 2, 0, 14, "f242"},
    {"OR>=", 94, 8, 2, 0, 14, "f246"},
    {"DLD=", 61, 8, 2, 1, 14, "f224"},
    {"DLD<>", 63, 8, 2, 1, 14, "f228"},
    {"DAND=", 65, 8, 2, 1, 14, "f232"},
    {"DAND<>", 67, 8, 2, 1, 14, "f236"},
    {"DOR=", 69, 8, 2, 1, 14, "f240"},
    {"DOR<>", 71, 8, 2, 1, 14, "f244"},
    {"DLD>", 73, 8, 2, 1, 14, "f225"},
    {"DLD<=", 75, 8, 2, 1, 14, "f229"},
    {"DAND>", 77, 8, 2, 1, 14, "f233"},
    {"DAND<=", 79, 8, 2, 1, 14, "f237"},
    {"DOR>", 81, 8, 2, 1, 14, "f241"},
    {"DOR<=", 83, 8, 2, 1, 14, "f245"},
    {"DLD<", 85, 8, 2, 1, 14, "f226"},
    {"DLD>=", 87, 8, 2, 1, 14, "f230"},
    {"DAND<", 89, 8, 2, 1, 14, "f234"},
    {"DAND>=", 91, 8, 2, 1, 14, "f238"},
    {"DOR<", 93, 8, 2, 1, 14, "f242"},
    {"DOR>=", 95, 8, 2, 1, 14, "f246"},
    // applied instructions, by family
    {"MOV", 96, 13, 2, 0, 3, "f12"},
    {"DMOV", 97, 13, 2, 1, 3, "f12"},
    {"MOVP", 98, 13, 2, 0, 3, "f12"},
    {"DMOVP", 99, 13, 2, 1, 3, "f12"},
    {"STL", 100, 13, 1, -1, 1, "stl"},
    {"RET", 101, 16, 0, -1, 1, "ret"},
    {"MC", 102, 13, 2, -1, 0, "mc"},
    {"MCR", 103, 13, 1, -1, 0, "mcr"},
    {"FEND", 104, 16, 0, -1, 2, "f6"},
    {"END", 105, 17, 0, -1, 0, "end"},
    {"CJ", 110, 13, 1, -1, 2, "f0"},
    {"CJP", 111, 13, 1, -1, 2, "f0"},
    {"CALL", 112, 13, 1, -1, 2, "f1"},
    {"CALLP", 113, 13, 1, -1, 2, "f1"},
    {"SRET", 114, 16, 0, -1, 2, "f2"},
    {"IRET", 115, 16, 0, -1, 2, "f3"},
    {"EI", 116, 16, 0, -1, 2, "f4"},
    {"DI", 117, 16, 0, -1, 2, "f5"},
    {"WDT", 118, 16, 0, -1, 2, "f7"},
    {"WDTP", 119, 16, 0, -1, 2, "f7"},
    {"FOR", 120, 13, 1, 0, 2, "f8"},
    {"NEXT", 121, 16, 0, -1, 2, "f9"},
    {"CMP", 122, 13, 3, 0, 3, "f10"},
    {"DCMP", 123, 13, 3, 1, 3, "f10"},
    {"CMPP", 124, 13, 3, 0, 3, "f10"},
    {"DCMPP", 125, 13, 3, 1, 3, "f10"},
    {"ZCP", 126, 13, 4, 0, 3, "f11"},
    {"DZCP", 127, 13, 4, 1, 3, "f11"},
    {"ZCPP", 128, 13, 4, 0, 3, "f11"},
    {"DZCPP", 129, 13, 4, 1, 3, "f11"},
    {"SMOV", 130, 13, 5, 0, 3, "f13"},
    {"SMOVP", 131, 13, 5, 0, 3, "f13"},
    {"CML", 132, 13, 2, 0, 3, "f14"},
    {"DCML", 133, 13, 2, 1, 3, "f14"},
    {"CMLP", 134, 13, 2, 0, 3, "f14"},
    {"DCMLP", 135, 13, 2, 1, 3, "f14"},
    {"BMOV", 136, 13, 3, 0, 3, "f15"},
    {"BMOVP", 137, 13, 3, 0, 3, "f15"},
    {"FMOV", 138, 13, 3, 0, 3, "f16"},
    {"DFMOV", 139, 13, 3, 1, 3, "f16"},
    {"FMOVP", 140, 13, 3, 0, 3, "f16"},
    {"DFMOVP", 141, 13, 3, 1, 3, "f16"},
    {"XCH", 142, 13, 2, 0, 3, "f17"},
    {"DXCH", 143, 13, 2, 1, 3, "f17"},
    {"XCHP", 144, 13, 2, 0, 3, "f17"},
    {"DXCHP", 145, 13, 2, 1, 3, "f17"},
    {"BCD", 146, 13, 2, 0, 3, "f18"},
    {"DBCD", 147, 13, 2, 1, 3, "f18"},
    {"BCDP", 148, 13, 2, 0, 3, "f18"},
    {"DBCDP", 149, 13, 2, 1, 3, "f18"},
    {"BIN", 150, 13, 2, 0, 3, "f19"},
    {"DBIN", 151, 13, 2, 1, 3, "f19"},
    {"BINP", 152, 13, 2, 0, 3, "f19"},
    {"DBINP", 153, 13, 2, 1, 3, "f19"},
    {"ADD", 154, 13, 3, 0, 4, "f20"},
    {"DADD", 155, 13, 3, 1, 4, "f20"},
    {"ADDP", 156, 13, 3, 0, 4, "f20"},
    {"DADDP", 157, 13, 3, 1, 4, "f20"},
    {"SUB", 158, 13, 3, 0, 4, "f21"},
    {"DSUB", 159, 13, 3, 1, 4, "f21"},
    {"SUBP", 160, 13, 3, 0, 4, "f21"},
    {"DSUBP", 161, 13, 3, 1, 4, "f21"},
    {"MUL", 162, 13, 3, 0, 4, "f22"},
    {"DMUL", 163, 13, 3, 1, 4, "f22"},
    {"MULP", 164, 13, 3, 0, 4, "f22"},
    {"DMULP", 165, 13, 3, 1, 4, "f22"},
    {"DIV", 166, 13, 3, 0, 4, "f23"},
    {"DDIV", 167, 13, 3, 1, 4, "f23"},
    {"DIVP", 168, 13, 3, 0, 4, "f23"},
    {"DDIVP", 169, 13, 3, 1, 4, "f23"},
    {"INC", 170, 13, 1, 0, 4, "f24"},
    {"DINC", 171, 13, 1, 1, 4, "f24"},
    {"INCP", 172, 13, 1, 0, 4, "f24"},
    {"DINCP", 173, 13, 1, 1, 4, "f24"},
    {"DEC", 174, 13, 1, 0, 4, "f25"},
    {"DDEC", 175, 13, 1, 1, 4, "f25"},
    {"DECP", 176, 13, 1, 0, 4, "f25"},
    {"DDECP", 177, 13, 1, 1, 4, "f25"},
    {"WAND", 178, 13, 3, 0, 4, "f26"},
    {"DAND", 179, 13, 3, 1, 4, "f26"},
    {"WANDP", 180, 13, 3, 0, 4, "f26"},
    {"DANDP", 181, 13, 3, 1, 4, "f26"},
    {"WOR", 182, 13, 3, 0, 4, "f27"},
    {"DOR", 183, 13, 3, 1, 4, "f27"},
    {"WORP", 184, 13, 3, 0, 4, "f27"},
    {"DORP", 185, 13, 3, 1, 4, "f27"},
    {"WXOR", 186, 13, 3, 0, 4, "f28"},
    {"DXOR", 187, 13, 3, 1, 4, "f28"},
    {"WXORP", 188, 13, 3, 0, 4, "f28"},
    {"DXORP", 189, 13, 3, 1, 4, "f28"},
    {"NEG", 190, 13, 1, 0, 4, "f29"},
    {"DNEG", 191, 13, 1, 1, 4, "f29"},
    {"NEGP", 192, 13, 1, 0, 4, "f29"},
    {"DNEGP", 193, 13, 1, 1, 4, "f29"},
    {"ROR", 194, 13, 2, 0, 5, "f30"},
    {"DROR", 195, 13, 2, 1, 5, "f30"},
    {"RORP", 196, 13, 2, 0, 5, "f30"},
    {"DRORP", 197, 13, 2, 1, 5, "f30"},
    {"ROL", 198, 13, 2, 0, 5, "f31"},
    {"ROLP", 199, 13, 2, 0, 5, "f31"},
    {"DROL", 200, 13, 2, 1, 5, "f31"},
    {"DROLP", 201, 13, 2, 1, 5, "f31"},
    {"RCR", 202, 13, 2, 0, 5, "f32"},
    {"DRCR", 203, 13, 2, 1, 5, "f32"},
    {"RCRP", 204, 13, 2, 0, 5, "f32"},
    {"DRCRP", 205, 13, 2, 1, 5, "f32"},
    {"RCL", 206, 13, 2, 0, 5, "f33"},
    {"DRCL", 207, 13, 2, 1, 5, "f33"},
    {"RCLP", 208, 13, 2, 0, 5, "f33"},
    {"DRCLP", 209, 13, 2, 1, 5, "f33"},
    {"SFTR", 210, 13, 4, 0, 5, "f34"},
    {"SFTRP", 211, 13, 4, 0, 5, "f34"},
    {"SFTL", 212, 13, 4, 0, 5, "f35"},
    {"SFTLP", 213, 13, 4, 0, 5, "f35"},
    {"WSFR", 214, 13, 4, 0, 5, "f36"},
    {"WSFRP", 215, 13, 4, 0, 5, "f36"},
    {"WSFL", 216, 13, 4, 0, 5, "f37"},
    {"WSFLP", 217, 13, 4, 0, 5, "f37"},
    {"SFWR", 218, 13, 3, 0, 5, "f38"},
    {"SFWRP", 219, 13, 3, 0, 5, "f38"},
    {"SFRD", 220, 13, 3, 0, 5, "f39"},
    {"SFRDP", 221, 13, 3, 0, 5, "f39"},
    {"ZRST", 222, 13, 2, 0, 6, "f40"},
    {"ZRSTP", 223, 13, 2, 0, 6, "f40"},
    {"DECO", 224, 13, 3, 0, 6, "f41"},
    {"DECOP", 225, 13, 3, 0, 6, "f41"},
    {"ENCO", 226, 13, 3, 0, 6, "f42"},
    {"ENCOP", 227, 13, 3, 0, 6, "f42"},
    {"SUM", 228, 13, 2, 0, 6, "f43"},
    {"DSUM", 229, 13, 2, 1, 6, "f43"},
    {"SUMP", 230, 13, 2, 0, 6, "f43"},
    {"DSUMP", 231, 13, 2, 1, 6, "f43"},
    {"BON", 232, 13, 3, 0, 6, "f44"},
    {"DBON", 233, 13, 3, 1, 6, "f44"},
    {"BONP", 234, 13, 3, 0, 6, "f44"},
    {"DBONP", 235, 13, 3, 1, 6, "f44"},
    {"MEAN", 236, 13, 3, 0, 6, "f45"},
    {"DMEAN", 237, 13, 3, 1, 6, "f45"},
    {"MEANP", 238, 13, 3, 0, 6, "f45"},
    {"DMEANP", 239, 13, 3, 1, 6, "f45"},
    {"ANS", 240, 13, 3, 0, 6, "f46"},
    {"ANR", 241, 16, 0, 0, 6, "f47"},
    {"ANRP", 242, 16, 0, 0, 6, "f47"},
    {"DANR", 369, 16, 0, 0, 6, "f47"},
    {"DANRP", 370, 16, 0, 0, 6, "f47"},
    {"SQR", 243, 13, 2, 0, 6, "f48"},
    {"DSQR", 244, 13, 2, 1, 6, "f48"},
    {"SQRP", 245, 13, 2, 0, 6, "f48"},
    {"DSQRP", 246, 13, 2, 1, 6, "f48"},
    {"FLT", 247, 13, 2, 2, 6, "f49"},
    {"DFLT", 248, 13, 2, 2, 6, "f49"},
    {"FLTP", 249, 13, 2, 2, 6, "f49"},
    {"DFLTP", 250, 13, 2, 2, 6, "f49"},
    {"REF", 251, 13, 2, 0, 7, "f50"},
    {"REFP", 252, 13, 2, 0, 7, "f50"},
    {"MTR", 253, 13, 4, 0, 7, "f52"},
    {"DHSCS", 254, 13, 3, 1, 7, "f53"},
    {"DHSCR", 255, 13, 3, 1, 7, "f54"},
    {"DHSZ", 256, 13, 4, 1, 7, "f55"},
    {"SPD", 257, 13, 3, 0, 7, "f56"},
    {"PLSY", 258, 13, 3, 0, 7, "f57"},
    {"PWM", 260, 13, 3, 0, 7, "f58"},
    {"PLSR", 261, 13, 4, 0, 7, "f59"},
    {"IST", 263, 13, 3, 0, 8, "f60"},
    {"SER", 264, 13, 4, 0, 8, "f61"},
    {"DSER", 265, 13, 4, 1, 8, "f61"},
    {"SERP", 266, 13, 4, 0, 8, "f61"},
    {"DSERP", 267, 13, 4, 1, 8, "f61"},
    {"ABSD", 268, 13, 4, 0, 8, "f62"},
    {"INCD", 269, 13, 4, 0, 8, "f63"},
    {"TTMR", 270, 13, 2, 0, 8, "f64"},
    {"STMR", 271, 13, 3, 0, 8, "f65"},
    {"ALT", 272, 13, 1, 0, 8, "f66"},
    {"ALTP", 273, 13, 1, 0, 8, "f66"},
    {"RAMP", 274, 13, 4, 0, 8, "f67"},
    {"ROTC", 275, 13, 4, 0, 8, "f68"},
    {"SORT", 276, 13, 5, 0, 8, "f69"},
    {"TKY", 277, 13, 3, 0, 9, "f70"},
    {"DTKY", 278, 13, 3, 1, 8, "f70"},
    {"HKY", 279, 13, 4, 0, 9, "f71"},
    {"DHKY", 280, 13, 4, 1, 8, "f71"},
    {"DSW", 281, 13, 4, 0, 9, "f72"},
    {"SEGD", 282, 13, 2, 0, 9, "f73"},
    {"SEGDP", 283, 13, 2, 0, 9, "f73"},
    {"SEGL", 284, 13, 3, 0, 9, "f74"},
    {"ARWS", 285, 13, 4, 0, 9, "f75"},
    {"ASC", 286, 13, 2, 0, 9, "f76"},
    {"PR", 287, 13, 2, 0, 9, "f77"},
    {"RS", 288, 13, 5, 0, 10, "f80"},
    {"PRUN", 289, 13, 2, 0, 10, "f81"},
    {"PRUNP", 377, 13, 2, 0, 10, "f81"},
    {"DPRUN", 290, 13, 2, 1, 10, "f81"},
    {"DPRUNP", 378, 13, 2, 1, 10, "f81"},
    {"ASCI", 291, 13, 3, 0, 10, "f82"},
    {"ASCIP", 292, 13, 3, 0, 10, "f82"},
    {"HEX", 293, 13, 3, 0, 10, "f83"},
    {"HEXP", 294, 13, 3, 0, 10, "f83"},
    {"CCD", 295, 13, 3, 0, 10, "f84"},
    {"CCDP", 296, 13, 3, 0, 10, "f84"},
    {"VRRD", 297, 13, 2, 0, 10, "f85"},
    {"VRRDP", 298, 13, 2, 0, 10, "f85"},
    {"VRSC", 299, 13, 2, 0, 10, "f86"},
    {"VRSCP", 300, 13, 2, 0, 10, "f86"},
    {"MBUS", 301, 13, 5, 0, 10, ""},
    {"PID", 302, 13, 4, 0, 10, "f88"},
    {"EPSC", 303, 13, 4, 0, 10, "f89"},
    {"EPSCP", 304, 13, 4, 0, 10, "f89"},
    {"DECMP", 305, 13, 3, 2, 11, "f110"},
    {"DECMPP", 306, 13, 3, 2, 11, "f110"},
    {"DEZCP", 307, 13, 4, 2, 11, "f111"},
    {"DEZCPP", 308, 13, 4, 2, 11, "f111"},
    {"DEMOV", 390, 13, 2, 2, 11, "f112"},
    {"DEMOVP", 391, 13, 2, 2, 11, "f112"},
    {"DEBCD", 309, 13, 2, 2, 11, "f118"},
    {"DEBCDP", 310, 13, 2, 2, 11, "f118"},
    {"DEBIN", 311, 13, 2, 2, 11, "f119"},
    {"DEBINP", 312, 13, 2, 2, 11, "f119"},
    {"DEADD", 313, 13, 3, 2, 11, "f120"},
    {"DEADDP", 314, 13, 3, 2, 11, "f120"},
    {"DESUB", 315, 13, 3, 2, 11, "f121"},
    {"DESUBP", 316, 13, 3, 2, 11, "f121"},
    {"DEMUL", 317, 13, 3, 2, 11, "f122"},
    {"DEMULP", 318, 13, 3, 2, 11, "f122"},
    {"DEDIV", 319, 13, 3, 2, 11, "f123"},
    {"DEDIVP", 320, 13, 3, 2, 11, "f123"},
    {"DESQR", 321, 13, 2, 2, 11, "f127"},
    {"DESQRP", 322, 13, 2, 2, 11, "f127"},
    {"INT", 323, 13, 2, 2, 11, "f129"},
    {"DINT", 324, 13, 2, 2, 11, "f129"},
    {"INTP", 325, 13, 2, 2, 11, "f129"},
    {"DINTP", 326, 13, 2, 2, 11, "f129"},
    {"DSIN", 327, 13, 2, 2, 16, "f130"},
    {"DSINP", 328, 13, 2, 2, 16, "f130"},
    {"DCOS", 329, 13, 2, 2, 16, "f131"},
    {"DCOSP", 330, 13, 2, 2, 16, "f131"},
    {"DTAN", 331, 13, 2, 2, 16, "f132"},
    {"DTANP", 332, 13, 2, 2, 16, "f132"},
    {"DASIN", 333, 13, 2, 2, 16, "f133"},
    {"DASINP", 334, 13, 2, 2, 16, "f133"},
    {"DACOS", 335, 13, 2, 2, 16, "f134"},
    {"DACOSP", 336, 13, 2, 2, 16, "f134"},
    {"DATAN", 337, 13, 2, 2, 16, "f135"},
    {"DATANP", 338, 13, 2, 2, 16, "f135"},
    {"DRAD", 339, 13, 2, 2, 6, "f136"},
    {"DRADP", 340, 13, 2, 2, 6, "f136"},
    {"DDEG", 341, 13, 2, 2, 6, "f137"},
    {"DDEGP", 342, 13, 2, 2, 6, "f137"},
    {"SWAP", 343, 13, 1, 0, 6, "f147"},
    {"DSWAP", 344, 13, 1, 1, 6, "f147"},
    {"SWAPP", 345, 13, 1, 0, 6, "f147"},
    {"DSWAPP", 346, 13, 1, 1, 6, "f147"},
    {"TCMP", 347, 13, 5, 0, 12, "f160"},
    {"TCMPP", 348, 13, 5, 0, 12, "f160"},
    {"TZCP", 349, 13, 4, 0, 12, "f161"},
    {"TZCPP", 350, 13, 4, 0, 12, "f161"},
    {"TADD", 351, 13, 3, 0, 12, "f162"},
    {"TADDP", 352, 13, 3, 0, 12, "f162"},
    {"TSUB", 353, 13, 3, 0, 12, "f163"},
    {"TSUBP", 354, 13, 3, 0, 12, "f163"},
    {"TRD", 355, 13, 1, 0, 12, "f166"},
    {"TRDP", 356, 13, 1, 0, 12, "f166"},
    {"TWR", 357, 13, 1, 0, 12, "f167"},
    {"TWRP", 358, 13, 1, 0, 12, "f167"},
    {"GRY", 359, 13, 2, 0, 13, "f170"},
    {"DGRY", 360, 13, 2, 1, 13, "f170"},
    {"GRYP", 361, 13, 2, 0, 13, "f170"},
    {"DGRYP", 362, 13, 2, 1, 13, "f170"},
    {"GBIN", 363, 13, 2, 0, 13, "f171"},
    {"DGBIN", 364, 13, 2, 1, 13, "f171"},
    {"GBINP", 365, 13, 2, 0, 13, "f171"},
    {"DGBINP", 366, 13, 2, 1, 13, "f171"},
    {"PG", 367, 13, 1, 0, 15, "f155"},
    {"DABSD", 368, 13, 4, 1, 15, "f62"},
    {"DRVA", 371, 13, 4, 0, 15, "f159"},
    {"DDRVA", 372, 13, 4, 1, 15, "f159"},
    {"DRVI", 373, 13, 4, 0, 15, "f158"},
    {"DDRVI", 374, 13, 4, 1, 15, "f158"},
    {"PLSV", 375, 13, 3, 0, 15, "f157"},
    {"DPLSV", 376, 13, 3, 1, 15, "f157"},
    {"ZRN", 379, 13, 4, 0, 15, "f156"},
    {"DZRN", 380, 13, 4, 1, 15, "f156"},
    {"DPLSY", 259, 13, 3, 1, 7, "f57"},
    {"DPLSR", 262, 13, 4, 1, 7, "f59"},
    {"TEXTP", 386, 13, 3, 0, 18, "f192"},
    {"CRC", 381, 13, 3, 0, 17, "f188"},
    {"CRCP", 382, 13, 3, 0, 17, "f188"},
    {"DTLK", 383, 13, 1, 0, 18, "f190"},
    {"RMIO", 384, 13, 1, 0, 18, "f191"},
    {"DTLK2", 389, 13, 3, 0, 18, "f193"},
    {"DEXP", 392, 13, 2, 2, 11, "f124"},
    {"DEXPP", 393, 13, 2, 2, 11, "f124"},
    {"DLOGE", 394, 13, 2, 2, 11, "f125"},
    {"DLOGEP", 395, 13, 2, 2, 11, "f125"},
    {"DLOG10", 396, 13, 2, 2, 11, "f126"},
    {"DLOG10P", 397, 13, 2, 2, 11, "f126"},
    {"DENEG", 398, 13, 1, 2, 11, "f128"},
    {"DENEGP", 399, 13, 1, 2, 11, "f128"},
}};

// Descriptions shared by like operands: Big5 text, English text.
constexpr std::array<OperandDescription, 235> kOperandDescriptions{{
    {"\xb8\x6d\xa6\xec\xaa\xba\xa4\xb8\xa5\xf3", "element to set"},  // 0 置位的元件
    {"\xb4\x5f\xa6\xec\xaa\xba\xa4\xb8\xa5\xf3", "element to reset"},  // 1 復位的元件
    {"\xb1\xb5\xc2\x49\xa4\xb8\xa5\xf3", "contact element"},  // 2 接點元件
    {"\xbf\xe9\xa5\x58\xaa\xba\xbd\x75\xb0\xe9", "output coil"},  // 3 輸出的線圈
    {"\xad\x70\xae\xc9\xad\x70\xbc\xc6\xaa\xba\xb3\x5d\xa9\x77\xad\xc8", "set value of timer or counter"},  // 4 計時計數的設定值
    {"\xa4\xcf\xa6\x56\xbf\xe9\xa5\x58\xaa\xba\xbd\x75\xb0\xe9", "inverted output coil"},  // 5 反向輸出的線圈
    {"\xa4\x57\xa4\xc9\xaa\x75\xb1\xb5\xc2\x49\xa4\xb8\xa5\xf3", "rising-edge contact element"},  // 6 上升沿接點元件
    {"\xa4\x55\xad\xb0\xaa\x75\xb1\xb5\xc2\x49\xa4\xb8\xa5\xf3", "falling-edge contact element"},  // 7 下降沿接點元件
    {"\xa4\x57\xa4\xc9\xaa\x75\xaf\xdf\xbd\xc4\xa4\xb8\xa5\xf3", "rising-edge pulse element"},  // 8 上升沿脈衝元件
    {"\xa4\x55\xad\xb0\xaa\x75\xaf\xdf\xbd\xc4\xa4\xb8\xa5\xf3", "falling-edge pulse element"},  // 9 下降沿脈衝元件
    {"\xa4\xf1\xb8\xfb\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "1", "operand 1 of comparison"},  // 10 比較的運算元1
    {"\xa4\xf1\xb8\xfb\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "2", "operand 2 of comparison"},  // 11 比較的運算元2
    {"mov\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of mov"},  // 12 mov的資料源
    {"mov\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of mov"},  // 13 mov的目的暫存器
    {"\xa8\x42\xb6\x69\xaa\xba\xaa\xac\xba\x41\xa4\xb8\xa5\xf3", "state of step ladder"},  // 14 步進的狀態元件
    {"\xa5\x44\xb1\xb1\xaa\xba\xb1\x5f\xaa\xac\xbc\x68\xa6\xb8", "nesting level of master control"},  // 15 主控的巢狀層次
    {"\xa5\x44\xb1\xb1\xaa\xba\xb1\xb1\xa8\xee\xa4\xb8\xa5\xf3", "element of master control"},  // 16 主控的控制元件
    {"\xb8\xf5\xc2\xe0\xaa\xba\xab\xfc\xbc\xd0", "jump pointer"},  // 17 跳轉的指標
    {"\xa4\x6c\xb5\x7b\xa6\xa1\xaa\xba\xab\xfc\xbc\xd0", "subroutine pointer"},  // 18 子程式的指標
    {"\xb4\x60\xc0\xf4\xaa\xba\xa6\xb8\xbc\xc6", "number of loops"},  // 19 循環的次數
    {"cmp\xaa\xba\xa4\xf1\xb8\xfb\xad\xc8" "1", "compare value 1 of cmp"},  // 20 cmp的比較值1
    {"cmp\xaa\xba\xa4\xf1\xb8\xfb\xad\xc8" "2", "compare value 2 of cmp"},  // 21 cmp的比較值2
    {"\xa4\xf1\xb8\xfb\xb5\xb2\xaa\x47\xb0\x5f\xa9\x6c", "first bit of comparison result"},  // 22 比較結果起始
    {"zcp\xaa\xba\xa4\x55\xad\xad\xad\xc8", "lower limit of zcp"},  // 23 zcp的下限值
    {"zcp\xaa\xba\xa4\x57\xad\xad\xad\xc8", "upper limit of zcp"},  // 24 zcp的上限值
    {"zcp\xaa\xba\xa4\xf1\xb8\xfb\xad\xc8", "compare value of zcp"},  // 25 zcp的比較值
    {"smov\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of smov"},  // 26 smov的資料源
    {"smov\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c\xa6\xec\xbc\xc6", "first digit of smov source"},  // 27 smov的資料源起始位數
    {"smov\xaa\xba\xb6\xc7\xb0\x65\xa6\xec\xbc\xc6", "number of digits of smov"},  // 28 smov的傳送位數
    {"smov\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of smov"},  // 29 smov的目的暫存器
    {"smov\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c\xa6\xec\xbc\xc6", "first digit of smov destination"},  // 30 smov的目的起始位數
    {"cml\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of cml"},  // 31 cml的資料源
    {"cml\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of cml"},  // 32 cml的目的暫存器
    {"bmov\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source of bmov"},  // 33 bmov的資料源起始
    {"\xb6\xc7\xb0\x65\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination of move"},  // 34 傳送的目的起始
    {"\xb6\xc7\xb0\x65\xc2\x49\xbc\xc6", "number of words to move"},  // 35 傳送點數
    {"fmov\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of fmov"},  // 36 fmov的資料源
    {"xch\xaa\xba\xa5\xe6\xb4\xab\xbc\xc8\xa6\x73\xbe\xb9" "1", "register 1 of xch"},  // 37 xch的交換暫存器1
    {"xch\xaa\xba\xa5\xe6\xb4\xab\xbc\xc8\xa6\x73\xbe\xb9" "2", "register 2 of xch"},  // 38 xch的交換暫存器2
    {"\xc2\xe0\xb4\xab\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of conversion"},  // 39 轉換的資料源
    {"\xc2\xe0\xb4\xab\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of conversion"},  // 40 轉換的目的暫存器
    {"add\xaa\xba\xb3\x51\xa5\x5b\xbc\xc6", "augend of add"},  // 41 add的被加數
    {"add\xaa\xba\xa5\x5b\xbc\xc6", "addend of add"},  // 42 add的加數
    {"add\xaa\xba\xa9\x4d", "sum of add"},  // 43 add的和
    {"sub\xaa\xba\xb3\x51\xb4\xee\xbc\xc6", "minuend of sub"},  // 44 sub的被減數
    {"sub\xaa\xba\xb4\xee\xbc\xc6", "subtrahend of sub"},  // 45 sub的減數
    {"sub\xaa\xba\xae\x74", "difference of sub"},  // 46 sub的差
    {"mul\xaa\xba\xb3\x51\xad\xbc\xbc\xc6", "multiplicand of mul"},  // 47 mul的被乘數
    {"mul\xaa\xba\xad\xbc\xbc\xc6", "multiplier of mul"},  // 48 mul的乘數
    {"mul\xaa\xba\xbf\x6e", "product of mul"},  // 49 mul的積
    {"div\xaa\xba\xb3\x51\xb0\xa3\xbc\xc6", "dividend of div"},  // 50 div的被除數
    {"div\xaa\xba\xb0\xa3\xbc\xc6", "divisor of div"},  // 51 div的除數
    {"div\xaa\xba\xb0\xd3\xa9\x4d\xbe\x6c\xbc\xc6", "quotient and remainder of div"},  // 52 div的商和餘數
    {"inc\xaa\xba\xbb\xbc\xbc\x57\xbc\xc8\xa6\x73\xbe\xb9", "register to increment"},  // 53 inc的遞增暫存器
    {"dec\xaa\xba\xbb\xbc\xb4\xee\xbc\xc8\xa6\x73\xbe\xb9", "register to decrement"},  // 54 dec的遞減暫存器
    {"and\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "1", "operand 1 of and"},  // 55 and的運算元1
    {"and\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "2", "operand 2 of and"},  // 56 and的運算元2
    {"and\xaa\xba\xb5\xb2\xaa\x47", "result of and"},  // 57 and的結果
    {"or\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "1", "operand 1 of or"},  // 58 or的運算元1
    {"or\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "2", "operand 2 of or"},  // 59 or的運算元2
    {"or\xaa\xba\xb5\xb2\xaa\x47", "result of or"},  // 60 or的結果
    {"xor\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "1", "operand 1 of xor"},  // 61 xor的運算元1
    {"xor\xaa\xba\xb9\x42\xba\xe2\xa4\xb8" "2", "operand 2 of xor"},  // 62 xor的運算元2
    {"xor\xaa\xba\xb5\xb2\xaa\x47", "result of xor"},  // 63 xor的結果
    {"neg\xaa\xba\xa8\x44\xb8\xc9\xbc\xc8\xa6\x73\xbe\xb9", "register to negate"},  // 64 neg的求補暫存器
    {"\xb4\x60\xc0\xf4\xb2\xbe\xa6\xec\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "register to rotate"},  // 65 循環移位的暫存器
    {"\xb4\x60\xc0\xf4\xb2\xbe\xa6\xec\xaa\xba\xa6\xec\xa4\xb8\xbc\xc6", "number of bits to rotate"},  // 66 循環移位的位元數
    {"\xa6\xec\xa4\xb8\xb2\xbe\xa6\xec\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source bit of shift"},  // 67 位元移位的資料源起始
    {"\xa6\xec\xa4\xb8\xb2\xbe\xa6\xec\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination bit of shift"},  // 68 位元移位的目的起始
    {"\xa6\xec\xa4\xb8\xb2\xbe\xa6\xec\xaa\xba\xa5\xd8\xaa\xba\xaa\xf8\xab\xd7", "length of shift destination"},  // 69 位元移位的目的長度
    {"\xa6\xec\xa4\xb8\xb2\xbe\xa6\xec\xaa\xba\xa6\xec\xa4\xb8\xbc\xc6", "number of bits to shift"},  // 70 位元移位的位元數
    {"\xa6\x72\xb2\xbe\xa6\xec\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source word of shift"},  // 71 字移位的資料源起始
    {"\xa6\x72\xb2\xbe\xa6\xec\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination word of shift"},  // 72 字移位的目的起始
    {"\xa6\x72\xb2\xbe\xa6\xec\xaa\xba\xa5\xd8\xaa\xba\xaa\xf8\xab\xd7", "length of word shift destination"},  // 73 字移位的目的長度
    {"\xa6\x72\xb2\xbe\xa6\xec\xaa\xba\xa6\x72\xbc\xc6", "number of words to shift"},  // 74 字移位的字數
    {"sfwr\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of sfwr"},  // 75 sfwr的資料源
    {"\xa5\xfd\xa4\x4a\xa5\xfd\xa5\x58\xaa\xed\xb0\x5f\xa9\x6c", "first register of first-in first-out table"},  // 76 先入先出表起始
    {"\xa5\xfd\xa4\x4a\xa5\xfd\xa5\x58\xaa\xed\xaa\xf8\xab\xd7", "length of first-in first-out table"},  // 77 先入先出表長度
    {"sfrd\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of sfrd"},  // 78 sfrd的目的暫存器
    {"zrst\xaa\xba\xb0\x5f\xa9\x6c\xa4\xb8\xa5\xf3", "first element of zrst"},  // 79 zrst的起始元件
    {"zrst\xaa\xba\xb5\xb2\xa7\xf4\xa4\xb8\xa5\xf3", "last element of zrst"},  // 80 zrst的結束元件
    {"deco\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of deco"},  // 81 deco的資料源
    {"deco\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination of deco"},  // 82 deco的目的起始
    {"\xa6\xb3\xae\xc4\xa6\xec\xa4\xb8\xbc\xc6", "number of bits used"},  // 83 有效位元數
    {"enco\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source of enco"},  // 84 enco的資料源起始
    {"enco\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of enco"},  // 85 enco的目的暫存器
    {"sum\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of sum"},  // 86 sum的資料源
    {"sum\xaa\xba\xa6\xec\xa4\xb8" "1\xad\xd3\xbc\xc6", "number of set bits"},  // 87 sum的位元1個數
    {"bon\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of bon"},  // 88 bon的資料源
    {"bon\xaa\xba\xa7\x50\xc2\x5f\xb5\xb2\xaa\x47", "result of bon"},  // 89 bon的判斷結果
    {"bon\xaa\xba\xa7\x50\xc2\x5f\xa6\xec\xa4\xb8", "bit to check"},  // 90 bon的判斷位元
    {"mean\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source of mean"},  // 91 mean的資料源起始
    {"mean\xaa\xba\xa5\xad\xa7\xa1\xad\xc8", "mean value"},  // 92 mean的平均值
    {"mean\xaa\xba\xb8\xea\xae\xc6\xad\xd3\xbc\xc6", "number of values of mean"},  // 93 mean的資料個數
    {"\xad\x70\xae\xc9\xbe\xb9\xbd\x73\xb8\xb9", "timer"},  // 94 計時器編號
    {"ans\xaa\xba\xa7\x50\xc2\x5f\xae\xc9\xb6\xa1", "time of ans"},  // 95 ans的判斷時間
    {"ans\xaa\xba\xab\x48\xb8\xb9\xbe\xb9\xaa\xac\xba\x41", "annunciator state"},  // 96 ans的信號器狀態
    {"sqr\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of sqr"},  // 97 sqr的資料源
    {"sqr\xaa\xba\xa5\xad\xa4\xe8\xae\xda", "square root"},  // 98 sqr的平方根
    {"flt\xaa\xba\xbe\xe3\xbc\xc6\xb8\xea\xae\xc6\xb7\xbd", "integer source of flt"},  // 99 flt的整數資料源
    {"flt\xaa\xba\xb9\xea\xbc\xc6\xb5\xb2\xaa\x47", "real result of flt"},  // 100 flt的實數結果
    {"ref\xaa\xba\xa8\xea\xb7\x73\xb0\x5f\xa9\x6c\xa4\xb8\xa5\xf3", "first element to refresh"},  // 101 ref的刷新起始元件
    {"ref\xaa\xba\xa8\xea\xb7\x73\xc2\x49\xbc\xc6", "number of points to refresh"},  // 102 ref的刷新點數
    {"\xbf\xe9\xa4\x4a\xb0\x5f\xa9\x6c", "first input"},  // 103 輸入起始
    {"\xbf\xef\xb3\x71\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first strobe output"},  // 104 選通輸出起始
    {"mtr\xaa\xba\xb5\xb2\xaa\x47\xb0\x5f\xa9\x6c", "first result bit of mtr"},  // 105 mtr的結果起始
    {"mtr\xaa\xba\xb1\xbd\xb4\x79\xa6\x43\xbc\xc6", "number of mtr rows"},  // 106 mtr的掃描列數
    {"\xb0\xaa\xb3\x74\xad\x70\xbc\xc6\xaa\xba\xa4\xf1\xb8\xfb\xad\xc8", "compare value of high-speed counter"},  // 107 高速計數的比較值
    {"\xb0\xaa\xb3\x74\xad\x70\xbc\xc6\xbe\xb9", "high-speed counter"},  // 108 高速計數器
    {"hscs\xaa\xba\xa4\xf1\xb8\xfb\xbf\xe9\xa5\x58", "output of hscs"},  // 109 hscs的比較輸出
    {"hscr\xaa\xba\xb4\x5f\xa6\xec\xa4\xb8\xa5\xf3", "element reset by hscr"},  // 110 hscr的復位元件
    {"hsz\xaa\xba\xa4\x55\xad\xad\xad\xc8", "lower limit of hsz"},  // 111 hsz的下限值
    {"hsz\xaa\xba\xa4\x57\xad\xad\xad\xc8", "upper limit of hsz"},  // 112 hsz的上限值
    {"hsz\xaa\xba\xa4\xf1\xb8\xfb\xb5\xb2\xaa\x47", "result of hsz"},  // 113 hsz的比較結果
    {"spd\xaa\xba\xaf\xdf\xbd\xc4\xbf\xe9\xa4\x4a", "pulse input of spd"},  // 114 spd的脈衝輸入
    {"spd\xaa\xba\xb4\xfa\xb6\x71\xae\xc9\xb6\xa1", "measuring time of spd"},  // 115 spd的測量時間
    {"spd\xaa\xba\xb4\xfa\xb6\x71\xb5\xb2\xaa\x47", "result of spd"},  // 116 spd的測量結果
    {"plsy\xaa\xba\xaf\xdf\xbd\xc4\xc0\x57\xb2\x76", "pulse frequency of plsy"},  // 117 plsy的脈衝頻率
    {"\xaf\xdf\xbd\xc4\xad\xd3\xbc\xc6", "number of pulses"},  // 118 脈衝個數
    {"\xaf\xdf\xbd\xc4\xbf\xe9\xa5\x58\xa4\xb8\xa5\xf3", "pulse output element"},  // 119 脈衝輸出元件
    {"pwm\xaa\xba\xaf\xdf\xbd\xc4\xbc\x65\xab\xd7", "pulse width of pwm"},  // 120 pwm的脈衝寬度
    {"pwm\xaa\xba\xb6\x67\xb4\xc1", "period of pwm"},  // 121 pwm的週期
    {"plsr\xaa\xba\xb3\xcc\xb0\xaa\xc0\x57\xb2\x76", "maximum frequency of plsr"},  // 122 plsr的最高頻率
    {"plsr\xaa\xba\xa5\x5b\xb4\xee\xb3\x74\xae\xc9\xb6\xa1", "ramp time of plsr"},  // 123 plsr的加減速時間
    {"ist\xaa\xba\xa6\xdb\xb0\xca\xbc\xd2\xa6\xa1\xb3\xcc\xa4\x70\xaa\xac\xba\x41", "lowest state of ist"},  // 124 ist的自動模式最小狀態
    {"ist\xaa\xba\xa6\xdb\xb0\xca\xbc\xd2\xa6\xa1\xb3\xcc\xa4\x6a\xaa\xac\xba\x41", "highest state of ist"},  // 125 ist的自動模式最大狀態
    {"ser\xaa\xba\xb7\x6a\xb4\x4d\xb0\x5f\xa9\x6c", "first register to search"},  // 126 ser的搜尋起始
    {"ser\xaa\xba\xb7\x6a\xb4\x4d\xad\xc8", "value to search"},  // 127 ser的搜尋值
    {"ser\xaa\xba\xb5\xb2\xaa\x47\xb0\x5f\xa9\x6c", "first result of ser"},  // 128 ser的結果起始
    {"ser\xaa\xba\xb7\x6a\xb4\x4d\xc2\x49\xbc\xc6", "number of registers to search"},  // 129 ser的搜尋點數
    {"\xa5\x59\xbd\xfc\xaa\xba\xb8\xea\xae\xc6\xaa\xed\xb0\x5f\xa9\x6c", "first register of cam table"},  // 130 凸輪的資料表起始
    {"\xa5\x59\xbd\xfc\xaa\xba\xad\x70\xbc\xc6\xbe\xb9", "counter of cam"},  // 131 凸輪的計數器
    {"\xa5\x59\xbd\xfc\xaa\xba\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first output of cam"},  // 132 凸輪的輸出起始
    {"\xa5\x59\xbd\xfc\xaa\xba\xbf\xe9\xa5\x58\xc2\x49\xbc\xc6", "number of cam outputs"},  // 133 凸輪的輸出點數
    {"ttmr\xaa\xba\xa5\xdc\xb1\xd0\xae\xc9\xb6\xa1", "teaching time of ttmr"},  // 134 ttmr的示教時間
    {"ttmr\xaa\xba\xad\xbf\xb2\x76", "multiplier of ttmr"},  // 135 ttmr的倍率
    {"stmr\xaa\xba\xb3\x5d\xa9\x77\xae\xc9\xb6\xa1", "set time of stmr"},  // 136 stmr的設定時間
    {"stmr\xaa\xba\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first output of stmr"},  // 137 stmr的輸出起始
    {"\xa5\xe6\xb4\xc0\xbf\xe9\xa5\x58\xaa\xba\xa4\xb8\xa5\xf3", "alternating output element"},  // 138 交替輸出的元件
    {"ramp\xaa\xba\xaa\xec\xa9\x6c\xad\xc8", "initial value of ramp"},  // 139 ramp的初始值
    {"ramp\xaa\xba\xa5\xd8\xbc\xd0\xad\xc8", "final value of ramp"},  // 140 ramp的目標值
    {"ramp\xaa\xba\xb7\xed\xab\x65\xad\xc8", "current value of ramp"},  // 141 ramp的當前值
    {"ramp\xaa\xba\xb1\xbd\xb4\x79\xa6\xb8\xbc\xc6", "number of scans of ramp"},  // 142 ramp的掃描次數
    {"rotc\xaa\xba\xad\x70\xbc\xc6\xbc\xc8\xa6\x73\xbe\xb9", "count register of rotc"},  // 143 rotc的計數暫存器
    {"rotc\xaa\xba\xa4\xc0\xab\xd7\xbc\xc6", "number of stations of rotc"},  // 144 rotc的分度數
    {"rotc\xaa\xba\xa7\x43\xb3\x74\xb0\xcf\xb6\xa1", "low-speed zone of rotc"},  // 145 rotc的低速區間
    {"rotc\xaa\xba\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first output of rotc"},  // 146 rotc的輸出起始
    {"sort\xaa\xba\xb8\xea\xae\xc6\xaa\xed\xb0\x5f\xa9\x6c", "first register of sort table"},  // 147 sort的資料表起始
    {"sort\xaa\xba\xb8\xea\xae\xc6\xa6\xe6\xbc\xc6", "number of sort records"},  // 148 sort的資料行數
    {"sort\xaa\xba\xb8\xea\xae\xc6\xa6\x43\xbc\xc6", "number of sort fields"},  // 149 sort的資料列數
    {"sort\xaa\xba\xb5\xb2\xaa\x47\xb0\x5f\xa9\x6c", "first register of sort result"},  // 150 sort的結果起始
    {"sort\xaa\xba\xb1\xc6\xa7\xc7\xa6\x43\xb8\xb9", "field to sort by"},  // 151 sort的排序列號
    {"tky\xaa\xba\xab\xf6\xc1\xe4\xbf\xe9\xa4\x4a\xb0\x5f\xa9\x6c", "first key input of tky"},  // 152 tky的按鍵輸入起始
    {"\xab\xf6\xc1\xe4\xb8\xea\xae\xc6\xaa\xba\xa6\x73\xa9\xf1\xbc\xc8\xa6\x73\xbe\xb9", "register of key data"},  // 153 按鍵資料的存放暫存器
    {"tky\xaa\xba\xab\xf6\xc1\xe4\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first key output of tky"},  // 154 tky的按鍵輸出起始
    {"hky\xaa\xba\xb1\xbd\xb4\x79\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first scan output of hky"},  // 155 hky的掃描輸出起始
    {"dsw\xaa\xba\xb2\xd5\xbc\xc6", "number of switch groups"},  // 156 dsw的組數
    {"\xc5\xe3\xa5\xdc\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of display"},  // 157 顯示的資料源
    {"segd\xaa\xba\xa4\x43\xac\x71\xbd\x58\xbf\xe9\xa5\x58", "seven-segment output"},  // 158 segd的七段碼輸出
    {"\xc5\xe3\xa5\xdc\xaa\xba\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first display output"},  // 159 顯示的輸出起始
    {"\xc5\xe3\xa5\xdc\xaa\xba\xb0\xd1\xbc\xc6", "parameter of display"},  // 160 顯示的參數
    {"arws\xaa\xba\xab\xf6\xc1\xe4\xbf\xe9\xa4\x4a\xb0\x5f\xa9\x6c", "first key input of arws"},  // 161 arws的按鍵輸入起始
    {"arws\xaa\xba\xc5\xe3\xa5\xdc\xbf\xe9\xa5\x58\xb0\x5f\xa9\x6c", "first display output of arws"},  // 162 arws的顯示輸出起始
    {"\xa6\x72\xa6\xea", "text"},  // 163 字串
    {"asc\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of asc"},  // 164 asc的目的暫存器
    {"pr\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source of pr"},  // 165 pr的資料源起始
    {"\xb3\x71\xb0\x54\xaa\xba\xb5\x6f\xb0\x65\xb8\xea\xae\xc6\xb0\x5f\xa9\x6c", "first register of send data"},  // 166 通訊的發送資料起始
    {"\xb3\x71\xb0\x54\xaa\xba\xb5\x6f\xb0\x65\xc2\x49\xbc\xc6", "number of words to send"},  // 167 通訊的發送點數
    {"\xb3\x71\xb0\x54\xaa\xba\xb1\xb5\xa6\xac\xb8\xea\xae\xc6\xb0\x5f\xa9\x6c", "first register of receive data"},  // 168 通訊的接收資料起始
    {"\xb3\x71\xb0\x54\xaa\xba\xb1\xb5\xa6\xac\xc2\x49\xbc\xc6", "number of words to receive"},  // 169 通訊的接收點數
    {"\xb3\x71\xb0\x54\xb0\xf0\xbd\x73\xb8\xb9", "communication port"},  // 170 通訊埠編號
    {"prun\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of prun"},  // 171 prun的資料源
    {"prun\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination of prun"},  // 172 prun的目的起始
    {"asci\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of asci"},  // 173 asci的資料源
    {"asci\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination of asci"},  // 174 asci的目的起始
    {"\xc2\xe0\xb4\xab\xaa\xba\xa6\x72\xa4\xb8\xbc\xc6", "number of characters"},  // 175 轉換的字元數
    {"hex\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of hex"},  // 176 hex的資料源
    {"hex\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination of hex"},  // 177 hex的目的起始
    {"ccd\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source of ccd"},  // 178 ccd的資料源起始
    {"ccd\xaa\xba\xc1\x60\xa9\x4d\xbc\xc8\xa6\x73\xbe\xb9", "sum register of ccd"},  // 179 ccd的總和暫存器
    {"ccd\xaa\xba\xb8\xea\xae\xc6\xc2\x49\xbc\xc6", "number of words of ccd"},  // 180 ccd的資料點數
    {"\xb9\x71\xa6\xec\xbe\xb9\xbd\x73\xb8\xb9", "potentiometer number"},  // 181 電位器編號
    {"vrrd\xaa\xba\xc5\xaa\xa8\xfa\xad\xc8", "value read by vrrd"},  // 182 vrrd的讀取值
    {"vrsc\xaa\xba\xa8\xe8\xab\xd7\xad\xc8", "scale value of vrsc"},  // 183 vrsc的刻度值
    {"mbus\xaa\xba\xb3\x71\xb0\x54\xb0\xd1\xbc\xc6\xb0\x5f\xa9\x6c", "first parameter of mbus"},  // 184 mbus的通訊參數起始
    {"pid\xaa\xba\xa5\xd8\xbc\xd0\xad\xc8", "set point of pid"},  // 185 pid的目標值
    {"pid\xaa\xba\xb4\xfa\xa9\x77\xad\xc8", "process value of pid"},  // 186 pid的測定值
    {"pid\xaa\xba\xb0\xd1\xbc\xc6\xb0\x5f\xa9\x6c", "first parameter of pid"},  // 187 pid的參數起始
    {"pid\xaa\xba\xbf\xe9\xa5\x58\xad\xc8", "output value of pid"},  // 188 pid的輸出值
    {"epsc\xaa\xba\xbc\xd2\xa6\xa1", "mode of epsc"},  // 189 epsc的模式
    {"epsc\xaa\xba\xb0\x5f\xa9\x6c\xa6\xec\xa7\x7d", "first address of epsc"},  // 190 epsc的起始位址
    {"epsc\xaa\xba\xb8\xea\xae\xc6\xc2\x49\xbc\xc6", "number of words of epsc"},  // 191 epsc的資料點數
    {"epsc\xaa\xba\xb8\xea\xae\xc6\xbc\xc8\xa6\x73\xbe\xb9", "register of epsc"},  // 192 epsc的資料暫存器
    {"ediv\xaa\xba\xb0\xd3", "quotient of ediv"},  // 193 ediv的商
    {"int\xaa\xba\xb9\xea\xbc\xc6\xb8\xea\xae\xc6\xb7\xbd", "real source of int"},  // 194 int的實數資料源
    {"int\xaa\xba\xbe\xe3\xbc\xc6\xb5\xb2\xaa\x47", "integer result of int"},  // 195 int的整數結果
    {"\xa4\x54\xa8\xa4\xa8\xe7\xbc\xc6\xaa\xba\xa8\xa4\xab\xd7", "angle of trigonometric function"},  // 196 三角函數的角度
    {"\xa8\xe7\xbc\xc6\xaa\xba\xb5\xb2\xaa\x47", "result of function"},  // 197 函數的結果
    {"\xa4\xcf\xa4\x54\xa8\xa4\xa8\xe7\xbc\xc6\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of inverse trigonometric function"},  // 198 反三角函數的資料源
    {"rad\xaa\xba\xa8\xa4\xab\xd7", "degrees of rad"},  // 199 rad的角度
    {"deg\xaa\xba\xa9\xb7\xab\xd7", "radians of deg"},  // 200 deg的弧度
    {"swap\xaa\xba\xa5\xe6\xb4\xab\xbc\xc8\xa6\x73\xbe\xb9", "register of swap"},  // 201 swap的交換暫存器
    {"tcmp\xaa\xba\xa4\xf1\xb8\xfb\xae\xc9", "hour of tcmp"},  // 202 tcmp的比較時
    {"tcmp\xaa\xba\xa4\xf1\xb8\xfb\xa4\xc0", "minute of tcmp"},  // 203 tcmp的比較分
    {"tcmp\xaa\xba\xa4\xf1\xb8\xfb\xac\xed", "second of tcmp"},  // 204 tcmp的比較秒
    {"\xae\xc9\xb6\xa1\xb8\xea\xae\xc6\xb0\x5f\xa9\x6c", "first register of time data"},  // 205 時間資料起始
    {"\xae\xc9\xb6\xa1\xa4\xf1\xb8\xfb\xb5\xb2\xaa\x47\xb0\x5f\xa9\x6c", "first bit of time comparison result"},  // 206 時間比較結果起始
    {"tzcp\xaa\xba\xa4\x55\xad\xad\xae\xc9\xb6\xa1\xb0\x5f\xa9\x6c", "first register of tzcp lower limit"},  // 207 tzcp的下限時間起始
    {"tzcp\xaa\xba\xa4\x57\xad\xad\xae\xc9\xb6\xa1\xb0\x5f\xa9\x6c", "first register of tzcp upper limit"},  // 208 tzcp的上限時間起始
    {"\xae\xc9\xb6\xa1\xb9\x42\xba\xe2\xaa\xba\xae\xc9\xb6\xa1\xb8\xea\xae\xc6" "1", "time 1 of time arithmetic"},  // 209 時間運算的時間資料1
    {"\xae\xc9\xb6\xa1\xb9\x42\xba\xe2\xaa\xba\xae\xc9\xb6\xa1\xb8\xea\xae\xc6" "2", "time 2 of time arithmetic"},  // 210 時間運算的時間資料2
    {"\xae\xc9\xb6\xa1\xb9\x42\xba\xe2\xaa\xba\xb5\xb2\xaa\x47\xb0\x5f\xa9\x6c", "first register of time result"},  // 211 時間運算的結果起始
    {"\xae\xc9\xc4\xc1\xb8\xea\xae\xc6\xb0\x5f\xa9\x6c", "first register of clock data"},  // 212 時鐘資料起始
    {"\xae\xe6\xb9\x70\xbd\x58\xc2\xe0\xb4\xab\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of gray code conversion"},  // 213 格雷碼轉換的資料源
    {"\xae\xe6\xb9\x70\xbd\x58\xc2\xe0\xb4\xab\xaa\xba\xa5\xd8\xaa\xba\xbc\xc8\xa6\x73\xbe\xb9", "destination of gray code conversion"},  // 214 格雷碼轉換的目的暫存器
    {"pg\xaa\xba\xb5\x7b\xa6\xa1\xb0\xcf\xb8\xb9", "program area of pg"},  // 215 pg的程式區號
    {"drva\xaa\xba\xb5\xb4\xb9\xef\xa6\xec\xb8\x6d", "absolute position of drva"},  // 216 drva的絕對位置
    {"\xa9\x77\xa6\xec\xaa\xba\xbf\xe9\xa5\x58\xc0\x57\xb2\x76", "output frequency of positioning"},  // 217 定位的輸出頻率
    {"\xa4\xe8\xa6\x56\xbf\xe9\xa5\x58\xa4\xb8\xa5\xf3", "direction output element"},  // 218 方向輸出元件
    {"drvi\xaa\xba\xac\xdb\xb9\xef\xa6\xec\xb8\x6d", "relative distance of drvi"},  // 219 drvi的相對位置
    {"zrn\xaa\xba\xad\xec\xc2\x49\xa6\x5e\xc2\x6b\xb3\x74\xab\xd7", "return speed of zrn"},  // 220 zrn的原點回歸速度
    {"zrn\xaa\xba\xaa\xa6\xa6\xe6\xb3\x74\xab\xd7", "creep speed of zrn"},  // 221 zrn的爬行速度
    {"zrn\xaa\xba\xaa\xf1\xc2\x49\xab\x48\xb8\xb9", "near-point signal of zrn"},  // 222 zrn的近點信號
    {"textp\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of textp"},  // 223 textp的資料源
    {"textp\xaa\xba\xa5\xd8\xaa\xba\xb0\x5f\xa9\x6c", "first destination of textp"},  // 224 textp的目的起始
    {"textp\xaa\xba\xbc\xd2\xa6\xa1", "mode of textp"},  // 225 textp的模式
    {"crc\xaa\xba\xb8\xea\xae\xc6\xb7\xbd\xb0\x5f\xa9\x6c", "first source of crc"},  // 226 crc的資料源起始
    {"crc\xaa\xba\xae\xd5\xc5\xe7\xbd\x58", "check value of crc"},  // 227 crc的校驗碼
    {"crc\xaa\xba\xb8\xea\xae\xc6\xc2\x49\xbc\xc6", "number of bytes of crc"},  // 228 crc的資料點數
    {"\xb3\x71\xb0\x54\xaa\xba\xaf\xb8\xb8\xb9", "station number"},  // 229 通訊的站號
    {"dtlk2\xaa\xba\xb8\xea\xae\xc6\xb0\x5f\xa9\x6c", "first register of dtlk2"},  // 230 dtlk2的資料起始
    {"dtlk2\xaa\xba\xbc\xd2\xa6\xa1", "mode of dtlk2"},  // 231 dtlk2的模式
    {"exp\xaa\xba\xab\xfc\xbc\xc6", "exponent of exp"},  // 232 exp的指數
    {"loge\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of loge"},  // 233 loge的資料源
    {"log10\xaa\xba\xb8\xea\xae\xc6\xb7\xbd", "source of log10"},  // 234 log10的資料源
}};

// code, operand number, letters, kind, description
constexpr std::array<OperandRow, kOperandRowCount> kOperandRows{{
    {20, 1, "S,Y,M", 3, 0},  // SET 置位的元件
    {21, 1, "Y,M,S,D,V,Z,T,C", 17, 1},  // RST 復位的元件
    {22, 1, "X,Y,M,S,T,C", 3, 2},  // LD 接點元件
    {23, 1, "X,Y,M,S,T,C", 3, 2},  // LDI 接點元件
    {24, 1, "X,Y,M,S,T,C", 3, 2},  // AND 接點元件
    {25, 1, "X,Y,M,S,T,C", 3, 2},  // ANI 接點元件
    {26, 1, "X,Y,M,S,T,C", 3, 2},  // OR 接點元件
    {27, 1, "X,Y,M,S,T,C", 3, 2},  // ORI 接點元件
    {28, 1, "Y,M,S,T,C", 3, 3},  // OUT 輸出的線圈
    {28, 2, "K,H,D", 3, 4},  // OUT 計時計數的設定值
    {29, 1, "Y,M", 3, 5},  // OUTI 反向輸出的線圈
    {40, 1, "X,Y,M,S,T,C", 1, 6},  // LDP 上升沿接點元件
    {41, 1, "X,Y,M,S,T,C", 1, 7},  // LDF 下降沿接點元件
    {42, 1, "X,Y,M,S,T,C", 1, 6},  // ANDP 上升沿接點元件
    {43, 1, "X,Y,M,S,T,C", 1, 7},  // ANDF 下降沿接點元件
    {44, 1, "X,Y,M,S,T,C", 1, 6},  // ORP 上升沿接點元件
    {45, 1, "X,Y,M,S,T,C", 1, 7},  // ORF 下降沿接點元件
    {46, 1, "Y,M", 1, 8},  // PLS 上升沿脈衝元件
    {47, 1, "Y,M", 1, 9},  // PLF 下降沿脈衝元件
    {60, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // LD= 比較的運算元1
    {60, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // LD= 比較的運算元2
    {62, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // LD<> 比較的運算元1
    {62, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // LD<> 比較的運算元2
    {64, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // AND= 比較的運算元1
    {64, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // AND= 比較的運算元2
    {66, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // AND<> 比較的運算元1
    {66, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // AND<> 比較的運算元2
    {68, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // OR= 比較的運算元1
    {68, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // OR= 比較的運算元2
    {70, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // OR<> 比較的運算元1
    {70, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // OR<> 比較的運算元2
    {72, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // LD> 比較的運算元1
    {72, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // LD> 比較的運算元2
    {74, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // LD<= 比較的運算元1
    {74, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // LD<= 比較的運算元2
    {76, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // AND> 比較的運算元1
    {76, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // AND> 比較的運算元2
    {78, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // AND<= 比較的運算元1
    {78, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // AND<= 比較的運算元2
    {80, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // OR> 比較的運算元1
    {80, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // OR> 比較的運算元2
    {82, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // OR<= 比較的運算元1
    {82, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // OR<= 比較的運算元2
    {84, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // LD< 比較的運算元1
    {84, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // LD< 比較的運算元2
    {86, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // LD>= 比較的運算元1
    {86, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // LD>= 比較的運算元2
    {88, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // AND< 比較的運算元1
    {88, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // AND< 比較的運算元2
    {90, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // AND>= 比較的運算元1
    {90, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // AND>= 比較的運算元2
    {92, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // OR< 比較的運算元1
    {92, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // OR< 比較的運算元2
    {94, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 10},  // OR>= 比較的運算元1
    {94, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 11},  // OR>= 比較的運算元2
    {61, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DLD= 比較的運算元1
    {61, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DLD= 比較的運算元2
    {63, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DLD<> 比較的運算元1
    {63, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DLD<> 比較的運算元2
    {65, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DAND= 比較的運算元1
    {65, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DAND= 比較的運算元2
    {67, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DAND<> 比較的運算元1
    {67, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DAND<> 比較的運算元2
    {69, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DOR= 比較的運算元1
    {69, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DOR= 比較的運算元2
    {71, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DOR<> 比較的運算元1
    {71, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DOR<> 比較的運算元2
    {73, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DLD> 比較的運算元1
    {73, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DLD> 比較的運算元2
    {75, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DLD<= 比較的運算元1
    {75, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DLD<= 比較的運算元2
    {77, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DAND> 比較的運算元1
    {77, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DAND> 比較的運算元2
    {79, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DAND<= 比較的運算元1
    {79, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DAND<= 比較的運算元2
    {81, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DOR> 比較的運算元1
    {81, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DOR> 比較的運算元2
    {83, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DOR<= 比較的運算元1
    {83, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DOR<= 比較的運算元2
    {85, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DLD< 比較的運算元1
    {85, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DLD< 比較的運算元2
    {87, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DLD>= 比較的運算元1
    {87, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DLD>= 比較的運算元2
    {89, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DAND< 比較的運算元1
    {89, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DAND< 比較的運算元2
    {91, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DAND>= 比較的運算元1
    {91, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DAND>= 比較的運算元2
    {93, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DOR< 比較的運算元1
    {93, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DOR< 比較的運算元2
    {95, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 10},  // DOR>= 比較的運算元1
    {95, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 11},  // DOR>= 比較的運算元2
    {96, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 12},  // MOV mov的資料源
    {96, 2, "Y,M,S,D,V,Z,T,C", 16, 13},  // MOV mov的目的暫存器
    {97, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 12},  // DMOV mov的資料源
    {97, 2, "Y,M,S,D,Z,T,C", 32, 13},  // DMOV mov的目的暫存器
    {98, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 12},  // MOVP mov的資料源
    {98, 2, "Y,M,S,D,V,Z,T,C", 16, 13},  // MOVP mov的目的暫存器
    {99, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 12},  // DMOVP mov的資料源
    {99, 2, "Y,M,S,D,Z,T,C", 32, 13},  // DMOVP mov的目的暫存器
    {100, 1, "S", 1, 14},  // STL 步進的狀態元件
    {102, 1, "N", 0, 15},  // MC 主控的巢狀層次
    {102, 2, "Y,M", 1, 16},  // MC 主控的控制元件
    {103, 1, "N", 0, 15},  // MCR 主控的巢狀層次
    {110, 1, "P", 0, 17},  // CJ 跳轉的指標
    {111, 1, "P", 0, 17},  // CJP 跳轉的指標
    {112, 1, "P", 0, 18},  // CALL 子程式的指標
    {113, 1, "P", 0, 18},  // CALLP 子程式的指標
    {120, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 19},  // FOR 循環的次數
    {122, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 20},  // CMP cmp的比較值1
    {122, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 21},  // CMP cmp的比較值2
    {122, 3, "Y,M,S", 1, 22},  // CMP 比較結果起始
    {123, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 20},  // DCMP cmp的比較值1
    {123, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 21},  // DCMP cmp的比較值2
    {123, 3, "Y,M,S", 2, 22},  // DCMP 比較結果起始
    {124, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 20},  // CMPP cmp的比較值1
    {124, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 21},  // CMPP cmp的比較值2
    {124, 3, "Y,M,S", 1, 22},  // CMPP 比較結果起始
    {125, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 20},  // DCMPP cmp的比較值1
    {125, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 21},  // DCMPP cmp的比較值2
    {125, 3, "Y,M,S", 2, 22},  // DCMPP 比較結果起始
    {126, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 23},  // ZCP zcp的下限值
    {126, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 24},  // ZCP zcp的上限值
    {126, 3, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 25},  // ZCP zcp的比較值
    {126, 4, "Y,M,S", 1, 22},  // ZCP 比較結果起始
    {127, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 23},  // DZCP zcp的下限值
    {127, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 24},  // DZCP zcp的上限值
    {127, 3, "X,Y,M,S,D,Z,K,H,T,C", 32, 25},  // DZCP zcp的比較值
    {127, 4, "Y,M,S", 2, 22},  // DZCP 比較結果起始
    {128, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 23},  // ZCPP zcp的下限值
    {128, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 24},  // ZCPP zcp的上限值
    {128, 3, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 25},  // ZCPP zcp的比較值
    {128, 4, "Y,M,S", 1, 22},  // ZCPP 比較結果起始
    {129, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 23},  // DZCPP zcp的下限值
    {129, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 24},  // DZCPP zcp的上限值
    {129, 3, "X,Y,M,S,D,Z,K,H,T,C", 32, 25},  // DZCPP zcp的比較值
    {129, 4, "Y,M,S", 2, 22},  // DZCPP 比較結果起始
    {130, 1, "X,Y,M,S,D,V,Z,T,C", 16, 26},  // SMOV smov的資料源
    {130, 2, "K,H", 17, 27},  // SMOV smov的資料源起始位數
    {130, 3, "K,H", 17, 28},  // SMOV smov的傳送位數
    {130, 4, "Y,M,S,D,V,Z,T,C", 16, 29},  // SMOV smov的目的暫存器
    {130, 5, "K,H", 17, 30},  // SMOV smov的目的起始位數
    {131, 1, "X,Y,M,S,D,V,Z,T,C", 16, 26},  // SMOVP smov的資料源
    {131, 2, "K,H", 17, 27},  // SMOVP smov的資料源起始位數
    {131, 3, "K,H", 17, 28},  // SMOVP smov的傳送位數
    {131, 4, "Y,M,S,D,V,Z,T,C", 16, 29},  // SMOVP smov的目的暫存器
    {131, 5, "K,H", 17, 30},  // SMOVP smov的目的起始位數
    {132, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 31},  // CML cml的資料源
    {132, 2, "Y,M,S,D,V,Z,T,C", 16, 32},  // CML cml的目的暫存器
    {133, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 31},  // DCML cml的資料源
    {133, 2, "Y,M,S,D,Z,T,C", 32, 32},  // DCML cml的目的暫存器
    {134, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 31},  // CMLP cml的資料源
    {134, 2, "Y,M,S,D,V,Z,T,C", 16, 32},  // CMLP cml的目的暫存器
    {135, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 31},  // DCMLP cml的資料源
    {135, 2, "Y,M,S,D,Z,T,C", 32, 32},  // DCMLP cml的目的暫存器
    {136, 1, "X,Y,M,S,D,T,C", 16, 33},  // BMOV bmov的資料源起始
    {136, 2, "Y,M,S,D,T,C", 16, 34},  // BMOV 傳送的目的起始
    {136, 3, "D,K,H", 17, 35},  // BMOV 傳送點數
    {137, 1, "X,Y,M,S,D,T,C", 16, 33},  // BMOVP bmov的資料源起始
    {137, 2, "Y,M,S,D,T,C", 16, 34},  // BMOVP 傳送的目的起始
    {137, 3, "D,K,H", 17, 35},  // BMOVP 傳送點數
    {138, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 36},  // FMOV fmov的資料源
    {138, 2, "Y,M,S,D,T,C", 16, 34},  // FMOV 傳送的目的起始
    {138, 3, "K,H", 17, 35},  // FMOV 傳送點數
    {139, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 36},  // DFMOV fmov的資料源
    {139, 2, "Y,M,S,D,T,C", 32, 34},  // DFMOV 傳送的目的起始
    {139, 3, "K,H", 33, 35},  // DFMOV 傳送點數
    {140, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 36},  // FMOVP fmov的資料源
    {140, 2, "Y,M,S,D,T,C", 16, 34},  // FMOVP 傳送的目的起始
    {140, 3, "K,H", 17, 35},  // FMOVP 傳送點數
    {141, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 36},  // DFMOVP fmov的資料源
    {141, 2, "Y,M,S,D,T,C", 32, 34},  // DFMOVP 傳送的目的起始
    {141, 3, "K,H", 33, 35},  // DFMOVP 傳送點數
    {142, 1, "Y,M,S,D,V,Z,T,C", 16, 37},  // XCH xch的交換暫存器1
    {142, 2, "Y,M,S,D,V,Z,T,C", 16, 38},  // XCH xch的交換暫存器2
    {143, 1, "Y,M,S,D,Z,T,C", 32, 37},  // DXCH xch的交換暫存器1
    {143, 2, "Y,M,S,D,Z,T,C", 32, 38},  // DXCH xch的交換暫存器2
    {144, 1, "Y,M,S,D,V,Z,T,C", 16, 37},  // XCHP xch的交換暫存器1
    {144, 2, "Y,M,S,D,V,Z,T,C", 16, 38},  // XCHP xch的交換暫存器2
    {145, 1, "Y,M,S,D,Z,T,C", 32, 37},  // DXCHP xch的交換暫存器1
    {145, 2, "Y,M,S,D,Z,T,C", 32, 38},  // DXCHP xch的交換暫存器2
    {146, 1, "X,Y,M,S,D,V,Z,T,C", 16, 39},  // BCD 轉換的資料源
    {146, 2, "Y,M,S,D,V,Z,T,C", 16, 40},  // BCD 轉換的目的暫存器
    {147, 1, "X,Y,M,S,D,Z,T,C", 32, 39},  // DBCD 轉換的資料源
    {147, 2, "Y,M,S,D,Z,T,C", 32, 40},  // DBCD 轉換的目的暫存器
    {148, 1, "X,Y,M,S,D,V,Z,T,C", 16, 39},  // BCDP 轉換的資料源
    {148, 2, "Y,M,S,D,V,Z,T,C", 16, 40},  // BCDP 轉換的目的暫存器
    {149, 1, "X,Y,M,S,D,Z,T,C", 32, 39},  // DBCDP 轉換的資料源
    {149, 2, "Y,M,S,D,Z,T,C", 32, 40},  // DBCDP 轉換的目的暫存器
    {150, 1, "X,Y,M,S,D,V,Z,T,C", 16, 39},  // BIN 轉換的資料源
    {150, 2, "Y,M,S,D,V,Z,T,C", 16, 40},  // BIN 轉換的目的暫存器
    {151, 1, "X,Y,M,S,D,Z,T,C", 32, 39},  // DBIN 轉換的資料源
    {151, 2, "Y,M,S,D,Z,T,C", 32, 40},  // DBIN 轉換的目的暫存器
    {152, 1, "X,Y,M,S,D,V,Z,T,C", 16, 39},  // BINP 轉換的資料源
    {152, 2, "Y,M,S,D,V,Z,T,C", 16, 40},  // BINP 轉換的目的暫存器
    {153, 1, "X,Y,M,S,D,Z,T,C", 32, 39},  // DBINP 轉換的資料源
    {153, 2, "Y,M,S,D,Z,T,C", 32, 40},  // DBINP 轉換的目的暫存器
    {154, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 41},  // ADD add的被加數
    {154, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 42},  // ADD add的加數
    {154, 3, "Y,M,S,D,V,Z,T,C", 16, 43},  // ADD add的和
    {155, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 41},  // DADD add的被加數
    {155, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 42},  // DADD add的加數
    {155, 3, "Y,M,S,D,Z,T,C", 32, 43},  // DADD add的和
    {156, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 41},  // ADDP add的被加數
    {156, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 42},  // ADDP add的加數
    {156, 3, "Y,M,S,D,V,Z,T,C", 16, 43},  // ADDP add的和
    {157, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 41},  // DADDP add的被加數
    {157, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 42},  // DADDP add的加數
    {157, 3, "Y,M,S,D,Z,T,C", 32, 43},  // DADDP add的和
    {158, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 44},  // SUB sub的被減數
    {158, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 45},  // SUB sub的減數
    {158, 3, "Y,M,S,D,V,Z,T,C", 16, 46},  // SUB sub的差
    {159, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 44},  // DSUB sub的被減數
    {159, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 45},  // DSUB sub的減數
    {159, 3, "Y,M,S,D,Z,T,C", 32, 46},  // DSUB sub的差
    {160, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 44},  // SUBP sub的被減數
    {160, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 45},  // SUBP sub的減數
    {160, 3, "Y,M,S,D,V,Z,T,C", 16, 46},  // SUBP sub的差
    {161, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 44},  // DSUBP sub的被減數
    {161, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 45},  // DSUBP sub的減數
    {161, 3, "Y,M,S,D,Z,T,C", 32, 46},  // DSUBP sub的差
    {162, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 47},  // MUL mul的被乘數
    {162, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 48},  // MUL mul的乘數
    {162, 3, "Y,M,S,D,V,Z,T,C", 16, 49},  // MUL mul的積
    {163, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 47},  // DMUL mul的被乘數
    {163, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 48},  // DMUL mul的乘數
    {163, 3, "Y,M,S,D,T,C", 32, 49},  // DMUL mul的積
    {164, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 47},  // MULP mul的被乘數
    {164, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 48},  // MULP mul的乘數
    {164, 3, "Y,M,S,D,V,Z,T,C", 16, 49},  // MULP mul的積
    {165, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 47},  // DMULP mul的被乘數
    {165, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 48},  // DMULP mul的乘數
    {165, 3, "Y,M,S,D,T,C", 32, 49},  // DMULP mul的積
    {166, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 50},  // DIV div的被除數
    {166, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 51},  // DIV div的除數
    {166, 3, "Y,M,S,D,V,Z,T,C", 16, 52},  // DIV div的商和餘數
    {167, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 50},  // DDIV div的被除數
    {167, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 51},  // DDIV div的除數
    {167, 3, "Y,M,S,D,T,C", 32, 52},  // DDIV div的商和餘數
    {168, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 50},  // DIVP div的被除數
    {168, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 51},  // DIVP div的除數
    {168, 3, "Y,M,S,D,V,Z,T,C", 16, 52},  // DIVP div的商和餘數
    {169, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 50},  // DDIVP div的被除數
    {169, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 51},  // DDIVP div的除數
    {169, 3, "Y,M,S,D,T,C", 32, 52},  // DDIVP div的商和餘數
    {170, 1, "Y,M,S,D,V,Z,T,C", 16, 53},  // INC inc的遞增暫存器
    {171, 1, "Y,M,S,D,Z,T,C", 32, 53},  // DINC inc的遞增暫存器
    {172, 1, "Y,M,S,D,V,Z,T,C", 16, 53},  // INCP inc的遞增暫存器
    {173, 1, "Y,M,S,D,Z,T,C", 32, 53},  // DINCP inc的遞增暫存器
    {174, 1, "Y,M,S,D,V,Z,T,C", 16, 54},  // DEC dec的遞減暫存器
    {175, 1, "Y,M,S,D,Z,T,C", 32, 54},  // DDEC dec的遞減暫存器
    {176, 1, "Y,M,S,D,V,Z,T,C", 16, 54},  // DECP dec的遞減暫存器
    {177, 1, "Y,M,S,D,Z,T,C", 32, 54},  // DDECP dec的遞減暫存器
    {178, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 55},  // WAND and的運算元1
    {178, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 56},  // WAND and的運算元2
    {178, 3, "Y,M,S,D,V,Z,T,C", 16, 57},  // WAND and的結果
    {179, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 55},  // DAND and的運算元1
    {179, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 56},  // DAND and的運算元2
    {179, 3, "Y,M,S,D,Z,T,C", 32, 57},  // DAND and的結果
    {180, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 55},  // WANDP and的運算元1
    {180, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 56},  // WANDP and的運算元2
    {180, 3, "Y,M,S,D,V,Z,T,C", 16, 57},  // WANDP and的結果
    {181, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 55},  // DANDP and的運算元1
    {181, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 56},  // DANDP and的運算元2
    {181, 3, "Y,M,S,D,Z,T,C", 32, 57},  // DANDP and的結果
    {182, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 58},  // WOR or的運算元1
    {182, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 59},  // WOR or的運算元2
    {182, 3, "Y,M,S,D,V,Z,T,C", 16, 60},  // WOR or的結果
    {183, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 58},  // DOR or的運算元1
    {183, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 59},  // DOR or的運算元2
    {183, 3, "Y,M,S,D,Z,T,C", 32, 60},  // DOR or的結果
    {184, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 58},  // WORP or的運算元1
    {184, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 59},  // WORP or的運算元2
    {184, 3, "Y,M,S,D,V,Z,T,C", 16, 60},  // WORP or的結果
    {185, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 58},  // DORP or的運算元1
    {185, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 59},  // DORP or的運算元2
    {185, 3, "Y,M,S,D,Z,T,C", 32, 60},  // DORP or的結果
    {186, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 61},  // WXOR xor的運算元1
    {186, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 62},  // WXOR xor的運算元2
    {186, 3, "Y,M,S,D,V,Z,T,C", 16, 63},  // WXOR xor的結果
    {187, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 61},  // DXOR xor的運算元1
    {187, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 62},  // DXOR xor的運算元2
    {187, 3, "Y,M,S,D,Z,T,C", 32, 63},  // DXOR xor的結果
    {188, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 61},  // WXORP xor的運算元1
    {188, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 62},  // WXORP xor的運算元2
    {188, 3, "Y,M,S,D,V,Z,T,C", 16, 63},  // WXORP xor的結果
    {189, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 61},  // DXORP xor的運算元1
    {189, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 62},  // DXORP xor的運算元2
    {189, 3, "Y,M,S,D,Z,T,C", 32, 63},  // DXORP xor的結果
    {190, 1, "Y,M,S,D,V,Z,T,C", 16, 64},  // NEG neg的求補暫存器
    {191, 1, "Y,M,S,D,Z,T,C", 32, 64},  // DNEG neg的求補暫存器
    {192, 1, "Y,M,S,D,V,Z,T,C", 16, 64},  // NEGP neg的求補暫存器
    {193, 1, "Y,M,S,D,Z,T,C", 32, 64},  // DNEGP neg的求補暫存器
    {194, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // ROR 循環移位的暫存器
    {194, 2, "K,H", 17, 66},  // ROR 循環移位的位元數
    {195, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DROR 循環移位的暫存器
    {195, 2, "K,H", 33, 66},  // DROR 循環移位的位元數
    {196, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // RORP 循環移位的暫存器
    {196, 2, "K,H", 17, 66},  // RORP 循環移位的位元數
    {197, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DRORP 循環移位的暫存器
    {197, 2, "K,H", 33, 66},  // DRORP 循環移位的位元數
    {198, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // ROL 循環移位的暫存器
    {198, 2, "K,H", 17, 66},  // ROL 循環移位的位元數
    {199, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // ROLP 循環移位的暫存器
    {199, 2, "K,H", 17, 66},  // ROLP 循環移位的位元數
    {200, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DROL 循環移位的暫存器
    {200, 2, "K,H", 33, 66},  // DROL 循環移位的位元數
    {201, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DROLP 循環移位的暫存器
    {201, 2, "K,H", 33, 66},  // DROLP 循環移位的位元數
    {202, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // RCR 循環移位的暫存器
    {202, 2, "K,H", 16, 66},  // RCR 循環移位的位元數
    {203, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DRCR 循環移位的暫存器
    {203, 2, "K,H", 32, 66},  // DRCR 循環移位的位元數
    {204, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // RCRP 循環移位的暫存器
    {204, 2, "K,H", 16, 66},  // RCRP 循環移位的位元數
    {205, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DRCRP 循環移位的暫存器
    {205, 2, "K,H", 32, 66},  // DRCRP 循環移位的位元數
    {206, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // RCL 循環移位的暫存器
    {206, 2, "K,H", 17, 66},  // RCL 循環移位的位元數
    {207, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DRCL 循環移位的暫存器
    {207, 2, "K,H", 33, 66},  // DRCL 循環移位的位元數
    {208, 1, "Y,M,S,D,V,Z,T,C", 16, 65},  // RCLP 循環移位的暫存器
    {208, 2, "K,H", 17, 66},  // RCLP 循環移位的位元數
    {209, 1, "Y,M,S,D,Z,T,C", 32, 65},  // DRCLP 循環移位的暫存器
    {209, 2, "K,H", 33, 66},  // DRCLP 循環移位的位元數
    {210, 1, "X,Y,M,S", 1, 67},  // SFTR 位元移位的資料源起始
    {210, 2, "Y,M,S", 1, 68},  // SFTR 位元移位的目的起始
    {210, 3, "K,H", 17, 69},  // SFTR 位元移位的目的長度
    {210, 4, "K,H", 17, 70},  // SFTR 位元移位的位元數
    {211, 1, "X,Y,M,S", 1, 67},  // SFTRP 位元移位的資料源起始
    {211, 2, "Y,M,S", 1, 68},  // SFTRP 位元移位的目的起始
    {211, 3, "K,H", 17, 69},  // SFTRP 位元移位的目的長度
    {211, 4, "K,H", 17, 70},  // SFTRP 位元移位的位元數
    {212, 1, "X,Y,M,S", 1, 67},  // SFTL 位元移位的資料源起始
    {212, 2, "Y,M,S", 1, 68},  // SFTL 位元移位的目的起始
    {212, 3, "K,H", 17, 69},  // SFTL 位元移位的目的長度
    {212, 4, "K,H", 17, 70},  // SFTL 位元移位的位元數
    {213, 1, "X,Y,M,S", 1, 67},  // SFTLP 位元移位的資料源起始
    {213, 2, "Y,M,S", 1, 68},  // SFTLP 位元移位的目的起始
    {213, 3, "K,H", 17, 69},  // SFTLP 位元移位的目的長度
    {213, 4, "K,H", 17, 70},  // SFTLP 位元移位的位元數
    {214, 1, "X,Y,M,S,D,T,C", 16, 71},  // WSFR 字移位的資料源起始
    {214, 2, "Y,M,S,D,T,C", 16, 72},  // WSFR 字移位的目的起始
    {214, 3, "K,H", 17, 73},  // WSFR 字移位的目的長度
    {214, 4, "K,H", 17, 74},  // WSFR 字移位的字數
    {215, 1, "X,Y,M,S,D,T,C", 16, 71},  // WSFRP 字移位的資料源起始
    {215, 2, "Y,M,S,D,T,C", 16, 72},  // WSFRP 字移位的目的起始
    {215, 3, "K,H", 17, 73},  // WSFRP 字移位的目的長度
    {215, 4, "K,H", 17, 74},  // WSFRP 字移位的字數
    {216, 1, "X,Y,M,S,D,T,C", 16, 71},  // WSFL 字移位的資料源起始
    {216, 2, "Y,M,S,D,T,C", 16, 72},  // WSFL 字移位的目的起始
    {216, 3, "K,H", 17, 73},  // WSFL 字移位的目的長度
    {216, 4, "K,H", 17, 74},  // WSFL 字移位的字數
    {217, 1, "X,Y,M,S,D,T,C", 16, 71},  // WSFLP 字移位的資料源起始
    {217, 2, "Y,M,S,D,T,C", 16, 72},  // WSFLP 字移位的目的起始
    {217, 3, "K,H", 17, 73},  // WSFLP 字移位的目的長度
    {217, 4, "K,H", 17, 74},  // WSFLP 字移位的字數
    {218, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 75},  // SFWR sfwr的資料源
    {218, 2, "Y,M,S,D,T,C", 16, 76},  // SFWR 先入先出表起始
    {218, 3, "K,H", 17, 77},  // SFWR 先入先出表長度
    {219, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 75},  // SFWRP sfwr的資料源
    {219, 2, "Y,M,S,D,T,C", 16, 76},  // SFWRP 先入先出表起始
    {219, 3, "K,H", 17, 77},  // SFWRP 先入先出表長度
    {220, 1, "Y,M,S,D,T,C", 16, 76},  // SFRD 先入先出表起始
    {220, 2, "Y,M,S,D,V,Z,T,C", 16, 78},  // SFRD sfrd的目的暫存器
    {220, 3, "K,H", 17, 77},  // SFRD 先入先出表長度
    {221, 1, "Y,M,S,D,T,C", 16, 76},  // SFRDP 先入先出表起始
    {221, 2, "Y,M,S,D,V,Z,T,C", 16, 78},  // SFRDP sfrd的目的暫存器
    {221, 3, "K,H", 17, 77},  // SFRDP 先入先出表長度
    {222, 1, "Y,M,S,D,T,C", 18, 79},  // ZRST zrst的起始元件
    {222, 2, "Y,M,S,D,T,C", 18, 80},  // ZRST zrst的結束元件
    {223, 1, "Y,M,S,D,T,C", 18, 79},  // ZRSTP zrst的起始元件
    {223, 2, "Y,M,S,D,T,C", 18, 80},  // ZRSTP zrst的結束元件
    {224, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 18, 81},  // DECO deco的資料源
    {224, 2, "Y,M,S,D,T,C", 18, 82},  // DECO deco的目的起始
    {224, 3, "K,H", 17, 83},  // DECO 有效位元數
    {225, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 18, 81},  // DECOP deco的資料源
    {225, 2, "Y,M,S,D,T,C", 18, 82},  // DECOP deco的目的起始
    {225, 3, "K,H", 17, 83},  // DECOP 有效位元數
    {226, 1, "X,Y,M,S,D,V,Z,T,C", 18, 84},  // ENCO enco的資料源起始
    {226, 2, "D,V,Z,T,C", 16, 85},  // ENCO enco的目的暫存器
    {226, 3, "K,H", 17, 83},  // ENCO 有效位元數
    {227, 1, "X,Y,M,S,D,V,Z,T,C", 18, 84},  // ENCOP enco的資料源起始
    {227, 2, "D,V,Z,T,C", 16, 85},  // ENCOP enco的目的暫存器
    {227, 3, "K,H", 17, 83},  // ENCOP 有效位元數
    {228, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 86},  // SUM sum的資料源
    {228, 2, "Y,M,S,D,V,Z,T,C", 16, 87},  // SUM sum的位元1個數
    {229, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 86},  // DSUM sum的資料源
    {229, 2, "Y,M,S,D,Z,T,C", 32, 87},  // DSUM sum的位元1個數
    {230, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 86},  // SUMP sum的資料源
    {230, 2, "Y,M,S,D,V,Z,T,C", 16, 87},  // SUMP sum的位元1個數
    {231, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 86},  // DSUMP sum的資料源
    {231, 2, "Y,M,S,D,Z,T,C", 32, 87},  // DSUMP sum的位元1個數
    {232, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 88},  // BON bon的資料源
    {232, 2, "Y,M,S", 1, 89},  // BON bon的判斷結果
    {232, 3, "K,H", 17, 90},  // BON bon的判斷位元
    {233, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 88},  // DBON bon的資料源
    {233, 2, "Y,M,S", 2, 89},  // DBON bon的判斷結果
    {233, 3, "K,H", 33, 90},  // DBON bon的判斷位元
    {234, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 88},  // BONP bon的資料源
    {234, 2, "Y,M,S", 1, 89},  // BONP bon的判斷結果
    {234, 3, "K,H", 17, 90},  // BONP bon的判斷位元
    {235, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 88},  // DBONP bon的資料源
    {235, 2, "Y,M,S", 2, 89},  // DBONP bon的判斷結果
    {235, 3, "K,H", 33, 90},  // DBONP bon的判斷位元
    {236, 1, "X,Y,M,S,D,T,C", 16, 91},  // MEAN mean的資料源起始
    {236, 2, "Y,M,S,D,V,Z,T,C", 16, 92},  // MEAN mean的平均值
    {236, 3, "K,H", 17, 93},  // MEAN mean的資料個數
    {237, 1, "X,Y,M,S,D,T,C", 32, 91},  // DMEAN mean的資料源起始
    {237, 2, "Y,M,S,D,Z,T,C", 32, 92},  // DMEAN mean的平均值
    {237, 3, "K,H", 33, 93},  // DMEAN mean的資料個數
    {238, 1, "X,Y,M,S,D,T,C", 16, 91},  // MEANP mean的資料源起始
    {238, 2, "Y,M,S,D,V,Z,T,C", 16, 92},  // MEANP mean的平均值
    {238, 3, "K,H", 17, 93},  // MEANP mean的資料個數
    {239, 1, "X,Y,M,S,D,T,C", 32, 91},  // DMEANP mean的資料源起始
    {239, 2, "Y,M,S,D,Z,T,C", 32, 92},  // DMEANP mean的平均值
    {239, 3, "K,H", 33, 93},  // DMEANP mean的資料個數
    {240, 1, "T", 16, 94},  // ANS 計時器編號
    {240, 2, "K,H", 17, 95},  // ANS ans的判斷時間
    {240, 3, "S", 1, 96},  // ANS ans的信號器狀態
    {243, 1, "D,K,H", 16, 97},  // SQR sqr的資料源
    {243, 2, "D", 16, 98},  // SQR sqr的平方根
    {244, 1, "D,K,H", 32, 97},  // DSQR sqr的資料源
    {244, 2, "D", 32, 98},  // DSQR sqr的平方根
    {245, 1, "D,K,H", 16, 97},  // SQRP sqr的資料源
    {245, 2, "D", 16, 98},  // SQRP sqr的平方根
    {246, 1, "D,K,H", 32, 97},  // DSQRP sqr的資料源
    {246, 2, "D", 32, 98},  // DSQRP sqr的平方根
    {247, 1, "D", 16, 99},  // FLT flt的整數資料源
    {247, 2, "D", 16, 100},  // FLT flt的實數結果
    {248, 1, "D", 32, 99},  // DFLT flt的整數資料源
    {248, 2, "D", 32, 100},  // DFLT flt的實數結果
    {249, 1, "D", 16, 99},  // FLTP flt的整數資料源
    {249, 2, "D", 16, 100},  // FLTP flt的實數結果
    {250, 1, "D", 32, 99},  // DFLTP flt的整數資料源
    {250, 2, "D", 32, 100},  // DFLTP flt的實數結果
    {251, 1, "X,Y", 3, 101},  // REF ref的刷新起始元件
    {251, 2, "K,H", 17, 102},  // REF ref的刷新點數
    {252, 1, "X,Y", 3, 101},  // REFP ref的刷新起始元件
    {252, 2, "K,H", 17, 102},  // REFP ref的刷新點數
    {253, 1, "X", 3, 103},  // MTR 輸入起始
    {253, 2, "Y", 3, 104},  // MTR 選通輸出起始
    {253, 3, "Y,M,S", 3, 105},  // MTR mtr的結果起始
    {253, 4, "K,H", 17, 106},  // MTR mtr的掃描列數
    {254, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 107},  // DHSCS 高速計數的比較值
    {254, 2, "C", 32, 108},  // DHSCS 高速計數器
    {254, 3, "Y,M,S,I", 2, 109},  // DHSCS hscs的比較輸出
    {255, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 107},  // DHSCR 高速計數的比較值
    {255, 2, "C", 32, 108},  // DHSCR 高速計數器
    {255, 3, "Y,M,S,C", 2, 110},  // DHSCR hscr的復位元件
    {256, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 111},  // DHSZ hsz的下限值
    {256, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 112},  // DHSZ hsz的上限值
    {256, 3, "C", 32, 108},  // DHSZ 高速計數器
    {256, 4, "Y,M,S", 2, 113},  // DHSZ hsz的比較結果
    {257, 1, "X", 1, 114},  // SPD spd的脈衝輸入
    {257, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 115},  // SPD spd的測量時間
    {257, 3, "D,V,Z,T,C", 16, 116},  // SPD spd的測量結果
    {258, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 117},  // PLSY plsy的脈衝頻率
    {258, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 118},  // PLSY 脈衝個數
    {258, 3, "Y", 1, 119},  // PLSY 脈衝輸出元件
    {260, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 120},  // PWM pwm的脈衝寬度
    {260, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 121},  // PWM pwm的週期
    {260, 3, "Y", 1, 119},  // PWM 脈衝輸出元件
    {261, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 122},  // PLSR plsr的最高頻率
    {261, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 118},  // PLSR 脈衝個數
    {261, 3, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 123},  // PLSR plsr的加減速時間
    {261, 4, "Y", 1, 119},  // PLSR 脈衝輸出元件
    {263, 1, "X,Y,M", 1, 103},  // IST 輸入起始
    {263, 2, "S", 1, 124},  // IST ist的自動模式最小狀態
    {263, 3, "S", 1, 125},  // IST ist的自動模式最大狀態
    {264, 1, "X,Y,M,S,D,T,C", 16, 126},  // SER ser的搜尋起始
    {264, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 127},  // SER ser的搜尋值
    {264, 3, "Y,M,S,D,T,C", 16, 128},  // SER ser的結果起始
    {264, 4, "D,K,H", 17, 129},  // SER ser的搜尋點數
    {265, 1, "X,Y,M,S,D,T,C", 32, 126},  // DSER ser的搜尋起始
    {265, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 127},  // DSER ser的搜尋值
    {265, 3, "Y,M,S,D,T,C", 32, 128},  // DSER ser的結果起始
    {265, 4, "D,K,H", 33, 129},  // DSER ser的搜尋點數
    {266, 1, "X,Y,M,S,D,T,C", 16, 126},  // SERP ser的搜尋起始
    {266, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 127},  // SERP ser的搜尋值
    {266, 3, "Y,M,S,D,T,C", 16, 128},  // SERP ser的結果起始
    {266, 4, "D,K,H", 17, 129},  // SERP ser的搜尋點數
    {267, 1, "X,Y,M,S,D,T,C", 32, 126},  // DSERP ser的搜尋起始
    {267, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 127},  // DSERP ser的搜尋值
    {267, 3, "Y,M,S,D,T,C", 32, 128},  // DSERP ser的結果起始
    {267, 4, "D,K,H", 33, 129},  // DSERP ser的搜尋點數
    {268, 1, "X,Y,M,S,D,T,C", 16, 130},  // ABSD 凸輪的資料表起始
    {268, 2, "C", 16, 131},  // ABSD 凸輪的計數器
    {268, 3, "Y,M,S", 1, 132},  // ABSD 凸輪的輸出起始
    {268, 4, "K,H", 17, 133},  // ABSD 凸輪的輸出點數
    {269, 1, "X,Y,M,S,D,T,C", 16, 130},  // INCD 凸輪的資料表起始
    {269, 2, "C", 16, 131},  // INCD 凸輪的計數器
    {269, 3, "Y,M,S", 1, 132},  // INCD 凸輪的輸出起始
    {269, 4, "K,H", 17, 133},  // INCD 凸輪的輸出點數
    {270, 1, "D", 16, 134},  // TTMR ttmr的示教時間
    {270, 2, "K,H", 17, 135},  // TTMR ttmr的倍率
    {271, 1, "T", 16, 94},  // STMR 計時器編號
    {271, 2, "K,H", 17, 136},  // STMR stmr的設定時間
    {271, 3, "Y,M,S", 1, 137},  // STMR stmr的輸出起始
    {272, 1, "Y,M,S", 1, 138},  // ALT 交替輸出的元件
    {273, 1, "Y,M,S", 1, 138},  // ALTP 交替輸出的元件
    {274, 1, "D", 16, 139},  // RAMP ramp的初始值
    {274, 2, "D", 16, 140},  // RAMP ramp的目標值
    {274, 3, "D", 16, 141},  // RAMP ramp的當前值
    {274, 4, "K,H", 17, 142},  // RAMP ramp的掃描次數
    {275, 1, "D", 16, 143},  // ROTC rotc的計數暫存器
    {275, 2, "K,H", 17, 144},  // ROTC rotc的分度數
    {275, 3, "K,H", 17, 145},  // ROTC rotc的低速區間
    {275, 4, "Y,M,S", 1, 146},  // ROTC rotc的輸出起始
    {276, 1, "D", 17, 147},  // SORT sort的資料表起始
    {276, 2, "K,H", 17, 148},  // SORT sort的資料行數
    {276, 3, "K,H", 17, 149},  // SORT sort的資料列數
    {276, 4, "D", 17, 150},  // SORT sort的結果起始
    {276, 5, "K,H,D", 17, 151},  // SORT sort的排序列號
    {277, 1, "X,Y,M,S", 1, 152},  // TKY tky的按鍵輸入起始
    {277, 2, "Y,M,S,D,V,Z,T,C", 16, 153},  // TKY 按鍵資料的存放暫存器
    {277, 3, "Y,M,S", 1, 154},  // TKY tky的按鍵輸出起始
    {278, 1, "X,Y,M,S", 2, 152},  // DTKY tky的按鍵輸入起始
    {278, 2, "Y,M,S,D,Z,T,C", 32, 153},  // DTKY 按鍵資料的存放暫存器
    {278, 3, "Y,M,S", 2, 154},  // DTKY tky的按鍵輸出起始
    {279, 1, "X", 1, 103},  // HKY 輸入起始
    {279, 2, "Y", 1, 155},  // HKY hky的掃描輸出起始
    {279, 3, "D,V,Z,T,C", 16, 153},  // HKY 按鍵資料的存放暫存器
    {279, 4, "Y,M,S", 1, 154},  // HKY tky的按鍵輸出起始
    {280, 1, "X", 2, 103},  // DHKY 輸入起始
    {280, 2, "Y", 2, 155},  // DHKY hky的掃描輸出起始
    {280, 3, "D,Z,T,C", 32, 153},  // DHKY 按鍵資料的存放暫存器
    {280, 4, "Y,M,S", 2, 154},  // DHKY tky的按鍵輸出起始
    {281, 1, "X", 1, 103},  // DSW 輸入起始
    {281, 2, "Y", 1, 104},  // DSW 選通輸出起始
    {281, 3, "D,V,Z,T,C", 16, 153},  // DSW 按鍵資料的存放暫存器
    {281, 4, "K,H", 17, 156},  // DSW dsw的組數
    {282, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 157},  // SEGD 顯示的資料源
    {282, 2, "Y,M,S,D,V,Z,T,C", 16, 158},  // SEGD segd的七段碼輸出
    {283, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 157},  // SEGDP 顯示的資料源
    {283, 2, "Y,M,S,D,V,Z,T,C", 16, 158},  // SEGDP segd的七段碼輸出
    {284, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 157},  // SEGL 顯示的資料源
    {284, 2, "Y", 1, 159},  // SEGL 顯示的輸出起始
    {284, 3, "K,H", 17, 160},  // SEGL 顯示的參數
    {285, 1, "X,Y,M,S", 1, 161},  // ARWS arws的按鍵輸入起始
    {285, 2, "D,V,Z,T,C", 16, 153},  // ARWS 按鍵資料的存放暫存器
    {285, 3, "Y", 1, 162},  // ARWS arws的顯示輸出起始
    {285, 4, "K,H", 17, 160},  // ARWS 顯示的參數
    {286, 1, "", 19, 163},  // ASC 字串
    {286, 2, "D,T,C", 16, 164},  // ASC asc的目的暫存器
    {287, 1, "D,T,C", 16, 165},  // PR pr的資料源起始
    {287, 2, "Y", 1, 159},  // PR 顯示的輸出起始
    {288, 1, "D", 16, 166},  // RS 通訊的發送資料起始
    {288, 2, "D,K,H", 17, 167},  // RS 通訊的發送點數
    {288, 3, "D", 16, 168},  // RS 通訊的接收資料起始
    {288, 4, "D,K,H", 17, 169},  // RS 通訊的接收點數
    {288, 5, "K,H", 17, 170},  // RS 通訊埠編號
    {289, 1, "X,M", 16, 171},  // PRUN prun的資料源
    {289, 2, "Y,M", 16, 172},  // PRUN prun的目的起始
    {377, 1, "X,M", 16, 171},  // PRUNP prun的資料源
    {377, 2, "Y,M", 16, 172},  // PRUNP prun的目的起始
    {290, 1, "X,M", 32, 171},  // DPRUN prun的資料源
    {290, 2, "Y,M", 32, 172},  // DPRUN prun的目的起始
    {378, 1, "X,M", 32, 171},  // DPRUNP prun的資料源
    {378, 2, "Y,M", 32, 172},  // DPRUNP prun的目的起始
    {291, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 173},  // ASCI asci的資料源
    {291, 2, "Y,M,S,D,T,C", 16, 174},  // ASCI asci的目的起始
    {291, 3, "K,H", 17, 175},  // ASCI 轉換的字元數
    {292, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 173},  // ASCIP asci的資料源
    {292, 2, "Y,M,S,D,T,C", 16, 174},  // ASCIP asci的目的起始
    {292, 3, "K,H", 17, 175},  // ASCIP 轉換的字元數
    {293, 1, "X,Y,M,S,D,K,H,T,C", 16, 176},  // HEX hex的資料源
    {293, 2, "Y,M,S,D,V,Z,T,C", 16, 177},  // HEX hex的目的起始
    {293, 3, "K,H", 17, 175},  // HEX 轉換的字元數
    {294, 1, "X,Y,M,S,D,K,H,T,C", 16, 176},  // HEXP hex的資料源
    {294, 2, "Y,M,S,D,V,Z,T,C", 16, 177},  // HEXP hex的目的起始
    {294, 3, "K,H", 17, 175},  // HEXP 轉換的字元數
    {295, 1, "X,Y,M,S,D,T,C", 16, 178},  // CCD ccd的資料源起始
    {295, 2, "Y,M,S,D,T,C", 16, 179},  // CCD ccd的總和暫存器
    {295, 3, "D,K,H", 17, 180},  // CCD ccd的資料點數
    {296, 1, "X,Y,M,S,D,T,C", 16, 178},  // CCDP ccd的資料源起始
    {296, 2, "Y,M,S,D,T,C", 16, 179},  // CCDP ccd的總和暫存器
    {296, 3, "D,K,H", 17, 180},  // CCDP ccd的資料點數
    {297, 1, "K,H", 16, 181},  // VRRD 電位器編號
    {297, 2, "Y,M,S,D,V,Z,T,C", 16, 182},  // VRRD vrrd的讀取值
    {298, 1, "K,H", 16, 181},  // VRRDP 電位器編號
    {298, 2, "Y,M,S,D,V,Z,T,C", 16, 182},  // VRRDP vrrd的讀取值
    {299, 1, "K,H", 16, 181},  // VRSC 電位器編號
    {299, 2, "Y,M,S,D,V,Z,T,C", 16, 183},  // VRSC vrsc的刻度值
    {300, 1, "K,H", 16, 181},  // VRSCP 電位器編號
    {300, 2, "Y,M,S,D,V,Z,T,C", 16, 183},  // VRSCP vrsc的刻度值
    {301, 1, "D", 16, 184},  // MBUS mbus的通訊參數起始
    {301, 2, "D,K,H", 17, 167},  // MBUS 通訊的發送點數
    {301, 3, "D", 16, 168},  // MBUS 通訊的接收資料起始
    {301, 4, "D,K,H", 17, 169},  // MBUS 通訊的接收點數
    {301, 5, "K,H", 17, 170},  // MBUS 通訊埠編號
    {302, 1, "D", 17, 185},  // PID pid的目標值
    {302, 2, "D", 17, 186},  // PID pid的測定值
    {302, 3, "D", 17, 187},  // PID pid的參數起始
    {302, 4, "D", 17, 188},  // PID pid的輸出值
    {303, 1, "K,H", 16, 189},  // EPSC epsc的模式
    {303, 2, "K,H,X,Y,M,S,T,C,D,V,Z", 16, 190},  // EPSC epsc的起始位址
    {303, 3, "K,H,X,Y,M,S,T,C,D,V,Z", 16, 191},  // EPSC epsc的資料點數
    {303, 4, "Y,M,S,T,C,D,V,Z", 16, 192},  // EPSC epsc的資料暫存器
    {304, 1, "K,H", 16, 189},  // EPSCP epsc的模式
    {304, 2, "K,H,X,Y,M,S,T,C,D,V,Z", 16, 190},  // EPSCP epsc的起始位址
    {304, 3, "K,H,X,Y,M,S,T,C,D,V,Z", 16, 191},  // EPSCP epsc的資料點數
    {304, 4, "Y,M,S,T,C,D,V,Z", 16, 192},  // EPSCP epsc的資料暫存器
    {305, 1, "E,D,K,H", 32, 20},  // DECMP cmp的比較值1
    {305, 2, "E,D,K,H", 32, 21},  // DECMP cmp的比較值2
    {305, 3, "Y,M,S", 2, 22},  // DECMP 比較結果起始
    {306, 1, "E,D,K,H", 32, 20},  // DECMPP cmp的比較值1
    {306, 2, "E,D,K,H", 32, 21},  // DECMPP cmp的比較值2
    {306, 3, "Y,M,S", 2, 22},  // DECMPP 比較結果起始
    {307, 1, "E,D,K,H", 32, 23},  // DEZCP zcp的下限值
    {307, 2, "E,D,K,H", 32, 24},  // DEZCP zcp的上限值
    {307, 3, "E,D,K,H", 32, 25},  // DEZCP zcp的比較值
    {307, 4, "Y,M,S", 2, 22},  // DEZCP 比較結果起始
    {308, 1, "E,D,K,H", 32, 23},  // DEZCPP zcp的下限值
    {308, 2, "E,D,K,H", 32, 24},  // DEZCPP zcp的上限值
    {308, 3, "E,D,K,H", 32, 25},  // DEZCPP zcp的比較值
    {308, 4, "Y,M,S", 2, 22},  // DEZCPP 比較結果起始
    {390, 1, "E,D", 32, 12},  // DEMOV mov的資料源
    {390, 2, "D", 32, 13},  // DEMOV mov的目的暫存器
    {391, 1, "E,D", 32, 12},  // DEMOVP mov的資料源
    {391, 2, "D", 32, 13},  // DEMOVP mov的目的暫存器
    {309, 1, "D", 32, 39},  // DEBCD 轉換的資料源
    {309, 2, "D", 32, 40},  // DEBCD 轉換的目的暫存器
    {310, 1, "D", 32, 39},  // DEBCDP 轉換的資料源
    {310, 2, "D", 32, 40},  // DEBCDP 轉換的目的暫存器
    {311, 1, "D", 32, 39},  // DEBIN 轉換的資料源
    {311, 2, "D", 32, 40},  // DEBIN 轉換的目的暫存器
    {312, 1, "D", 32, 39},  // DEBINP 轉換的資料源
    {312, 2, "D", 32, 40},  // DEBINP 轉換的目的暫存器
    {313, 1, "E,D,K,H", 32, 41},  // DEADD add的被加數
    {313, 2, "E,D,K,H", 32, 42},  // DEADD add的加數
    {313, 3, "D", 32, 43},  // DEADD add的和
    {314, 1, "E,D,K,H", 32, 41},  // DEADDP add的被加數
    {314, 2, "E,D,K,H", 32, 42},  // DEADDP add的加數
    {314, 3, "D", 32, 43},  // DEADDP add的和
    {315, 1, "E,D,K,H", 32, 44},  // DESUB sub的被減數
    {315, 2, "E,D,K,H", 32, 45},  // DESUB sub的減數
    {315, 3, "D", 32, 46},  // DESUB sub的差
    {316, 1, "E,D,K,H", 32, 44},  // DESUBP sub的被減數
    {316, 2, "E,D,K,H", 32, 45},  // DESUBP sub的減數
    {316, 3, "D", 32, 46},  // DESUBP sub的差
    {317, 1, "E,D,K,H", 32, 47},  // DEMUL mul的被乘數
    {317, 2, "E,D,K,H", 32, 48},  // DEMUL mul的乘數
    {317, 3, "D", 32, 49},  // DEMUL mul的積
    {318, 1, "E,D,K,H", 32, 47},  // DEMULP mul的被乘數
    {318, 2, "E,D,K,H", 32, 48},  // DEMULP mul的乘數
    {318, 3, "D", 32, 49},  // DEMULP mul的積
    {319, 1, "E,D,K,H", 32, 50},  // DEDIV div的被除數
    {319, 2, "E,D,K,H", 32, 51},  // DEDIV div的除數
    {319, 3, "D", 32, 193},  // DEDIV ediv的商
    {320, 1, "E,D,K,H", 32, 50},  // DEDIVP div的被除數
    {320, 2, "E,D,K,H", 32, 51},  // DEDIVP div的除數
    {320, 3, "D", 32, 193},  // DEDIVP ediv的商
    {321, 1, "E,K,H,D", 32, 97},  // DESQR sqr的資料源
    {321, 2, "D", 32, 98},  // DESQR sqr的平方根
    {322, 1, "E,K,H,D", 32, 97},  // DESQRP sqr的資料源
    {322, 2, "D", 32, 98},  // DESQRP sqr的平方根
    {323, 1, "D", 16, 194},  // INT int的實數資料源
    {323, 2, "D", 16, 195},  // INT int的整數結果
    {324, 1, "D", 32, 194},  // DINT int的實數資料源
    {324, 2, "D", 32, 195},  // DINT int的整數結果
    {325, 1, "D", 16, 194},  // INTP int的實數資料源
    {325, 2, "D", 16, 195},  // INTP int的整數結果
    {326, 1, "D", 32, 194},  // DINTP int的實數資料源
    {326, 2, "D", 32, 195},  // DINTP int的整數結果
    {327, 1, "E,D", 32, 196},  // DSIN 三角函數的角度
    {327, 2, "D", 32, 197},  // DSIN 函數的結果
    {328, 1, "E,D", 32, 196},  // DSINP 三角函數的角度
    {328, 2, "D", 32, 197},  // DSINP 函數的結果
    {329, 1, "E,D", 32, 196},  // DCOS 三角函數的角度
    {329, 2, "D", 32, 197},  // DCOS 函數的結果
    {330, 1, "E,D", 32, 196},  // DCOSP 三角函數的角度
    {330, 2, "D", 32, 197},  // DCOSP 函數的結果
    {331, 1, "E,D", 32, 196},  // DTAN 三角函數的角度
    {331, 2, "D", 32, 197},  // DTAN 函數的結果
    {332, 1, "E,D", 32, 196},  // DTANP 三角函數的角度
    {332, 2, "D", 32, 197},  // DTANP 函數的結果
    {333, 1, "E,D", 32, 198},  // DASIN 反三角函數的資料源
    {333, 2, "D", 32, 197},  // DASIN 函數的結果
    {334, 1, "E,D", 32, 198},  // DASINP 反三角函數的資料源
    {334, 2, "D", 32, 197},  // DASINP 函數的結果
    {335, 1, "E,D", 32, 198},  // DACOS 反三角函數的資料源
    {335, 2, "D", 32, 197},  // DACOS 函數的結果
    {336, 1, "E,D", 32, 198},  // DACOSP 反三角函數的資料源
    {336, 2, "D", 32, 197},  // DACOSP 函數的結果
    {337, 1, "E,D", 32, 198},  // DATAN 反三角函數的資料源
    {337, 2, "D", 32, 197},  // DATAN 函數的結果
    {338, 1, "E,D", 32, 198},  // DATANP 反三角函數的資料源
    {338, 2, "D", 32, 197},  // DATANP 函數的結果
    {339, 1, "E,D", 32, 199},  // DRAD rad的角度
    {339, 2, "D", 32, 197},  // DRAD 函數的結果
    {340, 1, "E,D", 32, 199},  // DRADP rad的角度
    {340, 2, "D", 32, 197},  // DRADP 函數的結果
    {341, 1, "E,D", 32, 200},  // DDEG deg的弧度
    {341, 2, "D", 32, 197},  // DDEG 函數的結果
    {342, 1, "E,D", 32, 200},  // DDEGP deg的弧度
    {342, 2, "D", 32, 197},  // DDEGP 函數的結果
    {343, 1, "Y,M,S,D,V,Z,T,C", 16, 201},  // SWAP swap的交換暫存器
    {344, 1, "Y,M,S,D,Z,T,C", 32, 201},  // DSWAP swap的交換暫存器
    {345, 1, "Y,M,S,D,V,Z,T,C", 16, 201},  // SWAPP swap的交換暫存器
    {346, 1, "Y,M,S,D,Z,T,C", 32, 201},  // DSWAPP swap的交換暫存器
    {347, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 202},  // TCMP tcmp的比較時
    {347, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 203},  // TCMP tcmp的比較分
    {347, 3, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 204},  // TCMP tcmp的比較秒
    {347, 4, "D,T,C", 16, 205},  // TCMP 時間資料起始
    {347, 5, "Y,M,S", 1, 206},  // TCMP 時間比較結果起始
    {348, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 202},  // TCMPP tcmp的比較時
    {348, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 203},  // TCMPP tcmp的比較分
    {348, 3, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 204},  // TCMPP tcmp的比較秒
    {348, 4, "D,T,C", 16, 205},  // TCMPP 時間資料起始
    {348, 5, "Y,M,S", 1, 206},  // TCMPP 時間比較結果起始
    {349, 1, "D,T,C", 16, 207},  // TZCP tzcp的下限時間起始
    {349, 2, "D,T,C", 16, 208},  // TZCP tzcp的上限時間起始
    {349, 3, "D,T,C", 16, 205},  // TZCP 時間資料起始
    {349, 4, "Y,M,S", 1, 206},  // TZCP 時間比較結果起始
    {350, 1, "D,T,C", 16, 207},  // TZCPP tzcp的下限時間起始
    {350, 2, "D,T,C", 16, 208},  // TZCPP tzcp的上限時間起始
    {350, 3, "D,T,C", 16, 205},  // TZCPP 時間資料起始
    {350, 4, "Y,M,S", 1, 206},  // TZCPP 時間比較結果起始
    {351, 1, "D,T,C", 16, 209},  // TADD 時間運算的時間資料1
    {351, 2, "D,T,C", 16, 210},  // TADD 時間運算的時間資料2
    {351, 3, "D,T,C", 16, 211},  // TADD 時間運算的結果起始
    {352, 1, "D,T,C", 16, 209},  // TADDP 時間運算的時間資料1
    {352, 2, "D,T,C", 16, 210},  // TADDP 時間運算的時間資料2
    {352, 3, "D,T,C", 16, 211},  // TADDP 時間運算的結果起始
    {353, 1, "D,T,C", 16, 209},  // TSUB 時間運算的時間資料1
    {353, 2, "D,T,C", 16, 210},  // TSUB 時間運算的時間資料2
    {353, 3, "D,T,C", 16, 211},  // TSUB 時間運算的結果起始
    {354, 1, "D,T,C", 16, 209},  // TSUBP 時間運算的時間資料1
    {354, 2, "D,T,C", 16, 210},  // TSUBP 時間運算的時間資料2
    {354, 3, "D,T,C", 16, 211},  // TSUBP 時間運算的結果起始
    {355, 1, "D,T,C", 16, 212},  // TRD 時鐘資料起始
    {356, 1, "D,T,C", 16, 212},  // TRDP 時鐘資料起始
    {357, 1, "D,T,C", 16, 212},  // TWR 時鐘資料起始
    {358, 1, "D,T,C", 16, 212},  // TWRP 時鐘資料起始
    {359, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 213},  // GRY 格雷碼轉換的資料源
    {359, 2, "Y,M,S,D,V,Z,T,C", 16, 214},  // GRY 格雷碼轉換的目的暫存器
    {360, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 213},  // DGRY 格雷碼轉換的資料源
    {360, 2, "Y,M,S,D,Z,T,C", 32, 214},  // DGRY 格雷碼轉換的目的暫存器
    {361, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 213},  // GRYP 格雷碼轉換的資料源
    {361, 2, "Y,M,S,D,V,Z,T,C", 16, 214},  // GRYP 格雷碼轉換的目的暫存器
    {362, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 213},  // DGRYP 格雷碼轉換的資料源
    {362, 2, "Y,M,S,D,Z,T,C", 32, 214},  // DGRYP 格雷碼轉換的目的暫存器
    {363, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 213},  // GBIN 格雷碼轉換的資料源
    {363, 2, "Y,M,S,D,V,Z,T,C", 16, 214},  // GBIN 格雷碼轉換的目的暫存器
    {364, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 213},  // DGBIN 格雷碼轉換的資料源
    {364, 2, "Y,M,S,D,Z,T,C", 32, 214},  // DGBIN 格雷碼轉換的目的暫存器
    {365, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 213},  // GBINP 格雷碼轉換的資料源
    {365, 2, "Y,M,S,D,V,Z,T,C", 16, 214},  // GBINP 格雷碼轉換的目的暫存器
    {366, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 213},  // DGBINP 格雷碼轉換的資料源
    {366, 2, "Y,M,S,D,Z,T,C", 32, 214},  // DGBINP 格雷碼轉換的目的暫存器
    {367, 1, "D", 16, 215},  // PG pg的程式區號
    {368, 1, "X,Y,M,S,D,T,C", 32, 130},  // DABSD 凸輪的資料表起始
    {368, 2, "C", 32, 131},  // DABSD 凸輪的計數器
    {368, 3, "Y,M,S", 2, 132},  // DABSD 凸輪的輸出起始
    {368, 4, "K,H", 33, 133},  // DABSD 凸輪的輸出點數
    {371, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 216},  // DRVA drva的絕對位置
    {371, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 217},  // DRVA 定位的輸出頻率
    {371, 3, "Y", 1, 119},  // DRVA 脈衝輸出元件
    {371, 4, "Y,M,S", 1, 218},  // DRVA 方向輸出元件
    {372, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 216},  // DDRVA drva的絕對位置
    {372, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 217},  // DDRVA 定位的輸出頻率
    {372, 3, "Y", 2, 119},  // DDRVA 脈衝輸出元件
    {372, 4, "Y,M,S", 2, 218},  // DDRVA 方向輸出元件
    {373, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 219},  // DRVI drvi的相對位置
    {373, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 217},  // DRVI 定位的輸出頻率
    {373, 3, "Y", 1, 119},  // DRVI 脈衝輸出元件
    {373, 4, "Y,M,S", 1, 218},  // DRVI 方向輸出元件
    {374, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 219},  // DDRVI drvi的相對位置
    {374, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 217},  // DDRVI 定位的輸出頻率
    {374, 3, "Y", 2, 119},  // DDRVI 脈衝輸出元件
    {374, 4, "Y,M,S", 2, 218},  // DDRVI 方向輸出元件
    {375, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 217},  // PLSV 定位的輸出頻率
    {375, 2, "Y", 1, 119},  // PLSV 脈衝輸出元件
    {375, 3, "Y,M,S", 1, 218},  // PLSV 方向輸出元件
    {376, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 217},  // DPLSV 定位的輸出頻率
    {376, 2, "Y", 2, 119},  // DPLSV 脈衝輸出元件
    {376, 3, "Y,M,S", 2, 218},  // DPLSV 方向輸出元件
    {379, 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 220},  // ZRN zrn的原點回歸速度
    {379, 2, "X,Y,M,S,D,V,Z,K,H,T,C", 16, 221},  // ZRN zrn的爬行速度
    {379, 3, "X,Y,M,S", 1, 222},  // ZRN zrn的近點信號
    {379, 4, "Y", 1, 119},  // ZRN 脈衝輸出元件
    {380, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 220},  // DZRN zrn的原點回歸速度
    {380, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 221},  // DZRN zrn的爬行速度
    {380, 3, "X,Y,M,S", 2, 222},  // DZRN zrn的近點信號
    {380, 4, "Y", 2, 119},  // DZRN 脈衝輸出元件
    {259, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 117},  // DPLSY plsy的脈衝頻率
    {259, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 118},  // DPLSY 脈衝個數
    {259, 3, "Y", 2, 119},  // DPLSY 脈衝輸出元件
    {262, 1, "X,Y,M,S,D,Z,K,H,T,C", 32, 122},  // DPLSR plsr的最高頻率
    {262, 2, "X,Y,M,S,D,Z,K,H,T,C", 32, 118},  // DPLSR 脈衝個數
    {262, 3, "X,Y,M,S,D,Z,K,H,T,C", 32, 123},  // DPLSR plsr的加減速時間
    {262, 4, "Y", 2, 119},  // DPLSR 脈衝輸出元件
    {386, 1, "D,K,H", 16, 223},  // TEXTP textp的資料源
    {386, 2, "D", 16, 224},  // TEXTP textp的目的起始
    {386, 3, "K,H", 16, 225},  // TEXTP textp的模式
    {381, 1, "D", 16, 226},  // CRC crc的資料源起始
    {381, 2, "D", 16, 227},  // CRC crc的校驗碼
    {381, 3, "K,H,D", 16, 228},  // CRC crc的資料點數
    {382, 1, "D", 16, 226},  // CRCP crc的資料源起始
    {382, 2, "D", 16, 227},  // CRCP crc的校驗碼
    {382, 3, "K,H,D", 16, 228},  // CRCP crc的資料點數
    {383, 1, "K,H", 16, 229},  // DTLK 通訊的站號
    {384, 1, "K,H", 16, 229},  // RMIO 通訊的站號
    {389, 1, "D", 16, 230},  // DTLK2 dtlk2的資料起始
    {389, 2, "D,K,H", 16, 229},  // DTLK2 通訊的站號
    {389, 3, "K,H", 16, 231},  // DTLK2 dtlk2的模式
    {392, 1, "E,D", 32, 232},  // DEXP exp的指數
    {392, 2, "D", 32, 197},  // DEXP 函數的結果
    {393, 1, "E,D", 32, 232},  // DEXPP exp的指數
    {393, 2, "D", 32, 197},  // DEXPP 函數的結果
    {394, 1, "E,D", 32, 233},  // DLOGE loge的資料源
    {394, 2, "D", 32, 197},  // DLOGE 函數的結果
    {395, 1, "E,D", 32, 233},  // DLOGEP loge的資料源
    {395, 2, "D", 32, 197},  // DLOGEP 函數的結果
    {396, 1, "E,D", 32, 234},  // DLOG10 log10的資料源
    {396, 2, "D", 32, 197},  // DLOG10 函數的結果
    {397, 1, "E,D", 32, 234},  // DLOG10P log10的資料源
    {397, 2, "D", 32, 197},  // DLOG10P 函數的結果
    {398, 1, "D", 32, 64},  // DENEG neg的求補暫存器
    {399, 1, "D", 32, 64},  // DENEGP neg的求補暫存器
}};

constexpr std::array<ControlMnemonic, kControlMnemonicCount> kControlMnemonics{{
    {"SRET", 0},
    {"IRET", 1},
    {"EI", 2},
    {"DI", 3},
    {"FEND", 4},
    {"FOR", 5},
    {"NEXT", 6},
    {"STL", 7},
    {"RET", 8},
    {"MCR", 9},
    {"SMCR", 10},
    {"JCR", 11},
    {"END", 12},
}};

} // namespace

std::span<const InstrSetEntry> InstrSetRows() { return kInstrSetRows; }
std::span<const OperandRow> OperandRows() { return kOperandRows; }
std::span<const OperandDescription> OperandDescriptions() { return kOperandDescriptions; }
std::span<const ControlMnemonic> ControlMnemonicRows() { return kControlMnemonics; }

int32_t RowOfMnemonic(std::span<const InstrSetEntry> rows, std::string_view mnemonic)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].mnemonic == mnemonic)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t RowOfOperand(std::span<const OperandInfo> rows, int32_t code, int32_t operandNumber)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].code == code && rows[i].operandNumber == operandNumber)
            return static_cast<int32_t>(i);
    }
    return -1;
}

namespace {

int64_t OperandKey(int32_t code, int32_t operandNumber)
{
    return (static_cast<int64_t>(code) << 32) | static_cast<uint32_t>(operandNumber);
}

} // namespace

// The first row of each key wins, as in the scans.
RowIndex::RowIndex(std::span<const InstrSetEntry> instructions, std::span<const OperandInfo> operands)
{
    m_mnemonics.reserve(instructions.size());
    for (size_t i = 0; i < instructions.size(); ++i)
        m_mnemonics.emplace(instructions[i].mnemonic, static_cast<int32_t>(i));
    m_operands.reserve(operands.size());
    for (size_t i = 0; i < operands.size(); ++i)
        m_operands.emplace(OperandKey(operands[i].code, operands[i].operandNumber), static_cast<int32_t>(i));
}

int32_t RowIndex::Mnemonic(std::string_view mnemonic) const
{
    const auto found = m_mnemonics.find(mnemonic);
    return found == m_mnemonics.end() ? -1 : found->second;
}

int32_t RowIndex::Operand(int32_t code, int32_t operandNumber) const
{
    const auto found = m_operands.find(OperandKey(code, operandNumber));
    return found == m_operands.end() ? -1 : found->second;
}

} // namespace instrrows
#pragma GCC visibility pop
