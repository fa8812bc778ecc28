#include "host/host_start.h"

int main(int argc, char** argv) { return host_main(argc, argv, host_builtin_digests()); }
