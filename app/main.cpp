// quibo-abc: the game's executable (placeholder entry until the window arrives).
#include <cstdio>

int main() { return 0; }
