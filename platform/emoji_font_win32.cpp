// Colour emoji on Windows: DirectWrite lays the sequence out in "Segoe UI Emoji", Direct2D
// draws it with colour fonts enabled into a premultiplied BGRA imaging bitmap. The factories
// are made once; a failure to make them disables the back end for the process.
#include "platform/emoji_font.h"
#include "platform/win32_text.h"

#include <windows.h>

#include <cmath>
#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>

namespace {

// Holds one COM reference and releases it at the end of the scope, which covers every early return
// below. It must not be copied, as both copies would release the same reference, and out() is
// meant for an empty holder because it overwrites p without releasing it.
template <class T>
struct Com {
    T* p = nullptr;
    ~Com() {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// ok is set only once all three pointers are filled; after a failure some may be set and others
// null, so test ok before using any. They are never released and live as long as the process.
struct EmojiFactories {
    bool tried = false;
    bool ok = false;
    ID2D1Factory* d2d = nullptr;
    IDWriteFactory* dwrite = nullptr;
    IWICImagingFactory* wic = nullptr;
};

EmojiFactories& factories() {
    static EmojiFactories f;
    if (f.tried) return f;
    // Set before the work starts, so a failed attempt is not repeated on later calls; they get the
    // same object with ok still false.
    f.tried = true;
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // RPC_E_CHANGED_MODE means this thread already runs COM in another apartment mode. COM is
    // usable then, so it does not count as a failure.
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) return f;
    if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                 reinterpret_cast<void**>(&f.d2d))))
        return f;
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(&f.dwrite))))
        return f;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(&f.wic))))
        return f;
    f.ok = true;
    return f;
}

} // namespace

bool plat_emoji_render_bgra(std::string_view utf8, int pixel_height, int* width, int* height,
                            std::vector<uint8_t>* bgra) {
    EmojiFactories& f = factories();
    if (!f.ok || utf8.empty() || pixel_height <= 0) return false;
    std::wstring text = plat_wide(std::string(utf8));
    if (text.empty()) return false;

    Com<IDWriteTextFormat> format;
    // A line of text is taller than its font size, so the wanted height is divided by 1.33: 64
    // pixels ask for a font size of about 48.1. The final bitmap height still comes from the
    // measured layout.
    if (FAILED(f.dwrite->CreateTextFormat(L"Segoe UI Emoji", nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                          DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                          static_cast<float>(pixel_height) / 1.33f, L"en-us",
                                          format.out())))
        return false;
    Com<IDWriteTextLayout> layout;
    // The layout box is far larger than the 1024 limit tested below, so its width does not wrap a
    // sequence that would have been accepted.
    if (FAILED(f.dwrite->CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()), format.p,
                                          4096.0f, 4096.0f, layout.out())))
        return false;
    DWRITE_TEXT_METRICS m{};
    if (FAILED(layout->GetMetrics(&m))) return false;
    // Rounded up, so a fractional last column or row still gets a pixel.
    const double wd = std::ceil(m.widthIncludingTrailingWhitespace), hd = std::ceil(m.height);
    // Written as a negated range so that a NaN fails as well, and tested before the casts, which
    // need a value that fits.
    if (!(wd >= 1 && wd <= 1024 && hd >= 1 && hd <= 1024)) return false;
    const UINT w = static_cast<UINT>(wd), h = static_cast<UINT>(hd);

    Com<IWICBitmap> bitmap;
    if (FAILED(f.wic->CreateBitmap(w, h, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                                   bitmap.out())))
        return false;
    // At 96 DPI one layout unit is one pixel, so the sizes measured above match the bitmap. The
    // pixel format must agree with the bitmap's premultiplied BGRA.
    D2D1_RENDER_TARGET_PROPERTIES props = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT,
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
    Com<ID2D1RenderTarget> target;
    if (FAILED(f.d2d->CreateWicBitmapRenderTarget(bitmap.p, &props, target.out()))) return false;
    // White is used for glyphs without colours of their own; colour glyphs bring theirs.
    Com<ID2D1SolidColorBrush> brush;
    if (FAILED(target->CreateSolidColorBrush(D2D1::ColorF(1.0f, 1.0f, 1.0f, 1.0f), brush.out())))
        return false;
    target->BeginDraw();
    // Cleared to fully transparent, so only the glyphs cover what the picture is later drawn over.
    target->Clear(D2D1::ColorF(0.0f, 0.0f, 0.0f, 0.0f));
    // ClearType needs an opaque background, so greyscale smoothing is chosen for this transparent
    // one.
    target->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
    target->DrawTextLayout(D2D1::Point2F(0.0f, 0.0f), layout.p, brush.p,
                           D2D1_DRAW_TEXT_OPTIONS_ENABLE_COLOR_FONT);
    // Drawing calls return no result themselves; their errors surface here, so the pixels are read
    // only after this succeeds.
    if (FAILED(target->EndDraw())) return false;

    // Four bytes a pixel with a row step of w * 4: 60 by 64 takes 15360 bytes. The copy goes to a
    // local buffer, so a failure here leaves the caller's outputs alone.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (FAILED(bitmap->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.size()), pixels.data())))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    *bgra = std::move(pixels);
    return true;
}

const char* plat_emoji_backend_name() { return "directwrite"; }
