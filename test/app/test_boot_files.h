// The test program's check of the boot environment before the board comes up:
// the menu font, its glyph table and the logo, which make_boot_images makes.
#pragma once

// Names every boot file that cannot be read, with its reason, and the command
// that makes them (make_boot_images beside this program), then answers false;
// true when all are there. A missing cursor image (../fs/texture/) is only
// named: the menu runs without it.
bool TestBootFilesReady(const char* program);
