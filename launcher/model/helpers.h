// lm_*: small text, path and file helpers the model's operations share. Texts are UTF-8; paths
// are opened through the platform's UTF-8 path conversion. Failures are results, never throws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct LauncherModel;

// Copies at most size - 1 bytes of text (null counts as empty), never cutting inside a UTF-8
// character, and terminates.
void safe_copy(char* buffer, size_t size, const char* text);
// Appends formatted text when at least one byte is free; the result stays terminated.
// Lower-cases A-Z only: paths and labels are compared byte-wise otherwise.
inline char lm_ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
void lm_appendf(char* buffer, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Reads the whole file into a new heap buffer (delete[]); an empty file gives a 1-byte buffer
// and size 0. False on any failure, with nothing allocated.
bool lm_read_whole_file(const char* path, uint8_t** data, size_t* size);
// The whole file as bytes; false when it cannot be opened or read to its end.
bool lm_read_file(const char* path, std::string* out);
// The file's size in bytes; false when it cannot be measured.
bool lm_file_size(const char* path, uint64_t* size);
// True when the file opens for binary reading.
bool lm_file_readable(const char* path);
// Deletes the file; false when it could not be deleted or the path is not valid UTF-8.
bool lm_remove_utf8(const char* path);
// Whether a chosen path fits a buffer of capacity bytes; when it does not, prep_error says
// "That file path is too long to use." and the caller keeps what it had (never a cut path).
bool lm_path_fits(LauncherModel* m, const char* path, size_t capacity);

// The absolute form of a path by the platform's own rules, with no length limit; false (and
// *out untouched) when it cannot be worked out.
bool lm_full_path(const char* path, std::string* out);
// Whether two paths name the same file by their text: ignoring ASCII case on Windows, whose
// file names do, and exactly elsewhere.
bool lm_same_path_text(const char* a, const char* b);

// folder + "/" + name, or the name itself when it already names a place (a separator, a drive)
// or there is no folder. 1 when the result fits (1 .. size - 1 bytes), else 0.
int lm_cache_candidate_path(const char* folder, const char* name, char* buffer, size_t size);
// Writes text + "\n" to folder/name, or deletes the file for a null or empty text. Silent.
void lm_write_sidecar_in_dir(const char* folder, const char* name, const char* text);
// The path without its last extension, lower-cased, "\" as "/"; 0 and "" for an empty path or
// one of 512 bytes or more. buffer holds 512 bytes.
int lm_path_key(const char* path, char* buffer);
// The last component without its extension, lower-cased, at most 127 characters; its length.
// buffer holds 128 bytes.
int lm_path_stem(const char* path, char* buffer);
// Non-zero when the last components of both paths are equal ignoring ASCII case.
int lm_same_cache_name(const char* a, const char* b);

// The running program's folder (UTF-8, no trailing separator), or "" when unknown. A host or
// test that runs the model away from its program may name another folder; null restores it.
std::string lm_program_dir();
void lm_set_program_dir(const char* folder);
