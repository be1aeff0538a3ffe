#include "thumbnail/ThumbnailProvider.h"

int main(int argc, char** argv) { return morvo::thumbnailerMain(argc, argv); }
