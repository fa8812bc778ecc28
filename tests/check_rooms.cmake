# The rooms of the launcher keep their arrows one way: screens never include the shell that
# draws them, and only the shell (with the key names of the input room, the platform layer and
# the test programs) includes SDL or GL; the services include no Dear ImGui either.
# cmake -DTOP=<source tree> -P check_rooms.cmake
set(found "")
function(scan dirs regex what)
  foreach(dir ${dirs})
    file(GLOB_RECURSE files ${TOP}/${dir}/*.h ${TOP}/${dir}/*.cpp)
    foreach(f ${files})
      file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*${regex}")
      foreach(line ${lines})
        file(RELATIVE_PATH rel ${TOP} ${f})
        string(APPEND found "${rel}: ${line} (${what})\n")
      endforeach()
    endforeach()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
endfunction()
set(sdl_gl "[<\"](SDL3/|SDL[._]|GL/|EGL/|KHR/|imgui_impl_)")
scan("launcher/ui" "[<\"]launcher/shell/" "a screen includes the shell")
scan("launcher/ui;launcher/services;launcher/model;launcher/theme;launcher/api;host;modrt;digest;runtime_menu;shards"
  "${sdl_gl}" "SDL or GL outside the shell")
scan("launcher/services" "[<\"](imgui|launcher/ui/|launcher/shell/)" "a service includes the window or a screen")
if(found)
  message(FATAL_ERROR "include rules broken:\n${found}")
endif()
