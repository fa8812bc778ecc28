// The expected digests this build was configured with; see host/CMakeLists.txt.
#include "host/host_start.h"

HostDigests host_builtin_digests() {
    HostDigests d;
    d.rom_sha1 = VTR_ROM_SHA1;
    d.rom_sha256 = VTR_ROM_SHA256;
    d.dumps = nds_dumps(VTR_NDS_BIOS9_SHA1, VTR_NDS_BIOS7_SHA1, VTR_NDS_FIRMWARE_SHA1);
    return d;
}
