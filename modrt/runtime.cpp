// The handle's lifetime, the thread's active runtime and the last-error text.
#include <new>
#include <stdexcept>

#include "modrt/runtime_state.h"
#include "platform/utf.h"

namespace VortiqMod {

// One pointer per thread: a runtime made active on one thread is not seen by another, whose
// internal_mod_ calls then act as if none existed.
static thread_local Runtime* t_active = nullptr;

Runtime* active_runtime() { return t_active; }
void set_active_runtime(Runtime* rt) { t_active = rt; }

Runtime& state() {
    if (!t_active) throw std::logic_error("no active mod context");
    return *t_active;
}

std::filesystem::path utf8_path(std::string_view text) {
    std::filesystem::path path;
    if (!plat_path_checked(text, &path)) throw std::invalid_argument("path is not valid UTF-8");
    return path;
}

} // namespace VortiqMod

using namespace VortiqMod;

extern "C" vmod_runtime* vmod_create(void) {
    return reinterpret_cast<vmod_runtime*>(new (std::nothrow) Runtime());
}

extern "C" void vmod_destroy(vmod_runtime* handle) { delete runtime_of(handle); }

// The text belongs to the runtime, so the pointer holds only until last_error next changes or the
// handle is destroyed. Callers that keep the message must copy it.
extern "C" const char* vmod_error(vmod_runtime* handle) {
    if (!handle) return "Null mod context";
    return runtime_of(handle)->last_error.c_str();
}

extern "C" const char* internal_mod_runtime_last_error_c(void) {
    Runtime* rt = active_runtime();
    return rt ? rt->last_error.c_str() : "";
}
