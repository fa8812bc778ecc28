// Names for the codes the model keeps as integers. The model record and the public C records
// hold the plain numbers (stored settings and the host read them); code on our side compares
// and indexes by these names. Each enum ends with `count`, which sizes the tables over it.
#pragma once
#include <cstdint>

// The launcher's pages, in the order of the model's view number.
enum class View : int32_t {
    dashboard,
    settings,
    controller,
    netplay,
    mods,
    assist_tools,
    credits,
    lobby,
    netplay_mode,
    sign_in,
    custom_content,
    count
};

constexpr int32_t view_code(View v) { return static_cast<int32_t>(v); }
// The pages that belong to netplay: entering one tells the host, leaving them all tells it again.
constexpr bool view_is_netplay(View v) {
    return v == View::netplay || v == View::lobby || v == View::netplay_mode || v == View::sign_in;
}
