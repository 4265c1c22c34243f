// Shared helpers of the amOsinfo sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/osinfo/am_osinfo.h"

// ---- Text helpers (lines and results of at most 512 characters) -----------------
// The n-th field (from 1) of the text, fields separated by white space; a field
// counts only when white space follows it. 0 found, 1 not found, 3 when the
// field is longer than 510 characters.
int awk(int n, const char* text, std::string* out);
// Every line of the file containing the pattern, appended to out (or null)
// with its line end. 0 found, 1 none, 2 no file, 3 for a line of 512
// characters or more before the end of the file, or output beyond 511.
int grepFile(const char* pattern, const char* file, std::string* out);
// The same over the lines of a text, lines appended without their line ends;
// 3 for a line over 510 characters or output over 511.
int grep(const char* pattern, const char* text, std::string* out);
// The lines of a text, of any length, without their line ends (a final
// line end adds no empty line).
std::vector<std::string> OsinfoLines(const std::string& text);
// The fields of a line, separated by runs of blanks and tabs.
std::vector<std::string> OsinfoFields(const std::string& line);

// ---- Paths, port, messages ---------------------------------------------------
// A board path as this module reads it (under the root when one is set).
std::string OsinfoPath(const char* boardPath);
// "/etc/resolv.conf" as this module reads and writes it.
std::string OsinfoResolvConfPath();
// The port's name ("eth0").
const std::string& OsinfoInterface();
// Messages of the module: only at verbosity 1 or more.
void OsinfoLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whole file (at most limit bytes); false when it cannot be opened.
bool OsinfoReadFile(const std::string& path, std::string* out, size_t limit = 1 << 20);
// Waits on the program's clock (sleeping between reads on the real clock).
void OsinfoSleepUsec(int64_t usec);

// ---- Commands ---------------------------------------------------------------------
// Runs a host-changing command through the platform runner: 0 when it ran
// with exit status 0 or was logged without running (not the board), else
// the runner's result.
int OsinfoRun(const std::vector<std::string>& argv);

// ---- Checked values ---------------------------------------------------------------
std::string OsinfoFormatIpv4(uint32_t word);
// A contiguous, non-zero netmask.
bool OsinfoIsNetmask(uint32_t word);
// An address a port or route may use: not 0.0.0.0, not multicast or above.
bool OsinfoIsHostAddress(uint32_t word);
// One to eight hexadecimal digits and nothing else ("/proc/net/route" fields).
bool OsinfoParseHexWord(const std::string& text, uint32_t* word);
// Decimal digits only, 1 to 2^31 - 1 (surrounding white space allowed).
bool OsinfoParsePid(const std::string& text, int32_t* pid);
// Dotted quad a.b.c.d with each part 0 to 255.
bool OsinfoParseIpv4(const std::string& text, uint32_t* word);

// ---- Steps shared between sources ---------------------------------------------------
// lspci-style lines of the PCI devices: "bb:dd.f <class>: <vendor> <device>\n".
std::string OsinfoListPci();
// Netmask of the port when up, else 0; 0 or -1.
int GetNetmaskEth0(uint32_t* netmask);
// Adds the default route through the gateway on the port; the messages name
// the caller. 0 or the failure.
int OsinfoAddDefaultRoute(uint32_t gateway, const char* caller);
// Deletes every up route of the port listed in "/proc/net/route".
void DelAllRouteEth0();
// Runs "dhcpcd eth0 -k" and waits until the client has gone (at most 30
// checks, 0, 0.1, ... 2.9 s apart).
void OsinfoStopDhcpAndWait();
