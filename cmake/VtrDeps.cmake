# Where the dependencies come from: Debian packages, and SDL3 and Dear ImGui built by
# tools/setup.sh into a cache outside the tree.

if(CMAKE_CROSSCOMPILING AND WIN32)
  # Run with nothing but SDL3.dll beside the program.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

if(VTR_TESTS)
  include(GoogleTest)
  if(CMAKE_CROSSCOMPILING)
    # Debian ships GoogleTest's source; build it with the cross compiler.
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    add_library(vtr_gtest INTERFACE)
    target_link_libraries(vtr_gtest INTERFACE GTest::gmock_main)
  else()
    find_package(GTest REQUIRED)
    add_library(vtr_gtest INTERFACE)
    target_link_libraries(vtr_gtest INTERFACE GTest::gmock GTest::gtest_main)
  endif()
endif()

if(VTR_WINDOW)
  find_package(SDL3 CONFIG REQUIRED)
  find_package(OpenGL REQUIRED)
  if(NOT EXISTS "${VTR_IMGUI_DIR}/imgui.cpp")
    message(FATAL_ERROR "VTR_IMGUI_DIR must name the unpacked Dear ImGui source (tools/setup.sh prints it)")
  endif()
  set(d ${VTR_IMGUI_DIR})
  # The core alone, for code that draws with ImGui but owns no window (the in-game menu, the
  # widget kit); the window adds the SDL3 and OpenGL 3 back ends over the same core.
  add_library(vtr_imgui_core STATIC ${d}/imgui.cpp ${d}/imgui_draw.cpp ${d}/imgui_tables.cpp
    ${d}/imgui_widgets.cpp)
  target_include_directories(vtr_imgui_core SYSTEM PUBLIC ${d})
  target_compile_definitions(vtr_imgui_core PUBLIC IMGUI_USE_WCHAR32 IMGUI_DISABLE_OBSOLETE_FUNCTIONS)
  add_library(vtr_imgui STATIC ${d}/backends/imgui_impl_sdl3.cpp ${d}/backends/imgui_impl_opengl3.cpp)
  target_include_directories(vtr_imgui SYSTEM PUBLIC ${d}/backends)
  target_link_libraries(vtr_imgui PUBLIC vtr_imgui_core SDL3::SDL3 OpenGL::GL)
endif()

# stb_image and stb_image_write from libstb-dev: header-only, the implementation compiled once.
find_path(VTR_STB_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
