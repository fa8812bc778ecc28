// Pixel probes of the launcher's screenshots: colours near a theme colour, and runs of them
// along a row.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "launcher/services/images.h"
#include "launcher/theme/theme.h"

struct Rgb {
    int r, g, b;
};

inline Rgb rgb(const VezColor& c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

inline bool near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline const LauncherTheme& ds_theme() {
    static const LauncherTheme t = launcher_theme_for_game("nds");
    return t;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;

    bool load(const std::filesystem::path& path) {
        uint8_t* px =
            launcher_image_decode_file(path.string().c_str(), 16384, kLauncherNoColorKey, &w, &h);
        if (!px) return false;
        rgba.assign(px, px + size_t(w) * size_t(h) * 4);
        launcher_image_free(px);
        return true;
    }
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels near c inside the rectangle (clipped to the picture).
    int count(int x0, int y0, int x1, int y1, Rgb c, int tol) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += near(at(x, y), c, tol);
        return n;
    }
    // Runs of at least min_len pixels near c on row y, as [start, end) pairs; runs broken
    // only by a label's glyphs (gaps under 30 pixels) count as one.
    std::vector<std::pair<int, int>> runs(int y, Rgb c, int tol, int min_len) const {
        std::vector<std::pair<int, int>> out;
        for (int x = 0; x < w; ++x) {
            int start = x;
            while (x < w && near(at(x, y), c, tol)) ++x;
            if (x - start < min_len) continue;
            if (!out.empty() && start - out.back().second < 30)
                out.back().second = x;
            else
                out.push_back({start, x});
        }
        return out;
    }
};

// The widest run: the current view's button, not the accent-coloured label beside the title.
inline std::pair<int, int> widest(const std::vector<std::pair<int, int>>& runs) {
    std::pair<int, int> best{0, 0};
    for (auto r : runs)
        if (r.second - r.first > best.second - best.first) best = r;
    return best;
}
