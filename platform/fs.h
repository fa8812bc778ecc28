// plat_file_*: file services. Results: true success, false failure with the reason in *why
// (when given).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The whole file; false when it is no plain file (through links), cannot be opened or a read
// fails part-way, so half a file
// never passes for the whole one. With a limit only the first limit bytes are read, and *cut
// (when given) says whether more followed. *text and *cut are written only on success.
bool plat_file_read_all(const std::filesystem::path& path, std::string* text,
                        size_t limit = SIZE_MAX, bool* cut = nullptr);
// The whole file when it holds at most limit bytes; false, and *text untouched, when it holds
// more or plat_file_read_all refuses it. Only a plain file is read: a FIFO or a device at the
// path is refused at once, never waited on.
bool plat_file_read_within(const std::filesystem::path& path, std::string* text, size_t limit);

// Writes data to a temporary file beside path, flushes it to disk and moves it over path in
// one step; readers see the old file or the new one, never a torn one. On failure the
// temporary file is removed and path is untouched.
bool plat_file_write_atomic(const std::string& path, std::string_view data, std::string* why);

// The same for a file that must not exist yet: whatever is at path (a file, a folder, a link)
// stays as it is and the call fails. No hard links are needed (vfat and exFAT work); on POSIX
// the file is readable and writable by its owner only.
bool plat_file_write_new(const std::string& path, std::string_view data, std::string* why);

// Moves a finished file (one the caller wrote and flushed) onto path in one step, replacing
// what is there, with write-through on Windows. On failure both files stay as they were.
bool plat_file_move_over(const std::string& from, const std::string& path, std::string* why);

// Writes data to path (created, or truncated when it exists) without a flush: one file of many
// that plat_file_flush_all then makes durable together.
bool plat_file_write_unflushed(const std::string& path, std::string_view data, std::string* why);

// Makes the files and the folders (their entries) durable. Far cheaper than a flush per write:
// on Linux every file's write-back is started, then one syncfs per file system waits for all
// of it; elsewhere each file is flushed, then each folder, in the order given.
bool plat_file_flush_all(const std::vector<std::string>& files,
                         const std::vector<std::string>& folders, std::string* why);

// plat_file_flush_all over a whole tree: every file below folder, then every folder, the
// deepest first and folder itself last. A link or special file inside is a failure.
bool plat_file_flush_tree(const std::filesystem::path& folder, std::string* why);

enum class PlatFileKind { missing, file, folder, link, other };
// What is at path, without following a final link; Windows reparse points count as links.
// Read from plat_file_attributes (file_attributes.h), where tests may put their own.
PlatFileKind plat_file_kind(const std::string& path);
