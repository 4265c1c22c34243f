// Stands in for the test and service menu program until it is built.
#pragma once

// Sets board I/O enabled to 0, says that the menu is not available and
// answers 1.
int TestMain(int argc, char** argv);
