// launcher_files_*, launcher_artwork_*: the file-system side of the media screens' services,
// without SDL: what is at a path, a folder's listing for the in-window browser, the listing
// kept between frames, and the artwork scan. Paths are UTF-8 (on Linux the bytes the file
// system gave). Nothing throws and nothing prints: a failure is an empty or shorter answer with
// its flag set.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/services/pick_rules.h"

// A UTF-8 text as a path and back; an empty path, or false, when it does not convert.
std::filesystem::path launcher_files_path(const std::string& utf8);
bool launcher_files_utf8(const std::filesystem::path& p, std::string* out);

PathKind launcher_files_kind(const std::string& path);
std::string launcher_files_current_dir();

// Reads folder once: in mode 2 its folders only, else its folders and the files that match
// the patterns, sorted for the browser. Links are followed and an entry whose target cannot be
// read is left out; a folder that may not be read lists as empty with denied set; any other
// failure to open it sets failed. An error part-way ends the listing with what was read.
FolderListing launcher_files_list(const std::string& folder, int mode,
                                  const std::vector<std::string>& patterns);

// The listing the browser draws each frame: read again (on a worker thread, so a folder of
// any size never holds up a frame) only when the folder, the mode, the patterns or the
// folder's modification time change. While a new reading runs the previous one's entries stay
// visible only when it is for the same folder.
const FolderListing* launcher_files_listing(const std::string& folder, int mode,
                                            const std::vector<std::string>& patterns);
// Waits for a reading in flight and forgets the kept listing.
void launcher_files_listing_reset();

// The artwork of a disc serial: the serial is used as a folder name only when it has 1 to 64
// characters of A-Z, a-z, 0-9, '.', '_' and '-' and does not begin with '.'.
bool launcher_artwork_serial_ok(const std::string& serial);
// 0 front, 1 back, 2 disc, 3 anything else, by the lower-cased file name.
int launcher_artwork_rank(const std::string& path);
// The pictures (.png .jpg .jpeg .tga, at most 32 MiB, regular files, no links, not in
// subfolders) of folder/serial, front covers first.
std::vector<std::string> launcher_artwork_scan(const std::string& folder,
                                               const std::string& serial);

// The regular files under root (the shader presets folder), relative and "/"-separated, in
// walking order; the walk ends at its first error with what it found. False when root does not
// exist.
bool launcher_shader_files(const std::string& root, std::vector<std::string>* relative);
