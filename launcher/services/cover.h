// launcher_cover_*: the cover download behind the game panel's button. A host's HTTPS URL
// template gets a normalised disc serial, the operating system's curl fetches each candidate
// in a hidden child process, and the file is moved over "launcher-cover.jpg" only after it
// passed the picture check. Results: 1 / 0 as each line says; outcome codes are the
// LauncherCoverOutcome values, each with one fixed sentence. Nothing is printed.
#pragma once
#include <cstddef>
#include <cstdint>

struct LauncherModel;
struct LauncherTexture;

enum LauncherCoverOutcome : int {
    kCoverFetching = 1,
    kCoverSaved = 2,
    kCoverNotAtSource = 3,
    kCoverNoNetwork = 4,
    kCoverNotAPicture = 5,
    kCoverNoSerial = 6,
    kCoverNoTool = 7,
    kCoverNotSaved = 8,
    kCoverNoTemplate = 9,
};

// One download: 0 HTTP 200 and the file written, 1 HTTP 404, 2 any other failure, 3 no tool.
typedef int (*LauncherCoverFetchFn)(void* context, const char* url, const char* destination);

// Where the tool is looked for: the system's curl unless a test points elsewhere (null
// restores it), with the process limit and the wait after the kill in milliseconds.
void launcher_cover_set_tool(const char* path, uint32_t timeout_ms, uint32_t kill_wait_ms);
int launcher_cover_tool_available();

int launcher_cover_template_ok(const char* url_template);
int launcher_cover_fetch_offered(const char* url_template, int have_art);
// 1 with "ABCD-12345" in out (16 bytes), 0 otherwise (out emptied).
int launcher_cover_serial(const char* text, char* out);
int launcher_cover_url(const char* url_template, const char* serial, char* out, size_t size);
// 1 when the bytes (or the file) are a PNG or JPEG of reasonable size; sizes set to 0 first.
int launcher_cover_check_bytes(const uint8_t* data, size_t size, int* width, int* height);
int launcher_cover_check_file(const char* path, int* width, int* height);

int launcher_cover_fetch_curl(void* context, const char* url, const char* destination);
// Fetches the first candidate that gives a picture; outcome 2..9. result_serial: 16 bytes or
// null. A null fetch function means launcher_cover_fetch_curl.
int launcher_cover_fetch_sync(const char* url_template, const char* const* serials, int count,
                              const char* destination, LauncherCoverFetchFn fetch, void* context,
                              char* result_serial);

// The same on one worker thread; 0 when a job runs already or the thread cannot start.
int launcher_cover_job_start(const char* url_template, const char* const* serials, int count,
                             const char* destination, LauncherCoverFetchFn fetch, void* context);
// Before exit: no further candidate is fetched, the worker is waited for (at most the running
// download's own time limit) and the files a cut download leaves are removed.
void launcher_cover_job_stop();
// 0 idle, 1 running, else the finished job's outcome (and its serial, when out is given).
int launcher_cover_job_poll(char* result_serial);
// 1 exactly once after each finished job, then 0.
int launcher_cover_job_take_finished();
const char* launcher_cover_state_text(int outcome);

// The saved cover as the panel's box-art texture: "launcher-cover.jpg" in the model's user
// folder, loaded only when it passes the picture check; a failed load keeps the old texture.
void cover_show(const LauncherModel* model);
const LauncherTexture& cover_texture();
const char* cover_path();
void cover_free();
