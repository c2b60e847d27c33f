/*
 * Hands the process arguments to Main and returns its result as the exit code.
 */
#include "program/session/modStart.h"

int main(int argc, char *argv[])
{
    return Main(argc, argv);
}
