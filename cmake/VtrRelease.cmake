# The digests of the sample image tools/make_sample_rom.py writes, which a build expects by
# default, and the release check: with VTR_RELEASE on, configuring stops unless every expected
# digest was passed and differs from the sample's. Included by the project; also runs alone
# (cmake -DVTR_ROM_SHA1=... -P cmake/VtrRelease.cmake), as its test does.
set(VTR_SAMPLE_ROM_SHA1 "d524654083e14e79ffb59170cdee7b6ad8e7e0d0")
set(VTR_SAMPLE_ROM_SHA256 "97531f25de435b6d9238e42069c52a840298f0efacd9e5c2d974278fa0da7334")
set(VTR_SAMPLE_NDS_BIOS9_SHA1 "3021bd220cc3f147fe8900ba2e85c5e64f129623")
set(VTR_SAMPLE_NDS_BIOS7_SHA1 "37cf18e6459d41261b3304f96993494023decf0d")
set(VTR_SAMPLE_NDS_FIRMWARE_SHA1 "2d649a83428bfd617b373af7c81a9f5554359a43")

function(vtr_check_release_digests)
  set(bad)
  foreach(name ROM_SHA1 ROM_SHA256 NDS_BIOS9_SHA1 NDS_BIOS7_SHA1 NDS_FIRMWARE_SHA1)
    if("${VTR_${name}}" STREQUAL "" OR "${VTR_${name}}" STREQUAL "${VTR_SAMPLE_${name}}")
      list(APPEND bad VTR_${name})
    endif()
  endforeach()
  if(bad)
    list(JOIN bad ", " bad)
    message(FATAL_ERROR "VTR_RELEASE needs the real dumps' digests; missing or still the "
      "sample image's: ${bad}. Pass each with -D, for example: cmake --preset windows "
      "-DVTR_RELEASE=ON -DVTR_ROM_SHA1=<40 hex> -DVTR_ROM_SHA256=<64 hex> "
      "-DVTR_NDS_BIOS9_SHA1=<40 hex> -DVTR_NDS_BIOS7_SHA1=<40 hex> -DVTR_NDS_FIRMWARE_SHA1=<40 hex>")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vtr_check_release_digests()
  message("release digests accepted")
endif()
