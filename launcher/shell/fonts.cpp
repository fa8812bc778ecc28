/*
 * Finds the interface's font files, builds one merged Dear ImGui font from them and fills the
 * style from the theme. Paths come first: launcher_font_paths picks a file for each face, and its
 * result is handed to apply_scale. That compares the request with s_built, the record of the last
 * build, and runs build_fonts only when something differs, but sets the style each time. Both work
 * on the current ImGui context, so one must exist, and the frame loop calls apply_scale before it
 * starts a new ImGui frame.
 */
#include "launcher/shell/fonts.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <cmath>

#include "imgui.h"
#include "launcher/shell/assets.h"
#include "launcher/services/emoji.h"
#include "launcher/shell/emoji_atlas.h"
#include "launcher/shell/emoji_text.h"
#include "platform/utf.h"

namespace {
// Ranges are inclusive first/last pairs ended by a zero; a missing terminator would make ImGui
// read past the array.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
// The blocks of Dear ImGui's Japanese ranges (its ideograph selection is not offered by 1.92).
const ImWchar kJapaneseRanges[] = {0x0020, 0x00FF, 0x3000, 0x30FF, 0x31F0, 0x31FF,
                                   0xFF00, 0xFFEF, 0x4E00, 0x9FAF, 0};
const ImWchar kSymbolRanges[] = {0x2000, 0x206F, 0x2190, 0x21FF, 0x2300, 0x23FF,
                                 0x2460, 0x24FF, 0x25A0, 0x25FF, 0x2600, 0x26FF,
                                 0x2700, 0x27BF, 0x2B00, 0x2BFF, 0};
// These code points lie above 0xFFFF, so ImWchar has to be 32 bits wide (IMGUI_USE_WCHAR32); with
// 16 bits the initialiser would not compile.
const ImWchar kEmojiRanges[] = {0x1F300, 0x1F5FF, 0x1F600, 0x1F64F, 0x1F680,
                                0x1F6FF, 0x1F900, 0x1F9FF, 0};

ImVec4 col(const VezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// An empty path is rejected before any conversion, and the error_code overload makes a failed file
// query answer false instead of throwing. Checking here matters because ImGui asserts on a font
// file it cannot open.
bool readable(const std::string& path) {
    std::filesystem::path p;
    std::error_code ec;
    return !path.empty() && plat_path_checked(path, &p) && std::filesystem::is_regular_file(p, ec);
}

ImFontConfig face_config(float size, bool merge, bool snap) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 2;
    // AddFontDefault takes no size argument, so the fallback face gets its size from this field.
    cfg.SizePixels = size;
    cfg.MergeMode = merge;
    cfg.PixelSnapH = snap;
    return cfg;
}

// The paths and size the atlas was built for; the same again needs no rebuild.
struct BuiltFonts {
    ImFontAtlas* atlas = nullptr;
    LauncherFontPaths paths;
    float size = 0;
};
// The null atlas makes the first apply_scale call build.
BuiltFonts s_built;

// Clears the atlas and refills it, so ImFont pointers obtained earlier are no longer valid. The
// main face has to be added first, since MergeMode adds a face's glyphs to the font before it.
void build_fonts(float size, const LauncherFontPaths& f) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    ImFontConfig main = face_config(size, false, false);
    ImFont* font = nullptr;
    if (readable(f.main)) font = atlas->AddFontFromFileTTF(f.main.c_str(), size, &main, kRanges);
    // Reached both when the main file is not readable and when ImGui could not load it, so the
    // merges below have a font to join.
    if (!font) font = atlas->AddFontDefault(&main);
    struct Merge {
        const std::string& path;
        const ImWchar* ranges;
        bool snap;
    } merges[] = {{f.japanese, kJapaneseRanges, false},
                  {f.symbols, kSymbolRanges, true},
                  {f.emoji, kEmojiRanges, true}};
    // Order decides overlaps: a character found in several faces is taken from the one added
    // first. U+2014 is in both kRanges and kSymbolRanges, so the main face supplies it if it has
    // it.
    for (const Merge& m : merges) {
        if (!readable(m.path)) continue;
        ImFontConfig cfg = face_config(size, true, m.snap);
        atlas->AddFontFromFileTTF(m.path.c_str(), size, &cfg, m.ranges);
    }
    // Rounded to the nearest whole pixel: a size of 17.6 gives 18, where a bare cast would give
    // 17.
    emoji_set_pixel_height(static_cast<int>(std::lround(size)));
    launcher_emoji_atlas_add(atlas, font, size);
    ImGui::GetIO().FontDefault = font;
    // Recorded even if a merged face was skipped, so a file that appears later under the same path
    // is not picked up until the size or a path changes.
    s_built = {atlas, f, size};
}

bool same_paths(const LauncherFontPaths& a, const LauncherFontPaths& b) {
    return a.main == b.main && a.japanese == b.japanese && a.symbols == b.symbols &&
           a.emoji == b.emoji;
}
} // namespace

LauncherFontPaths launcher_font_choose(bool (*is_file)(const std::string& asset_name),
                                       std::vector<std::string>* missing) {
    struct Face {
        const char* role;
        // A pointer to member, so one loop can fill a different string of the result for each
        // face.
        std::string LauncherFontPaths::*slot;
        const char* names[2];
    };
    static const Face kFaces[] = {
        {"main",
         &LauncherFontPaths::main,
         {"assets/fonts/LatoLatin-Regular.ttf", "assets/fonts/Lato-Regular.ttf"}},
        {"japanese",
         &LauncherFontPaths::japanese,
         {"assets/fonts/NotoSansJP-Subset.ttf", "assets/fonts/NotoSansJP-Subset.otf"}},
        {"symbols",
         &LauncherFontPaths::symbols,
         {"assets/fonts/NotoSansSymbols2-Regular.ttf", nullptr}},
        {"emoji",
         &LauncherFontPaths::emoji,
         {"assets/fonts/OpenMoji-black-glyf.ttf", "assets/fonts/Symbola.ttf"}},
    };
    LauncherFontPaths out;
    for (const Face& f : kFaces) {
        for (const char* name : f.names)
            if (name && is_file(name)) {
                out.*f.slot = name;
                break;
            }
        // Roles are appended; a list that already has entries keeps them.
        if ((out.*f.slot).empty() && missing) missing->push_back(f.role);
    }
    return out;
}

LauncherFontPaths launcher_font_paths() {
    std::vector<std::string> missing;
    LauncherFontPaths f = launcher_font_choose(
        [](const std::string& name) { return readable(asset(name.c_str())); }, &missing);
    // The choice yields asset names, but build_fonts opens files, so each name found is turned
    // into its path. Empty ones stay empty, which marks the face as absent.
    for (std::string* p : {&f.main, &f.japanese, &f.symbols, &f.emoji})
        if (!p->empty()) *p = asset(p->c_str());
    static bool told = false;
    if (!missing.empty() && !told) {
        told = true;
        std::string roles;
        for (const std::string& r : missing) roles += (roles.empty() ? "" : ", ") + r;
        std::fprintf(stderr, "[launcher] font faces not found in the assets folder: %s\n",
                     roles.c_str());
    }
    return f;
}

void launcher_apply_style(const LauncherTheme& t) {
    // Starting from a fresh style leaves nothing of the previous theme behind: whatever is not set
    // below has ImGui's default or its dark colour.
    ImGuiStyle s;
    ImGui::StyleColorsDark(&s);
    s.FontSizeBase = t.font_size;
    s.WindowPadding = ImVec2(t.spacing_lg, t.spacing_lg);
    s.WindowRounding = s.ChildRounding = t.rounding_panel;
    s.ChildBorderSize = s.FrameBorderSize = 1;
    s.FramePadding = s.ItemSpacing = ImVec2(t.spacing_md, t.spacing_sm);
    s.FrameRounding = s.GrabRounding = t.rounding_control;
    ImVec4* c = s.Colors;
    c[ImGuiCol_Text] = col(t.text);
    c[ImGuiCol_TextDisabled] = col(t.text_muted);
    c[ImGuiCol_WindowBg] = col(t.background);
    c[ImGuiCol_ChildBg] = c[ImGuiCol_PopupBg] = c[ImGuiCol_ScrollbarBg] = col(t.panel);
    c[ImGuiCol_Border] = c[ImGuiCol_Separator] = c[ImGuiCol_ScrollbarGrab] = col(t.border);
    c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = col(t.control);
    for (ImGuiCol i : {ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive, ImGuiCol_ButtonHovered,
                       ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_ScrollbarGrabHovered})
        c[i] = col(t.control_hovered);
    c[ImGuiCol_CheckMark] = c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] = col(t.accent);
    c[ImGuiCol_TextLink] = col(t.accent2);
    c[ImGuiCol_NavCursor] = col(t.focus_ring);
    ImGui::GetStyle() = s;
}

void apply_scale(const LauncherTheme& theme, float scale, const LauncherFontPaths& fonts) {
    (void)scale; // ImGui bakes glyphs at the framebuffer scale the frame loop sets
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // A change of display scale alone matches all three and keeps the atlas, while a new theme
    // font size or one different path rebuilds it. The frame loop also calls this whenever the
    // emoji atlas is dirty, so without the clearing below it would do so every frame.
    if (s_built.atlas != atlas || s_built.size != theme.font_size ||
        !same_paths(s_built.paths, fonts))
        build_fonts(theme.font_size, fonts);
    // A sprite made since needs no rebuild: its glyph is baked when a text first draws it.
    emoji_clear_atlas_dirty();
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "[vui] color emoji backend: %s; flags: %s\n",
                     vortiq_emoji_backend_name(),
                     vortiq_emoji_flags_available() ? "bundled sheet" : "provider");
    }
    launcher_apply_style(theme);
}
