#pragma once

// Program start-up: runs the program and returns its exit code.
int Main(int argc, char *argv[]);
