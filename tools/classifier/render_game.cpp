// Renders drawings through the game's own recognition canvas, for the data set
// builder and for comparing with render_ref.py.
//   doodle_render_game <drawings.jsonl> <images.u8>
// Input: one drawing a line in the .points JSON form. Output: for each drawing the
// 64 x 64 red channel (row 0 at the bottom, 255 = white), back to back.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "drawing/Points.h"
#include "recognition/GuessRig.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <drawings.jsonl> <images.u8>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Marrowick::PointsInfo> drawings;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        Marrowick::PointsInfo d;
        std::string error;
        if (!Marrowick::PointsInfo::FromJson(line, d, &error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNo, error.c_str());
            return 1;
        }
        drawings.push_back(std::move(d));
    }
    const auto images = Marrowick::RenderDrawingsTo64(drawings);
    std::ofstream out(argv[2], std::ios::binary);
    for (const auto& img : images)
        out.write(reinterpret_cast<const char*>(img.data()), static_cast<std::streamsize>(img.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu drawings\n", images.size());
    return 0;
}
