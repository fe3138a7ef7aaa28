// Writes the manual page to the file named by its one argument; run by the build.
#include <cstdio>
#include <fstream>

#include "app/ManPage.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: quillet_manpage OUTPUT\n", stderr);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ManPage();
    out.close();
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
