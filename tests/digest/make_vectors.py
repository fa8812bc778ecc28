#!/usr/bin/env python3
"""Prints the pattern-message rows of digest_vectors_test.cpp from Python's hashlib and zlib.

The message of length n is byte i = (i * 131 + 7) & 0xff for i in 0..n-1 (pattern_message()).
"""
import hashlib
import zlib

LENGTHS = [0, 1, 3, 55, 56, 63, 64, 65, 111, 112, 119, 120, 127, 128, 129, 1000,
           3 * 1024 * 1024 + 29]

for n in LENGTHS:
    data = bytes((i * 131 + 7) & 0xff for i in range(n))
    print('    {%d, 0x%08xu, "%s",\n     "%s"},' % (
        n, zlib.crc32(data), hashlib.sha1(data).hexdigest(), hashlib.sha256(data).hexdigest()))
