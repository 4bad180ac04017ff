// The digger program: plays the built-in game headless and prints a report (see README "Playing").
#include <iostream>
#include <string>
#include <vector>

#include "app/lib/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return digger::RunProgram(args, std::cout, std::cerr);
}
