/* A library that scripts/run-examples puts in the working directory under the name of each library that the programs
 * load. No program of the build may take it from there: once loaded, it says so and ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

enum
{
    PlantLoadedStatus = 97
};

__attribute__((constructor)) static void Planted(void)
{
    Dl_info info;
    const char* name = dladdr((void*)&Planted, &info) && info.dli_fname ? info.dli_fname : "(unknown)";
    fprintf(stderr, "a library planted in the working directory was loaded: %s\n", name);
    _exit(PlantLoadedStatus);
}
