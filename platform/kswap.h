// Stand-in for the board's kernel support library (libkswapapi.so), which
// this host lacks: kswap_collect reclaims nothing and answers 0 pages. Tests
// may install another answer function.
#pragma once

extern "C" {
// Asks the kernel to reclaim up to `pages` 4 KB pages; answers the number of
// pages reclaimed (always 0 here unless a test installed a function).
int kswap_collect(int pages);
}

using KswapCollectFunction = int (*)(int pages);
// Installs the function kswap_collect answers through (null: the stand-in's
// own answer, 0); answers the previous one.
KswapCollectFunction KswapSetCollectFunction(KswapCollectFunction function);
