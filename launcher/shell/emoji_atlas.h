// launcher_emoji_atlas_*: the sprite registry's colour sprites as glyphs of the interface font.
// Dear ImGui 1.92 bakes glyphs on demand, so the sprites join the font as one more merged source
// whose loader answers the registry's code points: each glyph is packed into the atlas when a
// text first draws it, at the size that text is drawn, and keeps its colours (no tint). Needs
// the ImGui context; interface thread only.
#pragma once

struct ImFont;
struct ImFontAtlas;

// Merges the sprite source into font (the interface font, the last one added to atlas).
// font_size is the size the sprites were rendered for (emoji_pixel_height).
void launcher_emoji_atlas_add(ImFontAtlas* atlas, ImFont* font, float font_size);
