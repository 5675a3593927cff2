#pragma once
// Korrib, the statement codec library: its exports as hosts call them. Plain
// C names and calling convention; every buffer belongs to the caller.

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KORRIB_BUILD)
#define KORRIB_API __attribute__((visibility("default")))
#else
#define KORRIB_API
#endif

// Encodes one statement in comma form (LD,X0; ASC keeps its blanks) into
// `output`, at least 200 characters: the code words as hex text, four digits
// a word. Returns the word count; 0 when an operand or the statement's form
// is refused; -1 when the first token is no instruction, is restricted, or is
// an interrupt label without a code; -2 when there is no first token or it
// is longer than 14 characters.
KORRIB_API int ParseBooleanStatement(const char* statement, char* output);

// ParseBooleanStatement into a scratch buffer of its own: the statement's
// program steps, or 0, -1, -2 as above.
KORRIB_API int GetInstSetNum(const char* statement);

// Decodes the code words of one instruction, given as a nibble record (one
// nibble a byte, four a word, most significant first) with its word count,
// into `output`, at least 100 characters. 0 when a statement was written,
// -1 when the words are malformed, -2 when they name no instruction.
KORRIB_API int CodeToBoolean(const unsigned char* nibbles, int wordCount, char* output);

// Sets the restricted-set flag of the JQX line (non-zero restricts); always 1.
KORRIB_API int ChangeJQXFlag(int flag);

// The restricted-set flag, 0 after loading.
KORRIB_API int GetJQXFlag(void);

// Writes an instruction-list text file to a PLC over the caller's serial
// port object; 1 written, 0 failed, -3 for a line that normalises to nothing.
KORRIB_API int WriteProToPLC(const char* path, void* port);

// Reads the first program words of a PLC into a text file; 1 read, 0 failed.
KORRIB_API int ReadProFromPLC(const char* path, void* port);

#ifdef __cplusplus
}
#endif
