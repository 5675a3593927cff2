#pragma once
// Lingvar, the resource and text library: plain C exports that turn a number
// into a text. Every text is NUL-terminated GBK (code page 936) and stays
// owned by the library until it is unloaded; a number without a text gives
// null. No export throws.

#define LINGVAR_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Caption of an instruction group (0 to 18) of the instruction help.
LINGVAR_EXPORT const char* FindKindStr(int group);
// One-line tip and help description of an instruction, by internal code.
LINGVAR_EXPORT const char* FindInstructionTip(int code);
LINGVAR_EXPORT const char* FindstrDescription(int code);
// Ladder compile error or ladder editing message.
LINGVAR_EXPORT const char* FindLadErrorStr(int number);
// Error text of an instruction-list check code (10 to 29).
LINGVAR_EXPORT const char* FindBooleanErrStr(int code);
// Error text of the SFC editor.
LINGVAR_EXPORT const char* FindSFCErrStr(int number);
// Model name of a main-unit model code.
LINGVAR_EXPORT const char* FindModelTypeStr(int code);

// A string resource by number.
LINGVAR_EXPORT const char* LoadStringResource(int id);

// One entry of a menu resource: depth 0 is a title of the menu bar, depth 1
// an item of the menu above it, and so on; command 0 with an empty text is
// a separator.
typedef struct LingvarMenuItem {
    int nDepth;
    int nCommand;
    const char* pszText;
} LingvarMenuItem;

// The entries of a menu resource in order, their number in *count; null (and
// 0) for a menu the library does not hold.
LINGVAR_EXPORT const LingvarMenuItem* LoadMenuResource(int id, int* count);

#ifdef __cplusplus
}
#endif
