// Real X input for the window tests, on both systems: whether a run can have it, and one
// xdotool run against a child's window. Natively xdotool is waited for; under wine it is a
// Unix program wine starts but cannot wait for, so the test waits for the child's own end.
// Commands are xdotool's, one chain with "sleep <s>" for the waits between them, naming the
// window "{id}"; x_click and x_type write the common ones.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/shell_words.h"
#ifdef _WIN32
#include "tests/window/wine_xdotool.h"
#else
#include "tests/window/x_window.h"
#endif

namespace window_test {

// Whether this run reaches xdotool on its X display.
inline bool real_input_available() {
#ifdef _WIN32
    return wine_xdotool_available();
#else
    return std::system("xdotool version >/dev/null 2>&1") == 0 && std::getenv("DISPLAY");
#endif
}

// Whether the run has the display to itself, so real input reaches no other test's window.
inline bool real_input_alone() { return std::getenv("VTR_REAL_INPUT") != nullptr; }

// Runs xdotool's commands on the window named `window` (a pattern) once it shows, after
// `settle_ms` for the script's first commands (size, view). Natively the search takes the
// windows of the child `pid` alone, unless `any_program` (a system message box is another
// program's); a child whose window never showed is reported and ended.
inline bool real_input_drive(uint32_t pid, const std::string& window, const std::string& commands,
                             const std::filesystem::path& child_output, int settle_ms = 1500,
                             bool any_program = false) {
#ifdef _WIN32
    (void)pid;
    (void)child_output;
    (void)any_program;
    std::ostringstream settle;
    settle << settle_ms / 1000.0;
    std::vector<std::string> args = {"sleep", settle.str()};
    for (const std::string& w : shell_words(commands)) args.push_back(w == "{id}" ? "%1" : w);
    std::string why;
    const bool ok = wine_xdotool_run(window, args, &why);
    EXPECT_TRUE(ok) << why;
    return ok;
#else
    const std::string filter =
        (pid && !any_program ? "--pid " + std::to_string(pid) + " " : std::string()) + "--name '" +
        window + "'";
    const std::string id = x_find_window(filter);
    if (id.empty()) {
        ADD_FAILURE() << (pid ? x_missing_window(pid, window, child_output)
                              : "no window named '" + window + "'");
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    std::string cmd = "xdotool windowfocus --sync " + id + " " + commands;
    for (size_t at; (at = cmd.find("{id}")) != std::string::npos;) cmd.replace(at, 4, id);
    return std::system(cmd.c_str()) == 0;
#endif
}

// xdotool's words for a press of `button` at (x, y) in the window, with `before` seconds
// between the move and the press (a frame under the pointer) and `after` seconds behind it.
inline std::string x_click(int x, int y, const char* before = "0.3", const char* after = "0.3",
                           int button = 1) {
    return "mousemove --window {id} " + std::to_string(x) + " " + std::to_string(y) + " sleep " +
           before + " click " + std::to_string(button) + " sleep " + after + " ";
}

// The middle of the item a script's "item:<ref>" printed ("[dbg] item <ref> x y w h"), in
// window pixels, for a real click on it; false when the output has no such line.
inline bool item_middle(const std::string& output, const std::string& ref, int* x, int* y) {
    const std::string head = "[dbg] item " + ref + " ";
    const size_t at = output.find(head);
    int left = 0, top = 0, w = 0, h = 0;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at + head.size(), "%d %d %d %d", &left, &top, &w, &h) != 4)
        return false;
    *x = left + w / 2;
    *y = top + h / 2;
    return true;
}

// Waits up to `timeout_ms` for the next "[dbg] item <ref> x y w h" line past `*from` in the
// child's output (an "await:<ref>" of its script) and gives the item's middle; `*from` moves
// past the line, so a ref the script awaits twice is found twice.
inline bool await_item(const std::filesystem::path& child_output, const std::string& ref,
                       size_t* from, int* x, int* y, int timeout_ms = 40000) {
    const std::string head = "[dbg] item " + ref + " ";
    for (int waited = 0;; waited += 20) {
        std::ifstream in(child_output, std::ios::binary);
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        const size_t at = out.find(head, *from);
        const size_t end = at == std::string::npos ? at : out.find('\n', at);
        if (end != std::string::npos) {
            *from = end;
            return item_middle(out.substr(at, end - at), ref, x, y);
        }
        if (waited >= timeout_ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// xdotool's words for typing `text` into the focused window (SDL ignores key events sent to
// a window by id), `delay_ms` between keys, then `after` seconds: the interface takes a
// character or two a frame. "--args 1" ends the text, so further commands may follow.
inline std::string x_type(const std::string& text, const char* after = "0.3", int delay_ms = 5) {
    return "type --delay " + std::to_string(delay_ms) + " --args 1 " + shell_quoted(text) +
           " sleep " + after + " ";
}

} // namespace window_test

// The first lines of a real-input test: it skips where xdotool or the display is missing
// and, for the _ALONE form, where other tests share the display.
#define VTR_NEEDS_REAL_INPUT() \
    if (!window_test::real_input_available()) GTEST_SKIP() << "needs xdotool and a display"
#define VTR_NEEDS_REAL_INPUT_ALONE()                              \
    if (!window_test::real_input_alone())                         \
        GTEST_SKIP() << "real input only where the run is alone"; \
    VTR_NEEDS_REAL_INPUT()
