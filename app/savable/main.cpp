// savable: look into or repair a save file of the savable store.

#include <iostream>

#include "app/savable/SavableTool.h"

int main(int argc, char** argv) { return app::savable::RunSavableTool(argc, argv, std::cout, std::cerr); }
