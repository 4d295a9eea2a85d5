// Writes the seed corpus of the descriptor fuzzer into the directory given as the argument:
// the built-in descriptor and small descriptors that reach every branch of the parse.

#include <trefoilknots/text/BuiltInFont.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace trefoil;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_fuzz_seeds DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::string seeds[] = {
        fntCourier20,
        "common lineHeight=20 base=15 scaleW=256 scaleH=80\r\nchars count=2\r\n"
        "char id=65 x=95 y=40 width=10 height=10 xoffset=0 yoffset=5 xadvance=10 page=0\r\n",
        "kernings count=2\nkerning first=65 second=86 amount=-2\nkerning first=65 amount=3\n",
        "\n\n  \t\n\tchar x=5 id=7 x=9\nchar id=300 xoffset=-1\nchar id=99999 x=-99999\n",
        "char id=2 width=12px height=12.5 x=0x1F y = 5 =z=3 w==4\n",
        "common scaleW=0 scaleH=-1\nchar id=1 x=4 y=8 width=1 height=1 page=3\n",
        "info face=\"Courier New\" size=20\npage id=0 data=\"x\"\nCommon lineheight=1\n",
    };
    int index = 0;
    for (const std::string& seed : seeds) {
        std::ofstream file(dir / ("seed" + std::to_string(index++)), std::ios::binary);
        file << seed;
        if (!file) {
            std::fprintf(stderr, "cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
