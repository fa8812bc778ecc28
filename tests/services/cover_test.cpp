/*
 * Checks how a cover picture is found, fetched, tested and stored. A serial is brought to one
 * form, put into an https template, fetched through a callback into a .part file beside the
 * destination, and kept only if its header shows a picture of an allowed size. The tests go from
 * the plain text and byte rules to the synchronous fetch with a scripted callback, then to curl
 * through a fake program, and last to the background job. The curl tool setting and the job are
 * shared by the whole process, so the tests that change them put them back.
 */
#include "launcher/services/cover.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "../platform/utf8_temp_dir.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/utf.h"

namespace {

const char* kTemplate = "https://covers.example/{serial}/front.jpg";

// Builds just the start of a PNG: the 8 byte signature, the IHDR length 13, its name, and the
// sizes with the high byte first, so 640 becomes 00 00 02 80. Zeros fill the rest up to size,
// which must be at least 24 or the resize cuts into the header.
std::string png_bytes(uint32_t w, uint32_t h, size_t size) {
    std::string b = "\x89PNG\r\n\x1a\n";
    auto put32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>(v >> s));
    };
    put32(13);
    b += "IHDR";
    put32(w);
    put32(h);
    b.resize(size, '\0');
    return b;
}

// Builds a JPEG only as far as its frame header and pads it with zeros. The component count and
// the frame marker are parameters, so a test can ask for five components or for a marker other
// than the baseline C0.
std::string jpeg_bytes(uint32_t w, uint32_t h, size_t size, int comps = 3, uint8_t sof = 0xC0) {
    std::string b = "\xFF\xD8";
    // The length 18 is passed because the bytes contain NULs, and the string would otherwise end
    // at the first one.
    b += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    b += "\xFF\xFF"; // a fill byte before the frame marker
    b.push_back('\xFF');
    b.push_back(static_cast<char>(sof));
    // The frame length counts its own two bytes, one for precision, two each for height and width,
    // one for the component count and three per component: 8 + 9 = 17 for three.
    const uint32_t len = 8 + 3 * static_cast<uint32_t>(comps);
    b.push_back(static_cast<char>(len >> 8));
    b.push_back(static_cast<char>(len));
    b.push_back(8);
    b.push_back(static_cast<char>(h >> 8));
    b.push_back(static_cast<char>(h));
    b.push_back(static_cast<char>(w >> 8));
    b.push_back(static_cast<char>(w));
    b.push_back(static_cast<char>(comps));
    for (int i = 0; i < comps; ++i) b += std::string("\x01\x11\x00", 3);
    b.resize(size, '\0');
    return b;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(plat_path(path), std::ios::binary) << bytes;
}

bool exists(const std::string& path) { return std::filesystem::exists(plat_path(path)); }

// A file deleted while the child's last handle closes goes a moment later under Windows.
bool gone_soon(const std::string& path) {
    for (int i = 0; i < 200 && exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !exists(path);
}

TEST(CoverSerial, NormalisesOrRefuses) {
    struct Case {
        const char* text;
        const char* out;
    };
    // Accepted are four letters and five digits, with at most one separator between them and one
    // dot after the third digit; the case of the letters does not matter. A trailing space or a
    // dot elsewhere leads to refusal and is not trimmed away.
    const Case cases[] = {
        {"qrst_123.45", "QRST-12345"},
        {"QRST12345", "QRST-12345"},
        {"QRST-12345", "QRST-12345"},
        {"abcd-00001", "ABCD-00001"},
        {"QRST-1234", ""},
        {"QRST-123456", ""},
        {"QRS1-12345", ""},
        {"QRST--12345", ""},
        {"QRST-12.345", ""},
        {"QRST-123.4.5", ""},
        {"", ""},
        {"QRST-12345 ", ""},
    };
    for (const Case& c : cases) {
        char out[16] = "junk";
        EXPECT_EQ(launcher_cover_serial(c.text, out), *c.out ? 1 : 0) << c.text;
        EXPECT_STREQ(out, c.out) << c.text;
    }
    char out[16];
    EXPECT_EQ(launcher_cover_serial(nullptr, out), 0);
}

TEST(CoverTemplate, RulesAndUrls) {
    struct Case {
        const char* tmpl;
        bool ok;
        const char* url; // for serial qrst_123.45
    };
    const std::string long_tmpl = "https://a/" + std::string(390, 'x') + "{serial}";
    const Case cases[] = {
        {kTemplate, true, "https://covers.example/QRST-12345/front.jpg"},
        {"https://c.example/{serial}/{serial}.png", true,
         "https://c.example/QRST-12345/QRST-12345.png"},
        {"https://c.example/front.jpg", false, ""},
        {"http://c.example/{serial}", false, ""},
        {"https://-c.example/{serial}", false, ""},
        {"https://c.example/{serial}?x=1", false, ""},
        {"https://c.example/%41{serial}", false, ""},
        {"https://c.example:8443/{serial}", false, ""},
        {"https://c.example/{seria}", false, ""},
        {"https://", false, ""},
        {long_tmpl.c_str(), false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launcher_cover_template_ok(c.tmpl), c.ok ? 1 : 0) << c.tmpl;
        EXPECT_EQ(launcher_cover_fetch_offered(c.tmpl, 0), c.ok ? 1 : 0) << c.tmpl;
        EXPECT_EQ(launcher_cover_fetch_offered(c.tmpl, 1), 0) << c.tmpl;
        char url[512] = "junk";
        EXPECT_EQ(launcher_cover_url(c.tmpl, "qrst_123.45", url, sizeof url), c.ok ? 1 : 0);
        EXPECT_STREQ(url, c.url) << c.tmpl;
    }
    char small[43] = "junk"; // the URL is 43 characters: its NUL does not fit
    EXPECT_EQ(launcher_cover_url(kTemplate, "QRST-12345", small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    char url[64];
    EXPECT_EQ(launcher_cover_url(kTemplate, "QRST-1234", url, sizeof url), 0);
    EXPECT_EQ(launcher_cover_template_ok(nullptr), 0);
}

TEST(CoverPictureCheck, HeadersSizesAndMarkers) {
    struct Case {
        const char* name;
        std::string bytes;
        int w, h;
    };
    std::string walk_past_end = jpeg_bytes(100, 100, 2048);
    walk_past_end[5] = '\x7F'; // the APP0 length runs past the end
    // The scan marker DA comes before any frame header, so the picture's size cannot be known. The
    // length 8 keeps the NUL bytes in the string.
    std::string no_frame = std::string("\xFF\xD8\xFF\xDA\x00\x04\x00\x00", 8);
    no_frame.resize(2048, '\0');
    // A size of 0 marks a refusal. The rows sit on both sides of the limits: sides of 64 and 4096
    // pass, 32 and 5000 do not; 1024 bytes pass, 900 do not.
    const Case cases[] = {
        {"png", png_bytes(640, 480, 2048), 640, 480},
        {"png smallest", png_bytes(64, 4096, 1024), 64, 4096},
        {"png too wide", png_bytes(5000, 5000, 2048), 0, 0},
        {"png too small", png_bytes(32, 32, 2048), 0, 0},
        {"png under 1 KiB", png_bytes(640, 480, 900), 0, 0},
        {"jpeg", jpeg_bytes(300, 400, 4096), 300, 400},
        {"jpeg progressive", jpeg_bytes(300, 400, 4096, 1, 0xC2), 300, 400},
        {"jpeg 32 x 32", jpeg_bytes(32, 32, 4096), 0, 0},
        {"jpeg five components", jpeg_bytes(300, 400, 4096, 5), 0, 0},
        {"jpeg arithmetic", jpeg_bytes(300, 400, 4096, 3, 0xC9), 0, 0},
        {"jpeg length past end", walk_past_end, 0, 0},
        {"jpeg scan before frame", no_frame, 0, 0},
        {"html", "<html>" + std::string(2000, ' ') + "</html>", 0, 0},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        const auto* d = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(launcher_cover_check_bytes(d, c.bytes.size(), &w, &h), c.w ? 1 : 0) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
    Utf8TempDir dir("cover");
    write_file(dir.path + "/a.png", png_bytes(640, 480, 2048));
    int w = 0, h = 0;
    EXPECT_EQ(launcher_cover_check_file((dir.path + "/a.png").c_str(), &w, &h), 1);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(launcher_cover_check_file((dir.path + "/missing.png").c_str(), &w, &h), 0);
    EXPECT_EQ(launcher_cover_check_file(dir.path.c_str(), &w, &h), 0);
    // 8388609 is one byte more than 8 MiB. The header is the same as in the accepted file, so the
    // size alone causes the refusal.
    write_file(dir.path + "/big.png", png_bytes(640, 480, 8388609));
    EXPECT_EQ(launcher_cover_check_file((dir.path + "/big.png").c_str(), &w, &h), 0);
}

// A fetch that answers from a script, one answer per call, writing the given bytes on 0.
struct FakeFetch {
    struct Answer {
        int code;
        std::string bytes;
    };
    std::vector<Answer> answers;
    std::vector<std::string> urls;
    static int fetch(void* ctx, const char* url, const char* dest) {
        auto* f = static_cast<FakeFetch*>(ctx);
        f->urls.push_back(url);
        // The URL is recorded first, so the count of URLs picks the answer: the first call reads
        // answers[0]. Calls beyond the script get 2, an ordinary failure.
        const Answer a =
            f->urls.size() <= f->answers.size() ? f->answers[f->urls.size() - 1] : Answer{2, ""};
        if (a.code == 0) write_file(dest, a.bytes);
        return a.code;
    }
};

TEST(CoverFetchSync, OutcomePrecedence) {
    const std::string good = png_bytes(640, 480, 2048);
    const std::string html = "<html>" + std::string(2000, ' ');
    struct Case {
        const char* name;
        std::vector<FakeFetch::Answer> answers;
        int outcome;
        const char* serial;
    };
    // A saved picture beats the other outcomes; after it come a file that is no picture, a failed
    // request and a 404, in that order. A lacking tool is reported here only when no earlier
    // candidate had failed.
    const Case cases[] = {
        {"all 404", {{1, ""}, {1, ""}}, kCoverNotAtSource, ""},
        {"500 once then 404", {{2, ""}, {1, ""}}, kCoverNoNetwork, ""},
        {"html then 404", {{0, html}, {1, ""}}, kCoverNotAPicture, ""},
        {"html then failure", {{0, html}, {2, ""}}, kCoverNotAPicture, ""},
        {"no curl", {{3, ""}}, kCoverNoTool, ""},
        {"failure then no curl", {{2, ""}, {3, ""}}, kCoverNoNetwork, ""},
        {"html then no curl", {{0, html}, {3, ""}}, kCoverNotAPicture, ""},
        {"404 then a picture", {{1, ""}, {0, good}}, kCoverSaved, "ABCD-00002"},
        {"a picture first", {{0, good}}, kCoverSaved, "QRST-12345"},
    };
    // The null and the malformed entry are passed over, and the first and fourth normalise to the
    // same serial. Five entries therefore give two candidates, QRST-12345 and ABCD-00002.
    const char* serials[] = {"qrst_123.45", nullptr, "bad", "QRST-12345", "ABCD00002"};
    for (const Case& c : cases) {
        Utf8TempDir dir("cover");
        const std::string dest = dir.path + "/launcher-cover.jpg";
        write_file(dest, "old cover");
        FakeFetch f{c.answers, {}};
        char serial[16] = "junk";
        EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, serials, 5, dest.c_str(), FakeFetch::fetch,
                                            &f, serial),
                  c.outcome)
            << c.name;
        EXPECT_STREQ(serial, c.serial) << c.name;
        EXPECT_LE(f.urls.size(), 2u) << c.name; // the duplicate serial is tried once
        EXPECT_EQ(f.urls[0], "https://covers.example/QRST-12345/front.jpg") << c.name;
        EXPECT_FALSE(exists(dest + ".part")) << c.name;
        // The old cover goes only when a new picture passed the check.
        EXPECT_EQ(read_utf8_file(dest), c.outcome == kCoverSaved ? good : "old cover") << c.name;
    }
}

TEST(CoverFetchSync, RefusalsBeforeAnyFetch) {
    // One fake serves all the calls below, so the check at the end covers them together. Each call
    // breaks a single requirement: the destination, the template or the list of serials.
    FakeFetch f;
    const char* serials[] = {"QRST-12345"};
    const char* bad[] = {"QRST-1234", nullptr};
    const std::string long_dest(1025, 'x');
    char serial[16];
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, serials, 1, "", FakeFetch::fetch, &f, serial),
              kCoverNotSaved);
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, serials, 1, long_dest.c_str(), FakeFetch::fetch,
                                        &f, serial),
              kCoverNotSaved);
    EXPECT_EQ(launcher_cover_fetch_sync("https://c.example/x?{serial}", serials, 1, "d",
                                        FakeFetch::fetch, &f, serial),
              kCoverNoTemplate);
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, serials, 0, "d", FakeFetch::fetch, &f, serial),
              kCoverNoSerial);
    EXPECT_EQ(launcher_cover_fetch_sync(kTemplate, bad, 2, "d", FakeFetch::fetch, &f, serial),
              kCoverNoSerial);
    EXPECT_TRUE(f.urls.empty());
}

TEST(CoverStateText, FixedSentences) {
    EXPECT_STREQ(launcher_cover_state_text(1), "Fetching the cover...");
    EXPECT_STREQ(launcher_cover_state_text(7), "This system has no curl to fetch the cover with.");
    EXPECT_STREQ(launcher_cover_state_text(9),
                 "This game does not name a place to fetch covers from.");
    EXPECT_STREQ(launcher_cover_state_text(0), "");
    EXPECT_STREQ(launcher_cover_state_text(10), "");
}

// curl through a fake program copied into a temporary folder.
class CoverCurl : public ::testing::Test {
protected:
    Utf8TempDir dir{"curl"};
    std::string tool;
    // Saved when the fixture is constructed, before SetUp changes the variable, so TearDown can
    // restore it even when an ASSERT ends SetUp early.
    PlatEnvSaved saved = plat_env_save("FAKE_CURL_DIR");
    void SetUp() override {
        std::string self;
        ASSERT_TRUE(plat_self_path(&self));
        // The fake program has to stand in the same folder as the test binary. It is copied so
        // that the tool lies in the temporary folder, under the name curl.
        std::filesystem::path fake = plat_path(self).parent_path() / "fake_curl";
#ifdef _WIN32
        fake += ".exe";
#endif
        tool = dir.path + "/curl" + plat_path_utf8(fake.extension());
        std::filesystem::copy_file(fake, plat_path(tool));
        plat_env_set("FAKE_CURL_DIR", dir.path.c_str());
        launcher_cover_set_tool(tool.c_str(), 3000, 5000);
    }
    void TearDown() override {
        launcher_cover_set_tool(nullptr, 0, 0);
        plat_env_restore(saved);
    }
    void mode(const std::string& m) { write_file(dir.path + "/mode.txt", m); }
    std::string dest() const { return dir.path + "/cover.part"; }
};

TEST_F(CoverCurl, PassesTheArgumentVectorAndKeepsA200) {
    const std::string src = dir.path + "/src.png";
    write_file(src, png_bytes(640, 480, 2048));
    mode("200 " + src);
    const char* url = "https://covers.example/QRST-12345/front.jpg";
    EXPECT_EQ(launcher_cover_tool_available(), 1);
    EXPECT_EQ(launcher_cover_fetch_curl(nullptr, url, dest().c_str()), 0);
    // Compares the whole argument list, one argument per line, with the URL last. -L follows
    // redirects, and the two =https values hold both the first request and those redirects to
    // https.
    EXPECT_EQ(read_utf8_file(dir.path + "/args.txt"),
              "-s\n-S\n-L\n--max-time\n20\n--proto\n=https\n--proto-redir\n=https\n-o\n" + dest() +
                  "\n-w\n%{http_code}\n" + url + "\n");
    EXPECT_EQ(read_utf8_file(dest()), png_bytes(640, 480, 2048));
    EXPECT_TRUE(gone_soon(dest() + ".code"));
}

TEST_F(CoverCurl, AnswersAndCleansUp) {
    struct Case {
        const char* mode;
        int result;
    };
    const Case cases[] = {{"404", 1}, {"500", 2}, {"junk", 2}, {"fail", 2}, {"sleep", 2}};
    launcher_cover_set_tool(tool.c_str(), 500, 5000);
    for (const Case& c : cases) {
        mode(c.mode);
        // A stale file is put there first, so the check below shows that a failed fetch also
        // removes what an earlier one left.
        write_file(dest(), "stale");
        EXPECT_EQ(launcher_cover_fetch_curl(nullptr, "https://c.example/x", dest().c_str()),
                  c.result)
            << c.mode;
        EXPECT_TRUE(gone_soon(dest())) << c.mode;
        EXPECT_TRUE(gone_soon(dest() + ".code")) << c.mode;
    }
}

TEST_F(CoverCurl, RefusesBadUrlsAndAMissingTool) {
    // The fake would answer 404, which is result 1. Getting 2 in the loop therefore shows that the
    // URL was refused before the tool ran.
    mode("404");
    const std::string long_url = "https://c.example/" + std::string(430, 'x');
    for (const char* url : {"http://c.example/x", "https://", "https://c.example/x?y",
                            "https://c.example/a b", long_url.c_str()})
        EXPECT_EQ(launcher_cover_fetch_curl(nullptr, url, dest().c_str()), 2) << url;
    EXPECT_FALSE(exists(dir.path + "/args.txt")); // no process was started
    launcher_cover_set_tool((dir.path + "/none").c_str(), 1000, 1000);
    EXPECT_EQ(launcher_cover_tool_available(), 0);
    EXPECT_EQ(launcher_cover_fetch_curl(nullptr, "https://c.example/x", dest().c_str()), 3);
    launcher_cover_set_tool(dir.path.c_str(), 1000, 1000); // a folder is no tool
    EXPECT_EQ(launcher_cover_tool_available(), 0);
}

// A fetch that holds until the test lets it go.
std::atomic<int> g_release{0};
// Holds the job's worker thread until g_release is set, so a test can look at a job that is surely
// still running. The flag is atomic because two threads use it.
int held_fetch(void*, const char*, const char*) {
    while (!g_release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 1;
}

TEST(CoverJob, OneAtATimeAndTheEndIsTakenOnce) {
    const char* serials[] = {"QRST-12345", "qrst_123.45"};
    g_release = 0;
    ASSERT_EQ(launcher_cover_job_start(kTemplate, serials, 2, "cover.jpg", held_fetch, nullptr), 1);
    EXPECT_EQ(launcher_cover_job_start(kTemplate, serials, 2, "cover.jpg", held_fetch, nullptr), 0);
    EXPECT_EQ(launcher_cover_job_poll(nullptr), 1);
    EXPECT_EQ(launcher_cover_job_take_finished(), 0);
    g_release = 1;
    int state = 1;
    // Bounded at 5000 polls with a millisecond between them, so a stuck job fails the test instead
    // of hanging it.
    for (int i = 0; i < 5000 && state == 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state = launcher_cover_job_poll(nullptr);
    }
    char serial[16] = "junk";
    // Polled twice on purpose: reading the result does not use it up. Only
    // launcher_cover_job_take_finished does that, and just once.
    EXPECT_EQ(launcher_cover_job_poll(serial), kCoverNotAtSource);
    EXPECT_EQ(launcher_cover_job_poll(serial), kCoverNotAtSource);
    EXPECT_STREQ(serial, "");
    EXPECT_EQ(launcher_cover_job_take_finished(), 1);
    EXPECT_EQ(launcher_cover_job_take_finished(), 0);
    EXPECT_EQ(launcher_cover_job_start(kTemplate, serials, 2, "", held_fetch, nullptr), 0);
    // A finished job does not block the next one.
    ASSERT_EQ(launcher_cover_job_start(nullptr, serials, 2, "cover.jpg", held_fetch, nullptr), 1);
    // A null template is accepted by the start and reported by the job as its outcome, while the
    // empty destination above was refused by the start itself.
    for (int i = 0; i < 5000 && launcher_cover_job_poll(nullptr) == 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(launcher_cover_job_poll(nullptr), kCoverNoTemplate);
    EXPECT_EQ(launcher_cover_job_take_finished(), 1);
}

// Stopped before exit: the worker is waited for, the candidates after the running one are not
// fetched, and what the cut download left beside the cover is removed.
std::atomic<int> g_fetches{0};
// Leaves a part file and a .code file behind, as a cut download does, and then waits. The result 2
// is a plain failure, after which the next candidate would be tried if no stop had been asked for.
int part_fetch(void*, const char*, const char* destination) {
    ++g_fetches;
    write_file(destination, "partial");
    write_file(std::string(destination) + ".code", "2");
    while (!g_release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 2;
}

TEST(CoverJob, StopWaitsForTheWorkerAndRemovesItsFiles) {
    Utf8TempDir dir("cover_stop");
    const std::string cover = dir.path + "/cover.jpg";
    const char* serials[] = {"QRST-12345", "ABCD-00001", "ABCD-00002"};
    g_release = 0;
    g_fetches = 0;
    ASSERT_EQ(launcher_cover_job_start(kTemplate, serials, 3, cover.c_str(), part_fetch, nullptr),
              1);
    // Waits until the worker is inside part_fetch. A stop before that point could come ahead of
    // the first fetch, and the count of 1 below would not hold.
    for (int i = 0; i < 5000 && !exists(cover + ".part"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The release comes from a second thread because the stop call blocks until the worker
    // returns, and the worker is waiting for g_release. On this thread, a release placed after the
    // stop would not be reached.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        g_release = 1;
    });
    launcher_cover_job_stop();
    release.join();
    EXPECT_NE(launcher_cover_job_poll(nullptr), 1) << "the worker still runs";
    EXPECT_EQ(g_fetches, 1) << "candidates after the stop were fetched";
    EXPECT_FALSE(exists(cover + ".part"));
    EXPECT_FALSE(exists(cover + ".part.code"));
    EXPECT_FALSE(exists(cover));
    // Takes the end of this job, so that a later test does not find it still waiting.
    launcher_cover_job_take_finished();
}

} // namespace
