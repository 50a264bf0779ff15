#!/usr/bin/env python3
"""The bundle icons icon.ico and icon.icns are what make-bundle-icons makes from the three PNG
files of the application icon, and hold the sizes they should.

Usage: bundle_icons_test.py <resources folder>
"""

import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

RESOURCES = pathlib.Path(sys.argv[1])
ICONS = RESOURCES / "icons"
SOURCES = ("32x32.png", "128x128.png", "128x128@2x.png")
ICNS_SIZES = {b"icp4": 16, b"icp5": 32, b"ic11": 32, b"ic12": 64, b"ic07": 128, b"ic08": 256,
              b"ic13": 256}


def png_size(data):
    if not data.startswith(b"\x89PNG\r\n\x1a\n") or data[12:16] != b"IHDR":
        raise AssertionError("not a PNG image")
    return struct.unpack(">II", data[16:24])


class BundleIcons(unittest.TestCase):
    def test_made_from_the_current_pictures(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in SOURCES:
                shutil.copy(ICONS / name, folder)
            subprocess.run([str(RESOURCES / "make-bundle-icons"), folder], check=True)
            for name in ("icon.ico", "icon.icns"):
                made = (pathlib.Path(folder) / name).read_bytes()
                self.assertEqual(made, (ICONS / name).read_bytes(),
                                 f"{name} is out of date: run resources/make-bundle-icons")

    def test_ico_holds_six_sizes_with_256_as_the_large_png(self):
        data = (ICONS / "icon.ico").read_bytes()
        reserved, kind, count = struct.unpack("<HHH", data[:6])
        self.assertEqual((reserved, kind, count), (0, 1, 6))
        sizes = []
        for index in range(count):
            width, height, _, _, planes, bits, length, offset = struct.unpack(
                "<BBBBHHII", data[6 + 16 * index : 22 + 16 * index])
            size = width or 256
            sizes.append(size)
            self.assertEqual(height, width)
            self.assertEqual((planes, bits), (1, 32))
            image = data[offset : offset + length]
            if size == 256:
                self.assertEqual(image, (ICONS / "128x128@2x.png").read_bytes())
            else:
                header = struct.unpack("<IiiHH", image[:16])
                self.assertEqual(header, (40, size, 2 * size, 1, 32))
        self.assertEqual(sizes, [16, 24, 32, 48, 64, 256])

    def test_icns_holds_png_images_of_their_type_sizes(self):
        data = (ICONS / "icon.icns").read_bytes()
        self.assertEqual(data[:4], b"icns")
        self.assertEqual(struct.unpack(">I", data[4:8])[0], len(data))
        offset, kinds = 8, []
        while offset < len(data):
            kind, length = data[offset : offset + 4], struct.unpack(">I", data[offset + 4 : offset + 8])[0]
            size = ICNS_SIZES[kind]
            self.assertEqual(png_size(data[offset + 8 : offset + length]), (size, size))
            kinds.append(kind)
            offset += length
        self.assertEqual(sorted(kinds), sorted(ICNS_SIZES))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
