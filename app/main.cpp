#include "core/mok_app.h"

int main(int argc, char* argv[]) { return OwlMain(argc, argv); }
