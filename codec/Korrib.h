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

// The serial port a host hands to the transfer exports, as their `port`
// argument: a plain record, since no C++ object crosses the library
// boundary. The host owns it and its context. isOpen gives non-zero while
// the port is open; setUp opens it (port name, baud rate, data bits, parity
// 0 none 1 odd 2 even, stop bits, input and output buffer sizes) and gives
// non-zero when it did; exchange writes a request and reads a reply of
// exactly replyLength bytes within the port's time-out, 0 when it came.
typedef struct KorribPort {
    void* context;
    int (*isOpen)(void* context);
    int (*setUp)(void* context, const char* portName, int baud, int dataBits, int parity, int stopBits,
                 int inputBufferSize, int outputBufferSize);
    int (*exchange)(void* context, const unsigned char* request, int requestLength, unsigned char* reply,
                    int replyLength);
} KorribPort;

// Writes an instruction-list text file to a PLC over the caller's port (a
// KorribPort); 1 written; 0 when the file cannot be read or is no program
// this writes (a line over 100 characters, a statement that encodes to
// nothing, more than 32768 bytes of code), nothing sent then, or when an
// exchange fails; -3 for a line that normalises to nothing.
KORRIB_API int WriteProToPLC(const char* path, void* port);

// Reads the first four program words of a PLC into a text file, one
// statement a line; 1 read, 0 when the file cannot be written (nothing
// sent then) or an exchange fails.
KORRIB_API int ReadProFromPLC(const char* path, void* port);

#ifdef __cplusplus
}
#endif
